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
    // The header was read.
    bool headerRead = false;
    // The header was read, the document fits the limits and has layers:
    // the stack is to be replaced by the document, whose layers are those
    // read before any error.
    bool replacesStack = false;
    // Every record was read.
    bool loaded = false;
    int version = 0;
    int layerCount = 0;
    kyDocumentSize size{0, 0, 1, 4};
    // Top layer first.
    kyLayeredDocument document;
};

// The stream is inflated from the file as it is read: with wantLayers false
// only the header, and a layer's pixels straight into its image.
GldReadResult readGldDocument(const std::string& path, bool wantLayers);

// The flattened image of a version-3 file (paint-core words, bottom row
// first), or null; the records before it are inflated and let go of.
ilImageRef readGldFlatImage(const std::string& path);
