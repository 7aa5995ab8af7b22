#pragma once

// A finished coverage buffer written into a paged mask: the 128 x 128 pages
// it covers wholly with one value become solid pages, the rest are copied.
// Large fills are mostly such pages (inside and outside the outline), so
// most of the buffer is read once and not copied.

#include "paintcore/memory/image/il_tile.h"

#include <cstddef>
#include <cstdint>

class ilImage;

namespace paintcore {

// `coverage` holds box.nx x box.ny bytes, rows top to bottom; the mask reads
// them back over the box whichever way each page was written. `knownUniform`
// (optional, CoveragePageGrid's size): nonzero for whole pages the caller
// knows to hold one value, which are then not compared; the others are.
// `maskIsClear`: the mask reads 0 over the box already, so whole pages of 0
// are left as they are (each fill makes the mask compact its pages anew).
// 0, or the status of the first write that failed (the others still run).
int WriteCoverageToMask(ilImage* mask, const ilTile& box, const uint8_t* coverage,
                        const uint8_t* knownUniform = nullptr, bool maskIsClear = false);

// The mask's pages that `box` touches, row by row from the top-left one.
struct CoveragePageGrid {
    int left;  // mask coordinates of the first page
    int top;
    int across;
    int down;

    explicit CoveragePageGrid(const ilTile& box);
    size_t Count() const { return size_t(across) * size_t(down); }
};

}  // namespace paintcore
