#pragma once
// One WAC pen file and what was read from it.
#include "penfiles/epos_region.h"
#include "penfiles/epos_shared_pointer.h"
#include "penfiles/inkml_definitions.h"
#include "penfiles/inkml_serializers.h"

#include <string>

namespace Epos {

class InkMLFile {
public:
    explicit InkMLFile(const char* path);
    explicit InkMLFile(const char16_t* path);
    InkMLFile(const InkMLFile&) = delete;
    InkMLFile& operator=(const InkMLFile&) = delete;

    // Reads the file into an emptied document and definitions; answers
    // whether the document was loaded.
    bool isLoaded();
    // Why the last read failed, in words for the user; empty after a read
    // that succeeded.
    const std::string& failure() const { return serializer.failure; }
    SharedPointer<Document> getDocument() const { return document; }
    SharedPointer<InkMLDefinitions> getDefinitions() const { return definitions; }
    void cancel() { serializer.cancel(); }

private:
    std::string path;
    SharedPointer<Document> document;
    SharedPointer<InkMLDefinitions> definitions;
    DocumentSerializer serializer;
};

// Writes the document as InkML, replacing the target only when complete.
bool saveDocument(const char* path, Document* document, InkMLDefinitions* definitions);
bool saveDocument(const char16_t* path, Document* document, InkMLDefinitions* definitions);

}  // namespace Epos
