#pragma once

// A scaled copy of an image, drawn through a bilinear placement.

#include "paintcore/memory/image/il_mb_memory_img.h"

namespace paintcore {

// A new 8-bit image of the source scaled by (sx, sy), with the source's
// channel count, holding one reference for the caller; null when the
// source's pixels cannot all be read or drawn.
ilMBMemoryImg* ResampleImage(ilImage* image, float sx, float sy);

}  // namespace paintcore
