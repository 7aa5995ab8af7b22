#pragma once

// The paint core's per-channel tolerance fill: a scan-line seed fill of the
// 4-connected region around a seed whose pixels lie within a tolerance of the
// seed pixel in every channel, writing one packed colour into the region.
// When the region reaches the bounds the caller gave, it is the region that
// surrounds the layer's content; closing the border then makes everything
// outside the stored part of the image read as the fill colour too.
//
// Every pixel is read and written through the caller's PixelPageCache.

#include "foundation/maths/color_rgba.h"
#include "paintcore/fills/pixel_page_cache.h"
#include "paintcore/fills/tolerance_bits.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace paintcore {

// Bounds of a fill, the box filled so far, and run and span helpers over the
// per-pixel test and write of a concrete fill.
class FloodFill {
public:
    virtual ~FloodFill() = default;
    // Fills inside the inclusive bounds; false when nothing was filled, or
    // when a page of the image could not be had.
    virtual bool Fill(int32_t seedX, int32_t seedY, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      bool closeBorder) = 0;
    virtual bool IsInside(int32_t x, int32_t y) = 0;
    // Advances x while the pixel to its right is inside and within bounds.
    virtual int32_t ScanRight(int32_t x, int32_t y);
    virtual int32_t ScanLeft(int32_t x, int32_t y);
    // Advances x at least once, and on while the pixel is not inside and x
    // stays within the limit.
    virtual int32_t SkipRight(int32_t x, int32_t y, int32_t limit);
    virtual void SetPixel(int32_t x, int32_t y) = 0;
    // Writes x0 .. x1; the last x written.
    virtual int32_t SetSpan(int32_t x0, int32_t x1, int32_t y);

    int32_t boundLeft = 0, boundTop = 0, boundRight = 0, boundBottom = 0;
    int32_t filledLeft = 0, filledTop = 0, filledRight = 0, filledBottom = 0;
};

class FloodFillOperation : public FloodFill {
public:
    // Reads the seed pixel through the cache; `color` is premultiplied and
    // the tolerance runs 0..1.
    FloodFillOperation(int32_t seedX, int32_t seedY, float tolerance, const kyColorRGBA& color, PixelPageCache* cache,
                       bool oneChannel);

    // Off, runs and scans test one pixel at a time with the plain tests:
    // the general walk the fast one must match.
    void UseFastPaths(bool on);

    bool Fill(int32_t seedX, int32_t seedY, int32_t left, int32_t top, int32_t right, int32_t bottom,
              bool closeBorder) override;
    bool IsInside(int32_t x, int32_t y) override;
    void SetPixel(int32_t x, int32_t y) override;

    bool ReachedBounds() const { return reachedBounds; }
    // False when a page could not be locked; the fill stopped there.
    bool Failed() const { return cache->Failed(); }
    uint32_t GetSeedValue() const { return test.seedValue; }
    int32_t GetTolerance() const { return test.tolerance; }
    uint32_t GetPackedColor() const { return test.packedColor; }

private:
    // Writes the fill value into `n` pixels from `p` on.
    void WriteRun(uint8_t* p, int32_t n) const;
    void FillRight(int32_t x, int32_t y);
    void FillLeft(int32_t x, int32_t y);
    // Seeds the open runs of line ny, next to line y, from x to the run's end.
    void ScanNeighbourLine(int32_t x, int32_t y, int32_t ny);
    // False when the image could not be written whole.
    bool CloseBorder();

    ToleranceTest test{};
    const ToleranceBits* bits;
    int block;
    PixelPageCache* cache;
    int32_t runRight = 0;
    int32_t runLeft = 0;
    bool oneChannel;
    bool reachedBounds = false;
    std::vector<std::pair<int32_t, int32_t>> seedStack;
};

}  // namespace paintcore
