#include "paintcore/memory/image/il_pixel_blend.h"
#include "paintcore/memory/resample/bilinear_block.h"
#include "paintcore/memory/resample/resample_filters.h"
#include "paintcore/memory/resample/sample_runs.h"
#include "paintcore/memory/resample/tile_window.h"

#include <cmath>
#include <cstring>

namespace paintcore {

namespace {

// The lower-right sample of the 2 x 2 block and the weights of the right
// column and the lower row.
struct BilinearStep {
    int ix, iy;
    uint32_t wx, wy;
};

BilinearStep bilinearStep(double x, double y)
{
    BilinearStep s;
    s.ix = static_cast<int>(std::floor(x + 0.5));
    s.iy = static_cast<int>(std::floor(y + 0.5));
    s.wx = static_cast<uint32_t>(255 * (x + 0.5 - s.ix));
    s.wy = static_cast<uint32_t>(255 * (y + 0.5 - s.iy));
    return s;
}

}  // namespace

void BilinearFilter::SampleChannel(uint8_t& out, double x, double y) const
{
    const BilinearStep s = bilinearStep(x, y);
    out = bilinear1(byteAt(s.ix - 1, s.iy - 1), byteAt(s.ix, s.iy - 1), byteAt(s.ix - 1, s.iy), byteAt(s.ix, s.iy),
                    s.wx, s.wy);
}

void BilinearFilter::SamplePixel(uint32_t& out, double x, double y) const
{
    const BilinearStep s = bilinearStep(x, y);
    uint32_t upper[2], lower[2];
    if (!wordRun(s.ix - 1, s.iy - 1, 2, upper)) {
        upper[0] = wordAt(s.ix - 1, s.iy - 1);
        upper[1] = wordAt(s.ix, s.iy - 1);
    }
    if (!wordRun(s.ix - 1, s.iy, 2, lower)) {
        lower[0] = wordAt(s.ix - 1, s.iy);
        lower[1] = wordAt(s.ix, s.iy);
    }
    out = bilinear4(upper[0], upper[1], lower[0], lower[1], s.wx, s.wy);
}

void BilinearFilter::SamplePixels(uint32_t* out, int count, double u, double v, double du, double dv) const
{
    using kyTiledImage::tileNumber;
    const SampleRun run = SampleRunsForCpu().bilinear;
    TileWindow window(2);
    SampleLine line{u, v, du, dv};
    for (int k = 0; k < count;) {
        // As bilinearStep, with the same operations.
        const double x = line.u + 0.5, y = line.v + 0.5;
        const int ix = floorToInt(x), iy = floorToInt(y);
        if (window.holds(ix - 1, iy - 1)) {
            // From here the samples whose blocks lie in the held tile, at
            // once; a tile just taken starts its run with its first
            // sample, so that the run asks for all of its first blocks'
            // memory together.
            if (!window.isRepeated()) {
                const int written = run(window.part(), line, out + k, count - k);
                if (written > 0) {
                    k += written;
                    continue;
                }
            }
            const uint32_t wx = static_cast<uint32_t>(255 * (x - ix)), wy = static_cast<uint32_t>(255 * (y - iy));
            if (window.isRepeated()) {
                uint32_t word;
                std::memcpy(&word, window.at(ix, iy), sizeof word);
                out[k] = bilinear4(word, word, word, word, wx, wy);
            } else {
                out[k] = BilinearBlock(window.at(ix - 1, iy - 1), kyTiledImage::kTileSize, wx, wy);
            }
        } else {
            // Another tile, or a block over a seam or an edge.
            const bool inside = ix - 1 >= x0 && ix < x1 && iy - 1 >= y0 && iy < y1;
            if (!inside) {
                SamplePixel(out[k], line.u, line.v);
            } else if (tileNumber(ix - 1) != tileNumber(ix) || tileNumber(iy - 1) != tileNumber(iy) ||
                       !window.take(*source, ix, iy, x0, y0, x1, y1)) {
                // Inside the source every edge rule leaves a position as it
                // is: the four words straight from the reader.
                const uint32_t wx = static_cast<uint32_t>(255 * (x - ix)), wy = static_cast<uint32_t>(255 * (y - iy));
                out[k] =
                    bilinear4(wordOf(ix - 1, iy - 1), wordOf(ix, iy - 1), wordOf(ix - 1, iy), wordOf(ix, iy), wx, wy);
            } else {
                // The tile is held now: the next round reads this sample
                // from it.
                continue;
            }
        }
        ++k;
        line.u += du;
        line.v += dv;
    }
}

}  // namespace paintcore
