#include "paintcore/fills/mixed_page_blur.h"

#include "paintcore/convolution/fast_box_blur.h"
#include "paintcore/fills/band_workers.h"
#include "paintcore/fills/byte_runs.h"
#include "paintcore/fills/radius_one_blur.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace paintcore {
namespace {

constexpr int32_t kPage = LockedPageGrid::kPageSize;

int32_t PageStart(int32_t v) { return v & ~(kPage - 1); }

// Whether every pixel of `area` holds `value`, read page column by page
// column.
bool AllOf(const LockedPageGrid& mask, const ilTile& area, uint8_t value)
{
    for (int32_t x = area.x; x < area.x + area.nx;) {
        const int32_t end = std::min(area.x + area.nx, PageStart(x) + kPage);
        for (int32_t y = area.y; y < area.y + area.ny; ++y) {
            int32_t count = 0;
            const uint8_t* p = mask.SpanRight(x, y, count);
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
void MoveArea(const LockedPageGrid& mask, const ilTile& area, uint8_t* bytes, bool toPages, size_t stride = 0)
{
    if (stride == 0)
        stride = size_t(area.nx);
    for (int32_t x = area.x; x < area.x + area.nx;) {
        const int32_t end = std::min(area.x + area.nx, PageStart(x) + kPage);
        for (int32_t y = area.y; y < area.y + area.ny; ++y) {
            int32_t count = 0;
            uint8_t* p = mask.SpanRight(x, y, count);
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

// What one thread keeps from band to band, so that it is neither allocated
// nor cleared again.
struct BandScratch {
    Scratch source;
    std::vector<Run> runs;
    std::vector<int> pageValues;
    std::vector<Scratch> results;
};

// The rows of the box above and below each band within the reach, as they
// were before the blur wrote any: [outsideTop, top) and [end, outsideEnd).
struct Outside {
    int32_t outsideTop, outsideEnd;
    std::vector<uint8_t> above, below;
};

class BandBlur {
public:
    BandBlur(const LockedPageGrid& pages, const ilTile& area, int blurRadius)
        : mask(pages),
          box(area),
          radius(blurRadius),
          reach(std::max(blurRadius, 0)),
          width(size_t(area.nx)),
          most(width * size_t(std::min(area.ny, kPage + 2 * reach)))
    {}

    void KeepOutside(const RowBand& band, Outside& outside) const
    {
        outside.outsideTop = std::max(box.y, band.top - reach);
        outside.outsideEnd = std::min(box.y + box.ny, band.end + reach);
        outside.above.resize(width * size_t(band.top - outside.outsideTop));
        outside.below.resize(width * size_t(outside.outsideEnd - band.end));
        MoveArea(mask, ilTile(box.x, outside.outsideTop, 0, box.nx, band.top - outside.outsideTop, 1),
                 outside.above.data(), false);
        MoveArea(mask, ilTile(box.x, band.end, 0, box.nx, outside.outsideEnd - band.end, 1), outside.below.data(),
                 false);
    }

    // `known`: what is known of the band's pages (KnownPageValues), by page
    // column, or null.
    void Blur(const RowBand& band, const int16_t* known, const Outside& outside, BandScratch& scratch) const;

private:
    ilTile Within(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
    {
        x0 = std::max(x0, box.x);
        y0 = std::max(y0, box.y);
        x1 = std::min(x1, box.x + box.nx);
        y1 = std::min(y1, box.y + box.ny);
        return ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1);
    }

    const LockedPageGrid& mask;
    const ilTile box;
    const int radius;
    const int32_t reach;
    const size_t width;
    // No area is wider than the box or taller than a band and the reach
    // above and below it.
    const size_t most;
};

void BandBlur::Blur(const RowBand& band, const int16_t* known, const Outside& outside, BandScratch& scratch) const
{
    const int32_t top = band.top, end = band.end;
    const int32_t boxRight = box.x + box.nx;
    auto outsideRow = [&](int32_t y) {
        return y < top ? outside.above.data() + size_t(y - outside.outsideTop) * width
                       : outside.below.data() + size_t(y - end) * width;
    };
    // Whether the rows beyond the band hold `value` in columns [from, to).
    auto outsideHolds = [&](int32_t firstRow, int32_t endRow, int32_t from, int32_t to, uint8_t value) {
        for (int32_t y = firstRow; y < endRow; ++y)
            if (RunLength(outsideRow(y) + (from - box.x), to - from, value) != to - from)
                return false;
        return true;
    };
    // The runs of pages the blur can change, each blurred from its own
    // widened copy before any of the band is written.
    std::vector<Run>& runs = scratch.runs;
    runs.clear();
    // Each page column of the band with the rows below it that the blur
    // reads: its one value, or -1. A page's neighbours within the reach
    // are then read only where the page beside it is not all of its value
    // (a page's edge columns lie a cache line apart each).
    std::vector<int>& pageValues = scratch.pageValues;
    pageValues.clear();
    for (int32_t x = box.x; x < boxRight;) {
        const int32_t pageEnd = std::min(boxRight, PageStart(x) + kPage);
        int32_t count = 0;
        const uint8_t first = *mask.SpanRight(x, top, count);
        const bool knownOne = known && known[pageValues.size()] == first;
        const bool one = (knownOne || AllOf(mask, ilTile(x, top, 0, pageEnd - x, end - top, 1), first)) &&
                         outsideHolds(end, outside.outsideEnd, x, pageEnd, first);
        pageValues.push_back(one ? first : -1);
        x = pageEnd;
    }
    size_t page = 0;
    for (int32_t x = box.x; x < boxRight; ++page) {
        const int32_t pageEnd = std::min(boxRight, PageStart(x) + kPage);
        const int value = pageValues[page];
        const ilTile area = Within(x - reach, top - reach, pageEnd + reach, end + reach);
        bool keeps = value >= 0 && outsideHolds(area.y, top, area.x, area.x + area.nx, uint8_t(value));
        auto besideHolds = [&](int32_t from, int32_t to, size_t beside) {
            if (from >= to)
                return true;
            if (reach <= kPage && beside < pageValues.size() && pageValues[beside] == value)
                return true;
            return AllOf(mask, ilTile(from, top, 0, to - from, end - top, 1), uint8_t(value)) &&
                   outsideHolds(end, outside.outsideEnd, from, to, uint8_t(value));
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
    if (scratch.results.size() < runs.size())
        scratch.results.resize(runs.size());
    for (size_t r = 0; r < runs.size(); ++r) {
        Run& run = runs[r];
        const ilTile area = Within(run.left - reach, top - reach, run.right + reach, end + reach);
        run.area = area;
        const size_t areaWidth = size_t(area.nx);
        uint8_t* const sourceBytes = scratch.source.Bytes(most);
        for (int32_t y = area.y; y < area.y + area.ny; ++y) {
            uint8_t* row = sourceBytes + size_t(y - area.y) * areaWidth;
            if (y < top || y >= end)
                std::memcpy(row, outsideRow(y) + (area.x - box.x), areaWidth);
        }
        MoveArea(mask, ilTile(area.x, top, 0, area.nx, end - top, 1), sourceBytes + size_t(top - area.y) * areaWidth,
                 false);
        uint8_t* const result = scratch.results[r].Bytes(most);
        // A fill mask is blurred at radius 1, whose bytes come without the
        // running totals.
        if (radius == 1)
            BlurRadiusOne(PixelPlane{area.nx, area.ny, 1}, sourceBytes, result);
        else
            FastBoxBlur(PixelPlane{area.nx, area.ny, 1}, sourceBytes, result, radius);
    }
    // Only the band's own rows and the run's own columns are written.
    for (size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        const size_t offset = size_t(top - run.area.y) * size_t(run.area.nx) + size_t(run.left - run.area.x);
        MoveArea(mask, ilTile(run.left, top, 0, run.right - run.left, end - top, 1),
                 scratch.results[r].Bytes(most) + offset, true, size_t(run.area.nx));
    }
}

}  // namespace

void BlurMixedPages(const LockedPageGrid& mask, const ilTile& box, int radius, BandWorkers& workers,
                    const KnownPageValues& known)
{
    if (box.nx <= 0 || box.ny <= 0 || mask.Failed())
        return;
    const std::vector<RowBand> bands = PageRowBands(box.y, box.y + box.ny);
    const int parts = workers.Parts(bands.size(), size_t(box.nx) * size_t(box.ny));
    const BandBlur blur(mask, box, radius);
    std::vector<Outside> outside(bands.size());
    workers.Run(parts, bands.size(), [&](size_t b, int) { blur.KeepOutside(bands[b], outside[b]); });
    std::vector<BandScratch> scratch(static_cast<size_t>(parts));
    const bool anyKnown = !known.values.empty();
    workers.Run(parts, bands.size(), [&](size_t b, int part) {
        blur.Blur(bands[b], anyKnown ? &known.values[b * known.columns] : nullptr, outside[b], scratch[size_t(part)]);
    });
}

}  // namespace paintcore
