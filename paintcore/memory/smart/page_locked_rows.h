#pragma once

// A box's rows written straight into a smart image's pages: each page the box
// touches is locked for writing once and its share of every row copied in,
// instead of an image view per page and a copy run per row. A page the box
// covers is not cleared or read before the rows go in, and a row repeated
// over a page whose rows are alike around the box is copied as whole page
// rows. For callers that
// make a box's bytes a row at a time, many rows alike.

#include "paintcore/memory/image/il_tile.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class ilSmartImage;

namespace paintcore {

// Rows of a box from one row on: `count` rows (at least one), the first at
// `first`, each `stride` bytes after the one before (0: the same row again).
// A row is nx pixels of the image's channel count, interleaved, the box's
// first column first.
struct BoxRows {
    const uint8_t* first;
    ptrdiff_t stride;
    int count;
};
// The rows of a box from row y on.
using BoxRowSource = std::function<BoxRows(int y)>;

// Writes every row of `box` (clipped to the image's plane) from `rowAt` into
// `image`, except on pages that lie wholly inside `keep` (empty: none), which
// are not touched. Pixels of written pages outside the box keep their
// values. 0, or the status of the first page that could not be locked (the
// other pages are still written).
int WriteRowsThroughPageLocks(ilSmartImage* image, const ilTile& box, const ilTile& keep, const BoxRowSource& rowAt);

}  // namespace paintcore
