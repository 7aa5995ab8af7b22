#pragma once
// Reads a native layered TIFF into a document record, or any other TIFF the
// reader accepts as one image.
#include "fileformats/document/layered_document.h"

#include <string>

class kyImageFileInfo;
namespace kyUtil {
class TaskStatus;
}

struct LayeredTiffResult {
    enum Kind {
        Failed,   // unreadable, refused (JPEG compression, size) or short
        Layered,  // document holds the layers
        Single,   // image holds the decoded first directory
    };
    Kind kind = Failed;
    kyLayeredDocument document;
    // Layered: an image of the composite's size that carries no pixels of
    // its own; Single: the decoded image (paint-core words, bottom row first).
    ilImageRef image;
};

// With wantLayers false (no stack to fill) only the single-image path is
// taken. Document information, when given, is filled from the composite.
LayeredTiffResult readLayeredTiff(const std::string& path, bool wantLayers, kyImageFileInfo* info,
                                  kyUtil::TaskStatus* task);

// What the first directory says: its size, whether it is a native layered
// file and the layer count it announces (1 for any other file). False when
// the file cannot be opened or is JPEG-compressed.
bool readLayeredTiffInfo(const std::string& path, kyImageFileInfo* info);

// The proxy directory of that index decoded as one image, or null.
ilImageRef readLayeredTiffProxy(const std::string& path, int index);

// The first directory's width and height.
bool readTiffImageSize(const std::string& path, int& width, int& height);
