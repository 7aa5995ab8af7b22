#pragma once
// Writes a layered document as a native TIFF file: the composite (LZW, top
// row first), a thumbnail for large composites, then per layer a Deflate
// directory over the layer's trimmed box and its auxiliary image. The file
// replaces the target only when everything was written.
#include "fileformats/document/layered_document.h"

#include <string>

class kyImageFileInfo;
namespace kyUtil {
class TaskStatus;
}

// The composite is read, never changed. False on any failure and when the
// task was cancelled; the old file is then left as it was.
bool writeLayeredTiff(const std::string& path, ilImage* composite, const kyLayeredDocument& document,
                      const kyImageFileInfo* info, kyUtil::TaskStatus* task);

// A single-directory TIFF of the image (LZW, top row first).
bool writeFlattenedTiff(const std::string& path, ilImage* image);
