#include "paintcore/fills/flood_fill.h"

#include "paintcore/fills/align_box_to_128.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/ops/round_half_away.h"

#include <algorithm>
#include <cstdlib>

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

FloodFillOperation::FloodFillOperation(int32_t seedX, int32_t seedY, float t, const kyColorRGBA& color,
                                       PixelPageCache* pageCache, bool oneChannelImage)
    : cache(pageCache), oneChannel(oneChannelImage)
{
    const uint8_t* seed = cache->Pixel(seedX, seedY);
    seedValue = oneChannel
                    ? seed[0]
                    : uint32_t(seed[0]) | uint32_t(seed[1]) << 8 | uint32_t(seed[2]) << 16 | uint32_t(seed[3]) << 24;
    tolerance = RoundHalfAway(t * 255.0f);
    color.toPackedRGBA(&packedColor);
    filledLeft = filledRight = seedX;
    filledTop = filledBottom = seedY;
}

bool FloodFillOperation::InsideAt(const uint8_t* p) const
{
    if (oneChannel)
        return std::abs(int(p[0]) - int(seedValue & 0xff)) <= tolerance;
    const uint32_t word = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    if (word == seedValue)
        return tolerance >= 0;
    for (int k = 0; k < 4; ++k)
        if (std::abs(int(p[k]) - int((seedValue >> (8 * k)) & 0xff)) > tolerance)
            return false;
    return true;
}

bool FloodFillOperation::FilledAt(const uint8_t* p) const
{
    if (oneChannel)
        return p[0] == (packedColor >> 24);
    return (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24) == packedColor;
}

void FloodFillOperation::WriteAt(uint8_t* p) const
{
    if (oneChannel) {
        p[0] = static_cast<uint8_t>(packedColor >> 24);
        return;
    }
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<uint8_t>(packedColor >> (8 * k));
}

bool FloodFillOperation::IsInside(int32_t x, int32_t y) { return InsideAt(cache->Pixel(x, y)); }

void FloodFillOperation::SetPixel(int32_t x, int32_t y) { WriteAt(cache->Pixel(x, y)); }

// Runs and scans go page span by page span with plain pointer steps.
void FloodFillOperation::FillRight(int32_t x, int32_t y)
{
    const int step = oneChannel ? 1 : 4;
    int32_t e = x + 1;
    while (e <= boundRight) {
        int32_t count = 0;
        uint8_t* p = cache->SpanRight(e, y, count);
        count = std::min(count, boundRight - e + 1);
        int32_t k = 0;
        for (; k < count && InsideAt(p); ++k, p += step)
            WriteAt(p);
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
        for (; k < count && InsideAt(p); ++k, p -= step)
            WriteAt(p);
        e -= k;
        if (k < count)
            break;
    }
    runLeft = e + 1;
}

void FloodFillOperation::ScanNeighbourLine(int32_t x, int32_t ny)
{
    // Every run of open pixels between x and the run's right end seeds its
    // rightmost pixel, a run of one pixel and a run met at the right end
    // included, so every 4-connected pixel within the tolerance is reached.
    const int step = oneChannel ? 1 : 4;
    const int32_t right = runRight;
    bool inRun = false;
    while (x <= right) {
        int32_t count = 0;
        const uint8_t* p = cache->SpanRight(x, ny, count);
        count = std::min(count, right - x + 1);
        for (int32_t k = 0; k < count; ++k, ++x, p += step) {
            const bool open = OpenAt(p);
            if (inRun && !open)
                seedStack.emplace_back(x - 1, ny);
            inRun = open;
        }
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
            ScanNeighbourLine(runStart, y + 1);
        if (y - 1 >= boundTop)
            ScanNeighbourLine(runStart, y - 1);
    }
    seedStack.clear();
    if (Failed())
        return false;
    if (closeBorder && !(filledLeft > left && filledTop > top && filledRight < right && filledBottom < bottom))
        CloseBorder();
    return true;
}

void FloodFillOperation::CloseBorder()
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
        value[k] = static_cast<uint8_t>(packedColor >> (8 * k));
    const uint8_t* fill = oneChannel ? &value[3] : value;
    image->fillTile(around, fill, nullptr, &reached);
    image->setFillValue(ilPixel(ilUInt8, oneChannel ? 1 : 4, fill));
}

}  // namespace paintcore
