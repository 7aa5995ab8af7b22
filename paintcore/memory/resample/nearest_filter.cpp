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

namespace {

// std::floor to an int in fewer steps, for positions inside the int range.
inline int floorToInt(double x)
{
    const int i = static_cast<int>(x);
    return i - (x < i);
}

}  // namespace

void NearestFilter::SamplePixels(uint32_t* out, int count, double u, double v, double du, double dv) const
{
    using kyTiledImage::PixelReader;
    using kyTiledImage::tileNumber;
    constexpr int kSide = kyTiledImage::kTileSize;
    if (edgeMode != Transparent) {
        ResampleFilter::SamplePixels(out, count, u, v, du, dv);
        return;
    }
    // The window read straight: the part of the current tile inside the
    // source, as its corner and its size.
    int windowX = 0, windowY = 0;
    unsigned spanX = 0, spanY = 0;
    const uint32_t* origin = nullptr;  // the word of the tile's (0, 0)
    int originX = 0, originY = 0;
    bool repeated = false;
    for (int k = 0; k < count; ++k, u += du, v += dv) {
        const int ix = floorToInt(u), iy = floorToInt(v);
        if (static_cast<unsigned>(ix - windowX) >= spanX || static_cast<unsigned>(iy - windowY) >= spanY) {
            if (ix < x0 || ix >= x1 || iy < y0 || iy >= y1) {
                out[k] = 0;
                continue;
            }
            const void* tile = nullptr;
            const PixelReader::RunLayout layout = source->tileAt(ix, iy, &tile);
            if (layout == PixelReader::Scattered) {
                spanX = spanY = 0;
                std::memcpy(&out[k], source->pixelAddress(ix, iy), sizeof(uint32_t));
                continue;
            }
            repeated = layout == PixelReader::Repeated;
            origin = static_cast<const uint32_t*>(tile);
            originX = tileNumber(ix) * kSide;
            originY = tileNumber(iy) * kSide;
            windowX = originX > x0 ? originX : x0;
            windowY = originY > y0 ? originY : y0;
            spanX = static_cast<unsigned>((originX + kSide < x1 ? originX + kSide : x1) - windowX);
            spanY = static_cast<unsigned>((originY + kSide < y1 ? originY + kSide : y1) - windowY);
        }
        std::memcpy(&out[k], repeated ? origin : origin + (iy - originY) * kSide + (ix - originX), sizeof(uint32_t));
    }
}

}  // namespace paintcore
