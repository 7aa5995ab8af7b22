#include "paintcore/fills/flood_fill.h"

#include "paintcore/fills/align_box_to_128.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/ops/round_half_away.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace paintcore {

int32_t FloodFill::ScanRight(int32_t x, int32_t y)
{
    while (x + 1 <= boundRight && IsInside(x + 1, y))
        ++x;
    return x;
}

int32_t FloodFill::ScanLeft(int32_t x, int32_t y)
{
    while (x - 1 >= boundLeft && IsInside(x - 1, y))
        --x;
    return x;
}

int32_t FloodFill::SkipRight(int32_t x, int32_t y, int32_t limit)
{
    do
        ++x;
    while (x <= limit && !IsInside(x, y));
    return x;
}

int32_t FloodFill::SetSpan(int32_t x0, int32_t x1, int32_t y)
{
    int32_t x = x0;
    SetPixel(x, y);
    while (x < x1)
        SetPixel(++x, y);
    return x;
}

namespace {

constexpr int kBlock = 64;

uint64_t LowBits(int n) { return n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1; }

// How many of the block's pixels, from its first on, are inside.
int InsideFromFirst(uint64_t inside, int n)
{
    const uint64_t outside = ~inside & LowBits(n);
    return outside ? __builtin_ctzll(outside) : n;
}

// How many of the block's pixels, from its last back, are inside.
int InsideFromLast(uint64_t inside, int n)
{
    const uint64_t outside = ~inside & LowBits(n);
    return outside ? n - 1 - (63 - __builtin_clzll(outside)) : n;
}

}  // namespace

FloodFillOperation::FloodFillOperation(int32_t seedX, int32_t seedY, float t, const kyColorRGBA& color,
                                       PixelPageCache* pageCache, bool oneChannelImage)
    : bits(&ToleranceBitsForCpu()), block(kBlock), cache(pageCache), oneChannel(oneChannelImage)
{
    const uint8_t* seed = cache->Pixel(seedX, seedY);
    test.seedValue =
        oneChannel ? seed[0]
                   : uint32_t(seed[0]) | uint32_t(seed[1]) << 8 | uint32_t(seed[2]) << 16 | uint32_t(seed[3]) << 24;
    test.tolerance = RoundHalfAway(t * 255.0f);
    color.toPackedRGBA(&test.packedColor);
    test.oneChannel = oneChannel;
    filledLeft = filledRight = seedX;
    filledTop = filledBottom = seedY;
}

void FloodFillOperation::UseFastPaths(bool on)
{
    bits = on ? &ToleranceBitsForCpu() : &PlainToleranceBits();
    block = on ? kBlock : 1;
}

void FloodFillOperation::WriteRun(uint8_t* p, int32_t n) const
{
    if (oneChannel) {
        std::memset(p, static_cast<uint8_t>(test.packedColor >> 24), size_t(n));
        return;
    }
    uint8_t value[4];
    for (int k = 0; k < 4; ++k)
        value[k] = static_cast<uint8_t>(test.packedColor >> (8 * k));
    for (int32_t i = 0; i < n; ++i, p += 4)
        std::memcpy(p, value, 4);
}

bool FloodFillOperation::IsInside(int32_t x, int32_t y) { return PixelInside(test, cache->Pixel(x, y)); }

void FloodFillOperation::SetPixel(int32_t x, int32_t y) { WriteRun(cache->Pixel(x, y), 1); }

// Runs and scans go page span by page span, and within a span by blocks
// whose pixels are tested together; finding where a run ends before writing
// it gives the same pixels, as no write changes a pixel still to be tested.
void FloodFillOperation::FillRight(int32_t x, int32_t y)
{
    const int step = oneChannel ? 1 : 4;
    int32_t e = x + 1;
    while (e <= boundRight) {
        int32_t count = 0;
        uint8_t* p = cache->SpanRight(e, y, count);
        count = std::min(count, boundRight - e + 1);
        int32_t k = 0;
        while (k < count) {
            const int n = std::min(block, count - k);
            const int run = InsideFromFirst(bits->inside(test, p + k * step, n), n);
            WriteRun(p + k * step, run);
            k += run;
            if (run < n)
                break;
        }
        e += k;
        if (k < count)
            break;
    }
    runRight = e - 1;
}

void FloodFillOperation::FillLeft(int32_t x, int32_t y)
{
    const int step = oneChannel ? 1 : 4;
    int32_t e = x - 1;
    while (e >= boundLeft) {
        int32_t count = 0;
        uint8_t* p = cache->SpanLeft(e, y, count);
        count = std::min(count, e - boundLeft + 1);
        int32_t k = 0;
        while (k < count) {
            const int n = std::min(block, count - k);
            uint8_t* first = p - (k + n - 1) * step;
            const int run = InsideFromLast(bits->inside(test, first, n), n);
            WriteRun(first + (n - run) * step, run);
            k += run;
            if (run < n)
                break;
        }
        e -= k;
        if (k < count)
            break;
    }
    runLeft = e + 1;
}

void FloodFillOperation::ScanNeighbourLine(int32_t x, int32_t y, int32_t ny)
{
    // Every run of open pixels between x and the run's right end seeds its
    // rightmost pixel, a run of one pixel and a run met at the right end
    // included, so every 4-connected pixel within the tolerance is reached.
    // Seeds go on the stack from left to right.
    const int step = oneChannel ? 1 : 4;
    const int32_t right = runRight;
    bool inRun = false;
    while (x <= right) {
        int32_t count = 0;
        const uint8_t* p = cache->SpanRight(x, ny, count);
        const uint8_t* beyond = cache->RowsAway(ny - y);
        count = std::min(count, right - x + 1);
        for (int32_t k = 0; k < count;) {
            const int n = std::min(block, count - k);
            const uint64_t open = bits->open(test, p + k * step, n);
            const int32_t first = x + k;
            // Open pixels are where the fill goes next, and the row beyond
            // is where it reads after that; pages put rows far apart, so the
            // processor does not fetch it on its own.
            if (open && beyond)
                for (int b = 0; b < n * step; b += 64)
                    __builtin_prefetch(beyond + (k * step + b));
            if (inRun && !(open & 1))
                seedStack.emplace_back(first - 1, ny);
            // A run ends inside the block where an open pixel has a closed
            // one to its right; the block's last pixel waits for the next.
            for (uint64_t ends = open & ~(open >> 1) & LowBits(n - 1); ends; ends &= ends - 1)
                seedStack.emplace_back(first + __builtin_ctzll(ends), ny);
            inRun = (open >> (n - 1)) & 1;
            k += n;
        }
        x += count;
    }
    if (inRun)
        seedStack.emplace_back(right, ny);
}

bool FloodFillOperation::Fill(int32_t seedX, int32_t seedY, int32_t left, int32_t top, int32_t right, int32_t bottom,
                              bool closeBorder)
{
    boundLeft = left;
    boundTop = top;
    boundRight = right;
    boundBottom = bottom;
    if (seedX > right || seedY > bottom || seedX < left || seedY < top)
        return false;
    seedStack.clear();
    seedStack.emplace_back(seedX, seedY);
    while (!seedStack.empty() && !Failed()) {
        const auto [x, y] = seedStack.back();
        seedStack.pop_back();
        SetPixel(x, y);
        FillRight(x, y);
        FillLeft(x, y);
        filledLeft = std::min(filledLeft, runLeft);
        filledRight = std::max(filledRight, runRight);
        if (y > filledBottom)
            filledBottom = y;
        else if (y < filledTop)
            filledTop = y;
        // The run's ends are fixed before the neighbour lines are scanned.
        const int32_t runStart = runLeft;
        if (y + 1 <= boundBottom)
            ScanNeighbourLine(runStart, y, y + 1);
        if (y - 1 >= boundTop)
            ScanNeighbourLine(runStart, y, y - 1);
    }
    seedStack.clear();
    if (Failed())
        return false;
    if (closeBorder && !(filledLeft > left && filledTop > top && filledRight < right && filledBottom < bottom))
        return CloseBorder();
    return true;
}

bool FloodFillOperation::CloseBorder()
{
    reachedBounds = true;
    // The filled box whole, last column and row included: what the fill did
    // not reach inside it keeps its pixels.
    const ilTile reached(filledLeft, filledTop, 0, filledRight - filledLeft + 1, filledBottom - filledTop + 1, 1);
    ilTile around = reached;
    AlignBoxTo128(around);
    ilImage* image = cache->GetImage();
    cache->ReleaseAll();
    uint8_t value[4];
    for (int k = 0; k < 4; ++k)
        value[k] = static_cast<uint8_t>(test.packedColor >> (8 * k));
    const uint8_t* fill = oneChannel ? &value[3] : value;
    if (image->fillTile(around, fill, nullptr, &reached) != 0)
        return false;
    return image->setFillValue(ilPixel(ilUInt8, oneChannel ? 1 : 4, fill)) == 0;
}

}  // namespace paintcore
