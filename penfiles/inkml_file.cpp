/*
 * Ties the path of a pen file to a document, its definitions and the serializer that fills them.
 */
#include "penfiles/inkml_file.h"

#include "penfiles/epos_text_converter.h"

namespace Epos {

namespace {

std::string narrowPath(const char16_t* path)
{
    TextConverter converted(path);
    const char* narrow = converted.narrow();
    return narrow ? narrow : "";
}

}  // namespace

InkMLFile::InkMLFile(const char* path)
    : path(path ? path : ""), document(new Document), definitions(new InkMLDefinitions), serializer(document.get())
{}

InkMLFile::InkMLFile(const char16_t* path) : InkMLFile(narrowPath(path).c_str()) {}

// Reads the file anew on each call, replacing the content behind getDocument() and
// getDefinitions(). Both are emptied first because reading only adds to them.
bool InkMLFile::isLoaded()
{
    *document.get() = Document();
    definitions->clear();
    serializer.DeSerialize(path.c_str(), definitions.get());
    return document->loaded.get();
}

bool saveDocument(const char* path, Document* document, InkMLDefinitions* definitions)
{
    return DocumentSerializer(document).Serialize(path, definitions);
}

bool saveDocument(const char16_t* path, Document* document, InkMLDefinitions* definitions)
{
    return saveDocument(narrowPath(path).c_str(), document, definitions);
}

}  // namespace Epos
