#pragma once
// The stored name of an archive item, checked before anything is written:
// a name may only lead below the destination folder.
#include <string>
#include <vector>

namespace kyZipEntryName {

struct Steps {
    std::vector<std::string> folders;  // folders to walk or create, in order
    std::string leaf;                  // the file name; empty for a folder item
};

// Splits a stored name at "/" and "\" into its steps. False when the name is
// absolute, starts with a drive letter, has a ".." step or a NUL, or names
// no file at all.
bool split(const std::string& name, Steps& steps);

}  // namespace kyZipEntryName
