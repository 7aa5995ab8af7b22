/*
 * Walks the buffer in bands one page high and joins neighbouring pages of a band into single
 * writes to the mask. Pages wholly inside the box are tested for one value and filled; pages cut
 * by its edge are copied. CoveragePageGrid supplies the layout by which the caller's knownUniform
 * flags are indexed. At most one run, copy or fill, is pending at a time, and it is flushed before
 * one of the other kind starts.
 */
#include "paintcore/stamps/shapes/coverage_mask_pages.h"

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/smart/smart_page.h"

#include <algorithm>
#include <cstring>

namespace paintcore {
namespace {

constexpr int kPage = kSmartPageSide;

// Clearing the low bits rounds down for negative coordinates too, so with a side of 128, -1
// belongs to the page at -128. This needs a side that is a power of two.
int PageOf(int v) { return v & ~(kPage - 1); }

}  // namespace

CoveragePageGrid::CoveragePageGrid(const ilTile& box) : left(PageOf(box.x)), top(PageOf(box.y)), across(0), down(0)
{
    // An empty box keeps both counts at 0. With x = 100 and nx = 200 the last pixel is 299, so the
    // pages at 0 and 256 give 256 / 128 + 1 = 3 across.
    if (box.nx > 0 && box.ny > 0) {
        across = int((PageOf(int(int64_t(box.x) + box.nx - 1)) - int64_t(left)) / kPage + 1);
        down = int((PageOf(int(int64_t(box.y) + box.ny - 1)) - int64_t(top)) / kPage + 1);
    }
}

int WriteCoverageToMask(ilImage* mask, const ilTile& box, const uint8_t* coverage, const uint8_t* knownUniform,
                        bool maskIsClear)
{
    if (!mask)
        return ilNoSource;
    if (box.nx <= 0 || box.ny <= 0)
        return 0;
    int status = 0;
    auto keep = [&](int result) {
        if (status == 0)
            status = result;
    };
    const int64_t stride = box.nx;
    const int64_t right = int64_t(box.x) + box.nx, bottom = int64_t(box.y) + box.ny;
    auto at = [&](int x, int y) { return coverage + (int64_t(y) - box.y) * stride + (int64_t(x) - box.x); };
    // The single value of a whole page of the buffer, or -1.
    auto uniform = [&](int px, int py) {
        const uint8_t* first = at(px, py);
        // Comparing the row with itself one byte further on proves all its bytes equal; the other
        // rows then need comparing with this one only.
        if (std::memcmp(first, first + 1, kPage - 1) != 0)
            return -1;
        for (int r = 1; r < kPage; ++r)
            if (std::memcmp(first + r * stride, first, kPage) != 0)
                return -1;
        return int(first[0]);
    };
    const CoveragePageGrid grid(box);
    for (int64_t py = PageOf(box.y); py < bottom; py += kPage) {
        const int y0 = int(std::max<int64_t>(py, box.y)), y1 = int(std::min<int64_t>(py + kPage, bottom));
        // Pending runs of pages along the band: copied ones from copyFrom
        // (up to x), and solid ones of one value from fillFrom.
        int copyFrom = box.x, fillFrom = 0, fillValue = -1;
        auto flushCopy = [&](int to) {
            if (to > copyFrom)
                keep(mask->writeTile(copyFrom, y0, 0, to - copyFrom, y1 - y0, 1, at(copyFrom, y0), copyFrom, y0, 0,
                                     int(stride), y1 - y0, 1));
        };
        auto flushFill = [&](int to) {
            if (fillValue >= 0) {
                const uint8_t v = uint8_t(fillValue);
                keep(mask->fillTile(fillFrom, y0, 0, to - fillFrom, y1 - y0, 1, &v));
            }
            fillValue = -1;
        };
        const bool wholeRows = y0 == py && y1 == py + kPage;
        // With x = 100, nx = 300 and the pages at 128 and 256 both holding 255, a band of full
        // height is written as a copy of 100..128, one fill of 128..384 and a copy of 384..400.
        for (int64_t px = PageOf(box.x); px < right; px += kPage) {
            const int x0 = int(std::max<int64_t>(px, box.x)), x1 = int(std::min<int64_t>(px + kPage, right));
            // A cut page must not reach uniform, which reads a full page side in both directions
            // and would leave the box's data.
            const bool whole = wholeRows && x0 == px && x1 == px + kPage;
            const bool known = whole && knownUniform &&
                               knownUniform[size_t((py - PageOf(box.y)) / kPage) * size_t(grid.across) +
                                            size_t((px - PageOf(box.x)) / kPage)];
            const int value = known ? int(*at(x0, y0)) : whole ? uniform(x0, y0) : -1;
            if (value < 0) {
                if (fillValue >= 0) {
                    flushFill(x0);
                    copyFrom = x0;
                }
                continue;
            }
            // Does nothing while a fill is pending, because copyFrom then already equals x0.
            flushCopy(x0);
            if (value == 0 && maskIsClear) {
                flushFill(x0);
                copyFrom = x1;
                continue;
            }
            if (value != fillValue) {
                flushFill(x0);
                fillFrom = x0;
                fillValue = value;
            }
            copyFrom = x1;
        }
        // If the band ended in a skipped page of 0, copyFrom equals right and nothing is written.
        if (fillValue >= 0)
            flushFill(int(right));
        else
            flushCopy(int(right));
    }
    return status;
}

}  // namespace paintcore
