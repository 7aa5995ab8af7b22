#include "paintcore/memory/resample/cubic_block.h"
#include "paintcore/memory/resample/cubic_kernel.h"
#include "paintcore/memory/resample/resample_filter.h"
#include "paintcore/memory/resample/tile_window.h"

#include <cmath>
#include <cstring>

namespace paintcore {

void ResampleFilter::SampleCubicLine(uint32_t* out, int count, double u, double v, double du, double dv) const
{
    using kyTiledImage::tileNumber;
    constexpr int kSide = kyTiledImage::kTileSize;
    TileWindow window(4);
    for (int k = 0; k < count; ++k, u += du, v += dv) {
        // The block's top-left tap and the fraction past the centre pair.
        const int cx = static_cast<int>(std::floor(u - 0.5)), cy = static_cast<int>(std::floor(v - 0.5));
        const int bx = cx - 1, by = cy - 1;
        if (!window.holds(bx, by)) {
            // Another tile, or a block over a seam or an edge.
            const bool inside = bx >= x0 && bx + 4 <= x1 && by >= y0 && by + 4 <= y1;
            if (!inside || tileNumber(bx) != tileNumber(bx + 3) || tileNumber(by) != tileNumber(by + 3) ||
                !window.take(*source, bx, by, x0, y0, x1, y1)) {
                SamplePixel(out[k], u, v);
                continue;
            }
        }
        const uint32_t* rows[4];
        uint32_t repeated[4];
        if (window.isRepeated()) {
            std::memcpy(&repeated[0], window.at(bx, by), sizeof repeated[0]);
            repeated[1] = repeated[2] = repeated[3] = repeated[0];
            for (int i = 0; i < 4; ++i)
                rows[i] = repeated;
        } else {
            const uint32_t* first = window.at(bx, by);
            for (int i = 0; i < 4; ++i)
                rows[i] = first + i * kSide;
        }
        const double fx = u - cx - 0.5, fy = v - cy - 0.5;
        // Tap j sits at j - 1 from the centre pair's left (lower) sample.
        const double wx[4] = {cubicKernel(-1 - fx), cubicKernel(-fx), cubicKernel(1 - fx), cubicKernel(2 - fx)};
        const double wy[4] = {cubicKernel(-1 - fy), cubicKernel(-fy), cubicKernel(1 - fy), cubicKernel(2 - fy)};
        out[k] = WeighCubicBlock(wx, wy, rows);
    }
}

}  // namespace paintcore
