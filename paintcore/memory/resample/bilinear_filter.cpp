#include "paintcore/memory/image/il_pixel_blend.h"
#include "paintcore/memory/resample/resample_filters.h"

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
    using kyTiledImage::PixelReader;
    using kyTiledImage::tileNumber;
    constexpr int kSide = kyTiledImage::kTileSize, kMask = kSide - 1;
    int tileX = 0, tileY = 0;
    PixelReader::RunLayout layout = PixelReader::Scattered;
    const void* tile = nullptr;
    bool haveTile = false;
    for (int k = 0; k < count; ++k, u += du, v += dv) {
        const BilinearStep s = bilinearStep(u, v);
        // A block inside the source and inside one tile is read straight;
        // any other goes through the edge rule sample by sample.
        const bool inside = s.ix - 1 >= x0 && s.ix < x1 && s.iy - 1 >= y0 && s.iy < y1;
        const int tx = tileNumber(s.ix), ty = tileNumber(s.iy);
        if (!inside || tileNumber(s.ix - 1) != tx || tileNumber(s.iy - 1) != ty) {
            SamplePixel(out[k], u, v);
            continue;
        }
        if (!haveTile || tx != tileX || ty != tileY) {
            tileX = tx;
            tileY = ty;
            layout = source->tileAt(s.ix, s.iy, &tile);
            haveTile = true;
        }
        if (layout == PixelReader::Contiguous) {
            const uint32_t* upper =
                static_cast<const uint32_t*>(tile) + ((s.iy - 1) & kMask) * kSide + ((s.ix - 1) & kMask);
            out[k] = bilinear4(upper[0], upper[1], upper[kSide], upper[kSide + 1], s.wx, s.wy);
        } else if (layout == PixelReader::Repeated) {
            uint32_t word;
            std::memcpy(&word, tile, sizeof word);
            out[k] = bilinear4(word, word, word, word, s.wx, s.wy);
        } else {
            SamplePixel(out[k], u, v);
        }
    }
}

}  // namespace paintcore
