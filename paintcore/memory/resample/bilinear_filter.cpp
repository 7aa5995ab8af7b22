#include "paintcore/memory/image/il_pixel_blend.h"
#include "paintcore/memory/resample/bilinear_block.h"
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

namespace {

// std::floor to an int in fewer steps, for positions inside the int range.
inline int floorToInt(double x)
{
    const int i = static_cast<int>(x);
    return i - (x < i);
}

}  // namespace

void BilinearFilter::SamplePixels(uint32_t* out, int count, double u, double v, double du, double dv) const
{
    using kyTiledImage::PixelReader;
    using kyTiledImage::tileNumber;
    constexpr int kSide = kyTiledImage::kTileSize;
    // The window where a block is read straight: the part of the current
    // tile inside the source. A block lies in it when its upper-left sample
    // is at most width - 2 and height - 2 past the window's corner.
    int windowX = 0, windowY = 0;
    unsigned spanX = 0, spanY = 0;
    const uint32_t* origin = nullptr;  // the word of the tile's (0, 0)
    int originX = 0, originY = 0;
    bool repeated = false;
    for (int k = 0; k < count; ++k, u += du, v += dv) {
        // As bilinearStep, with the same operations.
        const double x = u + 0.5, y = v + 0.5;
        const int ix = floorToInt(x), iy = floorToInt(y);
        const uint32_t wx = static_cast<uint32_t>(255 * (x - ix)), wy = static_cast<uint32_t>(255 * (y - iy));
        if (static_cast<unsigned>(ix - 1 - windowX) >= spanX || static_cast<unsigned>(iy - 1 - windowY) >= spanY) {
            // Another tile, or a block over a seam or an edge.
            const bool inside = ix - 1 >= x0 && ix < x1 && iy - 1 >= y0 && iy < y1;
            const int tx = tileNumber(ix), ty = tileNumber(iy);
            const void* tile = nullptr;
            const PixelReader::RunLayout layout = inside && tileNumber(ix - 1) == tx && tileNumber(iy - 1) == ty
                                                      ? source->tileAt(ix, iy, &tile)
                                                      : PixelReader::Scattered;
            if (layout == PixelReader::Scattered) {
                spanX = spanY = 0;
                SamplePixel(out[k], u, v);
                continue;
            }
            repeated = layout == PixelReader::Repeated;
            origin = static_cast<const uint32_t*>(tile);
            originX = tx * kSide;
            originY = ty * kSide;
            windowX = originX > x0 ? originX : x0;
            windowY = originY > y0 ? originY : y0;
            spanX = static_cast<unsigned>((originX + kSide < x1 ? originX + kSide : x1) - windowX - 1);
            spanY = static_cast<unsigned>((originY + kSide < y1 ? originY + kSide : y1) - windowY - 1);
        }
        if (repeated) {
            uint32_t word;
            std::memcpy(&word, origin, sizeof word);
            out[k] = bilinear4(word, word, word, word, wx, wy);
        } else {
            out[k] = BilinearBlock(origin + (iy - 1 - originY) * kSide + (ix - 1 - originX), kSide, wx, wy);
        }
    }
}

}  // namespace paintcore
