#pragma once
// Reads Photoshop documents: 8-bit files become a layered document record
// (every layer record one layer, or the merged image as one layer named
// "CompositeImage" when there are none); the merged image alone is the
// flat image.
#include "fileformats/document/image_file_io.h"
#include "fileformats/document/layered_document.h"

#include <cstdint>
#include <string>

struct PsdReadResult {
    // {0, 0, 1, 4} when the file could not be read or is not 8-bit,
    // {0, 0, 1, 0} when it held nothing to load.
    kyDocumentSize size;
    // The stack is to be replaced by the document (also when loading stopped
    // part way: the layers built before stay).
    bool replacesStack = false;
    // Every layer was built.
    bool loaded = false;
    // Top layer first, the top one current.
    kyLayeredDocument document;
};

PsdReadResult readPsdDocument(const std::string& path, kyImageFileInfo* info, kyUtil::TaskStatus* task);

// The merged image as opaque paint-core words, bottom row first, or null.
ilImageRef readPsdFlatImage(const std::string& path);

// Layer pixels one file may build in all, so that a small file of many
// large empty layers cannot exhaust memory; a file that asks for more stops
// loading there. The default allows sixteen images of the largest size.
void setPsdLayerPixelLimit(std::int64_t pixels);
std::int64_t psdLayerPixelLimit();
