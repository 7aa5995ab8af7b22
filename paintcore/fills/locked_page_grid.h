#pragma once

// Every page of a one-channel paged image that meets a box, locked for
// writing at once on the calling thread, so that threads may then read and
// write the box's pixels through plain addresses: a smart image's page locks
// are not safe from several threads, the addresses are. Threads that share
// the grid must not touch the same pixels while one of them writes them.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace paintcore {

class LockedPageGrid {
public:
    static constexpr int32_t kPageSize = 128;

    // Locks the pages of `box` (x, y, width, height) in `image`, which must
    // have one channel and outlive the grid. Failed() when any page could not
    // be locked (the image's error flag is not set: callers take another
    // road then); then no address may be asked for.
    LockedPageGrid(ilImage* image, const ilTile& box);
    // Unlocks every page, on the thread that made the grid.
    ~LockedPageGrid();
    LockedPageGrid(const LockedPageGrid&) = delete;
    LockedPageGrid& operator=(const LockedPageGrid&) = delete;

    bool Failed() const { return failed; }
    const ilTile& Box() const { return box; }
    // The address of (x, y) inside the box, and in `count` the number of
    // pixels from x to the right end of its page, x included.
    uint8_t* SpanRight(int32_t x, int32_t y, int32_t& count) const
    {
        const int32_t px = (x >> 7) - firstColumn, py = (y >> 7) - firstRow;
        count = kPageSize - (x & (kPageSize - 1));
        return pages[size_t(py) * size_t(columns) + size_t(px)] + (y & (kPageSize - 1)) * kPageSize +
               (x & (kPageSize - 1));
    }

private:
    ilImage* image;
    ilTile box;
    int32_t firstColumn = 0, firstRow = 0, columns = 0;
    std::vector<ilPageRequest> locks;
    std::vector<uint8_t*> pages;
    bool failed = false;
};

}  // namespace paintcore
