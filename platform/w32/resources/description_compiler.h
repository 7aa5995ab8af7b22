#pragma once
// Reads a resource description (our XML format, checked against the schema)
// and turns each element into the bytes the loader serves: string tables in
// blocks of sixteen, menu and dialog templates, accelerator tables, and the
// files that DATA, cursor and icon entries name.

#include "platform/w32/resources/resource_pack.h"

#include <string>
#include <vector>

namespace w32 {

struct CompiledDescription {
    std::vector<PackedResource> resources;
    std::vector<std::string> filesRead;  // for the build's dependency list
    std::string error;                   // empty on success
};

CompiledDescription compileDescription(const std::string& descriptionPath, const std::string& schemaPath);

}  // namespace w32
