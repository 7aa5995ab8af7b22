#pragma once

// A finished coverage buffer written into a paged mask: the 128 x 128 pages
// it covers wholly with one value become solid pages, the rest are copied.
// Large fills are mostly such pages (inside and outside the outline), so
// most of the buffer is read once and not copied.

#include "paintcore/memory/image/il_tile.h"

#include <cstdint>

class ilImage;

namespace paintcore {

// `coverage` holds box.nx x box.ny bytes, rows top to bottom; the mask reads
// them back over the box whichever way each page was written.
void WriteCoverageToMask(ilImage* mask, const ilTile& box, const uint8_t* coverage);

}  // namespace paintcore
