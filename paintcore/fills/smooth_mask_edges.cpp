// Linear ramps along the stair-steps of a thresholded mask. Pairs of adjacent
// lines are walked together; where one line's "on" run ends before or after
// the other's, a ramp on the shorter line runs from the value it had before
// the step to the value after it, so a staircase edge becomes a slope. The
// ramps collect in an image of their own and are composited over the mask.

#include "paintcore/fills/pixel_page_cache.h"

#include "paintcore/fills/marked_fringe.h"
#include "paintcore/fills/page_band_rows.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/paint_ops.h"
#include "paintcore/ops/stamp_style_spans.h"

#include <algorithm>
#include <cstring>
#include <memory>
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

// Reads and writes one line of a pair: a row (lines counted in y, positions
// in x) or a column.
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

struct LinePair {
    PixelPageCache* mask;
    PixelPageCache* ramps;
    bool rows;
    WrittenPages* written = nullptr;
    const SweptRows* swept = nullptr;

    uint8_t* At(PixelPageCache* cache, int32_t line, int32_t k) const
    {
        return rows ? cache->Pixel(k, line) : cache->Pixel(line, k);
    }
    uint8_t MaskAt(int32_t line, int32_t k) const
    {
        if (swept)
            if (const uint8_t* held = rows ? swept->Find(k, line) : swept->Find(line, k))
                return *held;
        return *At(mask, line, k);
    }

    // Raises the ramp image on [p, q) from `a` towards `b`.
    void Ramp(int32_t line, int32_t p, int32_t q, int a, int b) const
    {
        for (int32_t k = p; k < q; ++k) {
            const float t = static_cast<float>(k - p + 1) / static_cast<float>(q - p + 1);
            const auto v =
                static_cast<uint8_t>(static_cast<int>((1.0f - t) * static_cast<float>(a) + t * static_cast<float>(b)));
            uint8_t* r = At(ramps, line, k);
            if (*r < v) {
                *r = v;
                if (written)
                    rows ? written->Mark(k, line) : written->Mark(line, k);
            }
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
void SmoothByChanges(PixelPageCache* mask, PixelPageCache* ramps, const ilTile& box, uint8_t threshold,
                     WrittenPages* written, const ilTile& clear)
{
    const int32_t width = box.nx;
    if (width <= 0 || box.ny <= 0)
        return;
    const size_t words = size_t(width + 63) / 64 + 1;
    std::vector<uint64_t> above(words, 0), row(words, 0);
    // Row y - 1's bytes where the band holds them, or kept aside before a
    // new band replaces them.
    std::vector<uint8_t> keptAbove(static_cast<size_t>(width));
    const uint8_t* bytesAbove = nullptr;
    SweptRows swept;
    bool aboveHeld = false;
    swept.left = box.x;
    swept.width = width;
    std::vector<PairWalk> columnWalks{size_t(width)};
    for (PairWalk& walk : columnWalks)
        walk.runStart = box.y;
    const LinePair rows{mask, ramps, true, written, &swept};
    const LinePair columns{mask, ramps, false, written, &swept};
    auto bitAt = [](const std::vector<uint64_t>& bits, int32_t i) { return (bits[size_t(i) >> 6] >> (i & 63)) & 1; };
    auto below = [](int32_t n) { return n >= 64 ? ~uint64_t(0) : n <= 0 ? 0 : (uint64_t(1) << n) - 1; };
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
        OnBits(m, width, threshold, row.data());
        swept.y = y;
        swept.here = mask->Failed() ? nullptr : m;
        swept.above = aboveHeld && swept.here ? bytesAbove : nullptr;
        if (y > box.y) {
            PairWalk walk;
            walk.runStart = box.x;
            uint64_t carryA = 0, carryB = 0;
            for (size_t w = 0; w < words; ++w) {
                const uint64_t a = above[w], b = row[w];
                uint64_t changes = (a ^ (a << 1 | carryA)) | (b ^ (b << 1 | carryB));
                changes &= below(width - int32_t(w) * 64);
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
            changes &= below(width - 1 - base) & ~below(1 - base);
            for (; changes; changes &= changes - 1) {
                const int32_t i = base + __builtin_ctzll(changes);
                columns.Visit(columnWalks[size_t(i)], box.x + i, y, StateOf(bitAt(row, i), bitAt(row, i + 1)));
            }
        }
        above.swap(row);
        bytesAbove = m;
        aboveHeld = swept.here != nullptr;
    }
}

}  // namespace

void PixelPageCache::SmoothMaskEdges(uint8_t threshold, const ilTile& box, bool byChanges, const ilTile& clearFringe)
{
    if (!byChanges && !clearFringe.empty())
        for (int32_t y = clearFringe.y; y < clearFringe.y + clearFringe.ny; ++y)
            for (int32_t x = clearFringe.x; x < clearFringe.x + clearFringe.nx;) {
                int32_t count = 0;
                uint8_t* m = SpanRight(x, y, count);
                count = std::min(count, clearFringe.x + clearFringe.nx - x);
                ClearMarkedFringe(m, count);
                x += count;
            }
    const uint8_t zero = 0;
    ilImageRef rampImage(new ilSmartImage(ilPixel(ilUInt8, 1, &zero)));
    rampCache = new PixelPageCache(rampImage.get(), 0, 0);
    ilSmartImage* smart = ilSmartImage::isSmartImage(image);
    if (byChanges && smart && offsetX == 0 && offsetY == 0 && box.nx > 0 && box.ny > 0) {
        WrittenPages written(box);
        SmoothByChanges(this, rampCache, box, threshold, &written, clearFringe);
        // The ramps over the mask as the rectangle copy below composites
        // them (an eight-bit over, which a clear ramp pixel leaves as it is),
        // only on the pages ramps were written into, the thread's dither
        // moving on as the copy's page walk would move it.
        threadDither().advance();
        ilTile clip = box;
        ilTile fixed;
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
        const LinePair rows{this, rampCache, true};
        for (int32_t i = box.y; i <= box.y + box.ny - 2; ++i)
            rows.Walk(i, box.x, box.x + box.nx - 1, threshold);
        const LinePair columns{this, rampCache, false};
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
