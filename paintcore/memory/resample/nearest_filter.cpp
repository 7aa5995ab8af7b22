#include "paintcore/memory/resample/resample_filters.h"

#include <cmath>
#include <cstring>

namespace paintcore {

void NearestFilter::SampleChannel(uint8_t& out, double x, double y) const
{
    out = byteAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

void NearestFilter::SamplePixel(uint32_t& out, double x, double y) const
{
    out = wordAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

void NearestFilter::SamplePixels(uint32_t* out, int count, double u, double v, double du, double dv) const
{
    using kyTiledImage::PixelReader;
    using kyTiledImage::tileNumber;
    constexpr int kMask = kyTiledImage::kTileSize - 1;
    int tileX = 0, tileY = 0;
    PixelReader::RunLayout layout = PixelReader::Scattered;
    const void* tile = nullptr;
    bool haveTile = false;
    for (int k = 0; k < count; ++k, u += du, v += dv) {
        int ix = static_cast<int>(std::floor(u)), iy = static_cast<int>(std::floor(v));
        // The transparent rule, the usual one, inline.
        const bool inside =
            edgeMode == Transparent ? ix >= x0 && ix < x1 && iy >= y0 && iy < y1 : edgeFunction(*this, ix, iy);
        if (!inside) {
            out[k] = 0;
            continue;
        }
        if (!haveTile || tileNumber(ix) != tileX || tileNumber(iy) != tileY) {
            tileX = tileNumber(ix);
            tileY = tileNumber(iy);
            layout = source->tileAt(ix, iy, &tile);
            haveTile = true;
        }
        if (layout == PixelReader::Contiguous)
            std::memcpy(&out[k],
                        static_cast<const uint32_t*>(tile) + (iy & kMask) * kyTiledImage::kTileSize + (ix & kMask),
                        sizeof(uint32_t));
        else if (layout == PixelReader::Repeated)
            std::memcpy(&out[k], tile, sizeof(uint32_t));
        else
            std::memcpy(&out[k], source->pixelAddress(ix, iy), sizeof(uint32_t));
    }
}

}  // namespace paintcore
