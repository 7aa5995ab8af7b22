#include "paintcore/memory/image/il_pixel_blend.h"
#include "paintcore/memory/resample/resample_filters.h"

#include <cmath>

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

}  // namespace paintcore
