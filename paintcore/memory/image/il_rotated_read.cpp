// Rotated reads of the picture image: every pixel of the placed rectangle's
// bounding box is mapped back into the picture and sampled.

#include "paintcore/host/paint_core_host.h"
#include "paintcore/memory/image/il_bspline_table.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_picture_view.h"
#include "paintcore/memory/image/il_pixel_blend.h"
#include "paintcore/memory/image/il_rotated_walk.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ilRotatedWalk::ilRotatedWalk(float x, float y, float w, float h, float sx, float sy, float degrees, float px, float py)
{
    Quad placed;
    placed.SetRect(x, y, w, h).Translate(-px, -py).Scale(sx, sy).Rotate(degrees).Translate(px * sx, py * sy);
    placed.BoundingQuad(source);
    const int left = static_cast<int>(std::floor(source.x(0)));
    const int bottom = static_cast<int>(std::floor(source.y(0)));
    width = static_cast<int>(std::ceil(source.x(2))) - left;
    height = static_cast<int>(std::ceil(source.y(2))) - bottom;
    source.Translate(-placed.x(0), -placed.y(0)).Rotate(-degrees).Scale(1.0f / sx, 1.0f / sy);
}

namespace {

// Writes only the pixels that fall inside the buffer.
struct Destination {
    void* buffer;
    int dx, dy, dw, dh, channels;
    void put(int col, int row, uint32_t v) const
    {
        const int x = dx + col, y = dy + row;
        if (x >= 0 && x < dw && y >= 0 && y < dh)
            storePixel(buffer, channels, static_cast<size_t>(y) * dw + x, v);
    }
};

// The rotated read of one filter and channel count. Rows are walked four at
// a time, column by column, so that the four rows' position steps, each
// depending on the one before, overlap; rows the buffer does not hold are
// only started, and columns before its left edge only stepped.
template <int Channels, int Filter>
class RotatedRows {
public:
    // The four-channel cubic sample, a call, is long enough to hide one
    // row's steps.
    static constexpr int kRows = Filter == ilFilterCubic && Channels == 4 ? 1 : 4;

    RotatedRows(const ilPictureView& view, const Destination& dest, uint32_t fill, int64_t originX, int64_t originY)
        : view(view), dest(dest), fill(fill), originX(originX), originY(originY), weights(bsplineWeights())
    {
        // The taps of a sample at pixel (xi, yi): xi - 1 .. xi + 2 for the
        // cubic, xi .. xi + 1 for the bilinear, xi alone for the nearest.
        const int64_t before = Filter == ilFilterCubic ? 1 : 0;
        const int64_t after = Filter == ilFilterCubic ? 2 : (Filter == ilFilterBilinear ? 1 : 0);
        // Pictures narrower than the taps give a negative end: no sample is
        // inside.
        loX = before * 65536, loY = before * 65536;
        const int64_t hiX = (static_cast<int64_t>(view.width) - after) * 65536;
        const int64_t hiY = (static_cast<int64_t>(view.height) - after) * 65536;
        spanX = hiX > loX ? static_cast<uint64_t>(hiX - loX) : 0;
        spanY = hiY > loY ? static_cast<uint64_t>(hiY - loY) : 0;
    }

    void draw(const ilRotatedWalk& walk)
    {
        // The columns of the box that land in the buffer.
        colBegin = std::max(0, -dest.dx);
        colEnd = static_cast<int>(std::min<int64_t>(walk.width, static_cast<int64_t>(dest.dw) - dest.dx));
        if (colBegin >= colEnd)
            return;
        int rows[kRows];
        ilRotated::Stepper along[kRows];
        int count = 0;
        walk.eachRow([&](int row, const ilRotated::Stepper& start) {
            const int y = dest.dy + row;
            if (y < 0 || y >= dest.dh)
                return;
            rows[count] = row;
            along[count++] = start;
            if (count == kRows) {
                drawRows(rows, along, count);
                count = 0;
            }
        });
        if (count > 0)
            drawRows(rows, along, count);
    }

private:
    const ilPictureView view;
    const Destination dest;
    const uint32_t fill;
    const int64_t originX, originY;
    const uint32_t* const weights;
    // Every tap of a sample lies inside the picture from loX and loY on, for
    // spanX and spanY units.
    int64_t loX, loY;
    uint64_t spanX, spanY;
    int colBegin = 0, colEnd = 0;

    void drawRows(int* rows, ilRotated::Stepper* along, int count) const
    {
        // Unused lanes repeat the last row: they write its pixels again with
        // the same values.
        for (int r = count; r < kRows; ++r) {
            rows[r] = rows[count - 1];
            along[r] = along[count - 1];
        }
        // Buffer index of column 0 of each row; the columns drawn keep it
        // inside the buffer.
        int64_t base[kRows];
        for (int r = 0; r < kRows; ++r)
            base[r] = static_cast<int64_t>(dest.dy + rows[r]) * dest.dw + dest.dx;
        uint8_t* const out = static_cast<uint8_t*>(dest.buffer);
        // Local steppers, the lanes unrolled: each lane's position stays in
        // a register from one column to the next.
        ilRotated::Stepper lane[kRows];
        std::copy(along, along + kRows, lane);
        for (int k = 0; k < colBegin; ++k)
#pragma GCC unroll 4
            for (int r = 0; r < kRows; ++r)
                lane[r].advance();
        for (int k = colBegin; k < colEnd; ++k) {
#pragma GCC unroll 4
            for (int r = 0; r < kRows; ++r) {
                lane[r].advance();
                const int64_t x = static_cast<int64_t>(lane[r].x) + originX;
                const int64_t y = static_cast<int64_t>(lane[r].y) + originY;
                const uint32_t v = sample(x, y);
                storePixel(out, Channels, static_cast<size_t>(base[r] + k), v);
            }
        }
    }

    // One unsigned comparison per axis, both always made: the lanes' tests
    // are then plain arithmetic rather than four branches each.
    bool tapsInside(int64_t x, int64_t y) const
    {
        const uint64_t ux = static_cast<uint64_t>(x) - static_cast<uint64_t>(loX);
        const uint64_t uy = static_cast<uint64_t>(y) - static_cast<uint64_t>(loY);
        return (ux < spanX) & (uy < spanY);
    }

    uint32_t pixel(int x, int y) const { return view.pixel(Channels, x, y); }

    uint32_t sample(int64_t x, int64_t y) const
    {
        if (Filter != ilFilterNearest)
            return tapsInside(x, y) ? innerSample(x, y) : edgeSample(x, y);
        // Off the picture, read its first pixel and take the fill instead:
        // selections, no branch.
        const bool inside = tapsInside(x, y);
        const int xi = inside ? static_cast<int>(x >> 16) : 0, yi = inside ? static_cast<int>(y >> 16) : 0;
        const uint32_t v = pixel(xi, yi);
        return inside ? v : fill;
    }

    // A sample whose taps all lie inside the picture.
    uint32_t innerSample(int64_t x, int64_t y) const
    {
        const int xi = static_cast<int>(x >> 16), yi = static_cast<int>(y >> 16);
        const uint32_t fx = static_cast<uint32_t>((x >> 8) & 0xFF), fy = static_cast<uint32_t>((y >> 8) & 0xFF);
        if (Filter == ilFilterBilinear) {
            const uint32_t a = pixel(xi, yi), b = pixel(xi + 1, yi), c = pixel(xi, yi + 1), d = pixel(xi + 1, yi + 1);
            return Channels == 4 ? bilinear4(a, b, c, d, fx, fy) : bilinear1(a, b, c, d, fx, fy);
        }
        // Inlined, the four-channel cubic sample measured two thirds slower
        // than the call.
        if (Filter == ilFilterCubic)
            return Channels == 4 ? borderSample(xi, yi, fx, fy)
                                 : cubicSample(view, Channels, xi, yi, weights[fx], weights[fy], false);
        return pixel(xi, yi);
    }

    // Any sample: off the picture the fill value, else the sample at the
    // picture's edges.
    uint32_t edgeSample(int64_t x, int64_t y) const
    {
        if (x < 0 || y < 0 || (x >> 16) >= view.width || (y >> 16) >= view.height)
            return fill;
        return borderSample(static_cast<int>(x >> 16), static_cast<int>(y >> 16),
                            static_cast<uint32_t>((x >> 8) & 0xFF), static_cast<uint32_t>((y >> 8) & 0xFF));
    }

    // Taps past the picture's right or top edge read as nothing (four
    // channels) or the fill (one); the cubic's taps are clamped into it.
    // Out of line: a few pixels a row come here.
    [[gnu::noinline]] uint32_t borderSample(int xi, int yi, uint32_t fx, uint32_t fy) const
    {
        if (Filter == ilFilterBilinear) {
            const uint32_t outside = Channels == 4 ? 0 : (fill & 0xFF);
            const bool right = xi + 1 < view.width, up = yi + 1 < view.height;
            const uint32_t a = pixel(xi, yi);
            const uint32_t b = right ? pixel(xi + 1, yi) : outside;
            const uint32_t c = up ? pixel(xi, yi + 1) : outside;
            const uint32_t d = right && up ? pixel(xi + 1, yi + 1) : outside;
            return Channels == 4 ? bilinear4(a, b, c, d, fx, fy) : bilinear1(a, b, c, d, fx, fy);
        }
        if (Filter == ilFilterCubic) {
            const bool inside = xi >= 1 && yi >= 1 && xi + 2 < view.width && yi + 2 < view.height;
            return cubicSample(view, Channels, xi, yi, weights[fx], weights[fy], !inside);
        }
        return pixel(xi, yi);
    }
};

template <int Channels, int Filter>
void drawRotatedRows(const ilRotatedWalk& walk, const ilPictureView& view, const Destination& dest, uint32_t fill,
                     int64_t originX, int64_t originY)
{
    RotatedRows<Channels, Filter>(view, dest, fill, originX, originY).draw(walk);
}

template <int Channels>
void drawRotatedRows(int filter, const ilRotatedWalk& walk, const ilPictureView& view, const Destination& dest,
                     uint32_t fill, int64_t originX, int64_t originY)
{
    if (filter == ilFilterBilinear)
        drawRotatedRows<Channels, ilFilterBilinear>(walk, view, dest, fill, originX, originY);
    else if (filter == ilFilterCubic)
        drawRotatedRows<Channels, ilFilterCubic>(walk, view, dest, fill, originX, originY);
    else
        drawRotatedRows<Channels, ilFilterNearest>(walk, view, dest, fill, originX, originY);
}

}  // namespace

void ilMBMemoryImg::drawRotated(int filter, float x, float y, float w, float h, void* out, int dx, int dy, int dw,
                                int dh)
{
    const ilRotatedWalk walk(x, y, w, h, xScale.factor, yScale.factor, angle, pivotX, pivotY);
    const ilPictureView view{static_cast<const uint8_t*>(getBuffer()), xsize, ysize};
    const int channels = csize;
    const Destination dest{out, dx, dy, dw, dh, channels};
    uint32_t fill = 0;
    std::memcpy(&fill, fillValue.getData(), channels == 4 ? 4 : 1);
    // The walk gives positions relative to the rectangle's origin.
    const int64_t originX = static_cast<int64_t>(ilRotated::toFixed(x));
    const int64_t originY = static_cast<int64_t>(ilRotated::toFixed(y));
    if (channels == 4)
        drawRotatedRows<4>(filter, walk, view, dest, fill, originX, originY);
    else
        drawRotatedRows<1>(filter, walk, view, dest, fill, originX, originY);
}

int ilMBMemoryImg::readScaled(float x, float y, float w, float h, void* out, int dx, int dy, int dw, int dh, int flag)
{
    if (w < 0)
        w = 0;
    if (h < 0)
        h = 0;
    if (refreshForRead() != 0)
        return status;
    if (!out) {
        recordReadStatus(ilNoSource);
        return ilNoSource;
    }
    if (static_cast<double>(w) * h <= 0 || static_cast<int64_t>(dw) * dh <= 0)
        return status = 0;
    const uint8_t* data = static_cast<const uint8_t*>(getBuffer());
    // The sampling reads four-byte pixels: any other picture is left alone.
    if (!data || csize != 4 || dataType != ilUInt8 || !(xScale.factor > 0) || !(yScale.factor > 0))
        return status = 0;
    uint32_t background = 0;
    if (PaintManagerServices* manager = PaintManagerServices::current())
        if (const kyColorRGBA* color = manager->GetBackgroundColor(-2))
            color->toPackedRGBA(&background);
    const ilPictureView view{data, xsize, ysize};
    const Destination dest{out, dx, dy, dw, dh, 4};
    const int tx = static_cast<int>(x), ty = static_cast<int>(y);
    const int rx = roundHalfAway(x), ry = roundHalfAway(y);
    const ilRotatedWalk walk(x, y, w, h, xScale.factor, yScale.factor, angle, pivotX, pivotY);
    walk.run([&](int col, int row, int64_t X, int64_t Y) {
        const int xi = static_cast<int>(X >> 16), yi = static_cast<int>(Y >> 16);
        const bool inImage = !(X < 0 || Y < 0 || xi >= view.width || yi >= view.height);
        uint32_t v = background;
        if (inImage) {
            const int sumX = static_cast<int>(x + static_cast<float>(xi));
            const int sumY = static_cast<int>(y + static_cast<float>(yi));
            if (sumY > 0 && sumY < view.height - 1 && sumX > 0 && sumX < view.width - 1) {
                const int cx = tx + xi, cy = ty + yi;
                const bool right = xi + 1 < view.width && cx + 1 < view.width;
                const bool up = yi + 1 < view.height && cy + 1 < view.height;
                const uint32_t fx = static_cast<uint32_t>((X >> 8) & 0xFF);
                const uint32_t fy = static_cast<uint32_t>((Y >> 8) & 0xFF);
                v = bilinear4(view.word(cx, cy), right ? view.word(cx + 1, cy) : 0, up ? view.word(cx, cy + 1) : 0,
                              right && up ? view.word(cx + 1, cy + 1) : 0, fx, fy);
            }
        } else if (flag) {
            const int cx = tx + xi, cy = ty + yi;
            if (cy > 0 && cy < view.height - 1 && cx > 0 && cx < view.width - 1)
                v = view.word(rx + xi, ry + yi);
        }
        dest.put(col, row, v);
    });
    return status = 0;
}
