#pragma once
// Writes a layered document as an 8-bit RGB Photoshop document: every layer
// a full-canvas record with four PackBits planes (transparency, then the
// un-premultiplied red, green and blue), from the bottom of the stack up,
// and the caller's flattened image as the merged image (straight colour
// and its alpha).
#include "fileformats/document/layered_document.h"

#include <string>

class kyImageFileInfo;
namespace kyUtil {
class TaskStatus;
}

// False, and no file, for a document without layers; false and the old file
// left as it was when writing fails or the task is cancelled.
bool writePsdDocument(const std::string& path, ilImage* composite, const kyLayeredDocument& document,
                      const kyImageFileInfo* info, kyUtil::TaskStatus* task);

// The record's name field: a length byte, the name (at most 255 bytes, never
// cut inside a UTF-8 sequence; "Layer 007" for an unnamed layer at stack
// position 7) and zero bytes up to a multiple of four.
std::string psdNameField(const std::string& name, int stackPosition);

// Un-premultiplies a paint-core word: colour divided by alpha, rounded and
// clamped; alpha 0 gives 0.
std::uint32_t psdStraightWord(std::uint32_t premultiplied);
