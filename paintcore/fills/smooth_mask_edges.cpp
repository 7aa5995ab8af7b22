// Linear ramps along the stair-steps of a thresholded mask. Pairs of adjacent
// lines are walked together; where one line's "on" run ends before or after
// the other's, a ramp on the shorter line runs from the value it had before
// the step to the value after it, so a staircase edge becomes a slope. The
// ramps collect in an image of their own and are composited over the mask.

#include "paintcore/fills/pixel_page_cache.h"

#include "paintcore/fills/band_workers.h"
#include "paintcore/fills/byte_runs.h"
#include "paintcore/fills/locked_page_grid.h"
#include "paintcore/fills/marked_fringe.h"
#include "paintcore/fills/page_band_rows.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/paint_ops.h"
#include "paintcore/ops/stamp_style_spans.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace paintcore {
namespace {

enum class PairState { Neither, AOnly, BOnly, Both };

PairState StateOf(bool onA, bool onB)
{
    return onA ? (onB ? PairState::Both : PairState::AOnly) : (onB ? PairState::BOnly : PairState::Neither);
}

// Where a pair's walk stands. Ramps only ever raise the ramp image and
// the mask is only read, so pairs may be walked in any order and a walk may
// jump from one change of state to the next.
struct PairWalk {
    PairState previous = PairState::Neither, before = PairState::Neither;
    int startValue = 0;
    int32_t runStart = 0;
};

// The 128 x 128 pages of a box that ramps were written into.
class WrittenPages {
public:
    explicit WrittenPages(const ilTile& box)
        : firstX(box.x >> 7),
          firstY(box.y >> 7),
          columns(((box.x + box.nx - 1) >> 7) - firstX + 1),
          marks(size_t(columns) * size_t(((box.y + box.ny - 1) >> 7) - firstY + 1), 0)
    {}
    void Mark(int32_t x, int32_t y)
    {
        marks[size_t((y >> 7) - firstY) * size_t(columns) + size_t((x >> 7) - firstX)] = 1;
    }
    // `visit(page)` for each marked page, as an image tile.
    template <typename Visit>
    void ForEach(Visit&& visit) const
    {
        for (size_t i = 0; i < marks.size(); ++i)
            if (marks[i])
                // Multiplied, not shifted: pages left of or below the origin
                // have negative numbers.
                visit(ilTile((firstX + int32_t(i % size_t(columns))) * 128,
                             (firstY + int32_t(i / size_t(columns))) * 128, 0, 128, 128, 1));
    }

private:
    int32_t firstX, firstY, columns;
    std::vector<uint8_t> marks;
};

// The mask bytes of the two rows a sweep down the box stands on, as it read
// them: the mask does not change during the sweep, so the pair walks read
// these instead of looking up pages.
struct SweptRows {
    const uint8_t* above = nullptr;  // row y - 1, or null at the box's top
    const uint8_t* here = nullptr;   // row y
    int32_t y = 0;
    int32_t left = 0, width = 0;

    // The byte at (x, y') when it is held, else null.
    const uint8_t* Find(int32_t x, int32_t at) const
    {
        if (x < left || x >= left + width)
            return nullptr;
        if (at == y)
            return here ? here + (x - left) : nullptr;
        if (at == y - 1)
            return above ? above + (x - left) : nullptr;
        return nullptr;
    }
};

// Where a pair's walk reads the mask and raises the ramps, by (x, y).
// Through the page caches: the general walk and the one-thread sweep.
struct CacheAccess {
    PixelPageCache* mask;
    PixelPageCache* ramps;
    WrittenPages* written = nullptr;
    const SweptRows* swept = nullptr;

    uint8_t MaskAt(int32_t x, int32_t y) const
    {
        if (swept)
            if (const uint8_t* held = swept->Find(x, y))
                return *held;
        return *mask->Pixel(x, y);
    }
    void Raise(int32_t x, int32_t y, uint8_t v) const
    {
        uint8_t* r = ramps->Pixel(x, y);
        if (*r < v) {
            *r = v;
            if (written)
                written->Mark(x, y);
        }
    }
};

// Reads and raises one line of a pair: a row (lines counted in y, positions
// in x) or a column.
template <typename Access>
struct LinePair {
    const Access* access;
    bool rows;

    uint8_t MaskAt(int32_t line, int32_t k) const { return rows ? access->MaskAt(k, line) : access->MaskAt(line, k); }

    // Raises the ramp image on [p, q) from `a` towards `b`.
    void Ramp(int32_t line, int32_t p, int32_t q, int a, int b) const
    {
        for (int32_t k = p; k < q; ++k) {
            const float t = static_cast<float>(k - p + 1) / static_cast<float>(q - p + 1);
            const auto v =
                static_cast<uint8_t>(static_cast<int>((1.0f - t) * static_cast<float>(a) + t * static_cast<float>(b)));
            if (rows)
                access->Raise(k, line, v);
            else
                access->Raise(line, k, v);
        }
    }

    // One position of a pair's walk; only a change of state does anything.
    void Visit(PairWalk& walk, int32_t lineA, int32_t k, PairState state) const
    {
        const int32_t lineB = lineA + 1;
        const PairState previous = walk.previous;
        switch (state) {
        case PairState::AOnly:
            if (previous != PairState::AOnly) {
                walk.runStart = k;
                walk.before = previous;
                walk.startValue = MaskAt(lineB, k - 1);
            }
            break;
        case PairState::BOnly:
            if (previous != PairState::BOnly) {
                walk.runStart = k;
                walk.before = previous;
                walk.startValue = MaskAt(lineA, k - 1);
            }
            break;
        case PairState::Both:
            if (previous == PairState::AOnly)
                Ramp(lineB, walk.runStart, k, walk.startValue, MaskAt(lineB, k));
            else if (previous == PairState::BOnly)
                Ramp(lineA, walk.runStart, k, walk.startValue, MaskAt(lineA, k));
            break;
        case PairState::Neither: {
            const bool beforeOther = walk.before == PairState::BOnly || walk.before == PairState::Both;
            const bool beforeA = walk.before == PairState::AOnly || walk.before == PairState::Both;
            if (previous == PairState::AOnly && beforeOther)
                Ramp(lineB, walk.runStart, k, walk.startValue, 0);
            else if (previous == PairState::BOnly && beforeA)
                Ramp(lineA, walk.runStart, k, walk.startValue, 0);
            break;
        }
        }
        walk.previous = state;
    }

    void Walk(int32_t lineA, int32_t first, int32_t last, uint8_t threshold) const
    {
        PairWalk walk;
        walk.runStart = first;
        for (int32_t k = first; k <= last; ++k)
            Visit(walk, lineA, k, StateOf(MaskAt(lineA, k) >= threshold, MaskAt(lineA + 1, k) >= threshold));
    }
};

// Sets bit k of `bits` for each byte k of the n bytes at or above the
// threshold, and clears it for the others; the words past the n bits are
// left as they are, but for the bits above n in the last word, cleared.
void OnBits(const uint8_t* bytes, int32_t n, uint8_t threshold, uint64_t* bits)
{
    int32_t k = 0;
#ifdef __SSE2__
    const __m128i t = _mm_set1_epi8(static_cast<char>(threshold));
    auto sixteen = [&](int32_t i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        return uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, t), v))));
    };
    for (; k + 64 <= n; k += 64)
        bits[size_t(k) >> 6] = sixteen(k) | sixteen(k + 16) << 16 | sixteen(k + 32) << 32 | sixteen(k + 48) << 48;
#endif
    // Word by word from k, a multiple of 64: the last, partial word where
    // the build has SSE2, every word where it has not.
    while (k < n) {
        const int32_t end = std::min(n, k + 64);
        const size_t at = size_t(k) >> 6;
        uint64_t word = 0;
#ifdef __SSE2__
        for (; k + 16 <= end; k += 16)
            word |= sixteen(k) << (k & 63);
#endif
        for (; k < end; ++k)
            word |= uint64_t(bytes[k] >= threshold) << (k & 63);
        bits[at] = word;
    }
}

// Both passes in one sweep down the box, visiting only where a pair's state
// changes: the row pair (y - 1, y) where either row's on bit differs from
// its left neighbour's, and the column pair (x, x + 1) at row y where either
// column's on bit differs from the one above. Before the first position
// every walk stands at Neither, as a row of off bits would give.
template <typename Access>
class ChangeSweep {
public:
    ChangeSweep(const ilTile& area, uint8_t on)
        : box(area),
          width(area.nx),
          words(size_t(area.nx + 63) / 64 + 1),
          threshold(on),
          above(words, 0),
          row(words, 0),
          rowPairBits(words),
          columnPairBits(words),
          columnWalks(size_t(area.nx))
    {
        for (PairWalk& walk : columnWalks)
            walk.runStart = box.y;
        for (size_t w = 0; w < words; ++w) {
            const int32_t base = int32_t(w) * 64;
            rowPairBits[w] = Below(width - base);
            columnPairBits[w] = Below(width - 1 - base) & ~Below(1 - base);
        }
    }

    // Row y's bytes; the row above it was the last one given, or its on
    // bits and the column walks were set through the accessors below.
    void Row(int32_t y, const uint8_t* m, const Access& access)
    {
        OnBits(m, width, threshold, row.data());
        const LinePair<Access> rows{&access, true};
        const LinePair<Access> columns{&access, false};
        if (y > box.y) {
            PairWalk walk;
            walk.runStart = box.x;
            uint64_t carryA = 0, carryB = 0;
            for (size_t w = 0; w < words; ++w) {
                const uint64_t a = above[w], b = row[w];
                uint64_t changes = (a ^ (a << 1 | carryA)) | (b ^ (b << 1 | carryB));
                changes &= rowPairBits[w];
                carryA = a >> 63;
                carryB = b >> 63;
                for (; changes; changes &= changes - 1) {
                    const int i = __builtin_ctzll(changes);
                    rows.Visit(walk, y - 1, box.x + int32_t(w) * 64 + i, StateOf((a >> i) & 1, (b >> i) & 1));
                }
            }
        }
        // Pairs start at the box's second column and end one before its last.
        for (size_t w = 0; w < words; ++w) {
            const uint64_t d = above[w] ^ row[w];
            const uint64_t next = w + 1 < words ? above[w + 1] ^ row[w + 1] : 0;
            uint64_t changes = d | d >> 1 | next << 63;
            const int32_t base = int32_t(w) * 64;
            changes &= columnPairBits[w];
            for (; changes; changes &= changes - 1) {
                const int32_t i = base + __builtin_ctzll(changes);
                columns.Visit(columnWalks[size_t(i)], box.x + i, y, StateOf(BitAt(row, i), BitAt(row, i + 1)));
            }
        }
        above.swap(row);
    }

    // The on bits of the row above the next one given.
    void SetRowAbove(const uint8_t* m) { OnBits(m, width, threshold, above.data()); }
    // The state of the column pair (box.x + i, box.x + i + 1) on that row.
    PairState StateAbove(int32_t i) const { return StateOf(BitAt(above, i) != 0, BitAt(above, i + 1) != 0); }
    // The walk of the column pair (box.x + i, box.x + i + 1).
    PairWalk& ColumnWalk(int32_t i) { return columnWalks[size_t(i)]; }

private:
    static uint64_t Below(int32_t n) { return n >= 64 ? ~uint64_t(0) : n <= 0 ? 0 : (uint64_t(1) << n) - 1; }
    static uint64_t BitAt(const std::vector<uint64_t>& bits, int32_t i)
    {
        return (bits[size_t(i) >> 6] >> (i & 63)) & 1;
    }

    const ilTile box;
    const int32_t width;
    const size_t words;
    const uint8_t threshold;
    std::vector<uint64_t> above, row;
    // By word, the bits of the positions where row pairs and column pairs
    // are visited.
    std::vector<uint64_t> rowPairBits, columnPairBits;
    std::vector<PairWalk> columnWalks;
};

// The sweep on the calling thread, through the page caches.
void SmoothByChanges(PixelPageCache* mask, PixelPageCache* ramps, const ilTile& box, uint8_t threshold,
                     WrittenPages* written, const ilTile& clear)
{
    const int32_t width = box.nx;
    if (width <= 0 || box.ny <= 0)
        return;
    // Row y - 1's bytes where the band holds them, or kept aside before a
    // new band replaces them.
    std::vector<uint8_t> keptAbove(static_cast<size_t>(width));
    const uint8_t* bytesAbove = nullptr;
    SweptRows swept;
    bool aboveHeld = false;
    swept.left = box.x;
    swept.width = width;
    const CacheAccess access{mask, ramps, written, &swept};
    ChangeSweep<CacheAccess> sweep(box, threshold);
    // The rows come a band of pages at a time, the marked fringe cleared on
    // the pages as a band is read. Every read of the mask inside the box
    // during the sweep is of the row it stands on or the one above, from
    // the copies: rows cleared a little ahead are cleared before any use.
    PageBandRows bands(*mask, box);
    bands.ClearFringeOnRead(clear);
    for (int32_t y = box.y; y < box.y + box.ny; ++y) {
        if (aboveHeld && bands.BandTop(y) == y) {
            std::memcpy(keptAbove.data(), bytesAbove, size_t(width));
            bytesAbove = keptAbove.data();
        }
        const uint8_t* m = bands.Read(y);
        swept.y = y;
        swept.here = mask->Failed() ? nullptr : m;
        swept.above = aboveHeld && swept.here ? bytesAbove : nullptr;
        sweep.Row(y, m, access);
        bytesAbove = m;
        aboveHeld = swept.here != nullptr;
    }
}

// The sweep shared out in bands of page rows, on the box's pages locked
// together. A band's sweep starts from the state the sweep down the whole box
// would stand in at its first row: the on bits of the row above, and each
// column walk's state with, where it stands in a run of one column on, the
// run's first row, the state before it and the value it started from, found
// by reading up the pair's columns. Ramps only ever raise the ramps, so a
// ramp on the band's own rows goes into the band's own ramp pages, and one
// reaching rows of a band above is kept aside and raised once every band is
// done.

constexpr int32_t kPage = PixelPageCache::kPageSize;

// A page of ramps from the paint core's page memory, as the ramp image's
// pages come: memory the pools keep, not fresh memory the system must map
// for every fill.
struct RampPageFree {
    void operator()(uint8_t* p) const
    {
        if (!PCoreMemFree(p))
            std::free(p);
    }
};
using RampPage = std::unique_ptr<uint8_t[], RampPageFree>;

// The ramps of one band, a page of them made when a ramp first raises a
// pixel there, and each row of a page cleared when a ramp first raises a
// pixel in it: ramps lie along edges, so most rows of their pages are never
// raised, and those are neither cleared nor laid over the mask.
class BandRamps {
public:
    BandRamps(const ilTile& box, const RowBand& rows)
        : band(rows),
          firstColumn(box.x >> 7),
          pages(size_t(((box.x + box.nx - 1) >> 7) - firstColumn + 1)),
          raisedRows(pages.size()),
          raisedColumns(pages.size())
    {}
    bool Holds(int32_t y) const { return y >= band.top && y < band.end; }
    // Whether a ramp raised a pixel of page column i (from the box's first).
    bool RaisedOn(size_t i) const { return (raisedRows[i][0] | raisedRows[i][1]) != 0; }
    // False when the memory for a page of ramps could not be had.
    bool Raise(int32_t x, int32_t y, uint8_t v)
    {
        // Raising to 0 changes nothing.
        if (v == 0)
            return true;
        const size_t i = size_t((x >> 7) - firstColumn);
        RampPage& page = pages[i];
        if (!page) {
            page.reset(static_cast<uint8_t*>(PCoreMemAlloc(size_t(kPage) * kPage)));
            if (!page)
                return false;
        }
        const int32_t row = y & (kPage - 1);
        uint8_t* rowBytes = page.get() + size_t(row) * kPage;
        uint64_t& raised = raisedRows[i][size_t(row) >> 6];
        const uint64_t bit = uint64_t(1) << (row & 63);
        const uint8_t column = uint8_t(x & (kPage - 1));
        std::array<uint8_t, 2>& columns = raisedColumns[i][size_t(row)];
        if (!(raised & bit)) {
            std::memset(rowBytes, 0, size_t(kPage));
            raised |= bit;
            columns = {column, column};
        } else {
            columns = {std::min(columns[0], column), std::max(columns[1], column)};
        }
        uint8_t& r = rowBytes[column];
        if (r < v)
            r = v;
        return true;
    }
    // The ramps over the mask on the rows of the pages ramps were raised on,
    // within `clip` (over the others they would change nothing).
    void Over(const LockedPageGrid& mask, const ilTile& clip) const
    {
        for (size_t i = 0; i < pages.size(); ++i) {
            if (!pages[i])
                continue;
            const ilTile page((firstColumn + int32_t(i)) * kPage, band.top & ~(kPage - 1), 0, kPage, kPage, 1);
            const ilTile part = ilTile::intersect(page, clip);
            for (int32_t y = part.y; y < part.y + part.ny && !part.empty(); ++y) {
                const int32_t row = y & (kPage - 1);
                if (!((raisedRows[i][size_t(row) >> 6] >> (row & 63)) & 1))
                    continue;
                // Outside the columns raised the row's ramps are 0, which
                // leave the mask as it is.
                const std::array<uint8_t, 2>& columns = raisedColumns[i][size_t(row)];
                const int32_t from = std::max(part.x, page.x + columns[0]);
                const int32_t to = std::min(part.x + part.nx, page.x + columns[1] + 1);
                if (from >= to)
                    continue;
                int32_t count = 0;
                uint8_t* m = mask.SpanRight(from, y, count);
                SpanOver8(m, pages[i].get() + size_t(row) * kPage + size_t(from & (kPage - 1)), to - from);
            }
        }
    }

private:
    const RowBand band;
    const int32_t firstColumn;
    std::vector<RampPage> pages;
    // By page, a bit for each of its rows that a ramp raised.
    std::vector<std::array<uint64_t, 2>> raisedRows;
    // By page, for each row raised, the first and last column raised there.
    std::vector<std::array<std::array<uint8_t, 2>, kPage>> raisedColumns;
};

// The mask pixels just outside the box that the walks read: the column on
// its left (a row pair's change at the box's first column) and the row
// above it (a column pair's change at its first row).
struct EdgePixels {
    ilTile box;
    std::vector<uint8_t> left, above;

    // False when the pixel is not one of them.
    bool Find(int32_t x, int32_t y, uint8_t& value) const
    {
        if (x == box.x - 1 && y >= box.y && y < box.y + box.ny) {
            value = left[size_t(y - box.y)];
            return true;
        }
        if (y == box.y - 1 && x >= box.x && x < box.x + box.nx) {
            value = above[size_t(x - box.x)];
            return true;
        }
        return false;
    }
};

struct Deferred {
    int32_t x, y;
    uint8_t v;
};

// A band's sweep reads the rows it stands on, else the box's pages (which no
// band writes during the sweep), else the edge pixels read beforehand.
// The mask's pages as the sweep sees them: with the marked fringe within
// `clear` cleared, which reaches the pages themselves only once the sweep
// is done.
struct ClearedPages {
    const LockedPageGrid* mask;
    ilTile clear;

    uint8_t At(int32_t x, int32_t y) const
    {
        int32_t count = 0;
        const uint8_t v = *mask->SpanRight(x, y, count);
        const bool cleared =
            v != 255 && x >= clear.x && x < clear.x + clear.nx && y >= clear.y && y < clear.y + clear.ny;
        return cleared ? 0 : v;
    }
    // Copies the pixels [x, x + n) of rows [top, end) into `bytes`, one row
    // after another, with the fringe cleared: page column by page column,
    // each page read from its first row to its last, where a walk along
    // each row in turn would leave the memory prefetcher a stream for every
    // page. `cleared` gets, for each page column (the first, that of x), a
    // bit for each of the rows from `flagFrom` on (by its row in its page)
    // where a pixel was cleared; `values`,
    // when given, for each page column the one value the copies of those
    // rows hold there, or -1.
    void ReadRows(int32_t x, int32_t n, int32_t top, int32_t end, uint8_t* bytes, int32_t flagFrom,
                  std::array<uint64_t, 2>* cleared, int16_t* values) const
    {
        for (int32_t at = x; at < x + n;) {
            int32_t count = 0;
            mask->SpanRight(at, top, count);
            count = std::min(count, x + n - at);
            // The span's columns that are cleared: [c0, c1).
            const int32_t c0 = std::min(std::max(clear.x, at), at + count);
            const int32_t c1 = std::max(c0, std::min(clear.x + clear.nx, at + count));
            // Whether the rows copied so far from flagFrom hold `value` alone.
            bool one = values != nullptr;
            uint8_t value = 0;
            for (int32_t y = top; y < end; ++y) {
                int32_t left = 0;
                const uint8_t* from = mask->SpanRight(at, y, left);
                uint8_t* to = bytes + size_t(y - top) * size_t(n) + size_t(at - x);
                if (y < clear.y || y >= clear.y + clear.ny || c0 == c1) {
                    std::memcpy(to, from, size_t(count));
                } else {
                    // The parts before and after the cleared columns are
                    // mostly empty.
                    if (c0 > at)
                        std::memcpy(to, from, size_t(c0 - at));
                    if (ClearFringeInto<true>(to + (c0 - at), from + (c0 - at), c1 - c0) && y >= flagFrom) {
                        const int32_t row = y & (kPage - 1);
                        cleared[size_t((at >> 7) - (x >> 7))][size_t(row) >> 6] |= uint64_t(1) << (row & 63);
                    }
                    if (at + count > c1)
                        std::memcpy(to + (c1 - at), from + (c1 - at), size_t(at + count - c1));
                }
                if (one && y >= flagFrom) {
                    if (y == flagFrom)
                        value = to[0];
                    one = RunLength(to, count, value) == count;
                }
            }
            if (values)
                values[size_t((at >> 7) - (x >> 7))] = one ? int16_t(value) : int16_t(-1);
            at += count;
        }
    }
};

struct BandAccess {
    const SweptRows* swept;
    const ClearedPages* mask;
    const EdgePixels* edges;  // and the box they lie around
    BandRamps* ramps;
    std::vector<Deferred>* deferred;
    bool* failed;  // an edge pixel not read beforehand, or no memory for ramps

    uint8_t MaskAt(int32_t x, int32_t y) const
    {
        if (const uint8_t* held = swept->Find(x, y))
            return *held;
        const ilTile& box = edges->box;
        if (x >= box.x && x < box.x + box.nx && y >= box.y && y < box.y + box.ny)
            return mask->At(x, y);
        uint8_t value = 0;
        if (!edges->Find(x, y, value))
            *failed = true;
        return value;
    }
    void Raise(int32_t x, int32_t y, uint8_t v) const
    {
        if (!ramps->Holds(y))
            deferred->push_back(Deferred{x, y, v});
        else if (!ramps->Raise(x, y, v))
            *failed = true;
    }
};

// Sets the column walks of `sweep` to where the sweep down the whole box
// stands before row `top` (below the box's first row), the row above `top`
// given to it: each pair's state there comes from that row's on bits, and
// only a pair standing in a run of one column on reads up the mask.
void StartColumnWalks(ChangeSweep<BandAccess>& sweep, const BandAccess& access, const ilTile& box, int32_t top,
                      uint8_t threshold)
{
    auto on = [&](int32_t i, int32_t y) { return access.mask->At(box.x + i, y) >= threshold; };
    auto stateAt = [&](int32_t i, int32_t y) { return StateOf(on(i, y), on(i + 1, y)); };
    for (int32_t i = 1; i + 1 < box.nx; ++i) {
        PairWalk& walk = sweep.ColumnWalk(i);
        const PairState state = sweep.StateAbove(i);
        walk.previous = state;
        if (state != PairState::AOnly && state != PairState::BOnly)
            continue;
        int32_t start = top - 1;
        while (start > box.y && stateAt(i, start - 1) == state)
            --start;
        walk.runStart = start;
        walk.before = start > box.y ? stateAt(i, start - 1) : PairState::Neither;
        walk.startValue = access.MaskAt(box.x + i + (state == PairState::AOnly ? 1 : 0), start - 1);
    }
}

// Both passes over the box with its pages locked in `mask`, the marked
// fringe within `clear` first cleared; false when an edge pixel the walks
// read was not among those read beforehand, or memory for the ramps could
// not be had. `known`, when given and the passes succeed, gets the pages
// that hold one value afterwards: those whose rows held one in the band's
// copy and that no ramp was laid over.
bool SmoothInBands(const LockedPageGrid& mask, const EdgePixels& edges, const ilTile& box, uint8_t threshold,
                   const ilTile& clear, BandWorkers& workers, KnownPageValues* known)
{
    const std::vector<RowBand> bands = PageRowBands(box.y, box.y + box.ny);
    const int parts = workers.Parts(bands.size(), size_t(box.nx) * size_t(box.ny));
    const size_t width = size_t(box.nx);
    std::vector<BandRamps> ramps;
    ramps.reserve(bands.size());
    for (const RowBand& band : bands)
        ramps.emplace_back(box, band);
    const ClearedPages pages{&mask, ilTile::intersect(clear, box)};
    std::vector<std::vector<Deferred>> deferred(static_cast<size_t>(parts));
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(parts));
    std::vector<uint8_t> unknown(static_cast<size_t>(parts), 0);
    // By band, for each page column, a bit for each row where the fringe
    // was cleared, so that only those rows are cleared afterwards.
    const size_t pageColumns = size_t(((box.x + box.nx - 1) >> 7) - (box.x >> 7) + 1);
    std::vector<std::array<uint64_t, 2>> fringeIn(bands.size() * pageColumns, std::array<uint64_t, 2>{0, 0});
    // By band, for each page column, the one value its rows hold in the
    // band's copy, or -1.
    std::vector<int16_t> copyValues(known ? bands.size() * pageColumns : 0, -1);
    workers.Run(parts, bands.size(), [&](size_t b, int part) {
        const RowBand band = bands[b];
        // The band's rows and the one above it, one after another.
        const int32_t from = std::max(box.y, band.top - 1);
        std::vector<uint8_t>& bytes = rows[size_t(part)];
        bytes.resize(width * size_t(band.end - from));
        // The row above is the band above's to clear on its pages.
        pages.ReadRows(box.x, box.nx, from, band.end, bytes.data(), band.top, &fringeIn[b * pageColumns],
                       known ? &copyValues[b * pageColumns] : nullptr);
        auto rowAt = [&](int32_t y) { return bytes.data() + size_t(y - from) * width; };
        SweptRows swept;
        swept.left = box.x;
        swept.width = box.nx;
        bool unknownRead = false;
        const BandAccess access{&swept, &pages, &edges, &ramps[b], &deferred[size_t(part)], &unknownRead};
        ChangeSweep<BandAccess> sweep(box, threshold);
        if (band.top > box.y) {
            sweep.SetRowAbove(rowAt(band.top - 1));
            StartColumnWalks(sweep, access, box, band.top, threshold);
        }
        for (int32_t y = band.top; y < band.end; ++y) {
            swept.y = y;
            swept.here = rowAt(y);
            swept.above = y > box.y ? rowAt(y - 1) : nullptr;
            sweep.Row(y, swept.here, access);
        }
        if (unknownRead)
            unknown[size_t(part)] = 1;
    });
    bool raised = true;
    for (const std::vector<Deferred>& kept : deferred)
        for (const Deferred& d : kept)
            raised = ramps[size_t((d.y >> 7) - (box.y >> 7))].Raise(d.x, d.y, d.v) && raised;
    // Each band's fringe cleared on its pages on the rows where its rows'
    // copies had any, then its ramps laid over them.
    workers.Run(parts, bands.size(), [&](size_t b, int) {
        const ilTile cleared =
            ilTile::intersect(ilTile(box.x, bands[b].top, 0, box.nx, bands[b].end - bands[b].top, 1), pages.clear);
        for (int32_t x = cleared.x; x < cleared.x + cleared.nx && !cleared.empty();) {
            const int32_t end = std::min(cleared.x + cleared.nx, (x & ~(kPage - 1)) + kPage);
            const std::array<uint64_t, 2>& rowsCleared = fringeIn[b * pageColumns + size_t((x >> 7) - (box.x >> 7))];
            for (int32_t y = cleared.y; y < cleared.y + cleared.ny && (rowsCleared[0] | rowsCleared[1]) != 0; ++y) {
                const int32_t row = y & (kPage - 1);
                if (!((rowsCleared[size_t(row) >> 6] >> (row & 63)) & 1))
                    continue;
                int32_t count = 0;
                ClearMarkedFringe(mask.SpanRight(x, y, count), end - x);
            }
            x = end;
        }
        ramps[b].Over(mask, box);
    });
    const bool whole = raised && std::find(unknown.begin(), unknown.end(), 1) == unknown.end();
    if (known && whole) {
        known->columns = pageColumns;
        known->values = std::move(copyValues);
        for (size_t b = 0; b < bands.size(); ++b)
            for (size_t c = 0; c < pageColumns; ++c)
                if (ramps[b].RaisedOn(c))
                    known->values[b * pageColumns + c] = -1;
    }
    return whole;
}

}  // namespace

void PixelPageCache::SmoothMaskEdges(uint8_t threshold, const ilTile& box, bool byChanges, const ilTile& clearFringe,
                                     BandWorkers* workers, const LockedPageGrid* locked, KnownPageValues* known)
{
    if (known)
        *known = KnownPageValues();
    if (!byChanges && !clearFringe.empty())
        for (int32_t y = clearFringe.y; y < clearFringe.y + clearFringe.ny; ++y)
            for (int32_t x = clearFringe.x; x < clearFringe.x + clearFringe.nx;) {
                int32_t count = 0;
                uint8_t* m = SpanRight(x, y, count);
                count = std::min(count, clearFringe.x + clearFringe.nx - x);
                ClearMarkedFringe(m, count);
                x += count;
            }
    ilSmartImage* smart = ilSmartImage::isSmartImage(image);
    ilTile fixed;
    if (byChanges && smart && offsetX == 0 && offsetY == 0 && box.nx > 0 && box.ny > 0 && !smart->fixedBounds(fixed)) {
        // The pixels just outside the box are read here, on this thread;
        // where one cannot be, the sweep stays on this thread too, reading
        // them when it needs them as it always has.
        EdgePixels edges{box, std::vector<uint8_t>(size_t(box.ny)), std::vector<uint8_t>(size_t(box.nx))};
        const bool failedBefore = failed;
        for (int32_t y = box.y; y < box.y + box.ny && !failed; ++y)
            edges.left[size_t(y - box.y)] = *Pixel(box.x - 1, y);
        for (int32_t x = box.x; x < box.x + box.nx && !failed; ++x)
            edges.above[size_t(x - box.x)] = *Pixel(x, box.y - 1);
        const bool edgesRead = !failed;
        failed = failedBefore;
        ReleaseAll();
        // Where the box's pages cannot all be held at once, the sweep runs
        // through the caches below.
        if (edgesRead) {
            std::unique_ptr<LockedPageGrid> own;
            if (!locked || locked->Failed() || !(ilTile::intersect(locked->Box(), box) == box)) {
                own.reset(new LockedPageGrid(image, box));
                locked = own.get();
            }
            const LockedPageGrid& pages = *locked;
            if (!pages.Failed()) {
                // The ramps reach the mask as the rectangle copy of the other
                // roads would composite them, the thread's dither moving on
                // as its page walk would.
                threadDither().advance();
                BandWorkers own;
                if (!SmoothInBands(pages, edges, box, threshold, clearFringe, workers ? *workers : own, known)) {
                    sidCheck(false);
                    failed = true;
                }
                return;
            }
        }
    }
    const uint8_t zero = 0;
    ilImageRef rampImage(new ilSmartImage(ilPixel(ilUInt8, 1, &zero)));
    rampCache = new PixelPageCache(rampImage.get(), 0, 0);
    if (byChanges && smart && offsetX == 0 && offsetY == 0 && box.nx > 0 && box.ny > 0) {
        WrittenPages written(box);
        SmoothByChanges(this, rampCache, box, threshold, &written, clearFringe);
        // The ramps over the mask as the rectangle copy below composites
        // them (an eight-bit over, which a clear ramp pixel leaves as it is),
        // only on the pages ramps were written into, the thread's dither
        // moving on as the copy's page walk would move it.
        threadDither().advance();
        ilTile clip = box;
        if (smart->fixedBounds(fixed))
            clip = ilTile::intersect(clip, ilTile(fixed.x, fixed.y, 0, fixed.nx, fixed.ny, 1));
        written.ForEach([&](const ilTile& page) {
            const ilTile part = ilTile::intersect(page, clip);
            for (int32_t y = part.y; y < part.y + part.ny && !part.empty(); ++y) {
                int32_t maskCount = 0, rampCount = 0;
                uint8_t* m = SpanRight(part.x, y, maskCount);
                const uint8_t* r = rampCache->SpanRight(part.x, y, rampCount);
                SpanOver8(m, r, std::min(std::min(maskCount, rampCount), part.nx));
            }
        });
        delete rampCache;
        rampCache = nullptr;
        return;
    }
    if (byChanges) {
        SmoothByChanges(this, rampCache, box, threshold, nullptr, clearFringe);
    } else {
        const CacheAccess access{this, rampCache};
        const LinePair<CacheAccess> rows{&access, true};
        for (int32_t i = box.y; i <= box.y + box.ny - 2; ++i)
            rows.Walk(i, box.x, box.x + box.nx - 1, threshold);
        const LinePair<CacheAccess> columns{&access, false};
        for (int32_t i = box.x + 1; i <= box.x + box.nx - 2; ++i)
            columns.Walk(i, box.y, box.y + box.ny - 1, threshold);
    }
    delete rampCache;
    rampCache = nullptr;

    // The mask's pages are written through the tile operations now.
    ReleaseAll();
    ResourceRef<PaintOps> ops(new PaintOps(image, true));
    ops->set_blend_factors(1, 7);
    ops->rect_copy(box.x, box.y, box.nx, box.ny, rampImage.get(), box.x, box.y, nullptr, 1.0f, 1.0f);
}

}  // namespace paintcore
