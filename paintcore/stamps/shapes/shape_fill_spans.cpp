// The polygon fill's span road. Between the pixels that its edges pass
// through, a sub-line is either inside (255) or outside (0) for whole runs of
// pixels, so a pixel's five summed samples stay the same from one such
// pixel to the next: the rows are written a run at a time and the column
// pass skips runs with nothing to refine. Only the edges whose extent
// reaches a sub-line are asked for its crossings, and sub-lines that only
// edges along them reach repeat the previous one. The bytes are those of
// the pixel-by-pixel road.

#include "paintcore/memory/smart/smart_page.h"
#include "paintcore/stamps/shapes/coverage_mask_pages.h"
#include "paintcore/stamps/shapes/shape_fill_renderer.h"
#include "paintcore/stamps/shapes/shape_fill_samples.h"
#include "paintcore/stamps/shapes/shape_timing.h"
#include "paintcore/stamps/shapes/sub_line_cover.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace paintcore {
namespace {

// One sub-line's coverage as the pixels its edges pass through, in
// increasing order, each with its share and whether the whole pixels just
// before and just after it (up to the neighbouring such pixel) are inside.
struct SpanPixel {
    int pos;
    // Bit 0: inside before it; bit 16: inside after it. So that a position's
    // sub-lines count both by one addition (see SampleSums).
    uint32_t sides;
    int summed;  // the shares of the pairs that reach the pixel, added
    int last;    // the share written last, which the line buffer keeps
};

// `sides` and `summed` side by side as one word, `summed` in the high half:
// the word a summed sub-line adds into SampleSums, read by one load.
static_assert(offsetof(SpanPixel, summed) == offsetof(SpanPixel, sides) + 4, "sides, then summed");
inline uint64_t SidesAndSummed(const SpanPixel& e)
{
    uint64_t word;
    std::memcpy(&word, reinterpret_cast<const char*>(&e) + offsetof(SpanPixel, sides), sizeof word);
    return word;
}

constexpr uint32_t kInsideBefore = 1;
constexpr uint32_t kInsideAfter = 1u << 16;

struct SubLineEvents {
    // pixels[0] stands before the sub-line's first pixel (at no position,
    // outside after it); the next `count` are the sub-line's.
    std::vector<SpanPixel> pixels;
    size_t count = 0;
    int64_t version = 0;  // equal versions, equal events

    const SpanPixel* First() const { return pixels.data() + 1; }
};

#ifdef __SSE2__
// The four pixels of two pairs of crossings written at once where the
// general walk would write them as four new pixels: both pairs at least
// 1/255 long and over more than one pixel, neither pixel shared with the
// pixel before it. The shares are WalkSubLine's operations in its order,
// lane by lane, so the same values. Returns false, writing nothing,
// otherwise.
bool TwoPairsAsFourPixels(const float* crossings, SpanPixel*& last)
{
    const __m128 scale = _mm_set1_ps(255.0f);
    // a0 b0 a1 b1
    const __m128 x = _mm_loadu_ps(crossings);
    const __m128 length =
        _mm_sub_ps(_mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 3, 1, 1)), _mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 2, 0, 0)));
    const __m128i pixels = _mm_cvttps_epi32(x);
    // pb - pa of each pair, in both its lanes
    const __m128i span = _mm_sub_epi32(_mm_shuffle_epi32(pixels, _MM_SHUFFLE(3, 3, 1, 1)),
                                       _mm_shuffle_epi32(pixels, _MM_SHUFFLE(2, 2, 0, 0)));
    // a1 against b0
    const __m128i sharing = _mm_cmpeq_epi32(pixels, _mm_shuffle_epi32(pixels, _MM_SHUFFLE(3, 1, 1, 0)));
    const bool shortPair = _mm_movemask_ps(_mm_cmplt_ps(length, _mm_set1_ps(kShortestPair))) != 0;
    const bool onePixel = _mm_movemask_epi8(_mm_cmpgt_epi32(span, _mm_setzero_si128())) != 0xffff;
    if (shortPair || onePixel || (_mm_movemask_ps(_mm_castsi128_ps(sharing)) & 4) ||
        _mm_cvtsi128_si32(pixels) == last->pos)
        return false;
    const __m128 fraction = _mm_sub_ps(x, _mm_cvtepi32_ps(pixels));
    const __m128 firsts = _mm_castsi128_ps(_mm_set_epi32(0, -1, 0, -1));
    const __m128 share = _mm_or_ps(_mm_and_ps(firsts, _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(1.0f), fraction), scale)),
                                   _mm_andnot_ps(firsts, _mm_mul_ps(fraction, scale)));
    const __m128i shares = _mm_and_si128(_mm_cvttps_epi32(share), _mm_set1_epi32(0xff));
    // Whole pixels between: inside after a pair's first pixel and before
    // its second. A pair's first pixel is outside before it: the pixel
    // before it is the last of a pair (or the stand-in), never inside after.
    const __m128i inner = _mm_and_si128(_mm_cmpgt_epi32(span, _mm_set1_epi32(1)), _mm_set1_epi32(1));
    const __m128i evens = _mm_castps_si128(firsts);
    const __m128i sides = _mm_or_si128(_mm_and_si128(evens, _mm_slli_epi32(inner, 16)), _mm_andnot_si128(evens, inner));
    // pos, sides, summed, last
    const __m128i lowPixels = _mm_unpacklo_epi32(pixels, sides), lowShares = _mm_unpacklo_epi32(shares, shares);
    const __m128i highPixels = _mm_unpackhi_epi32(pixels, sides), highShares = _mm_unpackhi_epi32(shares, shares);
    __m128i* out = reinterpret_cast<__m128i*>(last + 1);
    _mm_storeu_si128(out, _mm_unpacklo_epi64(lowPixels, lowShares));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi64(lowPixels, lowShares));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi64(highPixels, highShares));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi64(highPixels, highShares));
    last += 4;
    return true;
}
#endif

// A sub-line's sorted crossings.
struct CrossingList {
    const float* values;
    size_t count;
};

void CollectEvents(CrossingList crossings, SubLineEvents& out)
{
    // At most two pixels a pair.
    if (out.pixels.size() < crossings.count + 1)
        out.pixels.resize(crossings.count + 1);
    SpanPixel* last = out.pixels.data();
    *last = {-1, 0, 0, 0};
    auto pixel = [&](int p, int share) {
        const int value = uint8_t(share);
        if (last->pos == p) {
            last->summed += value;
            last->last = value;
        } else {
            const uint32_t before = last->sides >> 16;
            *++last = {p, before, value, value};
        }
    };
    auto run = [&](int, int) { last->sides |= kInsideAfter; };
    const float* at = crossings.values;
    const int count = int(crossings.count);
    int i = 0;
#ifdef __SSE2__
    for (; i + 3 < count; i += 4)
        if (!TwoPairsAsFourPixels(at + i, last))
            WalkSubLine(at + i, 4, pixel, run);
#endif
    WalkSubLine(at + i, count - i, pixel, run);
    out.count = size_t(last - out.pixels.data());
}

// The edges in the order their extent starts along the pass's axis. As the
// sub-lines move on, the edges that reach the current one are kept in the
// order of their crossings, so that these come nearly sorted; the sorted
// crossings are the general road's. Edges with an extent that does not
// compare (NaN) are asked on every sub-line and the crossings sorted anew.
class EdgeSweep {
public:
    EdgeSweep(const std::vector<PassEdge>& edges, float start, float hi) : start(start), hi(hi)
    {
        for (size_t i = 0; i < edges.size(); ++i) {
            const PassEdge& e = edges[i];
            if (e.vMin == e.vMin && e.vMax == e.vMax)
                order.push_back({e, e.du == 0.0f});
            else
                always.push_back(e);
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const Extent& a, const Extent& b) { return a.edge.vMin < b.edge.vMin; });
    }

    // The sorted crossings of the first try at the sub-line at `at` (which
    // only grows from call to call). `repeated` tells that they are those of
    // the previous call: the same edges reach it, each along the sub-lines,
    // so that each crosses where it did.
    CrossingList Crossings(float at, bool* repeated)
    {
        *repeated = steady && (next == order.size() || order[next].edge.vMin > at) && at <= firstEnd;
        if (*repeated)
            return {crossings.data(), crossingCount};
        const size_t arrived = next;
        for (; next < order.size() && order[next].edge.vMin <= at; ++next)
            ;
        steady = false;
#ifdef __SSE2__
        if (always.empty()) {
            lanes.Append(order.data() + arrived, next - arrived);
            if (!CrossingsFourAtATime(at))
                SweepLanes(at);
            return {crossings.data(), crossingCount};
        }
#endif
        active.insert(active.end(), order.begin() + std::ptrdiff_t(arrived), order.begin() + std::ptrdiff_t(next));
        if (!always.empty()) {
            crossings.clear();
            size_t kept = 0;
            for (const Extent& extent : active)
                if (!(extent.edge.vMax < at))
                    active[kept++] = extent;
            active.erase(active.begin() + std::ptrdiff_t(kept), active.end());
            for (const PassEdge& edge : always)
                if (edge.Reaches(at))
                    crossings.push_back(edge.CrossingAt(at, start, 0.0f, hi));
            for (const Extent& extent : active)
                crossings.push_back(extent.edge.CrossingAt(at, start, 0.0f, hi));
            ShapeFillRenderer::SortFloats(crossings.data(), int(crossings.size()));
            crossingCount = crossings.size();
            return {crossings.data(), crossingCount};
        }
        // Every kept edge reaches the line: its extent holds `at`. In one
        // sweep the edges that end before the line are dropped, the others
        // cross it and are put in order of their crossings (an insertion
        // sort: equal crossings keep their order), the crossings beside them.
        bool along = true;
        float end = std::numeric_limits<float>::infinity();
        const float lineStart = start, lineEnd = hi;
        const size_t count = active.size();
        crossings.resize(count);
        Extent* kept = active.data();
        float* u = crossings.data();
        size_t n = 0;
        for (size_t i = 0; i < count; ++i) {
            const PassEdge& edge = kept[i].edge;
            if (edge.vMax < at)
                continue;
            const float ui = edge.CrossingAt(at, lineStart, 0.0f, lineEnd);
            along = along && kept[i].alongLine;
            end = std::min(end, edge.vMax);
            size_t j = n++;
            if (j == 0 || !(u[j - 1] > ui)) {
                // In order already, as nearly every edge is: moved only over
                // the dropped ones.
                if (j != i)
                    kept[j] = kept[i];
                u[j] = ui;
                continue;
            }
            const Extent extent = kept[i];
            for (; j > 0 && u[j - 1] > ui; --j) {
                kept[j] = kept[j - 1];
                u[j] = u[j - 1];
            }
            kept[j] = extent;
            u[j] = ui;
        }
        active.erase(active.begin() + std::ptrdiff_t(n), active.end());
        crossings.resize(n);
        crossingCount = n;
        steady = along;
        firstEnd = end;
        return {crossings.data(), crossingCount};
    }

private:
    struct Extent {
        PassEdge edge;
        bool alongLine;  // its crossing does not move from line to line
    };

#ifdef __SSE2__
    // The kept edges' fields side by side in their order, four lanes at a
    // time. The lanes after the last edge end nowhere, run along and cross
    // at the line's end, after every crossing.
    class Lanes {
    public:
        struct Lane {
            float v0, invDv, u0, du, vMax;
        };
        size_t count = 0;
        std::vector<float> v0, invDv, u0, du, vMax;

        void Append(const Extent* edges, size_t n)
        {
            if (n == 0 && !v0.empty())
                return;
            const size_t padded = (count + n + 3) & ~size_t(3);
            for (std::vector<float>* field : {&v0, &invDv, &u0, &du, &vMax})
                field->resize(padded);
            for (size_t i = 0; i < n; ++i, ++count) {
                const PassEdge& e = edges[i].edge;
                Put(count, {e.v0, e.invDv, e.u0, e.du, e.vMax});
            }
            Pad();
        }

        // Keeps the first n.
        void Truncate(size_t n)
        {
            count = n;
            Pad();
        }

        Lane Get(size_t i) const { return {v0[i], invDv[i], u0[i], du[i], vMax[i]}; }

        void Put(size_t i, const Lane& lane)
        {
            v0[i] = lane.v0;
            invDv[i] = lane.invDv;
            u0[i] = lane.u0;
            du[i] = lane.du;
            vMax[i] = lane.vMax;
        }

    private:
        void Pad()
        {
            for (size_t i = count; i < ((count + 3) & ~size_t(3)); ++i)
                Put(i,
                    {0.0f, 0.0f, std::numeric_limits<float>::infinity(), 0.0f, std::numeric_limits<float>::infinity()});
        }
    };

    // The general sweep below over the lanes, their crossings as
    // CrossingsFourAtATime left them.
    void SweepLanes(float at)
    {
        bool along = true;
        float end = std::numeric_limits<float>::infinity();
        const size_t count = lanes.count;
        float* u = crossings.data();
        size_t n = 0;
        for (size_t i = 0; i < count; ++i) {
            const float vMax = lanes.vMax[i];
            if (vMax < at)
                continue;
            const float ui = u[i];
            along = along && lanes.du[i] == 0.0f;
            end = std::min(end, vMax);
            size_t j = n++;
            if (j == 0 || !(u[j - 1] > ui)) {
                if (j != i)
                    lanes.Put(j, lanes.Get(i));
                u[j] = ui;
                continue;
            }
            const Lanes::Lane lane = lanes.Get(i);
            for (; j > 0 && u[j - 1] > ui; --j) {
                lanes.Put(j, lanes.Get(j - 1));
                u[j] = u[j - 1];
            }
            lanes.Put(j, lane);
            u[j] = ui;
        }
        lanes.Truncate(n);
        crossingCount = n;
        steady = along;
        firstEnd = end;
    }

    // The sweep below where no kept edge ends before `at` and their
    // crossings come in order, as on most sub-lines: then the edges stay as
    // they are and the crossings are theirs in order. Each lane computes
    // PassEdge::CrossingAt's operations in its order, so the same floats.
    // Returns false, with every lane's crossing in the crossings' buffer,
    // where an edge ends or two crossings are out of order.
    bool CrossingsFourAtATime(float at)
    {
        const size_t count = lanes.count;
        // Grown only: the lanes' crossings are all written below, and
        // crossingCount says how many stand.
        if (crossings.size() < lanes.v0.size())
            crossings.resize(lanes.v0.size());
        float* u = crossings.data();
        // Held here: the stores below may alias anything, the vectors too.
        const float *v0s = lanes.v0.data(), *invDvs = lanes.invDv.data(), *u0s = lanes.u0.data();
        const float *dus = lanes.du.data(), *vMaxs = lanes.vMax.data();
        const __m128 vAt = _mm_set1_ps(at), vStart = _mm_set1_ps(start), vHi = _mm_set1_ps(hi);
        const __m128 zero = _mm_setzero_ps();
        __m128 vEnd = _mm_set1_ps(std::numeric_limits<float>::infinity());
        __m128 along = _mm_cmpeq_ps(zero, zero);
        __m128 previous = _mm_set1_ps(-std::numeric_limits<float>::infinity());
        int failed = 0;
        for (size_t i = 0; i < count; i += 4) {
            const __m128 du = _mm_loadu_ps(dus + i);
            const __m128 vMax = _mm_loadu_ps(vMaxs + i);
            __m128 x = _mm_sub_ps(vAt, _mm_loadu_ps(v0s + i));
            x = _mm_mul_ps(x, _mm_loadu_ps(invDvs + i));
            x = _mm_mul_ps(x, du);
            x = _mm_add_ps(x, _mm_loadu_ps(u0s + i));
            x = _mm_sub_ps(x, vStart);
            // Below 0 or NaN: 0; above hi: hi.
            x = _mm_and_ps(_mm_cmpge_ps(x, zero), x);
            const __m128 above = _mm_cmpgt_ps(x, vHi);
            x = _mm_or_ps(_mm_and_ps(above, vHi), _mm_andnot_ps(above, x));
            _mm_storeu_ps(u + i, x);
            // Each crossing against the one before it: the last of the
            // previous four, then this four's first three.
            const __m128 lastAndFirst = _mm_shuffle_ps(previous, x, _MM_SHUFFLE(0, 0, 3, 3));
            const __m128 before = _mm_shuffle_ps(lastAndFirst, x, _MM_SHUFFLE(2, 1, 2, 0));
            const __m128 unordered = _mm_cmpgt_ps(before, x);
            failed |= _mm_movemask_ps(_mm_or_ps(unordered, _mm_cmplt_ps(vMax, vAt)));
            previous = x;
            vEnd = _mm_min_ps(vEnd, vMax);
            along = _mm_and_ps(along, _mm_cmpeq_ps(du, zero));
        }
        if (failed)
            return false;
        crossingCount = count;
        float ends[4];
        _mm_storeu_ps(ends, vEnd);
        steady = _mm_movemask_ps(along) == 0xf;
        firstEnd = std::min(std::min(ends[0], ends[1]), std::min(ends[2], ends[3]));
        return true;
    }

    Lanes lanes;
#endif
    const float start;
    const float hi;
    std::vector<Extent> order;
    std::vector<Extent> active;
    std::vector<PassEdge> always;
    std::vector<float> crossings;
    size_t crossingCount = 0;  // of `crossings`, the sub-line's
    size_t next = 0;
    // Whether every kept edge runs along the sub-lines, and where the first
    // of them ends.
    bool steady = false;
    float firstEnd = 0.0f;
};

// A run of pixels from `from` to the next run's start whose five samples
// sum to `sum`. A line's runs are followed by one that starts at its end.
struct SumRun {
    int from;
    int sum;  // beside `from`, so that the sweep writes both by one store
};

// `c ? a : b` by arithmetic: the compiler turns the conditional into a
// branch, which the sums' data leave unpredictable.
inline int Choose(bool c, int a, int b) { return b + ((a - b) & -int(c)); }

// A pixel's samples: the pixels of up to six sub-lines (the carried one and
// five summed), swept in order of position into runs of equal sums covering
// 0..length. What is summed at a position does not depend on the order of
// the sub-lines, so each sub-line's pixels are added where they fall, a byte
// set for each position reached (a store where a bit would take a
// read-modify-write), and the positions read back in order from the bytes,
// 64 to a word of bits (cleared on the way for the next pixel line).
class SampleSums {
public:
    // Positions run from 0 to length - 1.
    explicit SampleSums(int length)
        : at(size_t(length)), reached((size_t(length) + 63) / 64 * 64, 0), reachedAt(size_t(length) + 4)
    {}

    // `carried`: the sub-line as the line buffer carried it over. A
    // sub-line with no pixels adds nothing.
    void Add(const SubLineEvents& events, bool carried)
    {
        if (events.count == 0)
            return;
        const SpanPixel* pixels = events.First();
        if (carried)
            AddPixels(pixels, events.count,
                      [](const SpanPixel& e) { return (uint64_t(uint32_t(e.last)) << 32) | e.sides; });
        else
            AddPixels(pixels, events.count, SidesAndSummed);
        // A sub-line's pixels come in increasing order.
        lowWord = std::min(lowWord, size_t(pixels[0].pos) >> 6);
        highWord = std::max(highWord, size_t(pixels[events.count - 1].pos) >> 6);
    }

    void Sweep(int length, std::vector<SumRun>& runs)
    {
        // Two runs a position (the whole pixels before it, the position) and
        // the whole pixels after the last, each written in the next free slot
        // whether or not it begins a run; a run's end is the next run's start,
        // filled in afterwards.
        const size_t count = ReachedPositions();
        if (runs.size() < count * 2 + 2)
            runs.resize(count * 2 + 2);
        SumRun* out = runs.data();
        size_t n = 0;
        // The sum of the last pixel or pixels swept; none before the first
        // (sums are never negative), which so always begins a run.
        int previous = -1;
        auto begin = [&](int from, int sum) {
            out[n].from = from;
            out[n].sum = sum;
            n += size_t(sum != previous);
            previous = sum;
        };
        const int* positions = reachedAt.data();
        uint64_t* sums = at.data();
        int x = 0;
        int inside = 0;  // samples inside at x
        size_t i = 0;
#ifdef __SSE2__
        for (; i + 3 < count; i += 4)
            SweepFour(positions + i, out, n, x, inside, previous);
#endif
        for (; i < count; ++i) {
            const int p = positions[i];
            const uint64_t q = sums[p];
            sums[p] = 0;
            const int leaving = int(q & 0xffff);
            const int entering = int((q >> 16) & 0xffff);
            const int shares = int(uint32_t(q >> 32));
            // The whole pixels since the last position, if any: none continue
            // the run before.
            begin(x, Choose(p > x, 255 * inside, previous));
            begin(p, 255 * (inside - leaving) + shares);
            inside += entering - leaving;
            x = p + 1;
        }
        if (x < length)
            begin(x, 255 * inside);
        // At most count * 2 + 1 runs: room for the end.
        out[n].from = length;
        runCount = n;
        lowWord = std::numeric_limits<size_t>::max();
        highWord = 0;
    }

    size_t Runs() const { return runCount; }

private:
#ifdef __SSE2__
    // Four positions of the sweep above at once: their sums in four lanes
    // (the samples inside at each, a running sum of the counts), then the
    // runs' starts and sums written in order as there.
    void SweepFour(const int* positions, SumRun* out, size_t& n, int& x, int& inside, int& previous)
    {
        uint64_t* sums = at.data();
        uint64_t q[4];
        for (int j = 0; j < 4; ++j) {
            q[j] = sums[positions[j]];
            sums[positions[j]] = 0;
        }
        const __m128 qa = _mm_castsi128_ps(_mm_set_epi64x(int64_t(q[1]), int64_t(q[0])));
        const __m128 qb = _mm_castsi128_ps(_mm_set_epi64x(int64_t(q[3]), int64_t(q[2])));
        const __m128i counts = _mm_castps_si128(_mm_shuffle_ps(qa, qb, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i shares = _mm_castps_si128(_mm_shuffle_ps(qa, qb, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128i leaving = _mm_and_si128(counts, _mm_set1_epi32(0xffff));
        const __m128i delta = _mm_sub_epi32(_mm_srli_epi32(counts, 16), leaving);
        // The deltas of the lanes before each.
        __m128i before = _mm_slli_si128(delta, 4);
        before = _mm_add_epi32(before, _mm_slli_si128(before, 4));
        before = _mm_add_epi32(before, _mm_slli_si128(before, 8));
        const __m128i insideAt = _mm_add_epi32(_mm_set1_epi32(inside), before);
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(positions));
        // One past the position before each, x for the first.
        const __m128i xs = _mm_or_si128(_mm_slli_si128(_mm_add_epi32(p, _mm_set1_epi32(1)), 4), _mm_cvtsi32_si128(x));
        auto times255 = [](__m128i v) { return _mm_sub_epi32(_mm_slli_epi32(v, 8), v); };
        const __m128i positionSums = _mm_add_epi32(times255(_mm_sub_epi32(insideAt, leaving)), shares);
        const __m128i before2 = _mm_or_si128(_mm_slli_si128(positionSums, 4), _mm_cvtsi32_si128(previous));
        const __m128i gap = _mm_cmpgt_epi32(p, xs);
        const __m128i gapSums = _mm_or_si128(_mm_and_si128(gap, times255(insideAt)), _mm_andnot_si128(gap, before2));
        // Whether each of the eight runs, in order (the whole pixels before
        // the first position, the first position, ...), begins a new one.
        const __m128i gapSame = _mm_cmpeq_epi32(gapSums, before2);
        const __m128i positionSame = _mm_cmpeq_epi32(positionSums, gapSums);
        const unsigned same = unsigned(_mm_movemask_epi8(
            _mm_packs_epi32(_mm_unpacklo_epi32(gapSame, positionSame), _mm_unpackhi_epi32(gapSame, positionSame))));
        const unsigned begins = ~same;  // two bits a run
        // Each run's start and sum, as written by one 8-byte store.
        const __m128i runs[4] = {_mm_unpacklo_epi32(xs, gapSums), _mm_unpacklo_epi32(p, positionSums),
                                 _mm_unpackhi_epi32(xs, gapSums), _mm_unpackhi_epi32(p, positionSums)};
        auto write = [&](__m128i pair, int k) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[n].from), pair);
            n += size_t((begins >> (2 * k)) & 1);
        };
        write(runs[0], 0);
        write(runs[1], 1);
        write(_mm_unpackhi_epi64(runs[0], runs[0]), 2);
        write(_mm_unpackhi_epi64(runs[1], runs[1]), 3);
        write(runs[2], 4);
        write(runs[3], 5);
        write(_mm_unpackhi_epi64(runs[2], runs[2]), 6);
        write(_mm_unpackhi_epi64(runs[3], runs[3]), 7);
        inside = _mm_cvtsi128_si32(_mm_shuffle_epi32(_mm_add_epi32(insideAt, delta), _MM_SHUFFLE(3, 3, 3, 3)));
        x = positions[3] + 1;
        previous = _mm_cvtsi128_si32(_mm_shuffle_epi32(positionSums, _MM_SHUFFLE(3, 3, 3, 3)));
    }
#endif

    // The positions reached, in increasing order, into `reachedAt`, their
    // bits cleared; returns how many. Four are taken from each word without
    // a branch (fewer measured slower: the loop for the rest then mispredicts
    // more often), the rest by a loop.
    size_t ReachedPositions()
    {
        constexpr uint64_t kStop = uint64_t(1) << 63;  // ctz of an empty word stays in it
        constexpr int kUnrolled = 4;                   // reachedAt has room for them past the last
        int* out = reachedAt.data();
        const size_t end = std::min(highWord + 1, reached.size() / 64);
        size_t count = 0;
        for (size_t word = lowWord; word < end; ++word) {
            uint64_t bits = TakeWord(reached.data() + word * 64);
            const int base = int(word * 64);
            int* o = out + count;
            for (int k = 0; k < kUnrolled; ++k) {
                o[k] = base + __builtin_ctzll(bits | kStop);
                count += size_t(bits != 0);
                bits &= bits - 1;
            }
            for (; bits; bits &= bits - 1)
                out[count++] = base + __builtin_ctzll(bits);
        }
        return count;
    }

    // The 64 reached bytes from `bytes` as bits, the bytes cleared.
    static uint64_t TakeWord(uint8_t* bytes)
    {
        uint64_t bits = 0;
#ifdef __SSE2__
        __m128i* chunks = reinterpret_cast<__m128i*>(bytes);
        for (int k = 0; k < 4; ++k) {
            bits |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_loadu_si128(chunks + k)))) << (16 * k);
            _mm_storeu_si128(chunks + k, _mm_setzero_si128());
        }
#else
        for (int k = 0; k < 64; ++k)
            bits |= uint64_t(bytes[k] >> 7) << k;
        std::memset(bytes, 0, 64);
#endif
        return bits;
    }

    // A position's sub-lines as one word: the sum of their shares in the high
    // half, above the count of those inside just after it (bits 16..31) and
    // of those inside just before it (bits 0..15). At most six sub-lines
    // reach a position, each with one pixel there, so the counts stay in
    // their fields.
    template <typename Word>
    void AddPixels(const SpanPixel* pixels, size_t count, Word word)
    {
        uint64_t* sums = at.data();
        uint8_t* bytes = reached.data();
        for (size_t i = 0; i < count; ++i) {
            const SpanPixel& e = pixels[i];
            sums[e.pos] += word(e);
            bytes[e.pos] = 0x80;
        }
    }

    std::vector<uint64_t> at;      // by position
    std::vector<uint8_t> reached;  // by position, 0x80 where pixels are, to a whole word's 64
    std::vector<int> reachedAt;    // the positions reached, and room past them for ReachedPositions
    size_t lowWord = std::numeric_limits<size_t>::max();
    size_t highWord = 0;
    size_t runCount = 0;
};

}  // namespace

template <typename Finish>
void ShapeFillRenderer::SweepPass(const ilTile& box, bool horizontal, Finish finish, std::string* report) const
{
    const PassLines lines(box, horizontal);
    const int length = lines.length, across = lines.across;
    const float first = lines.first, start = lines.start;
    const bool anyEdges = edges && inverseSlopes && edgeCount > 0;
    const float hi = float(length - 1);
    std::vector<PassEdge> passEdges;
    for (int i = 0; anyEdges && i < edgeCount; ++i)
        passEdges.emplace_back(edges[i], inverseSlopes[i].invDx, inverseSlopes[i].invDy, horizontal);
    EdgeSweep sweep(passEdges, start, hi);
    std::vector<float> retried;

    // A pixel's samples reach back at most seven sub-lines: each of the last
    // eight holds one of nine event stores (a repeated sub-line shares the
    // previous one's).
    constexpr int kKept = 8;
    SubLineEvents stores[kKept + 1];
    int holders[kKept + 1] = {};
    int storeOf[kKept];
    std::fill(storeOf, storeOf + kKept, -1);
    int64_t versions = 0;
    auto hold = [&](int slot, int store) {
        if (storeOf[slot] >= 0)
            --holders[storeOf[slot]];
        storeOf[slot] = store;
        ++holders[store];
    };
    auto freeStore = [&] { return int(std::find(holders, holders + kKept + 1, 0) - holders); };

    // As the pixel road's buffers: the sub-line the line buffer holds, the
    // one carried into the sums, and those summed since (-1: none).
    int lineHolds = -1;
    int carried = -1;
    int summed[5];
    int summedCount = 0;
    // The last pixel's runs and the versions of the events they came from.
    SampleSums sums(length);
    std::vector<SumRun> runs;
    int64_t runsFrom[6] = {-1};

    const int64_t subLines = int64_t(across) * 4;
    for (int64_t k = 0; k < subLines; ++k) {
        const ScanLine scan{horizontal, first + 0.25f * float(k), start};
        const int slot = int(k % kKept);
        bool found = false;
        if (anyEdges) {
            bool repeated = false;
            const CrossingList crossings = sweep.Crossings(scan.at, &repeated);
            if (crossings.count % 2 == 0) {
                // Repeated crossings are even again: the previous sub-line's
                // events are those of its first try.
                if (repeated) {
                    hold(slot, storeOf[(k + kKept - 1) % kKept]);
                } else {
                    const int store = freeStore();
                    CollectEvents(crossings, stores[store]);
                    stores[store].version = ++versions;
                    hold(slot, store);
                }
                found = true;
            } else {
                // A vertex on the line: the general road's retries.
                found = EvenCrossings(scan, hi, retried, report);
                if (found) {
                    const int store = freeStore();
                    CollectEvents({retried.data(), retried.size()}, stores[store]);
                    stores[store].version = ++versions;
                    hold(slot, store);
                }
            }
        }
        if (found) {
            summed[summedCount++] = int(k);
            lineHolds = int(k);
        }
        if (k >= 4 && k % 4 == 0) {
            auto events = [&](int subLine) -> const SubLineEvents& { return stores[storeOf[subLine % kKept]]; };
            int64_t from[6];
            std::fill(from, from + 6, -1);
            from[0] = carried >= 0 ? events(carried).version : 0;
            for (int i = 0; i < summedCount; ++i)
                from[i + 1] = events(summed[i]).version;
            if (!std::equal(from, from + 6, runsFrom)) {
                if (carried >= 0)
                    sums.Add(events(carried), true);
                for (int i = 0; i < summedCount; ++i)
                    sums.Add(events(summed[i]), false);
                sums.Sweep(length, runs);
                std::copy(from, from + 6, runsFrom);
            }
            finish(int(k / 4 - 1), runs.data(), sums.Runs());
            carried = lineHolds;
            lineHolds = -1;
            summedCount = 0;
        }
    }
}

// The whole mask pages (CoveragePageGrid) that the finished coverage holds
// at one value, known from the row pass: every row of the page lies in one
// run of 0 or 255, and no pixel of it is refined. The refinement writes only
// where the column average is soft, and there only a pixel the row pass left
// soft (in a soft run) or one it left 0 or 255, which breaks its page; the
// notch cleaning changes only soft pixels.
class UniformPages {
public:
    explicit UniformPages(const ilTile& box)
        : box(box), grid(box), value(grid.Count(), -1), rows(grid.Count(), 0), broken(grid.Count(), 0)
    {}

    // A run [from, to) of row `row` at 0 or 255, rows in order. A page
    // holds one value when each of its rows lies in one such run of its
    // first row's value; runs shorter than a page cover none.
    void SolidRun(int row, int from, int to, uint8_t v)
    {
        if (to - from < kSmartPageSide)
            return;
        const int64_t y = int64_t(box.y) + row;
        const int64_t bandTop = y & ~int64_t(kSmartPageSide - 1);
        if (bandTop < box.y || bandTop + kSmartPageSide > int64_t(box.y) + box.ny)
            return;
        const size_t base = size_t((bandTop - grid.top) / kSmartPageSide) * size_t(grid.across);
        const int64_t x1 = int64_t(box.x) + to;
        for (int64_t px = (int64_t(box.x) + from + kSmartPageSide - 1) & ~int64_t(kSmartPageSide - 1);
             px + kSmartPageSide <= x1; px += kSmartPageSide) {
            const size_t i = base + size_t((px - grid.left) / kSmartPageSide);
            // A page counts its rows that lie in one run of its first row's
            // value (runs do not overlap, so a row counts once).
            if (y == bandTop) {
                value[i] = v;
                rows[i] = 1;
            } else if (value[i] == v) {
                ++rows[i];
            }
        }
    }

    // The pixel at (column, row) of the box is refined.
    void Break(int row, int column)
    {
        const int64_t x = int64_t(box.x) + column, y = int64_t(box.y) + row;
        const int64_t px = ((x & ~int64_t(kSmartPageSide - 1)) - grid.left) / kSmartPageSide;
        const int64_t py = ((y & ~int64_t(kSmartPageSide - 1)) - grid.top) / kSmartPageSide;
        broken[size_t(py) * size_t(grid.across) + size_t(px)] = 1;
    }

    void Take(std::vector<uint8_t>& out) const
    {
        out.assign(grid.Count(), 0);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = Known(i);
    }

    // The pages of band `band` (a row of the grid) into `out`, by page
    // along the band.
    void TakeBand(size_t band, std::vector<uint8_t>& out) const
    {
        out.resize(size_t(grid.across));
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = Known(band * size_t(grid.across) + i);
    }

private:
    bool Known(size_t i) const { return rows[i] == kSmartPageSide && !broken[i]; }

    const ilTile box;
    const CoveragePageGrid grid;
    std::vector<int16_t> value;  // the one value of the pages' first rows
    std::vector<int16_t> rows;   // how many rows from the first hold it
    std::vector<uint8_t> broken;
};

// The coverage rows the span road writes and refines: the whole box in the
// caller's buffer, or a window of rows of its own that moves down the box,
// from the first row not yet given to the mask to the last the row pass
// wrote, so that the rows stay in cache between their writing and the mask.
// Positions are the box's (row * width + column) either way. The row pass
// writes every byte of a row but the last row's, which stays clear. Beside
// each row, a bit for each of its pixels (the ones the notch cleaning
// visits), cleared when the row pass begins the row; the last row's clear.
class ShapeFillRenderer::CoverageRows {
public:
    // The box's rows in `buffer`, all of them held.
    CoverageRows(uint8_t* buffer, int width, int height)
        : rows(buffer),
          rowWords((size_t(width) + 63) / 64),
          marks(new uint64_t[rowWords * size_t(height)]),
          width(width),
          height(height),
          capacity(height),
          end(height)
    {
        ClearLastRow();
    }

    // A window of at first `rows` rows of the box, none held yet.
    CoverageRows(int width, int height, int rows)
        : own(new (std::nothrow) uint8_t[size_t(width) * size_t(std::min(rows, height))]),
          rows(own.get()),
          rowWords((size_t(width) + 63) / 64),
          marks(new (std::nothrow) uint64_t[rowWords * size_t(std::min(rows, height))]),
          width(width),
          height(height),
          capacity(own && marks ? std::min(rows, height) : 0),
          windowed(true)
    {}

    // False when the window's memory could not be had.
    bool Held() const { return capacity > 0; }

    uint8_t& At(int64_t pos) { return rows[pos - int64_t(first) * width]; }
    uint8_t* Row(int y) { return rows + int64_t(y - first) * width; }
    uint64_t* Marks(int y) { return marks.get() + size_t(y - first) * rowWords; }
    size_t RowWords() const { return rowWords; }

    // Rows up to `y` held, the row pass to write the new ones but the last
    // row, which is cleared; once the row before the last is held, the last
    // is too, as the refinement reads it then. False, with the window as it
    // was, when it could not grow.
    bool Hold(int y)
    {
        const int through = y >= height - 2 ? height - 1 : y;
        if (through < end)
            return true;
        const int needed = through + 1 - first;
        if (needed > capacity) {
            const int grown = std::min(height, std::max(needed, 2 * capacity));
            std::unique_ptr<uint8_t[]> wider(new (std::nothrow) uint8_t[size_t(width) * size_t(grown)]);
            std::unique_ptr<uint64_t[]> widerMarks(new (std::nothrow) uint64_t[rowWords * size_t(grown)]);
            if (!wider || !widerMarks)
                return false;
            std::memcpy(wider.get(), rows, size_t(width) * size_t(end - first));
            std::copy_n(marks.get(), rowWords * size_t(end - first), widerMarks.get());
            own = std::move(wider);
            rows = own.get();
            marks = std::move(widerMarks);
            capacity = grown;
        }
        end = through + 1;
        if (through == height - 1)
            ClearLastRow();
        return true;
    }

    // Rows before `y` are read no more.
    void Drop(int y)
    {
        if (!windowed || y <= first)
            return;
        if (y < end) {
            std::memmove(rows, Row(y), size_t(width) * size_t(end - y));
            std::copy(Marks(y), Marks(end), marks.get());
        } else {
            end = y;
        }
        first = y;
    }

private:
    void ClearLastRow()
    {
        std::memset(Row(height - 1), 0, size_t(width));
        std::fill_n(Marks(height - 1), rowWords, uint64_t(0));
    }

    std::unique_ptr<uint8_t[]> own;
    uint8_t* rows;
    const size_t rowWords;
    std::unique_ptr<uint64_t[]> marks;
    const int width;
    const int height;
    int capacity;   // rows the memory holds
    int first = 0;  // the first row held
    int end = 0;    // one past the last row held
    bool windowed = false;
};

// The column pass's refinement and the notch cleaning, done row by row right
// behind the row pass, while the rows they read are still in cache. The
// column pass runs first and only notes its candidates: the pixels whose
// column average is refined, with that average.
//
// Refining column by column, a pixel sees the columns before it and the
// pixels above it in its own column refined, the others as the row pass
// left them; and a neighbour counts only as 0, 255 or neither. A refined
// value is never 0 or 255, so a neighbour looks different refined only when
// the row pass left it 0 or 255 and it is refined (rare: a few pixels a
// fill). Taken row by row, such pixels are decided first (each after those
// before it in column order that it reads), their writes held back until no
// later row reads them, and each pixel reads them as the column order would:
// the bytes are those of refining column by column and cleaning at the end.
// The cleaning of a pixel reads its own row and changes only soft pixels
// into soft ones, so it follows each row once its writes are in.
class ShapeFillRenderer::RowRefinement {
public:
    RowRefinement(CoverageRows& coverage, const ilTile& box, const FinishedRows* finished)
        : coverage(coverage),
          finished(finished),
          top(box.y),
          width(box.nx),
          height(box.ny),
          rowWords(coverage.RowWords()),
          pages(box),
          rowStart(size_t(height) + 1, 0),
          solidCount(size_t(height), 0),
          writtenCount(size_t(height), 0)
    {}

    // The column pass, in order of columns: the runs of `column` (the
    // sweep's, ending where the next begins) whose average is refined take
    // part with it. Every run is written and only those kept counted on,
    // without a branch on which they are.
    void AddColumn(int column, const SumRun* sums, size_t count)
    {
        if (runCount + count > runCapacity)
            GrowRuns(runCount + count);
        columns.push_back({column, runCount});
        ColumnRun* out = runs.get() + runCount;
        uint8_t* average = averages.get() + runCount;
        for (const SumRun* run = sums; run != sums + count; ++run) {
            const uint8_t v = AverageOfFive(uint16_t(run->sum));
            *out = {run->from, run[1].from};
            *average = v;
            const size_t kept = IsRefined(v);
            out += kept;
            average += kept;
        }
        runCount = size_t(out - runs.get());
    }

    // After the column pass: the candidates row by row, each row's in order
    // of columns. The last row, which the row pass does not sample, is clear.
    void SortByRow()
    {
        // Nearly every run is one pixel: the loops run at least once.
        for (size_t r = 0; r < runCount; ++r) {
            int y = runs[r].from;
            do
                ++rowStart[size_t(y) + 1];
            while (++y < runs[r].to);
        }
        for (size_t y = 0; y < size_t(height); ++y)
            rowStart[y + 1] += rowStart[y];
        // Every entry is written below.
        candidates.reset(new Candidate[rowStart[size_t(height)]]);
        std::vector<size_t> cursor(rowStart.begin(), rowStart.end() - 1);
        for (size_t k = 0; k < columns.size(); ++k) {
            const size_t end = k + 1 < columns.size() ? columns[k + 1].firstRun : runCount;
            for (size_t r = columns[k].firstRun; r < end; ++r) {
                // The entries land all over the array: the line of a run a
                // few ahead is fetched while this one is written.
                if (r + kAhead < runCount)
                    __builtin_prefetch(&candidates[cursor[size_t(runs[r + kAhead].from)]], 1);
                int y = runs[r].from;
                do
                    candidates[cursor[size_t(y)]++] = {columns[k].column, averages[r], kSoft, 0};
                while (++y < runs[r].to);
            }
        }
        runs.reset();
        averages.reset();
        runCount = runCapacity = 0;
        columns = std::vector<ColumnStart>();
        // The last row is clear (see CoverageRows): all its candidates are 0.
        for (size_t i = rowStart[size_t(height - 1)]; i < rowStart[size_t(height)]; ++i)
            candidates[i].state = kSolid;
        solidCount[size_t(height - 1)] = int(rowStart[size_t(height)] - rowStart[size_t(height - 1)]);
    }

    // The row pass begins `row`; false when its coverage cannot be held.
    bool BeginRow(int row)
    {
        if (!coverage.Hold(row))
            return false;
        ClearMarks(row);
        return true;
    }

    // A run [from, to) of 0 or 255 of the row pass in `row`.
    void SolidRun(int row, int from, int to, uint8_t v) { pages.SolidRun(row, from, to, v); }

    // Mark for a run of at most 16 pixels from `from`, marked only when
    // `soft`.
    static void MarkShort(uint64_t* words, int from, int length, bool soft)
    {
        const uint64_t bits = ((uint64_t(1) << length) - 1) & -uint64_t(soft);
        const size_t word = size_t(from) >> 6;
        const int shift = from & 63;
        words[word] |= bits << shift;
        if (shift + length > 64)
            words[word + 1] |= bits >> (64 - shift);
    }

    // A soft run [from, to) of the row pass in the row whose marks are
    // `words`: the cleaning visits it.
    static void Mark(uint64_t* words, int from, int to)
    {
        const size_t first = size_t(from) >> 6, last = size_t(to - 1) >> 6;
        const uint64_t head = ~uint64_t(0) << (from & 63), tail = ~uint64_t(0) >> (63 - ((to - 1) & 63));
        if (first == last) {
            words[first] |= head & tail;
            return;
        }
        words[first] |= head;
        for (size_t w = first + 1; w < last; ++w)
            words[w] = ~uint64_t(0);
        words[last] |= tail;
    }

    // The row pass has written `row` (rows come in order, the last
    // excepted), its runs of 0 or 255 given to SolidRun and the others to
    // Mark as they were written.
    void RowWritten(int row)
    {
        Classify(row);
        sampled = row + 1;
        Advance();
    }

    // After the row pass: what is left; the pages known to hold one value
    // into `uniformPages` when given. False when the last row cannot be held.
    bool Finish(std::vector<uint8_t>* uniformPages)
    {
        if (!coverage.Hold(height - 1))
            return false;
        pages.SolidRun(height - 1, 0, width, 0);
        sampled = height - 1;
        Advance();
        for (int y = std::max(next - 2, 0); y < height; ++y)
            ApplyAndClean(y);
        if (uniformPages)
            pages.Take(*uniformPages);
        return true;
    }

private:
    static constexpr size_t kAhead = 16;
    // The column pass's runs and their averages: their column is that of
    // the last ColumnStart before them.
    struct ColumnRun {
        int from;
        int to;
    };
    struct ColumnStart {
        int column;
        size_t firstRun;
    };

    // Room for `needed` runs, the kept ones moved over.
    void GrowRuns(size_t needed)
    {
        const size_t capacity = std::max({needed, 2 * runCapacity, std::min(size_t(width) * 64, size_t(1) << 20)});
        // Written before they are read: left uninitialised.
        std::unique_ptr<ColumnRun[]> wider(new ColumnRun[capacity]);
        std::unique_ptr<uint8_t[]> widerAverages(new uint8_t[capacity]);
        std::copy_n(runs.get(), runCount, wider.get());
        std::copy_n(averages.get(), runCount, widerAverages.get());
        runs = std::move(wider);
        averages = std::move(widerAverages);
        runCapacity = capacity;
    }
    // kSoft: the row pass left the pixel neither 0 nor 255 (or not looked at
    // yet); kSolid: it did, not decided yet; kKept/kWritten: decided.
    enum State : uint8_t { kSoft, kSolid, kKept, kWritten };
    struct Candidate {
        int column;
        uint8_t average;
        State state;
        uint8_t value;  // kWritten: the refined value, held back
    };
    struct Pending {
        int row;
        size_t index;
    };

    bool Final(int row) const { return row < sampled || row == height - 1; }
    // Rows 0..row (clipped to the box) written by the row pass.
    bool FinalThrough(int row) const { return row >= height - 1 ? sampled >= height - 1 : row < sampled; }
    int64_t PosOf(int row, const Candidate& c) const { return int64_t(row) * width + c.column; }

    void Classify(int row)
    {
        const uint8_t* line = coverage.Row(row);
        for (size_t i = rowStart[size_t(row)]; i < rowStart[size_t(row) + 1]; ++i)
            if (IsSolid(line[candidates[i].column])) {
                candidates[i].state = kSolid;
                ++solidCount[size_t(row)];
            }
    }

    // The candidate at (row, column), or null.
    Candidate* Find(int row, int column)
    {
        Candidate* first = candidates.get() + rowStart[size_t(row)];
        Candidate* last = candidates.get() + rowStart[size_t(row) + 1];
        Candidate* c = std::lower_bound(first, last, column, [](const Candidate& a, int x) { return a.column < x; });
        return c != last && c->column == column ? c : nullptr;
    }

    // Whether q comes before the pixel (row, column) in column order.
    bool Before(int64_t q, int row, int column) const
    {
        const int qc = int(q % width);
        return qc < column || (qc == column && q / width < row);
    }

    // The neighbour at q as the pixel (row, column) sees it when refined
    // column by column: a decided 0/255 candidate before it is refined.
    uint8_t Seen(int64_t q, int row, int column)
    {
        const uint8_t v = coverage.At(q);
        if (!IsSolid(v) || !Before(q, row, column))
            return v;
        const int qy = int(q / width);
        if (writtenCount[size_t(qy)] == 0)
            return v;
        const Candidate* c = Find(qy, int(q % width));
        return c && c->state == kWritten ? uint8_t(128) : v;
    }

    // The neighbours EdgeClassWith may read.
    template <typename Visit>
    void ForNeighbours(int64_t pos, Visit visit) const
    {
        const int64_t s = width;
        const int64_t all[] = {pos - 1, pos + 1, pos - s, pos + s, pos - s - 1, pos + s - 1, pos - s + 1, pos + s + 1};
        for (int64_t q : all)
            if (q >= 0 && q < int64_t(height) * s && visit(q))
                return;
    }

    // Decides the 0/255 candidate at (row, index) after those before it that
    // it reads; false when one of them needs rows not written yet.
    bool Resolve(int row, size_t index)
    {
        stack.assign(1, {row, index});
        while (!stack.empty()) {
            const Pending p = stack.back();
            Candidate& c = candidates[p.index];
            if (c.state != kSolid) {
                stack.pop_back();
                continue;
            }
            const int64_t pos = PosOf(p.row, c);
            const bool edge = pos <= width || pos >= int64_t(height - 1) * width;
            if (!edge && !FinalThrough(p.row + 2))
                return false;
            bool waits = false;
            if (!edge)
                ForNeighbours(pos, [&](int64_t q) {
                    const int qy = int(q / width);
                    if (solidCount[size_t(qy)] == 0 || !IsSolid(coverage.At(q)) || !Before(q, p.row, c.column))
                        return false;
                    Candidate* n = Find(qy, int(q % width));
                    if (!n || n->state != kSolid)
                        return false;
                    stack.push_back({qy, size_t(n - candidates.get())});
                    return waits = true;
                });
            if (waits)
                continue;
            const int edgeClass =
                EdgeClassWith(pos, width, height, [&](int64_t q) { return Seen(q, p.row, c.column); });
            if (edgeClass >= 2) {
                c.state = kWritten;
                c.value = RefinedValue(edgeClass, coverage.At(pos), c.average);
                ++writtenCount[size_t(p.row)];
                MarkPixel(p.row, c.column);
                pages.Break(p.row, c.column);
            } else {
                c.state = kKept;
            }
            stack.pop_back();
        }
        return true;
    }

    bool ResolveRow(int row)
    {
        if (!Final(row))
            return false;
        if (solidCount[size_t(row)] == 0)
            return true;
        for (size_t i = rowStart[size_t(row)]; i < rowStart[size_t(row) + 1]; ++i)
            if (candidates[i].state == kSolid && !Resolve(row, i))
                return false;
        return true;
    }

    // A row is refined once the rows it reads (two either side, through the
    // wrap at the box's sides) are written and their 0/255 candidates decided.
    void Advance()
    {
        while (resolved < height && ResolveRow(resolved))
            ++resolved;
        while (next < height && resolved >= std::min(next + 3, height) && FinalThrough(next + 2)) {
            RefineRow(next);
            ++next;
            // Row next - 3 is read by no row after next - 1.
            if (next >= 3)
                ApplyAndClean(next - 3);
        }
    }

    void RefineRow(int row)
    {
        bool plain = true;
        for (int y = std::max(row - 2, 0); y <= std::min(row + 2, height - 1); ++y)
            plain = plain && writtenCount[size_t(y)] == 0;
        if (plain) {
            RefinePlainRow(row);
            return;
        }
        for (size_t i = rowStart[size_t(row)]; i < rowStart[size_t(row) + 1]; ++i) {
            const Candidate& c = candidates[i];
            if (c.state != kSoft)
                continue;
            const int64_t pos = PosOf(row, c);
            const int edgeClass = EdgeClassWith(pos, width, height, [&](int64_t q) { return Seen(q, row, c.column); });
            if (edgeClass >= 2) {
                coverage.At(pos) = RefinedValue(edgeClass, coverage.At(pos), c.average);
                MarkPixel(row, c.column);
            }
        }
    }

    // RefineByColumn over a row whose neighbours are as the row pass left
    // them, without branching on the bytes.
    void RefinePlainRow(int row)
    {
        // EdgeClassAt finds no steps on the first and last rows.
        if (row == 0 || row == height - 1)
            return;
        uint8_t* line = coverage.Row(row);
        uint64_t* words = coverage.Marks(row);
        for (size_t i = rowStart[size_t(row)]; i < rowStart[size_t(row) + 1]; ++i) {
            const Candidate& c = candidates[i];
            // Nor at the second row's first pixel.
            if (c.state != kSoft || (row == 1 && c.column == 0))
                continue;
            const bool rightBelowInside = row < height - 2 || c.column < width - 1;
            const unsigned edgeClass = HardSteps(line + c.column, width, rightBelowInside);
            const unsigned refined = edgeClass >> 1;
            const uint8_t own = line[c.column];
            const uint8_t value = edgeClass == 3 ? uint8_t((own + c.average) >> 1) : c.average;
            line[c.column] = refined ? value : own;
            words[size_t(c.column) >> 6] |= uint64_t(refined) << (c.column & 63);
        }
    }

    // EdgeClassAt away from the first and last rows, as bit operations.
    static unsigned HardSteps(const uint8_t* b, int64_t s, bool rightBelowInside)
    {
        // 1 for 0, 2 for 255: a step is one of each.
        static constexpr struct Hard {
            uint8_t of[256] = {1};
            constexpr Hard() { of[255] = 2; }
        } hard;
        auto step = [](uint8_t p, uint8_t q) { return unsigned((hard.of[p] | hard.of[q]) == 3); };
        const unsigned across = step(b[-1], b[1]) | step(b[-s], b[s]) << 1;
        const unsigned beside = step(b[-s - 1], b[s - 1]) | step(b[-s + 1], b[rightBelowInside ? s + 1 : -s + 1]);
        return across | (unsigned(across == 0) & beside) << 1;
    }

    // The held-back writes of `row`, then its notch cleaning.
    void ApplyAndClean(int row)
    {
        if (writtenCount[size_t(row)] > 0)
            for (size_t i = rowStart[size_t(row)]; i < rowStart[size_t(row) + 1]; ++i)
                if (candidates[i].state == kWritten)
                    coverage.At(PosOf(row, candidates[i])) = candidates[i].value;
        // The marked pixels are the soft ones now, the others 0 or 255. The
        // cleaning changes a soft pixel only when one of its neighbours is 0
        // or 255 and the other soft, and leaves them so.
        uint8_t* line = coverage.Row(row);
        const uint64_t* words = coverage.Marks(row);
        uint64_t before = 0;  // whether the pixel before the word is marked
        for (size_t w = 0; w < rowWords; ++w) {
            const uint64_t m = words[w];
            const uint64_t after = w + 1 < rowWords ? words[w + 1] & 1 : 0;
            const uint64_t leftMarked = (m << 1) | before, rightMarked = (m >> 1) | (after << 63);
            before = m >> 63;
            for (uint64_t bits = m & (leftMarked ^ rightMarked); bits; bits &= bits - 1) {
                const int x = int(w * 64) + __builtin_ctzll(bits);
                if (x >= 2 && x <= width - 3)
                    CleanNotchAt(line + x);
            }
        }
        // The row is final: a band of the mask's pages may be done.
        const int64_t y = int64_t(top) + row + 1;
        if (finished && (y % kSmartPageSide == 0 || row == height - 1)) {
            const int from = int(std::max<int64_t>((y - 1) & ~int64_t(kSmartPageSide - 1), top) - top);
            const size_t band =
                size_t((((y - 1) & ~int64_t(kSmartPageSide - 1)) - (int64_t(top) & ~int64_t(kSmartPageSide - 1))) /
                       kSmartPageSide);
            pages.TakeBand(band, bandPages);
            (*finished)(from, row + 1, coverage.Row(from), bandPages.data());
            coverage.Drop(row + 1);
        }
    }

    void ClearMarks(int row) { std::fill_n(coverage.Marks(row), rowWords, uint64_t(0)); }

    void MarkPixel(int row, int x) { coverage.Marks(row)[size_t(x) >> 6] |= uint64_t(1) << (x & 63); }

    CoverageRows& coverage;
    const FinishedRows* finished;
    std::vector<uint8_t> bandPages;  // what `finished` is given, by page
    const int top;
    const int width;
    const int height;
    const size_t rowWords;
    UniformPages pages;
    std::unique_ptr<ColumnRun[]> runs;
    std::unique_ptr<uint8_t[]> averages;
    size_t runCount = 0;
    size_t runCapacity = 0;
    std::vector<ColumnStart> columns;
    std::vector<size_t> rowStart;  // candidates of row y: [rowStart[y], rowStart[y + 1])
    std::unique_ptr<Candidate[]> candidates;
    std::vector<int> solidCount;    // 0/255 candidates by row
    std::vector<int> writtenCount;  // of those, refined
    std::vector<Pending> stack;
    int sampled = 0;   // rows 0..sampled - 1 written by the row pass
    int resolved = 0;  // rows 0..resolved - 1 with their 0/255 candidates decided
    int next = 0;      // the next row to refine
};

// Sixteen bytes of `v` from `at`.
inline void FillSixteen(uint8_t* at, uint8_t v)
{
#ifdef __SSE2__
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_set1_epi8(char(v)));
#else
    const uint64_t word = v * 0x0101010101010101ull;
    std::memcpy(at, &word, sizeof word);
    std::memcpy(at + sizeof word, &word, sizeof word);
#endif
}

constexpr int kShortRun = 16;

bool ShapeFillRenderer::ScanRowsBySpans(const ilTile& box, CoverageRows& coverage, RowRefinement& refinement,
                                        std::vector<uint8_t>* uniformPages) const
{
    const int width = box.nx;
    bool held = true;
    SweepPass(box, true, [&](int row, const SumRun* runs, size_t count) {
        held = held && refinement.BeginRow(row);
        if (!held)
            return;
        uint8_t* out = coverage.Row(row);
        uint64_t* marks = coverage.Marks(row);
        for (const SumRun* run = runs; run != runs + count; ++run) {
            const int from = run->from, to = run[1].from;
            const uint8_t v = AverageOfFive(uint16_t(run->sum));
            // Most runs are the pixels an edge passes through, a few long:
            // those are written by one store, and marked without asking
            // whether they are soft (a run this short covers no page). The
            // bytes past the run belong to the runs after it, written next.
            if (to - from <= kShortRun && from + kShortRun <= width) {
                FillSixteen(out + from, v);
                RowRefinement::MarkShort(marks, from, to - from, !IsSolid(v));
                continue;
            }
            if (to - from >= kShortRun) {
                for (int x = from; x + kShortRun < to; x += kShortRun)
                    FillSixteen(out + x, v);
                FillSixteen(out + to - kShortRun, v);
            } else {
                for (int x = from; x < to; ++x)
                    out[x] = v;
            }
            if (IsSolid(v))
                refinement.SolidRun(row, from, to, v);
            else
                RowRefinement::Mark(marks, from, to);
        }
        refinement.RowWritten(row);
    });
    return held && refinement.Finish(uniformPages);
}

void ShapeFillRenderer::ScanColumnsBySpans(const ilTile& box, RowRefinement& refinement, std::string* report) const
{
    SweepPass(
        box, false, [&](int column, const SumRun* runs, size_t count) { refinement.AddColumn(column, runs, count); },
        report);
    refinement.SortByRow();
}

void ShapeFillRenderer::CoverageBySpans(const ilTile& box, uint8_t* coverage, PassTimes* times,
                                        std::vector<uint8_t>* uniformPages) const
{
    if (box.nx <= 0 || box.ny <= 0)
        return;
    CoverageRows rows(coverage, box.nx, box.ny);
    // The whole box is held from the start: nothing to fail.
    SpanRoad(box, rows, times, uniformPages, nullptr);
}

bool ShapeFillRenderer::CoverageInBands(const ilTile& box, PassTimes* times, const FinishedRows& finished) const
{
    if (box.nx <= 0 || box.ny <= 0)
        return true;
    // A band of pages and the rows the refinement reads below it; more when
    // it waits on rows further down, as it rarely does.
    constexpr int kWindowRows = kSmartPageSide + 32;
    CoverageRows rows(box.nx, box.ny, kWindowRows);
    return rows.Held() && SpanRoad(box, rows, times, nullptr, &finished);
}

bool ShapeFillRenderer::SpanRoad(const ilTile& box, CoverageRows& rows, PassTimes* times,
                                 std::vector<uint8_t>* uniformPages, const FinishedRows* finished) const
{
    RowRefinement refinement(rows, box, finished);
    ShapeTiming passes;
    // The column pass runs first but reports after the row pass, as the
    // pixel road does.
    std::string columnReport;
    ScanColumnsBySpans(box, refinement, &columnReport);
    const double columns = passes.Lap();
    const bool whole = ScanRowsBySpans(box, rows, refinement, uniformPages);
    std::fputs(columnReport.c_str(), stdout);
    if (times)
        *times = {passes.Lap(), columns};
    return whole;
}

}  // namespace paintcore
