#pragma once
// The GLD exchange format: one zlib stream holding a big-endian header, one
// record per layer from the bottom of the stack up (straight colour, rows
// top first) and the flattened image.
#include "fileformats/document/image_file_io.h"
#include "fileformats/document/layered_document.h"

#include <string>

// False, and the old file left as it was, when a layer cannot be prepared,
// memory runs out or the file cannot be written; messages go to standard
// output.
bool writeGldDocument(const std::string& path, ilImage* composite, const kyLayeredDocument& document);

struct GldReadResult {
    // The file inflated and its header was read.
    bool headerRead = false;
    // The file inflated and its header was read: the stack is to be
    // replaced by the document, whose layers are those read before any
    // error.
    bool replacesStack = false;
    // Every record was read.
    bool loaded = false;
    int version = 0;
    int layerCount = 0;
    kyDocumentSize size{0, 0, 1, 4};
    // Top layer first.
    kyLayeredDocument document;
};

// With wantLayers false only the header is read.
GldReadResult readGldDocument(const std::string& path, bool wantLayers);

// The flattened image of a version-3 file (paint-core words, bottom row
// first), or null.
ilImageRef readGldFlatImage(const std::string& path);

