#include "paintcore/fills/mixed_page_blur.h"

#include "paintcore/convolution/fast_box_blur.h"
#include "paintcore/fills/byte_runs.h"
#include "paintcore/fills/radius_one_blur.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace paintcore {
namespace {

constexpr int32_t kPage = PixelPageCache::kPageSize;

int32_t PageStart(int32_t v) { return v & ~(kPage - 1); }

// Whether every pixel of `area` holds `value`, read page column by page
// column so that each page is found once per row.
bool AllOf(PixelPageCache& mask, const ilTile& area, uint8_t value)
{
    for (int32_t x = area.x; x < area.x + area.nx;) {
        const int32_t end = std::min(area.x + area.nx, PageStart(x) + kPage);
        for (int32_t y = area.y; y < area.y + area.ny; ++y) {
            int32_t count = 0;
            const uint8_t* p = mask.SpanRight(x, y, count);
            if (mask.Failed())
                return false;
            if (RunLength(p, end - x, value) != end - x)
                return false;
        }
        x = end;
    }
    return true;
}

// Copies the area's rows between the pages and `bytes` (rows `stride` bytes
// apart, area.nx by default), page column by page column; `toPages` writes
// the pages.
void MoveArea(PixelPageCache& mask, const ilTile& area, uint8_t* bytes, bool toPages, size_t stride = 0)
{
    if (stride == 0)
        stride = size_t(area.nx);
    for (int32_t x = area.x; x < area.x + area.nx;) {
        const int32_t end = std::min(area.x + area.nx, PageStart(x) + kPage);
        for (int32_t y = area.y; y < area.y + area.ny; ++y) {
            int32_t count = 0;
            uint8_t* p = mask.SpanRight(x, y, count);
            if (mask.Failed())
                return;
            uint8_t* b = bytes + size_t(y - area.y) * stride + size_t(x - area.x);
            if (toPages)
                std::memcpy(p, b, size_t(end - x));
            else
                std::memcpy(b, p, size_t(end - x));
        }
        x = end;
    }
}

// Bytes that are written whole before they are read: not cleared when
// made, and made once at the most any area of the box needs.
class Scratch {
public:
    uint8_t* Bytes(size_t most)
    {
        if (!bytes)
            bytes.reset(new uint8_t[most]);
        return bytes.get();
    }

private:
    std::unique_ptr<uint8_t[]> bytes;
};

struct Run {
    int32_t left, right;  // columns [left, right) of the box
    ilTile area;          // what was blurred: the run widened by the reach
};

}  // namespace

void BlurMixedPages(PixelPageCache& mask, const ilTile& box, int radius)
{
    if (box.nx <= 0 || box.ny <= 0)
        return;
    const int32_t reach = std::max(radius, 0);
    const int32_t boxRight = box.x + box.nx, boxBottom = box.y + box.ny;
    auto within = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        x0 = std::max(x0, box.x);
        y0 = std::max(y0, box.y);
        x1 = std::min(x1, boxRight);
        y1 = std::min(y1, boxBottom);
        return ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1);
    };
    // The last `reach` rows above the current band as they were before the
    // blur wrote them, row y at y mod reach.
    const size_t width = size_t(box.nx);
    std::vector<uint8_t> above(width * size_t(reach));
    auto aboveRow = [&](int32_t y) { return above.data() + size_t(((y % reach) + reach) % reach) * width; };
    // No area is wider than the box or taller than a band and the reach
    // above and below it.
    const size_t most = width * size_t(std::min(box.ny, kPage + 2 * reach));
    Scratch source;
    std::vector<Run> runs;
    std::vector<int> pageValues;
    // The runs' blurred areas, kept from band to band so that they are
    // neither allocated nor cleared again.
    std::vector<Scratch> results;
    for (int32_t top = box.y; top < boxBottom && !mask.Failed();) {
        const int32_t end = std::min(boxBottom, PageStart(top) + kPage);
        // The runs of pages the blur can change, each blurred from its own
        // widened copy before any of the band is written.
        runs.clear();
        // Each page column of the band with the rows below it that the blur
        // reads: its one value, or -1. A page's neighbours within the reach
        // are then read only where the page beside it is not all of its
        // value (a page's edge columns lie a cache line apart each).
        const int32_t readEnd = std::min(boxBottom, end + reach);
        pageValues.clear();
        for (int32_t x = box.x; x < boxRight && !mask.Failed();) {
            const int32_t pageEnd = std::min(boxRight, PageStart(x) + kPage);
            int32_t count = 0;
            const uint8_t first = *mask.SpanRight(x, top, count);
            pageValues.push_back(AllOf(mask, ilTile(x, top, 0, pageEnd - x, readEnd - top, 1), first) ? first : -1);
            x = pageEnd;
        }
        size_t page = 0;
        for (int32_t x = box.x; x < boxRight && !mask.Failed(); ++page) {
            const int32_t pageEnd = std::min(boxRight, PageStart(x) + kPage);
            const int value = pageValues[page];
            const ilTile area = within(x - reach, top - reach, pageEnd + reach, end + reach);
            bool keeps = value >= 0;
            // Rows above the band are read from their copies: the pages
            // there may hold the blur's output already.
            for (int32_t y = area.y; y < top && keeps; ++y)
                keeps = RunLength(aboveRow(y) + (area.x - box.x), area.nx, uint8_t(value)) == area.nx;
            auto besideHolds = [&](int32_t from, int32_t to, size_t beside) {
                if (from >= to)
                    return true;
                if (reach <= kPage && beside < pageValues.size() && pageValues[beside] == value)
                    return true;
                return AllOf(mask, ilTile(from, top, 0, to - from, readEnd - top, 1), uint8_t(value));
            };
            keeps = keeps && besideHolds(area.x, x, page - 1) && besideHolds(pageEnd, area.x + area.nx, page + 1);
            if (!keeps) {
                if (!runs.empty() && runs.back().right == x)
                    runs.back().right = pageEnd;
                else
                    runs.push_back(Run{x, pageEnd, ilTile()});
            }
            x = pageEnd;
        }
        if (results.size() < runs.size())
            results.resize(runs.size());
        for (size_t r = 0; r < runs.size(); ++r) {
            Run& run = runs[r];
            if (mask.Failed())
                return;
            const ilTile area = within(run.left - reach, top - reach, run.right + reach, end + reach);
            run.area = area;
            const size_t areaWidth = size_t(area.nx);
            uint8_t* const sourceBytes = source.Bytes(most);
            for (int32_t y = area.y; y < top; ++y)
                std::memcpy(sourceBytes + size_t(y - area.y) * areaWidth, aboveRow(y) + (area.x - box.x), areaWidth);
            const ilTile below(area.x, top, 0, area.nx, area.y + area.ny - top, 1);
            MoveArea(mask, below, sourceBytes + size_t(top - area.y) * areaWidth, false);
            uint8_t* const result = results[r].Bytes(most);
            // A fill mask is blurred at radius 1, whose bytes come without
            // the running totals.
            if (radius == 1)
                BlurRadiusOne(PixelPlane{area.nx, area.ny, 1}, sourceBytes, result);
            else
                FastBoxBlur(PixelPlane{area.nx, area.ny, 1}, sourceBytes, result, radius);
        }
        // The band's last rows as they are now, for the next band's runs.
        if (reach > 0) {
            const int32_t keptTop = std::max(top, end - reach);
            for (int32_t y = keptTop; y < end; ++y)
                MoveArea(mask, ilTile(box.x, y, 0, box.nx, 1, 1), aboveRow(y), false);
        }
        // Only the band's own rows and the run's own columns are written.
        for (size_t r = 0; r < runs.size(); ++r) {
            const Run& run = runs[r];
            const size_t offset = size_t(top - run.area.y) * size_t(run.area.nx) + size_t(run.left - run.area.x);
            MoveArea(mask, ilTile(run.left, top, 0, run.right - run.left, end - top, 1),
                     results[r].Bytes(most) + offset, true, size_t(run.area.nx));
        }
        top = end;
    }
}

}  // namespace paintcore
