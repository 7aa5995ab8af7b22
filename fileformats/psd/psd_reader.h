#pragma once
// Reads Photoshop documents in grey, indexed, RGB or CMYK colour, 8 or 16
// bits per channel (reduced to 8), as RGB: they become a layered document
// record (every layer record one layer, or the merged image as one layer
// named "CompositeImage" when there are none); the merged image alone is
// the flat image. A layer's user mask is applied to its pixels. Groups are
// flattened into their members (a hidden group hides them, its opacity
// multiplies theirs) where that keeps the picture, else merged into one
// layer (psd_layer_tree.h says which).
#include "fileformats/document/image_file_io.h"
#include "fileformats/document/layered_document.h"

#include <cstdint>
#include <string>

struct PsdReadResult {
    // {0, 0, 1, 4} when the file could not be read or is refused,
    // {0, 0, 1, 0} when it held nothing to load.
    kyDocumentSize size;
    // The stack is to be replaced by the document (also when loading stopped
    // part way: the layers built before stay).
    bool replacesStack = false;
    // Every layer was built.
    bool loaded = false;
    // Top layer first, the top one current.
    kyLayeredDocument document;
    // Why the file was not read, in words for the user, when it is a
    // document whose colour mode or depth the reader does not take.
    std::string refusal;
};

PsdReadResult readPsdDocument(const std::string& path, kyImageFileInfo* info, kyUtil::TaskStatus* task);

class PsdStream;
// What an open of the document will give: its size, its resolution (the
// unit of the resolution resource + 1, 1 and 0 without one) and the number
// of layers it makes. The record is reset first.
void describePsdDocument(const PsdStream* stream, kyImageFileInfo& info);

// The merged image as paint-core words, bottom row first, or null (and the
// reason in refusal when the mode or depth is not taken). It is opaque
// unless the file has a channel after its colours: that one is the
// transparency of straight colour.
ilImageRef readPsdFlatImage(const std::string& path, std::string* refusal = nullptr);

// Layer pixels one file may build in all, so that a small file of many
// large empty layers cannot exhaust memory; a file that asks for more stops
// loading there. The default allows sixteen images of the largest size.
void setPsdLayerPixelLimit(std::int64_t pixels);
std::int64_t psdLayerPixelLimit();
