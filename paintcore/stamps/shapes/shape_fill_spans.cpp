// The polygon fill's span road. Between the pixels that its edges pass
// through, a sub-line is either inside (255) or outside (0) for whole runs of
// pixels, so a pixel's five summed samples stay the same from one such
// pixel to the next: the rows are written a run at a time and the column
// pass skips runs with nothing to refine. Only the edges whose extent
// reaches a sub-line are asked for its crossings. The bytes are those of the
// pixel-by-pixel road.

#include "paintcore/stamps/shapes/shape_fill_renderer.h"
#include "paintcore/stamps/shapes/shape_fill_samples.h"
#include "paintcore/stamps/shapes/shape_timing.h"
#include "paintcore/stamps/shapes/sub_line_cover.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace paintcore {
namespace {

// One sub-line's coverage in increasing order of pixel: a pixel an edge
// passes through with its share, or where a run of whole pixels starts
// (+1) or ended just before (-1).
struct SpanEvent {
    int pos;
    int runDelta;
    bool pixel;
    // The pixel's shares summed (the sums add every pair's share) and the
    // share written last (the line carried to the next pixel keeps that).
    int summed;
    int last;
};

void CollectEvents(const std::vector<float>& crossings, std::vector<SpanEvent>& events)
{
    // At most two pixels and two run ends a pair.
    events.resize(crossings.size() * 2 + 2);
    SpanEvent* out = events.data();
    SpanEvent* lastPixel = nullptr;
    WalkSubLine(
        crossings.data(), int(crossings.size()),
        [&](int p, int share) {
            const int value = uint8_t(share);
            if (lastPixel == out - 1 && lastPixel->pos == p) {
                lastPixel->summed += value;
                lastPixel->last = value;
            } else {
                *out = {p, 0, true, value, value};
                lastPixel = out++;
            }
        },
        [&](int first, int last) {
            *out++ = {first, 1, false, 0, 0};
            *out++ = {last + 1, -1, false, 0, 0};
        });
    events.resize(size_t(out - events.data()));
}

// The edges in the order their extent starts along the pass's axis. As the
// sub-lines move on, the edges that reach the current one are kept in the
// order of their crossings, so that these come nearly sorted; the sorted
// crossings are the general road's. Edges with an extent that does not
// compare (NaN) are asked on every sub-line and the crossings sorted anew.
class EdgeSweep {
public:
    EdgeSweep(const ShapeFillRenderer& fill, const ShapeEdge* edges, int count, bool horizontal, float hi)
        : fill(fill), hi(hi)
    {
        for (int i = 0; i < count; ++i) {
            const ShapeEdge& e = edges[i];
            const float v0 = horizontal ? e.y : e.x;
            const float dv = horizontal ? e.dy : e.dx;
            const float du = horizontal ? e.dx : e.dy;
            const float vMin = dv < 0 ? v0 + dv : v0;
            const float vMax = dv < 0 ? v0 : v0 + dv;
            if (vMin == vMin && vMax == vMax)
                order.push_back({vMin, vMax, i, du == 0.0f, 0.0f});
            else
                always.push_back(i);
        }
        std::sort(order.begin(), order.end(), [](const Extent& a, const Extent& b) { return a.vMin < b.vMin; });
    }

    // The sorted crossings of the first try at `line` (sub-lines come in
    // increasing order). `repeated` tells that they are those of the previous
    // call: the same edges reach it and each runs along the line's axis.
    const std::vector<float>& Crossings(const ShapeFillRenderer::ScanLine& line, bool* repeated)
    {
        const float at = line.at;
        bool changed = !primed;
        for (; next < order.size() && order[next].vMin <= at; ++next) {
            active.push_back(order[next]);
            changed = true;
        }
        size_t kept = 0;
        for (const Extent& extent : active) {
            if (extent.vMax < at) {
                changed = true;
                continue;
            }
            active[kept++] = extent;
        }
        active.resize(kept);
        if (!changed && always.empty() && std::all_of(active.begin(), active.end(), [](const Extent& e) {
                return e.alongLine;
            })) {
            *repeated = true;
            return crossings;
        }
        *repeated = false;
        primed = true;
        crossings.clear();
        if (!always.empty()) {
            float u;
            for (int edge : always)
                if (fill.CrossingOf(edge, line, 0.0f, hi, &u))
                    crossings.push_back(u);
            for (const Extent& extent : active)
                if (fill.CrossingOf(extent.edge, line, 0.0f, hi, &u))
                    crossings.push_back(u);
            ShapeFillRenderer::SortFloats(crossings.data(), int(crossings.size()));
            return crossings;
        }
        // Every kept edge reaches the line: its extent holds `at`, and the
        // crossing tests the same extent.
        for (Extent& extent : active)
            fill.CrossingOf(extent.edge, line, 0.0f, hi, &extent.u);
        for (size_t i = 1; i < active.size(); ++i) {
            const Extent moving = active[i];
            size_t j = i;
            for (; j > 0 && active[j - 1].u > moving.u; --j)
                active[j] = active[j - 1];
            active[j] = moving;
        }
        for (const Extent& extent : active)
            crossings.push_back(extent.u);
        return crossings;
    }

private:
    struct Extent {
        float vMin;
        float vMax;
        int edge;
        bool alongLine;  // its crossing does not move from line to line
        float u;         // its last crossing
    };
    const ShapeFillRenderer& fill;
    const float hi;
    std::vector<Extent> order;
    std::vector<Extent> active;
    std::vector<int> always;
    std::vector<float> crossings;
    size_t next = 0;
    bool primed = false;
};

// A sub-line's events as one of a pixel's five samples: carried over from
// the previous pixel (the line as last written) or summed.
struct SampleEvents {
    const std::vector<SpanEvent>* events;
    bool carried;
};

// The summed samples along the pixel line as runs of equal sums covering
// 0..length: `run(from, to, sum)`.
template <typename Run>
void SweepSums(const SampleEvents* samples, int count, int length, Run&& run)
{
    size_t heads[5] = {};
    int x = 0;
    int inside = 0;  // samples inside a run of whole pixels at x
    for (;;) {
        int p = INT_MAX;
        for (int i = 0; i < count; ++i)
            if (heads[i] < samples[i].events->size())
                p = std::min(p, (*samples[i].events)[heads[i]].pos);
        if (p == INT_MAX)
            break;
        if (p > x) {
            run(x, p, 255 * inside);
            x = p;
        }
        bool pixel = false;
        int shares = 0;
        for (int i = 0; i < count; ++i) {
            const std::vector<SpanEvent>& events = *samples[i].events;
            for (; heads[i] < events.size() && events[heads[i]].pos == p; ++heads[i]) {
                const SpanEvent& e = events[heads[i]];
                if (e.pixel) {
                    pixel = true;
                    shares += samples[i].carried ? e.last : e.summed;
                } else {
                    inside += e.runDelta;
                }
            }
        }
        if (pixel) {
            run(p, p + 1, 255 * inside + shares);
            x = p + 1;
        }
    }
    if (x < length)
        run(x, length, 255 * inside);
}

}  // namespace

template <typename Finish>
void ShapeFillRenderer::SweepPass(const ilTile& box, bool horizontal, Finish finish) const
{
    const int length = horizontal ? box.nx : box.ny;
    const int across = horizontal ? box.ny : box.nx;
    const float first = float(horizontal ? box.y : box.x);
    const float start = float(horizontal ? box.x : box.y);
    const bool anyEdges = edges && inverseSlopes && edgeCount > 0;
    const float hi = float(length - 1);
    EdgeSweep sweep(*this, anyEdges ? edges : nullptr, anyEdges ? edgeCount : 0, horizontal, hi);
    std::vector<float> retried;
    // A pixel's samples reach back at most seven sub-lines.
    constexpr int kKept = 8;
    std::vector<SpanEvent> kept[kKept];
    // As the pixel road's buffers: the sub-line the line buffer holds, the
    // one carried into the sums, and those summed since (-1: none).
    int lineHolds = -1;
    int carried = -1;
    int summed[5];
    int summedCount = 0;

    const int64_t subLines = int64_t(across) * 4;
    for (int64_t k = 0; k < subLines; ++k) {
        const ScanLine scan{horizontal, first + 0.25f * float(k), start};
        std::vector<SpanEvent>& events = kept[k % kKept];
        bool found = false;
        if (anyEdges) {
            bool repeated = false;
            const std::vector<float>& crossings = sweep.Crossings(scan, &repeated);
            if (crossings.size() % 2 == 0) {
                // Repeated crossings are even again: the previous sub-line's
                // events are those of its first try.
                if (repeated)
                    events = kept[(k - 1) % kKept];
                else
                    CollectEvents(crossings, events);
                found = true;
            } else {
                // A vertex on the line: the general road's retries.
                found = EvenCrossings(scan, hi, retried);
                if (found)
                    CollectEvents(retried, events);
            }
        }
        if (found) {
            summed[summedCount++] = int(k);
            lineHolds = int(k);
        }
        if (k >= 4 && k % 4 == 0) {
            SampleEvents samples[5];
            int count = 0;
            if (carried >= 0)
                samples[count++] = {&kept[carried % kKept], true};
            for (int i = 0; i < summedCount; ++i)
                samples[count++] = {&kept[summed[i] % kKept], false};
            const int index = int(k / 4 - 1);
            SweepSums(samples, count, length, [&](int from, int to, int sum) { finish(index, from, to, sum); });
            carried = lineHolds;
            lineHolds = -1;
            summedCount = 0;
        }
    }
}

void ShapeFillRenderer::ScanRowsBySpans(const ilTile& box, uint8_t* coverage) const
{
    const int width = box.nx;
    SweepPass(box, true, [&](int row, int from, int to, int sum) {
        std::memset(coverage + int64_t(row) * width + from, AverageOfFive(uint16_t(sum)), size_t(to - from));
    });
    // The last row has no samples below it and stays clear.
    std::memset(coverage + int64_t(box.ny - 1) * width, 0, size_t(width));
}

void ShapeFillRenderer::ScanColumnsBySpans(const ilTile& box, uint8_t* coverage) const
{
    const int width = box.nx;
    const int height = box.ny;
    SweepPass(box, false, [&](int column, int from, int to, int sum) {
        const uint8_t v = AverageOfFive(uint16_t(sum));
        if (!IsRefined(v))
            return;
        for (int y = from; y < to; ++y)
            RefineByColumn(coverage, width, height, y, column, v);
    });
}

namespace {

// CleanNotches, stepping over eight pixels at a time where each is 0 or 255
// (those it leaves as they are).
void CleanNotchesBetweenSolids(uint8_t* coverage, int width, int height)
{
    constexpr uint64_t kLowBits = 0x0101010101010101ull;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = coverage + int64_t(y) * width;
        int x = 2;
        while (x <= width - 3) {
            if (x + 8 <= width - 2) {
                uint64_t word;
                std::memcpy(&word, row + x, 8);
                if (word == (word & kLowBits) * 0xFF) {
                    x += 8;
                    continue;
                }
            }
            const int end = std::min(x + 8, width - 2);
            for (; x < end; ++x) {
                const int p = row[x];
                if (p == 0 || p == 255)
                    continue;
                uint8_t* pixel = row + x;
                ShapeFillRenderer::CleanNotches(pixel - 2, 5, 1);
            }
        }
    }
}

}  // namespace

void ShapeFillRenderer::CoverageBySpans(const ilTile& box, uint8_t* coverage, PassTimes* times) const
{
    ShapeTiming passes;
    ScanRowsBySpans(box, coverage);
    const double rows = passes.Lap();
    ScanColumnsBySpans(box, coverage);
    if (times)
        *times = {rows, passes.Lap()};
    CleanNotchesBetweenSolids(coverage, box.nx, box.ny);
}

}  // namespace paintcore
