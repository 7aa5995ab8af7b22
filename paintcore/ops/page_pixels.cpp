/*
 * Scales a rectangle of a memory image into a word buffer by bilinear sampling. The placement is
 * worked out first, in destination pixels, and then turned back into 16.16 fixed-point source
 * positions that advance by a constant step. Each row is written in two runs: columns that blend
 * with their right neighbour, then a tail that repeats one edge sample. The clamps and zeroed
 * weights together keep the reads inside the image.
 */
#include "paintcore/ops/page_pixels.h"

#include <algorithm>
#include <cmath>

namespace paintcore {

namespace {

uint32_t channel(uint32_t p, int k) { return (p >> (8 * k)) & 0xffu; }

}  // namespace

uint32_t BilinearSample(uint32_t p, uint32_t right, uint32_t below, uint32_t belowRight, uint32_t fx, uint32_t fy)
{
    uint32_t r = 0;
    for (int k = 0; k < 4; ++k) {
        // The weights add up to 256, so equal pixels come through unchanged. Channel values 100
        // and 200 with fx 64 give (100 * 192 + 200 * 64) >> 8 = 125.
        uint32_t top = (channel(p, k) * (256 - fx) + channel(right, k) * fx) >> 8;
        uint32_t bottom = (channel(below, k) * (256 - fx) + channel(belowRight, k) * fx) >> 8;
        r |= ((top * (256 - fy) + bottom * fy) >> 8) << (8 * k);
    }
    return r;
}

ScaledPlacement PlaceScaledRead(const ScaledReadImage& image, float x, float y, float width, float height, int dx,
                                int dy, int rowLength, int rowCount)
{
    ScaledPlacement place;
    // An empty image leaves all counts at 0; it must return here because std::clamp needs an upper
    // bound no lower than 0.
    if (image.width < 1 || image.height < 1)
        return place;
    x = std::clamp(x, 0.0f, float(image.width - 1));
    y = std::clamp(y, 0.0f, float(image.height - 1));
    // Uses the x clamped above, which is at most width - 1, so the upper bound here is at least 1.
    width = std::clamp(width, 0.0f, float(image.width) - x);
    height = std::clamp(height, 0.0f, float(image.height) - y);
    place.x0 = int(std::round(image.sx * x));
    place.y0 = int(std::round(image.sy * y));
    // Never more than the destination holds from (dx, dy) on, and never less than nothing.
    place.cx = std::min(int(std::ceil(width * image.sx)), std::max(rowLength - dx, 0));
    place.cy = std::min(int(std::ceil(height * image.sy)), std::max(rowCount - dy, 0));
    return place;
}

int ReadScaledBilinear(const ScaledReadImage& image, float x, float y, float width, float height, uint32_t* dst, int dx,
                       int dy, int rowLength, int rowCount)
{
    if (dy > rowCount || image.width < 1 || image.height < 1)
        return 0;
    const int W = image.width, H = image.height;
    const float invx = 1.0f / image.sx, invy = 1.0f / image.sy;
    // Source distance per destination pixel in 16.16 form, rounded: a scale of 2 gives 32768, half
    // a pixel.
    const uint32_t stepx = uint32_t(int64_t(double(invx) * 65536.0 + 0.5));
    const uint32_t stepy = uint32_t(int64_t(double(invy) * 65536.0 + 0.5));
    const ScaledPlacement place = PlaceScaledRead(image, x, y, width, height, dx, dy, rowLength, rowCount);
    int cx = place.cx;
    uint32_t* out = dst + long(dy) * rowLength + dx;
    const uint32_t maxx = uint32_t(W - 1) << 16, maxy = uint32_t(H - 1) << 16;
    uint32_t ys = uint32_t(int64_t(double(place.y0) * double(invy) * 65536.0));
    uint32_t xs = uint32_t(int64_t(double(place.x0) * double(invx) * 65536.0));
    // Columns whose sample position lies beyond the last column repeat the
    // edge sample; there are never more of them than columns to write.
    int tail = 0;
    const uint32_t xend = xs + stepx * uint32_t(cx);
    if (xend > maxx && stepx > 0) {
        // Rounded up, so that each column before the tail starts below the last source column and
        // may read its right neighbour. With 4 source columns at scale 2 and 8 to write, xend is
        // 262144 and maxx 196608, which gives a tail of 2 and leaves 6.
        tail = int(std::min<uint64_t>((uint64_t(xend - maxx) + stepx - 1) / stepx, uint64_t(cx)));
        cx -= tail;
    }
    // Rounding in the placement can start past the last column: x 3 at scale 0.5 rounds to 2,
    // which maps back to 4. This comes after the tail is counted, so those columns are in it.
    xs = std::min(xs, maxx);
    ys = std::min(ys, maxy);
    for (int r = 0; r < place.cy; ++r) {
        uint32_t fy = (ys >> 8) & 0xffu;
        const int row = std::min(int(ys >> 16), H - 1);
        int next = W;
        // The last row has no row below, so it is blended with itself at weight 0.
        if (row == H - 1) {
            next = 0;
            fy = 0;
        }
        const uint32_t* line = image.pixels + long(row) * W;
        // A neighbour with weight 0 is not read: it may lie past the image.
        auto sample = [&](int column, uint32_t fx, int below, uint32_t wy) {
            const uint32_t* p = line + column;
            uint32_t right = fx ? p[1] : p[0];
            uint32_t under = wy ? p[below] : p[0];
            uint32_t underRight = wy ? (fx ? p[below + 1] : p[below]) : right;
            return BilinearSample(p[0], right, under, underRight, fx, wy);
        };
        uint32_t xpos = xs;
        for (int i = 0; i < cx; ++i) {
            out[i] = sample(int(xpos >> 16), (xpos >> 8) & 0xffu, next, fy);
            xpos += stepx;
        }
        if (tail > 0) {
            uint32_t fx = (xpos >> 8) & 0xffu;
            const int column = std::min(int(xpos >> 16), W - 1);
            int below = next;
            uint32_t wy = fy;
            // The last column has no right neighbour, so its weight is dropped before sample could
            // read past the row.
            if (column == W - 1) {
                fx = 0;
                if (row >= std::max(0, H - 2)) {
                    below = 0;
                    wy = 0;
                }
            }
            const uint32_t edge = fx == 0 && wy == 0 ? line[column] : sample(column, fx, below, wy);
            std::fill_n(out + cx, tail, edge);
        }
        ys = std::min(ys + stepy, maxy);
        out += rowLength;
    }
    return 0;
}

}  // namespace paintcore
