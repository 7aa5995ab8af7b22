#include "paintcore/memory/resample/resample_filters.h"
#include "paintcore/memory/resample/tile_window.h"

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
    if (edgeMode != Transparent) {
        ResampleFilter::SamplePixels(out, count, u, v, du, dv);
        return;
    }
    TileWindow window(1);
    for (int k = 0; k < count; ++k, u += du, v += dv) {
        const int ix = floorToInt(u), iy = floorToInt(v);
        if (!window.holds(ix, iy)) {
            if (ix < x0 || ix >= x1 || iy < y0 || iy >= y1) {
                out[k] = 0;
                continue;
            }
            if (!window.take(*source, ix, iy, x0, y0, x1, y1)) {
                std::memcpy(&out[k], source->pixelAddress(ix, iy), sizeof(uint32_t));
                continue;
            }
        }
        std::memcpy(&out[k], window.at(ix, iy), sizeof(uint32_t));
    }
}

}  // namespace paintcore
