#include "paintcore/memory/resample/cubic_block.h"
#include "paintcore/memory/resample/cubic_kernel.h"
#include "paintcore/memory/resample/resample_filter.h"

#include <cmath>
#include <cstring>

namespace paintcore {

void ResampleFilter::SampleCubicLine(uint32_t* out, int count, double u, double v, double du, double dv) const
{
    using kyTiledImage::PixelReader;
    using kyTiledImage::tileNumber;
    constexpr int kSide = kyTiledImage::kTileSize, kMask = kSide - 1;
    int tileX = 0, tileY = 0;
    PixelReader::RunLayout layout = PixelReader::Scattered;
    const void* tile = nullptr;
    bool haveTile = false;
    for (int k = 0; k < count; ++k, u += du, v += dv) {
        // The block's top-left tap and the fraction past the centre pair.
        const int cx = static_cast<int>(std::floor(u - 0.5)), cy = static_cast<int>(std::floor(v - 0.5));
        const int bx = cx - 1, by = cy - 1;
        const int tx = tileNumber(bx), ty = tileNumber(by);
        if (bx < x0 || bx + 4 > x1 || by < y0 || by + 4 > y1 || tileNumber(bx + 3) != tx || tileNumber(by + 3) != ty) {
            SamplePixel(out[k], u, v);
            continue;
        }
        if (!haveTile || tx != tileX || ty != tileY) {
            tileX = tx;
            tileY = ty;
            layout = source->tileAt(bx, by, &tile);
            haveTile = true;
        }
        const uint32_t* rows[4];
        uint32_t repeated[4];
        if (layout == PixelReader::Contiguous) {
            const uint32_t* first = static_cast<const uint32_t*>(tile) + (by & kMask) * kSide + (bx & kMask);
            for (int i = 0; i < 4; ++i)
                rows[i] = first + i * kSide;
        } else if (layout == PixelReader::Repeated) {
            uint32_t word;
            std::memcpy(&word, tile, sizeof word);
            for (int j = 0; j < 4; ++j)
                repeated[j] = word;
            for (int i = 0; i < 4; ++i)
                rows[i] = repeated;
        } else {
            SamplePixel(out[k], u, v);
            continue;
        }
        const double fx = u - cx - 0.5, fy = v - cy - 0.5;
        // Tap j sits at j - 1 from the centre pair's left (lower) sample.
        const double wx[4] = {cubicKernel(-1 - fx), cubicKernel(-fx), cubicKernel(1 - fx), cubicKernel(2 - fx)};
        const double wy[4] = {cubicKernel(-1 - fy), cubicKernel(-fy), cubicKernel(1 - fy), cubicKernel(2 - fy)};
        out[k] = WeighCubicBlock(wx, wy, rows);
    }
}

}  // namespace paintcore
