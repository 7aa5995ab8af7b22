// Deciding whether a grown fill mask can be used as it is. A mask grown over
// a noisy image is full of isolated specks and holes; then the fill falls
// back to a basic fill: only the pixels within the tolerance stay, the
// stair-steps of their hard edge get linear ramps and the result is blurred
// slightly.

#include "paintcore/convolution/convolution_kernel.h"
#include "paintcore/convolution/il_convolution_img.h"
#include "paintcore/fills/band_workers.h"
#include "paintcore/fills/locked_page_grid.h"
#include "paintcore/fills/marked_fringe.h"
#include "paintcore/fills/mixed_page_blur.h"
#include "paintcore/fills/sketch_flood_fill.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace paintcore {
namespace {

constexpr int kMostSpikes = 40;
constexpr float kBlurRadius = 1.5f;
constexpr float kBlurSigma = 0.33333334f;

bool IsSpike(int a, int b, int c) { return std::abs(b - c) > 128 && std::abs(b - a) > 128; }

uint64_t EightBytes(const uint8_t* p)
{
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

#ifdef __SSE2__
// The sixteen bytes from p against those from q: zero where they agree.
inline __m128i Differences(const uint8_t* p, const uint8_t* q)
{
    return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)));
}
inline bool NoneSet(__m128i v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xffff; }

inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// All ones in each byte where |u - v| > 128: the difference, as an unsigned
// byte, less 128 is positive as a signed one.
inline __m128i FarApart(__m128i u, __m128i v)
{
    const __m128i difference = _mm_or_si128(_mm_subs_epu8(u, v), _mm_subs_epu8(v, u));
    return _mm_cmpgt_epi8(_mm_xor_si128(difference, _mm_set1_epi8(char(0x80))), _mm_setzero_si128());
}

// The bits set in a word of two sixteen-bit halves: the build targets
// processors without a population count instruction, where the builtin
// is a library call.
inline int BitsSet(unsigned v)
{
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    v = (v + (v >> 4)) & 0x0f0f0f0fu;
    return int((v * 0x01010101u) >> 24);
}

// IsSpike(a[k], b[k], c[k]) for sixteen elements, a bit each.
inline int SpikeBits(__m128i a, __m128i b, __m128i c)
{
    return _mm_movemask_epi8(_mm_and_si128(FarApart(b, c), FarApart(b, a)));
}
#endif

// Spikes at b between a and c, element by element. A spike needs b to differ
// from c, so elements where they agree are passed over: sixty-four, sixteen
// or eight at once.
int CountSpikes(const uint8_t* a, const uint8_t* b, const uint8_t* c, int32_t n)
{
    int count = 0;
    int32_t i = 0;
    while (i < n) {
#ifdef __SSE2__
        while (i + 64 <= n &&
               NoneSet(_mm_or_si128(
                   _mm_or_si128(Differences(b + i, c + i), Differences(b + i + 16, c + i + 16)),
                   _mm_or_si128(Differences(b + i + 32, c + i + 32), Differences(b + i + 48, c + i + 48)))))
            i += 64;
        while (i + 16 <= n && NoneSet(Differences(b + i, c + i)))
            i += 16;
        if (i >= n)
            break;
#endif
        if (i + 8 <= n && EightBytes(b + i) == EightBytes(c + i)) {
            i += 8;
            continue;
        }
        const int32_t stop = std::min(n, i + 8);
        for (; i < stop; ++i)
            count += IsSpike(a[i], b[i], c[i]) ? 1 : 0;
    }
    return count;
}

// Spikes at b[i] across the row (between b[i - 1] and b[i + 1]) and down
// the column (between up[i] and down[i]), element by element: both need b[i]
// to differ from a neighbour after it, so elements equal to both are passed
// over, sixty-four, sixteen or eight at once. Reads b[-1] to b[n].
int CountSpikesAcrossAndDown(const uint8_t* b, const uint8_t* up, const uint8_t* down, int32_t n)
{
    int count = 0;
    int32_t i = 0;
    while (i < n) {
#ifdef __SSE2__
        const auto differences = [&](int32_t k) {
            return _mm_or_si128(Differences(b + k, b + k + 1), Differences(b + k, down + k));
        };
        while (i + 64 <= n && NoneSet(_mm_or_si128(_mm_or_si128(differences(i), differences(i + 16)),
                                                   _mm_or_si128(differences(i + 32), differences(i + 48)))))
            i += 64;
        while (i + 16 <= n && NoneSet(differences(i)))
            i += 16;
        if (i >= n)
            break;
        // Sixteen where some differ, all at once: across the row, then down
        // the column.
        const auto spikes = [&](int32_t k) {
            const __m128i here = Load(b + k);
            return unsigned(SpikeBits(Load(b + k - 1), here, Load(b + k + 1))) << 16 |
                   unsigned(SpikeBits(Load(up + k), here, Load(down + k)));
        };
        if (i + 16 <= n) {
            count += BitsSet(spikes(i));
            i += 16;
            continue;
        }
        // The last fewer than sixteen as the last sixteen, those before them
        // left out.
        if (n >= 16) {
            const int32_t from = n - 16;
            const unsigned kept = (0xffffu << (i - from)) & 0xffffu;
            return count + BitsSet(spikes(from) & (kept << 16 | kept));
        }
#endif
        if (i + 8 <= n && EightBytes(b + i) == EightBytes(b + i + 1) && EightBytes(b + i) == EightBytes(down + i)) {
            i += 8;
            continue;
        }
        const int32_t stop = std::min(n, i + 8);
        for (; i < stop; ++i)
            count += (IsSpike(b[i - 1], b[i], b[i + 1]) ? 1 : 0) + (IsSpike(up[i], b[i], down[i]) ? 1 : 0);
    }
    return count;
}

}  // namespace

// The same count as the pixel walk below, row by row: each row once across,
// and each column down through the rows before and after, read straight
// from the mask's pages a page span at a time (a spike across the row at a
// span's first or last pixel is looked at on its own). The count is a sum,
// so bands of page rows are counted at once, and all stop once the total is
// past the most.
bool SketchFloodFillOperation::IsMaskCleanByRows(BandWorkers& workers, const LockedPageGrid* locked, bool& clean)
{
    const int32_t width = filledRight - filledLeft + 1;
    const size_t n = static_cast<size_t>(width);
    maskCache->ReleaseAll();
    std::unique_ptr<LockedPageGrid> own;
    if (!locked) {
        own.reset(new LockedPageGrid(mask.get(), SpikeBox()));
        locked = own.get();
    }
    const LockedPageGrid& pages = *locked;
    if (pages.Failed())
        return false;
    const std::vector<RowBand> bands = PageRowBands(filledTop, filledBottom + 1);
    const int parts = workers.Parts(bands.size(), n * size_t(filledBottom - filledTop + 1));
    const std::vector<uint8_t> zeros(n, 0);
    std::atomic<int> spikes{0};
    auto rowSpikes = [&](int32_t y) {
        int count = 0;
        // Across the row, pixels [0, width - 1), the first between a 0 and
        // its right neighbour: those with both neighbours in their span are
        // counted with the span, the others once their right neighbour is
        // read. `before` and `last` hold the row's two pixels left of the
        // span (0 left of the row).
        int before = 0, last = 0;
        for (int32_t s = 0; s < width;) {
            int32_t spanCount = 0;
            const uint8_t* here = pages.SpanRight(filledLeft + s, y, spanCount);
            const int32_t e = std::min(width, s + spanCount);
            // The last pixel of the span before, now that its right
            // neighbour is read.
            if (s >= 1)
                count += IsSpike(before, last, here[0]) ? 1 : 0;
            // Across the row the span's pixels [1, across) have both
            // neighbours in it; down the columns its pixels [0, downTo),
            // never fewer, are counted, those of [1, across) in the same
            // walk.
            const int32_t across = e - s - 1;
            const int32_t downTo = std::min(e, width - 1) - s;
            if (e - s >= 2)
                count += IsSpike(last, here[0], here[1]) ? 1 : 0;
            if (downTo > 0) {
                int32_t ignored = 0;
                const uint8_t* above = y == filledTop ? zeros.data() : pages.SpanRight(filledLeft + s, y - 1, ignored);
                const uint8_t* below = pages.SpanRight(filledLeft + s, y + 1, ignored);
                count += IsSpike(above[0], here[0], below[0]) ? 1 : 0;
                if (across > 1)
                    count += CountSpikesAcrossAndDown(here + 1, above + 1, below + 1, across - 1);
                const int32_t rest = std::max(1, across);
                if (downTo > rest)
                    count += CountSpikes(above + rest, here + rest, below + rest, downTo - rest);
            }
            if (e - s >= 2) {
                before = here[e - s - 2];
                last = here[e - s - 1];
            } else {
                before = last;
                last = here[0];
            }
            s = e;
        }
        return count;
    };
    workers.Run(parts, bands.size(), [&](size_t b, int) {
        const RowBand band = bands[b];
        for (int32_t y = band.top; y < band.end && y < filledBottom; ++y) {
            if (spikes.load(std::memory_order_relaxed) > kMostSpikes)
                return;
            if (const int count = rowSpikes(y))
                spikes.fetch_add(count, std::memory_order_relaxed);
        }
    });
    clean = spikes.load() <= kMostSpikes;
    return true;
}

ilTile SketchFloodFillOperation::SpikeBox() const
{
    return ilTile(filledLeft, filledTop, 0, filledRight - filledLeft + 1, filledBottom - filledTop + 1, 1);
}

bool SketchFloodFillOperation::IsMaskClean(BandWorkers& workers, const LockedPageGrid* locked)
{
    if (forceBasicFill)
        return false;
    // The pixel walk also counts where the pages cannot all be held at once.
    bool clean = false;
    if (fastPaths && IsMaskCleanByRows(workers, locked, clean))
        return clean;
    int spikes = 0;
    for (int32_t y = filledTop; y < filledBottom; ++y) {
        int a = 0;
        int b = *maskCache->Pixel(filledLeft, y);
        for (int32_t x = filledLeft + 1; x <= filledRight; ++x) {
            const int c = *maskCache->NextRight();
            if (IsSpike(a, b, c) && ++spikes > kMostSpikes)
                return false;
            a = b;
            b = c;
        }
    }
    for (int32_t x = filledLeft; x < filledRight; ++x) {
        int a = 0;
        int b = *maskCache->Pixel(x, filledTop);
        for (int32_t y = filledTop + 1; y <= filledBottom; ++y) {
            const int c = *maskCache->Pixel(x, y);
            if (IsSpike(a, b, c) && ++spikes > kMostSpikes)
                return false;
            a = b;
            b = c;
        }
    }
    return true;
}

// The same test as the pixel walk below, a page span of both images at a
// time. A pixel of the seed's own colour is at distance 0, so at a tolerance
// of 0 or more it keeps its mask value without working out the distance;
// one outside the mask has nothing to clear. Within the grown box the source
// is not read at all (ClearMarkedFringe); pixels in `left` are left for the
// edge smoothing, which clears them as it first reads their rows.
void SketchFloodFillOperation::ClearFringeBySpans(const ilTile& left)
{
    const int step = sourceCache->GetImage()->getCsize();
    const bool seedKeeps = tolerance >= 0;
    const uint32_t seed = step == 1 ? seedValue & 0xff : seedValue;
    uint8_t seedBytes[8];
    for (int i = 0; i < 8; ++i)
        seedBytes[i] = static_cast<uint8_t>(seedValue >> (8 * (i % 4)));
    const uint64_t seedPair = EightBytes(seedBytes);
    const int32_t grownRight = grownBox.x + grownBox.nx;
    for (int32_t y = filledTop; y <= filledBottom; ++y) {
        const bool grownRow = seedKeeps && y >= grownBox.y && y < grownBox.y + grownBox.ny;
        const bool leftRow = y >= left.y && y < left.y + left.ny;
        for (int32_t x = filledLeft; x <= filledRight;) {
            // What is left to the smoothing is passed over without a page
            // lookup.
            if (grownRow && leftRow && x >= std::max(grownBox.x, left.x) &&
                x < std::min(grownRight, left.x + left.nx)) {
                x = std::min(grownRight, left.x + left.nx);
                continue;
            }
            int32_t maskCount = 0;
            uint8_t* m = maskCache->SpanRight(x, y, maskCount);
            int32_t n = std::min(maskCount, filledRight - x + 1);
            if (grownRow && x >= grownBox.x && x < grownRight) {
                n = std::min(n, grownRight - x);
                if (leftRow && x < left.x)
                    n = std::min(n, left.x - x);
                ClearMarkedFringe(m, n);
                x += n;
                continue;
            }
            if (grownRow && x < grownBox.x)
                n = std::min(n, grownBox.x - x);
            int32_t sourceCount = 0;
            const uint8_t* p = sourceCache->SpanRight(x, y, sourceCount);
            n = std::min(n, sourceCount);
            for (int32_t k = 0; k < n; ++k, p += step) {
                // Eight pixels outside the mask at a time.
                while (k + 8 <= n && EightBytes(m + k) == 0) {
                    k += 8;
                    p += 8 * step;
                }
                // Four pixels of the seed's colour at a time, as two words.
                if (step == 4 && seedKeeps)
                    while (k + 4 <= n && EightBytes(p) == seedPair && EightBytes(p + 8) == seedPair) {
                        k += 4;
                        p += 16;
                    }
                if (k >= n)
                    break;
                if (m[k] == 0)
                    continue;
                const uint32_t word =
                    step == 1 ? p[0]
                              : uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
                if (seedKeeps && word == seed)
                    continue;
                if (DistanceOf(p) > tolerance)
                    m[k] = 0;
            }
            x += n;
        }
    }
}

void SketchFloodFillOperation::ClearFringe(const ilTile& left)
{
    if (fastPaths)
        return ClearFringeBySpans(left);
    for (int32_t y = filledTop; y <= filledBottom; ++y)
        for (int32_t x = filledLeft; x <= filledRight; ++x) {
            uint8_t* m = maskCache->Pixel(x, y);
            if (*m == 0)
                continue;
            if (DistanceOf(sourceCache->Pixel(x, y)) > tolerance)
                *m = 0;
        }
}

void SketchFloodFillOperation::FinishMask()
{
    // The passes below share one set of threads and, where the mask's pages
    // can all be held at once, one locking of them.
    BandWorkers workers;
    ilSmartImage* smart = ilSmartImage::isSmartImage(mask.get());
    ilTile fixed;
    std::unique_ptr<LockedPageGrid> pages;
    if (fastPaths && smart && !smart->fixedBounds(fixed)) {
        maskCache->ReleaseAll();
        pages.reset(new LockedPageGrid(mask.get(), SpikeBox()));
        if (pages->Failed())
            pages.reset();
    }
    if (IsMaskClean(workers, pages.get()))
        return;
    std::printf("Reverting to BasicFill!\n");
    std::fflush(stdout);
    const ilTile box = GetFilledBox();
    // Inside the grown box the smoothing clears the fringe itself, row by
    // row as it first reads the mask, saving a pass over it.
    const ilTile clearedBySmoothing =
        fastPaths && tolerance >= 0 && !box.empty() ? ilTile::intersect(grownBox, box) : ilTile();
    ClearFringe(clearedBySmoothing);
    // The smoothing reads every page of the box: what it learns of the
    // pages that hold one value spares the blur reading them again.
    KnownPageValues known;
    maskCache->SmoothMaskEdges(1, box, fastPaths, clearedBySmoothing, &workers, pages.get(), &known);
    maskCache->ReleaseAll();
    sourceCache->ReleaseAll();
    if (box.empty())
        return;

    ConvolutionKernel kernel;
    kernel.Init(-1.0f, kBlurRadius, kBlurSigma);
    // The blur works on the mask's own pages, only on those it can change,
    // where the whole box lies on pages the mask can hold. Where the pages
    // cannot all be held at once, the whole box is blurred in one buffer as
    // below, to the same bytes.
    if (pages && kernel.GetSize() >= 1) {
        BlurMixedPages(*pages, box, kernel.GetSize() >> 1, workers, known);
        return;
    }
    ilConvolutionImg* blurred = new ilConvolutionImg(ilSize(box.nx, box.ny, 1, 1), ilUInt8);
    ilImageRef hold(blurred);
    blurred->copyRegion(0, 0, 0, box.nx, box.ny, 1, mask.get(), box.x, box.y, 0, nullptr, 1);
    blurred->Apply(kernel);
    mask->copyRegion(box.x, box.y, 0, box.nx, box.ny, 1, blurred, 0, 0, 0, nullptr, 1);
}

}  // namespace paintcore
