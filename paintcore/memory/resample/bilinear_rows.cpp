/*
 * Blends bilinear samples one at a time until a block leaves the held tile, and picks this loop or
 * the SSE2 one by build and processor.
 */
#include "paintcore/memory/resample/bilinear_rows.h"

#include "paintcore/memory/image/processor_features.h"
#include "paintcore/memory/resample/bilinear_block.h"
#include "paintcore/memory/resample/tile_window.h"
#include "paintcore/memory/tiled/tiled_geometry.h"

namespace paintcore {

int BilinearRunPlain(const BilinearTile& tile, BilinearLine& line, uint32_t* out, int count)
{
    int n = 0;
    for (; n < count; ++n, line.u += line.du, line.v += line.dv) {
        // The bilinear filter's step: the block's lower-right word and the
        // weights of its right column and lower row.
        const double x = line.u + 0.5, y = line.v + 0.5;
        const int ix = floorToInt(x), iy = floorToInt(y);
        const uint32_t wx = static_cast<uint32_t>(255 * (x - ix)), wy = static_cast<uint32_t>(255 * (y - iy));
        // A position before the tile's part wraps to a huge unsigned value, so one comparison per
        // axis rejects both ends before any word is read.
        if (static_cast<unsigned>(ix - 1 - tile.left) >= tile.spanX ||
            static_cast<unsigned>(iy - 1 - tile.bottom) >= tile.spanY)
            break;
        const uint32_t* block =
            tile.origin + (iy - 1 - tile.originY) * kyTiledImage::kTileSize + (ix - 1 - tile.originX);
        out[n] = BilinearBlockPlain(block, kyTiledImage::kTileSize, wx, wy);
    }
    // The break skips the loop's step, so line still stands at the first sample not written.
    return n;
}

BilinearRun BilinearRunForCpu()
{
#ifdef __SSE2__
    if (ProcessorHasSse2())
        return BilinearRunSse2;
#endif
    return BilinearRunPlain;
}

}  // namespace paintcore
