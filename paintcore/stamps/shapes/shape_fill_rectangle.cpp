// The polygon fill of an axis-aligned rectangle. Every sub-line that crosses
// its inside meets the same two edges at the same places, so the coverage's
// rows between the top and bottom edges repeat, and so do its columns
// between the left and right edges. The coverage is computed by the span road
// for the rectangle with those repeating stretches cut out (its right edge
// moved left and its bottom edge up by whole pixels), and written into the
// mask with the stretches put back: the pages wholly inside made solid, one
// page of each run of pages alike along an edge written a page at a time
// through page locks and shared by the rest of its run (most of a large
// fill's cost was locking, filling and freeing those pages). Each crossing and
// extent of the cut rectangle is checked to be the full one's moved by whole
// pixels, exactly; otherwise the general road runs.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/smart/page_locked_rows.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_page_directory.h"
#include "paintcore/stamps/shapes/shape_fill_renderer.h"
#include "paintcore/stamps/shapes/shape_fill_samples.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace paintcore {
namespace {

// Pixels kept between an edge and the cut: twice the reach of an edge pixel
// along a line (the refinement reads one pixel either side, the notch
// cleaning two), so no pixel the edge can change lies at the cut. The fewer
// kept, the less coverage the span road works out.
constexpr int kKeptInside = 4;
// Coordinates beyond this lose the quarter-pixel fractions moved by.
constexpr float kLargestCoordinate = 1 << 20;
// How far apart two sides' ends may lie and still meet at a corner.
constexpr float kCornerSlack = 1.0f / 64;

bool OffSamplingLines(float v)
{
    const float quarters = v * 4.0f;
    return std::fabs(v) < kLargestCoordinate && quarters != std::floor(quarters);
}

// How many whole pixels the repeating stretch between two edges at box
// positions a < b (clamped to the box of `length` pixels) may lose, and the
// last pixel kept before the cut; 0 when there is too little to cut.
int CutBetween(float a, float b, int length, int* cut)
{
    const int lo = a < 0.0f ? 0 : int(std::floor(a));
    const int hi = b > float(length - 1) ? length - 1 : int(std::floor(b));
    const int removable = hi - lo - 2 * kKeptInside;
    if (removable <= 0)
        return 0;
    *cut = lo + kKeptInside;
    return removable;
}

// Whether `moved` is `v` less `shift`, exactly.
bool MovedBy(float v, float moved, int shift) { return moved == v - float(shift) && moved + float(shift) == v; }

// The whole pages from `from` up to `to` (mask coordinates, one axis).
struct PageRun {
    int first = 0;
    int count = 0;
};

PageRun PagesWithin(int from, int to)
{
    const int first = alignToPage(from + kSmartPageSide - 1), end = alignToPage(to);
    return end > first ? PageRun{first, (end - first) / kSmartPageSide} : PageRun{};
}

// `pages` (whole pages) repeated `count` times in all, one after the other
// across (or down): the copies share the pages, made by doubling the run
// done so that no copy reads a page it writes. 0, or the first failure.
int ShareFirstPages(ilImage* mask, const ilTile& pages, int count, bool across)
{
    int status = 0;
    const int step = across ? pages.nx : pages.ny;
    for (int done = 1; done < count;) {
        const int more = std::min(done, count - done);
        ilTile to = pages;
        (across ? to.x : to.y) += done * step;
        (across ? to.nx : to.ny) = more * step;
        ilTile from = to;
        (across ? from.x : from.y) -= done * step;
        const int result = mask->copyTile(to, mask, from, nullptr, 1);
        if (status == 0)
            status = result;
        done += more;
    }
    return status;
}

}  // namespace

bool ShapeFillRenderer::RenderRectangle(const ilTile& box, int* status)
{
    ilSmartImage* smart = ilSmartImage::isSmartImage(mask.get());
    if (!smart || !edges || edgeCount != 4 || box.nx <= 0 || box.ny <= 0)
        return false;
    // Two vertical edges over the same rows and two horizontal ones over the
    // same columns, the corners off the sampling lines.
    int vertical[2], horizontal[2], nv = 0, nh = 0;
    for (int i = 0; i < 4; ++i) {
        const ShapeEdge& e = edges[i];
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(e.dx) || !std::isfinite(e.dy))
            return false;
        if (e.dx == 0.0f && e.dy != 0.0f && nv < 2)
            vertical[nv++] = i;
        else if (e.dy == 0.0f && e.dx != 0.0f && nh < 2)
            horizontal[nh++] = i;
        else
            return false;
    }
    if (nv != 2 || nh != 2)
        return false;
    auto pass = [&](int i, bool rows) {
        return PassEdge(edges[i], inverseSlopes[i].invDx, inverseSlopes[i].invDy, rows);
    };
    const PassEdge left0 = pass(vertical[0], true), left1 = pass(vertical[1], true);
    const PassEdge top0 = pass(horizontal[0], false), top1 = pass(horizontal[1], false);
    // The sides meet at the corners, up to the rounding of where an edge ends.
    auto near = [](float a, float b) { return std::fabs(a - b) <= kCornerSlack; };
    if (!near(left0.vMin, left1.vMin) || !near(left0.vMax, left1.vMax) || !near(top0.vMin, top1.vMin) ||
        !near(top0.vMax, top1.vMax))
        return false;
    const float x0 = std::fmin(left0.u0, left1.u0), x1 = std::fmax(left0.u0, left1.u0);
    const float y0 = std::fmin(top0.u0, top1.u0), y1 = std::fmax(top0.u0, top1.u0);
    if (x0 == x1 || y0 == y1 || !near(top0.vMin, x0) || !near(top0.vMax, x1) || !near(left0.vMin, y0) ||
        !near(left0.vMax, y1))
        return false;
    for (float v : {x0, x1, y0, y1})
        if (!OffSamplingLines(v))
            return false;

    int cutX = 0, cutY = 0;
    const int shiftX = CutBetween(x0 - float(box.x), x1 - float(box.x), box.nx, &cutX);
    const int shiftY = CutBetween(y0 - float(box.y), y1 - float(box.y), box.ny, &cutY);
    if (shiftX == 0 && shiftY == 0)
        return false;

    // The cut rectangle: what lies right of the middle moves left by shiftX,
    // what lies below it up by shiftY.
    const float midX = 0.5f * (x0 + x1), midY = 0.5f * (y0 + y1);
    auto moveX = [&](float x) { return x > midX ? x - float(shiftX) : x; };
    auto moveY = [&](float y) { return y > midY ? y - float(shiftY) : y; };
    auto* cutEdges = new ShapeEdge[4];
    for (int i = 0; i < 4; ++i) {
        const ShapeEdge& e = edges[i];
        const float ax = moveX(e.x), ay = moveY(e.y);
        cutEdges[i] = {ax, ay, moveX(e.x + e.dx) - ax, moveY(e.y + e.dy) - ay};
    }
    ShapeFillRenderer cut;
    cut.TakeEdges(cutEdges, 4);
    // Every value a pass reads of an edge, and each crossing measured from
    // the box, moved by whole pixels and nothing else.
    const ilTile cutBox(box.x, box.y, 0, box.nx - shiftX, box.ny - shiftY, 1);
    for (int i = 0; i < 4; ++i) {
        for (bool rows : {true, false}) {
            const PassEdge full = pass(i, rows);
            const PassEdge moved(cut.edges[i], cut.inverseSlopes[i].invDx, cut.inverseSlopes[i].invDy, rows);
            const int alongShift = rows ? shiftY : shiftX, acrossShift = rows ? shiftX : shiftY;
            const float mid = rows ? midY : midX, start = float(rows ? box.x : box.y);
            auto shiftOf = [&](float v, float middle, int s) { return v > middle ? s : 0; };
            if ((moved.du == 0.0f) != (full.du == 0.0f) ||
                !MovedBy(full.vMin, moved.vMin, shiftOf(full.vMin, mid, alongShift)) ||
                !MovedBy(full.vMax, moved.vMax, shiftOf(full.vMax, mid, alongShift)) ||
                !MovedBy(full.v0, moved.v0, shiftOf(full.v0, mid, alongShift)))
                return false;
            if (full.du == 0.0f) {
                const float acrossMid = rows ? midX : midY;
                const int s = shiftOf(full.u0, acrossMid, acrossShift);
                if (!MovedBy(full.u0, moved.u0, s) || !MovedBy(full.u0 - start, moved.u0 - start, s))
                    return false;
            }
        }
    }

    *status = 0;
    const int cw = cutBox.nx, ch = cutBox.ny;
    // Both buffers are written whole before they are read: the span road
    // writes every byte of the cut coverage, and every widened row is copied
    // or set in full.
    std::unique_ptr<uint8_t[]> small(new (std::nothrow) uint8_t[size_t(cw) * size_t(ch)]);
    std::unique_ptr<uint8_t[]> wide(shiftX == 0 ? nullptr : new (std::nothrow) uint8_t[size_t(box.nx) * size_t(ch)]);
    if (!small || (shiftX != 0 && !wide)) {
        *status = ilNoMemory;
        return true;
    }
    cut.CoverageBySpans(cutBox, small.get());

    // The cut coverage's rows widened back to the box: the cut column's
    // value repeated over the columns taken out (without columns taken out,
    // the cut coverage is the box's).
    const int width = box.nx;
    if (shiftX == 0)
        wide = std::move(small);
    else
        for (int r = 0; r < ch; ++r) {
            const uint8_t* in = small.get() + size_t(r) * size_t(cw);
            uint8_t* out = wide.get() + size_t(r) * size_t(width);
            std::memcpy(out, in, size_t(cutX + 1));
            std::memset(out + cutX + 1, in[cutX], size_t(shiftX));
            std::memcpy(out + cutX + 1 + shiftX, in + cutX + 1, size_t(cw - cutX - 1));
        }
    // The box's rows: those before the middle and after it from the widened
    // coverage, every row of the middle the cut row (the rows taken out, and
    // those around them equal to it).
    int middleFrom = ch, middleRows = 0;
    const uint8_t* row = nullptr;
    if (shiftY > 0) {
        row = wide.get() + size_t(cutY) * size_t(width);
        auto sameAsCut = [&](int r) {
            return std::memcmp(wide.get() + size_t(r) * size_t(width), row, size_t(width)) == 0;
        };
        int firstSame = cutY, lastSame = cutY;
        while (firstSame > 0 && sameAsCut(firstSame - 1))
            --firstSame;
        while (lastSame + 1 < ch && sameAsCut(lastSame + 1))
            ++lastSame;
        middleFrom = firstSame;
        middleRows = lastSame - firstSame + 1 + shiftY;
    }
    const int middleEnd = middleFrom + middleRows;
    auto keep = [&](int result) {
        if (*status == 0)
            *status = result;
    };

    // The box's pages: the page rows wholly inside the middle hold its one
    // row over and over, and the page columns wholly inside the repeated
    // columns one column; pages alike so are written once and the others
    // share them.
    const PageRun rows = PagesWithin(box.y + middleFrom, box.y + middleEnd);
    const PageRun columns = shiftX > 0 ? PagesWithin(box.x + cutX, box.x + cutX + shiftX + 1) : PageRun{};
    const int left = alignToPage(box.x), right = alignToPage(box.x + box.nx - 1) + kSmartPageSide;
    auto band = [&](int y0, int y1) { return ilTile(left, y0, 0, right - left, y1 - y0, 1); };

    // The first inner page row: the pages wholly inside the middle's run of
    // the inside value become solid pages, and only the others are written.
    ilTile solidPages;
    if (rows.count > 0 && shiftX > 0) {
        int fillFrom = cutX, fillTo = cutX + shiftX + 1;
        while (fillFrom > 0 && row[fillFrom - 1] == row[cutX])
            --fillFrom;
        while (fillTo < width && row[fillTo] == row[cutX])
            ++fillTo;
        const int x0 = alignToPage(box.x + fillFrom + kSmartPageSide - 1), x1 = alignToPage(box.x + fillTo);
        if (x1 > x0) {
            solidPages = ilTile(x0, rows.first, 0, x1 - x0, kSmartPageSide, 1);
            keep(mask->fillTile(solidPages, row + cutX));
        }
    }
    const BoxRowSource rowAt = [&](int y) {
        const int r = y - box.y;
        if (r < middleFrom)
            return BoxRows{wide.get() + size_t(r) * size_t(width), width, middleFrom - r};
        if (r < middleEnd)
            return BoxRows{row, 0, middleEnd - r};
        return BoxRows{wide.get() + size_t(r - shiftY) * size_t(width), width, box.ny - r};
    };
    // The box's rows from y0 to y1, all but the first inner page of each
    // page row (when more follow it) left to be shared.
    auto writeRows = [&](int y0, int y1, const ilTile& kept) {
        const int from = std::max(y0, box.y), to = std::min(y1, box.y + box.ny);
        if (to > from)
            keep(WriteRowsThroughPageLocks(smart, ilTile(box.x, from, 0, box.nx, to - from, 1), kept, rowAt));
    };
    auto besideFirstColumn = [&](int y0, int y1) {
        return columns.count > 1
                   ? ilTile(columns.first + kSmartPageSide, y0, 0, (columns.count - 1) * kSmartPageSide, y1 - y0, 1)
                   : ilTile();
    };
    auto shareColumns = [&](int y0, int y1) {
        if (columns.count > 1 && y1 > y0)
            keep(ShareFirstPages(mask.get(), ilTile(columns.first, y0, 0, kSmartPageSide, y1 - y0, 1), columns.count,
                                 true));
    };
    const int top = alignToPage(box.y), bottom = alignToPage(box.y + box.ny - 1) + kSmartPageSide;
    if (rows.count == 0) {
        writeRows(top, bottom, besideFirstColumn(top, bottom));
        shareColumns(top, bottom);
    } else {
        const int innerEnd = rows.first + rows.count * kSmartPageSide;
        writeRows(top, rows.first, besideFirstColumn(top, rows.first));
        shareColumns(top, rows.first);
        writeRows(rows.first, rows.first + kSmartPageSide, solidPages);
        if (rows.count > 1)
            keep(ShareFirstPages(mask.get(), band(rows.first, rows.first + kSmartPageSide), rows.count, false));
        writeRows(innerEnd, bottom, besideFirstColumn(innerEnd, bottom));
        shareColumns(innerEnd, bottom);
    }
    return true;
}

}  // namespace paintcore
