#pragma once

// The rows of a box of a one-channel paged image moved between its pages and
// a buffer a band of page rows at a time, page by page: each page is found
// once a band and read or written from its first row to its last, where a
// walk row by row across the band finds every page again for every row and
// leaves the memory prefetcher as many streams as there are pages.

#include "paintcore/fills/pixel_page_cache.h"
#include "paintcore/memory/image/il_tile.h"

#include <cstdint>
#include <vector>

namespace paintcore {

class PageBandRows {
public:
    // The cache must be over a one-channel image and outlive this.
    PageBandRows(PixelPageCache& cache, const ilTile& box);

    // Row y of the box (image coordinates), read with the rest of its band
    // when a row of that band is first asked for; valid until a row of
    // another band is.
    const uint8_t* Read(int32_t y);
    // Where row y's new bytes go. The band reaches the pages once its last
    // row, or the box's, has been handed over with Written; its rows must
    // have been read by then, as the pages are written in place.
    uint8_t* ToWrite(int32_t y);
    void Written(int32_t y);
    // Rows read from now on first have their marked fringe cleared on the
    // pages within `box` (marked_fringe.h).
    void ClearFringeOnRead(const ilTile& box) { fringe = box; }
    // The first row of y's band and one past its last, within the box.
    int32_t BandTop(int32_t y) const;
    int32_t BandEnd(int32_t y) const;

private:
    // `move(page pixels, buffer bytes, count, x, y)` for each span of the
    // band's rows, page after page.
    template <typename Move>
    void EachSpan(int32_t top, int32_t end, uint8_t* buffer, Move move);

    static constexpr int32_t kNoBand = PixelPageCache::kNoPosition;
    PixelPageCache& cache;
    const ilTile box;
    const size_t width;
    std::vector<uint8_t> in, out;
    int32_t inTop = kNoBand, outTop = kNoBand;
    ilTile fringe;
};

}  // namespace paintcore
