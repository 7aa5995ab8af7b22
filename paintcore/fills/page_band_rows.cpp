/*
 * Holds one band of a box's rows at a time in each of two arrays, one for reading and one for
 * writing, both laid out row after row from the band's top. Read refills the first when asked for
 * a row of another band, ToWrite hands out rows of the second, and Written copies that one to the
 * pages after the band's last row. A caller therefore finishes one band before it writes into the
 * next.
 */
#include "paintcore/fills/page_band_rows.h"

#include "paintcore/fills/marked_fringe.h"

#include <algorithm>
#include <cstring>

namespace paintcore {

PageBandRows::PageBandRows(PixelPageCache& pages, const ilTile& rows)
    : cache(pages),
      box(rows),
      width(size_t(std::max(rows.nx, 0))),
      in(width * PixelPageCache::kPageSize),
      out(width * PixelPageCache::kPageSize)
{}

// For a box with y = 100 and ny = 200, row 100 lies in the band [100, 128), row 130 in [128, 256)
// and row 299 in [256, 300).
int32_t PageBandRows::BandTop(int32_t y) const { return std::max(box.y, y & ~(PixelPageCache::kPageSize - 1)); }

int32_t PageBandRows::BandEnd(int32_t y) const
{
    return std::min(box.y + box.ny, (y & ~(PixelPageCache::kPageSize - 1)) + PixelPageCache::kPageSize);
}

template <typename Move>
void PageBandRows::EachSpan(int32_t top, int32_t end, uint8_t* buffer, Move move)
{
    const int32_t right = box.x + box.nx;
    for (int32_t x = box.x; x < right;) {
        // One page's columns, the band's rows within it one after another.
        int32_t count = 0;
        cache.SpanRight(x, top, count);
        const int32_t spanEnd = std::min(right, x + count);
        for (int32_t y = top; y < end; ++y)
            for (int32_t at = x; at < spanEnd;) {
                int32_t n = 0;
                uint8_t* p = cache.SpanRight(at, y, n);
                n = std::min(n, spanEnd - at);
                move(p, buffer + size_t(y - top) * width + size_t(at - box.x), n, at, y);
                at += n;
            }
        x = spanEnd;
    }
}

const uint8_t* PageBandRows::Read(int32_t y)
{
    const int32_t top = BandTop(y);
    if (top != inTop) {
        inTop = top;
        EachSpan(top, BandEnd(y), in.data(), [this](uint8_t* page, uint8_t* bytes, int32_t n, int32_t x, int32_t row) {
            // Cleared on the page before the copy, so that page and buffer agree; a band already
            // in the buffer keeps the bytes it was read with.
            if (row >= fringe.y && row < fringe.y + fringe.ny) {
                const int32_t from = std::max(x, fringe.x), to = std::min(x + n, fringe.x + fringe.nx);
                if (from < to)
                    ClearMarkedFringe(page + (from - x), to - from);
            }
            std::memcpy(bytes, page, size_t(n));
        });
    }
    return in.data() + size_t(y - top) * width;
}

uint8_t* PageBandRows::ToWrite(int32_t y)
{
    outTop = BandTop(y);
    return out.data() + size_t(y - outTop) * width;
}

void PageBandRows::Written(int32_t y)
{
    // The last row alone triggers the copy, which takes the band from its top: a row left unfilled
    // would put the buffer's older bytes on the pages.
    if (y + 1 != BandEnd(y))
        return;
    EachSpan(BandTop(y), y + 1, out.data(), [](uint8_t* page, const uint8_t* bytes, int32_t n, int32_t, int32_t) {
        std::memcpy(page, bytes, size_t(n));
    });
    outTop = kNoBand;
}

}  // namespace paintcore
