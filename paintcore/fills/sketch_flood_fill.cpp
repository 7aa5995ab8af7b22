#include "paintcore/fills/sketch_flood_fill.h"

#include "paintcore/fills/byte_runs.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/paint_ops.h"
#include "paintcore/ops/round_half_away.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace paintcore {
namespace {

constexpr float kByteScale = 1.0f / 255.0f;

uint32_t WordAt(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t FullRunLength(const uint8_t* m, int32_t n) { return RunLength(m, n, 255); }

}  // namespace

SketchFloodFillOperation::SketchFloodFillOperation(const ilTile& canvas, const ilTile& bounds, int32_t offsetX,
                                                   int32_t offsetY, bool oneChannelSource, bool allLayers,
                                                   bool basicFill)
    : oneChannel(oneChannelSource),
      sampleAllLayers(allLayers),
      forceBasicFill(basicFill),
      layerOffsetX(offsetX),
      layerOffsetY(offsetY)
{
    // The margin is wider on the right and at the bottom, as the content's
    // far edges are exclusive.
    marginLeft = bounds.x - 2;
    marginTop = bounds.y - 2;
    marginRight = bounds.x + bounds.nx + 4;
    marginBottom = bounds.y + bounds.ny + 4;
    const int32_t cx = sampleAllLayers ? canvas.x : canvas.x - layerOffsetX;
    const int32_t cy = sampleAllLayers ? canvas.y : canvas.y - layerOffsetY;
    canvasLeft = cx;
    canvasTop = cy;
    canvasRight = cx + canvas.nx;
    canvasBottom = cy + canvas.ny;
    areaLeft = std::max(marginLeft, canvasLeft);
    areaTop = std::max(marginTop, canvasTop);
    areaRight = std::min(marginRight, canvasRight);
    areaBottom = std::min(marginBottom, canvasBottom);

    const uint8_t zero = 0;
    mask = new ilSmartImage(ilPixel(ilUInt8, 1, &zero));
    maskCache.reset(new PixelPageCache(mask.get(), 0, 0));
    writeFailed = !ClearFillArea();
}

SketchFloodFillOperation::~SketchFloodFillOperation()
{
    // The cache unlocks its pages before the mask goes.
    maskCache.reset();
}

bool SketchFloodFillOperation::ClearFillArea()
{
    ResourceRef<PaintOps> ops(new PaintOps(mask.get(), true));
    ops->set_blend_factors(1, 0);
    const uint8_t zero = 0;
    return ops->fill_rect(areaLeft, areaTop, areaRight - areaLeft + 1, areaBottom - areaTop + 1, &zero, nullptr) == 0;
}

int SketchFloodFillOperation::DistanceOf(const uint8_t* p) const
{
    if (oneChannel)
        return std::abs(int(p[0]) - int(seedValue & 0xff));
    const uint8_t* s = reinterpret_cast<const uint8_t*>(&seedValue);
#ifdef __SSE2__
    // The three colour differences summed in one instruction, alpha left out.
    int32_t word;
    std::memcpy(&word, p, 4);
    const int colour = _mm_cvtsi128_si32(_mm_sad_epu8(_mm_cvtsi32_si128(word & 0x00ffffff),
                                                      _mm_cvtsi32_si128(int32_t(seedValue & 0x00ffffffu))));
#else
    const int colour = std::abs(p[0] - s[0]) + std::abs(p[1] - s[1]) + std::abs(p[2] - s[2]);
#endif
    const int distance = std::max(std::abs(p[3] - s[3]), int(colourDistance[colour]));
    return distance <= tolerance ? 0 : distance;
}

int SketchFloodFillOperation::Distance(int32_t x, int32_t y) { return DistanceOf(sourceCache->Pixel(x, y)); }

uint8_t SketchFloodFillOperation::MarkOf(int distance) const
{
    uint8_t value = 255;
    if (distance > tolerance) {
        const float f = 1.0f - static_cast<float>(distance) * kByteScale;
        value = static_cast<uint8_t>(static_cast<int>(255.0f * f));
        if (value == 0)
            value = 1;
    }
    return value;
}

void SketchFloodFillOperation::MarkWith(int32_t x, int32_t y, int distance)
{
    *maskCache->Pixel(x, y) = MarkOf(distance);
}

bool SketchFloodFillOperation::Failed() const
{
    return writeFailed || maskCache->Failed() || (sourceCache && sourceCache->Failed());
}

// A pixel of the seed's own colour is at distance 0 whatever the tolerance,
// and it steps on from one at distance 0: the fast paths below mark or skip
// runs of such pixels a page span at a time and leave every other pixel to
// the general steps, which read the same pixels in the same order.
namespace {

#ifdef __SSE2__
inline bool AllEqual(__m128i a, __m128i b) { return _mm_movemask_epi8(_mm_cmpeq_epi8(a, b)) == 0xffff; }
#endif

struct SeedTest {
    uint32_t seed;
    int step;  // bytes per pixel: 1 or 4

    bool Is(const uint8_t* p) const
    {
        if (step == 1)
            return p[0] == uint8_t(seed);
        uint32_t word;
        std::memcpy(&word, p, 4);
        return word == seed;
    }

#ifdef __SSE2__
    // All ones where the sixteen pixels from p all are.
    __m128i SixteenEqual(const uint8_t* p) const
    {
        if (step == 1)
            return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8(char(seed)));
        const __m128i word = _mm_set1_epi32(int(seed));
        return _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), word),
                          _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), word)),
            _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32)), word),
                          _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48)), word)));
    }
#endif

    // Whether the sixteen pixels from p all are, as Is would find one by one.
    bool AreSixteen(const uint8_t* p) const
    {
#ifdef __SSE2__
        return _mm_movemask_epi8(SixteenEqual(p)) == 0xffff;
#else
        for (int i = 0; i < 16; i += 4)
            if (!AreFour(p + i * step))
                return false;
        return true;
#endif
    }

    // Whether the four pixels from p all are, as Is would find one by one.
    bool AreFour(const uint8_t* p) const
    {
        if (step == 1) {
            uint32_t word;
            std::memcpy(&word, p, 4);
            return word == uint32_t(uint8_t(seed)) * 0x01010101u;
        }
        uint64_t words[2];
        std::memcpy(words, p, 16);
        const uint64_t pair = uint64_t(seed) | uint64_t(seed) << 32;
        return words[0] == pair && words[1] == pair;
    }
};

// Whether the sixteen mask bytes from m are all 0 (unvisited).
bool SixteenOpen(const uint8_t* m)
{
#ifdef __SSE2__
    return AllEqual(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m)), _mm_setzero_si128());
#else
    uint64_t words[2];
    std::memcpy(words, m, 16);
    return (words[0] | words[1]) == 0;
#endif
}

// Whether the sixteen mask bytes from m are all 0 and the sixteen pixels
// from p all of the seed's colour: both tests in one.
bool SixteenOpenOfSeed(const uint8_t* m, const uint8_t* p, const SeedTest& test)
{
#ifdef __SSE2__
    const __m128i open = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m)), _mm_setzero_si128());
    return _mm_movemask_epi8(_mm_and_si128(open, test.SixteenEqual(p))) == 0xffff;
#else
    return SixteenOpen(m) && test.AreSixteen(p);
#endif
}

// Whether the four mask bytes from m are all 0 (unvisited).
bool FourOpen(const uint8_t* m)
{
    uint32_t word;
    std::memcpy(&word, m, 4);
    return word == 0;
}

}  // namespace

int32_t SketchFloodFillOperation::MarkSeedRunRight(int32_t x, int32_t y, int32_t limit, int32_t seedTo)
{
    const SeedTest test{seedValue, oneChannel ? 1 : 4};
    while (x <= limit) {
        int32_t sourceCount = 0, maskCount = 0;
        const uint8_t* p = sourceCache->SpanRight(x, y, sourceCount);
        uint8_t* m = maskCache->SpanRight(x, y, maskCount);
        if (Failed())
            return x;
        const int32_t n = std::min(std::min(sourceCount, maskCount), limit - x + 1);
        // The first `known` pixels are of the seed colour without reading them.
        const int32_t known = std::max(0, std::min(n, seedTo - x));
        int32_t k = 0;
        for (; k + 16 <= n && SixteenOpen(m + k) && (k + 16 <= known || test.AreSixteen(p));
             k += 16, p += 16 * test.step)
            std::memset(m + k, 255, 16);
        for (; k + 4 <= n && FourOpen(m + k) && (k + 4 <= known || test.AreFour(p)); k += 4, p += 4 * test.step)
            std::memset(m + k, 255, 4);
        for (; k < n && m[k] == 0 && (k < known || test.Is(p)); ++k, p += test.step)
            m[k] = 255;
        x += k;
        if (k < n)
            break;
    }
    return x;
}

int32_t SketchFloodFillOperation::MarkSeedRunLeft(int32_t x, int32_t y, int32_t limit)
{
    const SeedTest test{seedValue, oneChannel ? 1 : 4};
    while (x >= limit) {
        int32_t sourceCount = 0, maskCount = 0;
        const uint8_t* p = sourceCache->SpanLeft(x, y, sourceCount);
        uint8_t* m = maskCache->SpanLeft(x, y, maskCount);
        if (Failed())
            return x;
        const int32_t n = std::min(std::min(sourceCount, maskCount), x - limit + 1);
        int32_t k = 0;
        for (; k < n && m[-k] == 0 && test.Is(p); ++k, p -= test.step)
            m[-k] = 255;
        x -= k;
        if (k < n)
            break;
    }
    return x;
}

int32_t SketchFloodFillOperation::SkipSeedColour(int32_t x, int32_t right, int32_t ny, int32_t py)
{
    const SeedTest test{seedValue, oneChannel ? 1 : 4};
    while (x <= right) {
        // Nothing is read at a visited pixel, as the general step reads
        // nothing there either.
        int32_t nearCount = 0, maskCount = 0;
        // A mask page that could not be had answers 0 here and is caught
        // with the source's below.
        const uint8_t* m = maskCache->SpanRight(x, ny, maskCount);
        if (m[0] != 0)
            return x;
        const uint8_t* p = sourceCache->SpanRight(x, ny, nearCount);
        // The fill reads the line beyond next; pages put lines far apart, so
        // the processor does not fetch it on its own.
        const uint8_t* beyond = sourceCache->RowsAway(ny - py);
        if (Failed())
            return x;
        const int32_t n = std::min(nearCount, std::min(maskCount, right - x + 1));
        if (beyond)
            for (int32_t b = 0; b < n * test.step; b += 64)
                __builtin_prefetch(beyond + b);
        int32_t k = 0;
        for (; k + 16 <= n && SixteenOpenOfSeed(m + k, p, test); k += 16, p += 16 * test.step) {
        }
        for (; k + 4 <= n && FourOpen(m + k) && test.AreFour(p); k += 4, p += 4 * test.step) {
        }
        for (; k < n && m[k] == 0 && test.Is(p); ++k, p += test.step) {
        }
        x += k;
        if (k < n)
            break;
    }
    return x;
}

int32_t SketchFloodFillOperation::SkipVisited(int32_t x, int32_t right, int32_t y)
{
    while (x <= right) {
        int32_t count = 0;
        const uint8_t* m = maskCache->SpanRight(x, y, count);
        if (maskCache->Failed())
            return x;
        // Often the first pixel is open already: no call for it.
        if (m[0] == 0)
            return x;
        const int32_t n = std::min(count, right - x + 1);
        const void* open = std::memchr(m, 0, size_t(n));
        if (open)
            return x + int32_t(static_cast<const uint8_t*>(open) - m);
        x += n;
    }
    return x;
}

int32_t SketchFloodFillOperation::GrowRight(int32_t x, int32_t y, int c, int32_t seedTo)
{
    int d = DistanceOf(sourceCache->Pixel(x + 1, y));
    int32_t e = x + 1;
    // The pixel's mask byte is found once, to test it and to mark it.
    for (uint8_t* m; e <= areaRight && *(m = maskCache->Pixel(e, y)) == 0 && IsFillStep(d, c);) {
        *m = MarkOf(d);
        ++e;
        c = d;
        if (fastPaths && c == 0 && e <= areaRight) {
            e = MarkSeedRunRight(e, y, areaRight, seedTo);
            d = Distance(e, y);
            continue;
        }
        d = DistanceOf(sourceCache->NextRight());
    }
    return e - 1;
}

int32_t SketchFloodFillOperation::GrowLeft(int32_t x, int32_t y, int c)
{
    int d = DistanceOf(sourceCache->Pixel(x - 1, y));
    int32_t e = x - 1;
    // The pixel's mask byte is found once, to test it and to mark it.
    for (uint8_t* m; e >= areaLeft && *(m = maskCache->Pixel(e, y)) == 0 && IsFillStep(d, c);) {
        *m = MarkOf(d);
        --e;
        c = d;
        if (fastPaths && c == 0 && e >= areaLeft) {
            e = MarkSeedRunLeft(e, y, areaLeft);
            d = Distance(e, y);
            continue;
        }
        d = DistanceOf(sourceCache->NextLeft());
    }
    return e + 1;
}

int32_t SketchFloodFillOperation::ScanRun(int32_t x, int32_t left, int32_t right, int32_t ny, int32_t py)
{
    int before = 0;
    while (!IsFillStep(before = DistanceOnce(x, ny), DistanceOnce(x, py))) {
        ++x;
        if (x > right || Visited(x, ny))
            return x;
    }
    int32_t start = x;
    // How many of the stretch's pixels from start + 1 on are known to be of
    // the seed colour: its growth need not read them again.
    int32_t seedRun = 0;
    bool open = true;
    for (;;) {
        ++x;
        // Within an open stretch, after a pixel at distance 0, an unvisited
        // pixel of the seed colour changes nothing whatever line py holds
        // beside it: at distance 0 after 0 it keeps the stretch open, and
        // only a pixel that does not step on from the one before (h false)
        // closes or restarts one.
        if (fastPaths && open && before == 0 && x <= right) {
            const int32_t from = x;
            x = SkipSeedColour(x, right, ny, py);
            if (from == start + 1)
                seedRun = x - from;
        }
        if (x > right || Visited(x, ny))
            break;
        const int here = DistanceOnce(x, ny);
        // The stretch goes on while growing right from its start would go
        // on: both inside, or the distance rising. A pixel nearer the seed
        // colour than the one before it starts a stretch of its own, so the
        // inside pixels beyond a stroke that crosses the line are seeded too.
        // Whether the pixel grows from line py matters only where a stretch
        // may start or end, so that line is read only there.
        const bool h = IsFillStep(here, before);
        before = here;
        if (h) {
            if (!open && IsFillStep(here, DistanceOnce(x, py))) {
                open = true;
                start = x;
                seedRun = 0;
            }
        } else {
            const bool g = IsFillStep(here, DistanceOnce(x, py));
            if (open)
                seedStack.push_back(Seed{start, ny, left, right, py, seedRun});
            if (g) {
                start = x;
                seedRun = 0;
            }
            open = g;
        }
    }
    if (open)
        seedStack.push_back(Seed{start, ny, left, right, py, seedRun});
    return x;
}

void SketchFloodFillOperation::ScanNeighbourLine(int32_t left, int32_t right, int32_t ny, int32_t py,
                                                 std::pair<int32_t, int32_t> marked)
{
    for (int32_t x = left; x <= right; ++x) {
        if (fastPaths) {
            if (x >= marked.first && x <= marked.second)
                x = marked.second + 1;
            x = SkipVisited(x, right, ny);
            if (x > right)
                return;
        }
        // The skip stops only at an unvisited pixel.
        if (fastPaths || !Visited(x, ny))
            x = ScanRun(x, left, right, ny, py);
    }
}

bool SketchFloodFillOperation::Run(int32_t x, int32_t y, float t, ilImage* source)
{
    if (!source || x < canvasLeft || x > canvasRight || y < canvasTop || y > canvasBottom)
        return true;
    x = std::min(std::max(x, marginLeft), marginRight);
    y = std::min(std::max(y, marginTop), marginBottom);
    // The source is only read: its pages of one value need no memory.
    PixelPageCache cache(source, 0, 0,
                         fastPaths ? PixelPageCache::Access::ReadOnly : PixelPageCache::Access::ReadWrite);
    sourceCache = &cache;

    filledLeft = filledRight = x;
    filledTop = filledBottom = y;
    seedX = x;
    seedY = y;
    const uint8_t* seed = sourceCache->Pixel(x, y);
    seedValue = source->getCsize() == 1 ? seed[0] : WordAt(seed);
    sourceCache->ReleaseAll();
    tolerance = RoundHalfAway(t * 255.0f);
    const float k = float(uint8_t(seedValue >> 24)) * kByteScale;
    for (int colour = 0; colour < 766; ++colour)
        colourDistance[colour] = uint8_t(std::min(255, static_cast<int>(static_cast<float>(colour) * k)));
    const bool fastPathsWanted = fastPaths;
    // The pixel tests of the fast paths hold for the source layouts the
    // distance is made for.
    fastPaths = fastPaths && source->getCsize() == (oneChannel ? 1 : 4);
    maskCache->ReleaseAll();
    writeFailed = !ClearFillArea();

    seedStack.clear();
    seedStack.push_back(Seed{x, y, 1, 0, y, 0});
    while (!seedStack.empty() && !Failed()) {
        const Seed popped = seedStack.back();
        const int32_t sx = popped.x, sy = popped.y;
        seedStack.pop_back();
        // The seed's distance, read once for its mark and both growths.
        const int seedDistance = DistanceOnce(sx, sy);
        MarkWith(sx, sy, seedDistance);
        const int32_t r = GrowRight(sx, sy, seedDistance, sx + 1 + popped.seedRun);
        const int32_t l = GrowLeft(sx, sy, seedDistance);
        filledLeft = std::min(filledLeft, l);
        filledRight = std::max(filledRight, r);
        if (sy > filledBottom)
            filledBottom = sy;
        else if (sy < filledTop)
            filledTop = sy;
        const std::pair<int32_t, int32_t> marked{popped.fromLeft, popped.fromRight};
        if (sy < areaBottom)
            ScanNeighbourLine(l, r, sy + 1, sy, popped.fromY == sy + 1 ? marked : std::make_pair(1, 0));
        if (sy > areaTop)
            ScanNeighbourLine(l, r, sy - 1, sy, popped.fromY == sy - 1 ? marked : std::make_pair(1, 0));
    }
    seedStack.clear();
    bool ok = !Failed();
    grownBox = ilTile(filledLeft, filledTop, 0, filledRight - filledLeft + 1, filledBottom - filledTop + 1, 1);
    if (ok && !CloseBorder()) {
        writeFailed = true;
        ok = false;
    }
    if (ok) {
        FinishMask();
        ok = !Failed();
    }
    sourceCache = nullptr;
    fastPaths = fastPathsWanted;
    return ok;
}

bool SketchFloodFillOperation::CloseBorder()
{
    if (filledLeft > marginLeft && filledTop > marginTop && filledRight < marginRight && filledBottom < marginBottom)
        return true;
    // Every pixel of the filled box keeps what the fill gave it, its last
    // column and row included.
    const ilTile reached(filledLeft, filledTop, 0, filledRight - filledLeft + 1, filledBottom - filledTop + 1, 1);
    if (filledLeft <= marginLeft)
        filledLeft = canvasLeft;
    if (filledTop <= marginTop)
        filledTop = canvasTop;
    if (filledRight >= marginRight)
        filledRight = canvasRight;
    if (filledBottom >= marginBottom)
        filledBottom = canvasBottom;
    maskCache->ReleaseAll();
    const uint8_t full = 255;
    return mask->fillTile(GetFilledBox(), &full, nullptr, &reached) == 0;
}

ilTile SketchFloodFillOperation::GetFilledBox() const
{
    return ilTile(filledLeft, filledTop, 0, filledRight - filledLeft, filledBottom - filledTop, 1);
}

bool SketchFloodFillOperation::ApplyColor(const kyColorRGBA& c, ilImage* destination)
{
    color = c;
    if (!destination)
        return false;
    maskCache->ReleaseAll();
    PixelPageCache target(destination, 0, 0);
    uint32_t packed = 0;
    color.toPackedRGBA(&packed);
    const int32_t dx = sampleAllLayers ? layerOffsetX : 0;
    const int32_t dy = sampleAllLayers ? layerOffsetY : 0;
    const bool byteTarget = destination->getCsize() == 1;
    // A one-channel target takes the colour's and the seed's alpha byte.
    const uint8_t* colour = reinterpret_cast<const uint8_t*>(&packed) + (byteTarget ? 3 : 0);
    const uint8_t* seed = reinterpret_cast<const uint8_t*>(&seedValue) + (byteTarget && !oneChannel ? 3 : 0);
    const int channels = byteTarget ? 1 : 4;
    auto lay = [&](uint8_t* q, uint8_t m) {
        if (m == 255) {
            for (int j = 0; j < channels; ++j)
                q[j] = colour[j];
            return;
        }
        const float k = static_cast<float>(m) * kByteScale;
        for (int j = 0; j < channels; ++j) {
            const float kept = std::max(0.0f, static_cast<float>(q[j]) - static_cast<float>(seed[j]) * k);
            const float v = std::min(255.0f, kept + static_cast<float>(colour[j]) * k);
            q[j] = static_cast<uint8_t>(v);
        }
    };
    // A band of mask page rows at a time, page column by page column, and
    // each row there in spans that stay inside one page of the mask and of
    // the target: pages are found once a band and walked from top to bottom,
    // and a pixel costs no page lookup. Runs the mask leaves out are skipped
    // without touching the target. Every pixel is laid from its own mask
    // value alone, so the order changes nothing.
    constexpr int32_t kPage = PixelPageCache::kPageSize;
    // A page that the mask fills whole takes the colour as its one value,
    // as every pixel of it would take the colour one by one.
    ilSmartImage* wholePages = fastPaths && dx == 0 && dy == 0 ? ilSmartImage::isSmartImage(destination) : nullptr;
    uint32_t pageValue = 0;
    std::memcpy(&pageValue, colour, size_t(channels));
    for (int32_t bandTop = filledTop; bandTop <= filledBottom && !target.Failed();) {
        const int32_t bandEnd = std::min(filledBottom + 1, (bandTop & ~(kPage - 1)) + kPage);
        for (int32_t columnLeft = filledLeft; columnLeft <= filledRight && !target.Failed();) {
            int32_t columnCount = 0;
            const uint8_t* maskPage = maskCache->SpanRight(columnLeft, bandTop, columnCount);
            const int32_t columnEnd = std::min(filledRight + 1, columnLeft + columnCount);
            if (wholePages && !maskCache->Failed() && bandEnd - bandTop == kPage && columnEnd - columnLeft == kPage &&
                RunLength(maskPage, kPage * kPage, 255) == kPage * kPage &&
                wholePages->fillPage(columnLeft, bandTop, pageValue) == 0) {
                columnLeft = columnEnd;
                continue;
            }
            for (int32_t y = bandTop; y < bandEnd && !target.Failed(); ++y) {
                for (int32_t x = columnLeft; x < columnEnd && !target.Failed();) {
                    int32_t maskCount = 0;
                    const uint8_t* m = maskCache->SpanRight(x, y, maskCount);
                    int32_t n = std::min(maskCount, columnEnd - x);
                    const int32_t skipped = RunLength(m, n, 0);
                    x += skipped;
                    if (skipped == n)
                        continue;
                    m += skipped;
                    n -= skipped;
                    int32_t targetCount = 0;
                    uint8_t* q = target.SpanRight(x - dx, y - dy, targetCount);
                    if (target.Failed())
                        break;
                    n = std::min(n, targetCount);
                    if (channels == 4) {
                        uint32_t word = 0;
                        std::memcpy(&word, colour, 4);
                        for (int32_t i = 0; i < n;) {
                            if (m[i] != 255) {
                                if (m[i] != 0)
                                    lay(q + 4 * i, m[i]);
                                ++i;
                                continue;
                            }
                            // Inside the filled area whole runs take the colour.
                            const int32_t run = i + FullRunLength(m + i, n - i);
                            for (; i < run; ++i)
                                std::memcpy(q + 4 * i, &word, 4);
                        }
                    } else {
                        for (int32_t i = 0; i < n; ++i, ++q)
                            if (m[i] != 0)
                                lay(q, m[i]);
                    }
                    x += n;
                }
            }
            columnLeft = columnEnd;
        }
        bandTop = bandEnd;
    }
    const bool whole = !target.Failed() && !maskCache->Failed();
    maskCache->ReleaseAll();
    return whole;
}

bool SketchFloodFillOperation::CopyMaskTo(ilImage* image)
{
    if (!image)
        return false;
    maskCache->ReleaseAll();
    const ilTile box = GetFilledBox();
    // A plain copy: weighting by the source's own value would take a fully
    // reached pixel from 255 to 254, and the masks made from the copy must
    // mask fully there.
    ResourceRef<PaintOps> ops(new PaintOps(image, true));
    ops->set_blend_factors(1, 0);
    return ops->rect_copy(box.x, box.y, box.nx, box.ny, mask.get(), box.x, box.y, nullptr, 1.0f, 1.0f) == 0;
}

}  // namespace paintcore
