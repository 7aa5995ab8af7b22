// Rotated reads of the picture image: every pixel of the placed rectangle's
// bounding box is mapped back into the picture and sampled.

#include "paintcore/host/paint_core_host.h"
#include "paintcore/memory/image/il_bspline_table.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_picture_view.h"
#include "paintcore/memory/image/il_pixel_blend.h"
#include "paintcore/memory/image/il_rotated_walk.h"

#include <cmath>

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
    const uint32_t* weights = bsplineWeights();
    const uint32_t outside = channels == 4 ? 0 : (fill & 0xFF);
    walk.run([&](int col, int row, int64_t X, int64_t Y) {
        X += originX;
        Y += originY;
        if (X < 0 || Y < 0 || (X >> 16) >= view.width || (Y >> 16) >= view.height) {
            dest.put(col, row, fill);
            return;
        }
        const int xi = static_cast<int>(X >> 16), yi = static_cast<int>(Y >> 16);
        const uint32_t fx = static_cast<uint32_t>((X >> 8) & 0xFF), fy = static_cast<uint32_t>((Y >> 8) & 0xFF);
        if (filter == ilFilterBilinear) {
            const bool right = xi + 1 < view.width, up = yi + 1 < view.height;
            const uint32_t a = view.pixel(channels, xi, yi);
            const uint32_t b = right ? view.pixel(channels, xi + 1, yi) : outside;
            const uint32_t c = up ? view.pixel(channels, xi, yi + 1) : outside;
            const uint32_t d = right && up ? view.pixel(channels, xi + 1, yi + 1) : outside;
            dest.put(col, row, channels == 4 ? bilinear4(a, b, c, d, fx, fy) : bilinear1(a, b, c, d, fx, fy));
        } else if (filter == ilFilterCubic) {
            const bool inside = xi >= 1 && yi >= 1 && xi + 2 < view.width && yi + 2 < view.height;
            dest.put(col, row, cubicSample(view, channels, xi, yi, weights[fx], weights[fy], !inside));
        } else {
            dest.put(col, row, view.pixel(channels, xi, yi));
        }
    });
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
