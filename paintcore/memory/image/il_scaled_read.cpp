// Scaled reads of the picture image: the placement's first destination pixel,
// the very-large-scale fill, the identity copy, and the nearest, bilinear and
// cubic kernels for one and four channels, followed by the colour pass.

#include "paintcore/host/paint_core_host.h"
#include "paintcore/memory/image/il_bspline_table.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_picture_view.h"
#include "paintcore/memory/image/il_pixel_blend.h"
#include "paintcore/memory/image/il_scaled_read_rows.h"
#include "paintcore/memory/image/processor_features.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The destination part of a scaled read: outW x outH pixels from (dx, dy) of
// the buffer, the first being (outX, outY) of the scaled picture.
struct ilScaledExtent {
    // The source rectangle in picture pixels, already clamped into the picture.
    float x, y, w, h;
    // Sizes can come out zero or negative when nothing lands in the buffer; drawPlaced tests for
    // that before it runs a kernel.
    int outX, outY, outW, outH;
    int dx, dy;
};

// 16.16 stepping of the nearest and four-channel bilinear kernels.
struct ilFixedSteps {
    // The pixel is position >> 16. posX0 stays the start of every row while posY moves down, and
    // maxX and maxY are the last column and row with a zero fraction.
    int64_t stepX, stepY, posX0, posY, maxX, maxY;
    // `start` is added to both start positions (half a pixel or none).
    ilFixedSteps(const ilScaledExtent& e, float sx, float sy, int width, int height, int64_t start)
    {
        const float rx = 1.0f / sx, ry = 1.0f / sy;
        // The step is the reciprocal of the scale, rounded to the nearest unit. At scale 2 it is
        // 32768, half a source pixel, and outX = 3 starts at 98304, which is pixel 1 and a half.
        stepX = static_cast<int64_t>(65536.0f * rx + 0.5f);
        stepY = static_cast<int64_t>(65536.0f * ry + 0.5f);
        posX0 = static_cast<int64_t>(static_cast<float>(e.outX) * rx * 65536.0f) + start;
        posY = static_cast<int64_t>(static_cast<float>(e.outY) * ry * 65536.0f) + start;
        maxX = static_cast<int64_t>(width - 1) << 16;
        maxY = static_cast<int64_t>(height - 1) << 16;
    }
    // Keeps the first position inside the picture even when rounding outX or outY has put it past
    // the last pixel.
    void limitStarts()
    {
        posX0 = std::min(posX0, maxX);
        posY = std::min(posY, maxY);
    }
    // Rows past the bottom stay on the last one, so posY >> 16 remains a valid row index once
    // limitStarts has been called.
    void nextRow() { posY = std::min(posY + stepY, maxY); }
};

// The kernels of one scaled draw. The reader only refers to the image, whose axis tables
// bilinear1Kernel and cubicKernel look up, so drawPlaced builds those tables before it calls
// either; the other kernels step through the picture with ilFixedSteps. In each of them dw is the
// buffer's row length in pixels.
struct ilScaledReader {
    ilMBMemoryImg& image;
    ilPictureView view;
    int channels;
    float sx, sy;

    void nearest4(const ilScaledExtent& e, void* out, int dw) const;
    void nearest1(const ilScaledExtent& e, void* out, int dw) const;
    void bilinear4Kernel(const ilScaledExtent& e, void* out, int dw, int dh) const;
    void bilinear1Kernel(const ilScaledExtent& e, void* out, int dw) const;
    void cubicKernel(const ilScaledExtent& e, void* out, int dw) const;
};

namespace {

// A value that is not a number fails both comparisons and comes back unchanged.
float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Clamps the source rectangle into the picture.
void clampSource(float& x, float& y, float& w, float& h, int width, int height)
{
    // The position goes first because the size limit depends on it: in a picture 100 wide, x = 120
    // and w = 50 become x = 99 and w = 1. Moving x in from the left does not shorten w, so a
    // caller that wants the hidden part cut off does that itself, as resampleTransformed does.
    x = clampf(x, 0, static_cast<float>(width - 1));
    y = clampf(y, 0, static_cast<float>(height - 1));
    w = clampf(w, 0, static_cast<float>(width) - x);
    h = clampf(h, 0, static_cast<float>(height) - y);
}

// The written part never starts before the buffer: a negative first pixel
// skips the columns and rows that would lie outside it.
ilScaledExtent scaledExtent(float x, float y, float w, float h, float sx, float sy, int dx, int dy, int dw, int dh,
                            int width, int height)
{
    ilScaledExtent e;
    clampSource(x, y, w, h, width, height);
    e.x = x, e.y = y, e.w = w, e.h = h;
    e.outX = roundHalfAway(sx * x);
    e.outY = roundHalfAway(sy * y);
    // Rounded up, so a partly covered last column is still written, then cut at the buffer's right
    // edge. For a negative dx the limit dw - dx is larger than the buffer; adding dx below brings
    // it back to dw at most.
    e.outW = std::min(static_cast<int>(std::ceil(w * sx)), dw - dx);
    e.outH = std::min(static_cast<int>(std::ceil(h * sy)), dh - dy);
    // With scale 2, w = 50, dx = -10 and dw = 60, the width is first min(100, 70) = 70. Then outX
    // moves on by 10, outW becomes 60 and dx becomes 0.
    if (dx < 0) {
        e.outX -= dx;
        e.outW += dx;
        dx = 0;
    }
    if (dy < 0) {
        e.outY -= dy;
        e.outH += dy;
        dy = 0;
    }
    e.dx = dx, e.dy = dy;
    return e;
}

// An index in pixels, not bytes: callers that form a byte pointer to four-channel data multiply it
// by 4.
size_t at(int x, int y, int dw) { return static_cast<size_t>(y) * dw + x; }

// The SSE2 rows need both a build that contains them and a processor that reports the feature.
// They are built from the plain set.
ilScaledReadRows chooseScaledReadRows()
{
#ifdef __SSE2__
    if (ProcessorHasSse2())
        return Sse2ScaledReadRows(PlainScaledReadRows());
#endif
    return PlainScaledReadRows();
}

}  // namespace

// Has no bounds test: the caller picks n so that every position read lies in the row. Pixels are
// written with memcpy, which needs no alignment of the output.
void Nearest4RowPlain(const uint8_t* row, int64_t pos, int64_t step, uint8_t* out, int n)
{
    for (int k = 0; k < n; ++k, pos += step, out += 4) {
        const uint32_t v = ilPictureView::wordAt(row, static_cast<int>(pos >> 16));
        std::memcpy(out, &v, 4);
    }
}

// Reads the pixel to the right even when its weight is 0, so the caller must end the run before
// the last column. Both row pointers may be the same row, which bilinear4Kernel uses at the bottom
// of the picture.
void Bilinear4RowPlain(const uint8_t* top, const uint8_t* below, int64_t pos, int64_t step, uint32_t fy, uint8_t* out,
                       int n)
{
    for (int k = 0; k < n; ++k, pos += step, out += 4) {
        const int xi = static_cast<int>(pos >> 16);
        // The weight is the upper byte of the fraction: position 0x18000 gives pixel 1 and weight
        // 128.
        const uint32_t fx = static_cast<uint32_t>((pos >> 8) & 0xFF);
        const uint32_t v = bilinear4(ilPictureView::wordAt(top, xi), ilPictureView::wordAt(top, xi + 1),
                                     ilPictureView::wordAt(below, xi), ilPictureView::wordAt(below, xi + 1), fx, fy);
        std::memcpy(out, &v, 4);
    }
}

// The set that works on any processor, and the starting point for the SSE2 one. The reference
// stays valid for the rest of the program.
const ilScaledReadRows& PlainScaledReadRows()
{
    static const ilScaledReadRows plain{Nearest4RowPlain, Bilinear4RowPlain, false};
    return plain;
}

const ilScaledReadRows& ScaledReadRowsForCpu()
{
    // A function-local static: initialised exactly once, safely across threads.
    static const ilScaledReadRows chosen = chooseScaledReadRows();
    return chosen;
}

void ilScaledReader::nearest4(const ilScaledExtent& e, void* out, int dw) const
{
    // Starting half a pixel further on turns truncation into rounding: at scale 2, destination
    // column 1 lies at 0.5 and reads pixel 1.
    ilFixedSteps f(e, sx, sy, view.width, view.height, 0x8000);
    int outW = e.outW, tail = 0;
    // The row function does not check its positions, so the run is shortened until even the
    // position just after it is no greater than maxX. The columns taken off are filled separately
    // below.
    while (outW > 0 && f.posX0 + outW * f.stepX > f.maxX) {
        --outW;
        ++tail;
    }
    f.limitStarts();
    const ilScaledReadRows& rows = ScaledReadRowsForCpu();
    for (int j = 0; j < e.outH; ++j, f.nextRow()) {
        const uint8_t* row = view.row(static_cast<int>(f.posY >> 16));
        rows.nearest4(row, f.posX0, f.stepX, static_cast<uint8_t*>(out) + at(e.dx, e.dy + j, dw) * 4, outW);
        // With an empty run the start position is used instead; limitStarts has already brought it
        // into the row.
        const int64_t lastPos = outW > 0 ? f.posX0 + (outW - 1) * f.stepX : f.posX0;
        const uint32_t last = ilPictureView::wordAt(row, static_cast<int>(lastPos >> 16));
        for (int k = 0; k < tail; ++k)
            storePixel(out, 4, at(e.dx + outW + k, e.dy + j, dw), last);
    }
}

void ilScaledReader::nearest1(const ilScaledExtent& e, void* out, int dw) const
{
    // No half pixel is added here, so positions truncate: at scale 2, columns 0 and 1 both read
    // pixel 0.
    ilFixedSteps f(e, sx, sy, view.width, view.height, 0);
    f.limitStarts();
    for (int j = 0; j < e.outH; ++j, f.nextRow()) {
        const int row = static_cast<int>(f.posY >> 16);
        for (int k = 0; k < e.outW; ++k) {
            // Each column is limited on its own, so this kernel needs no separate tail.
            // Multiplying from the row start also leaves posX0 unchanged for the next row.
            const int col = static_cast<int>(std::min(f.posX0 + k * f.stepX, f.maxX) >> 16);
            storePixel(out, 1, at(e.dx + k, e.dy + j, dw), view.byte(col, row));
        }
    }
}

void ilScaledReader::bilinear4Kernel(const ilScaledExtent& e, void* out, int dw, int dh) const
{
    if (e.dy > dh)
        return;
    ilFixedSteps f(e, sx, sy, view.width, view.height, 0);
    const int64_t stepX = f.stepX;
    int outW = std::max(e.outW, 0), tail = 0;
    // Counts the columns to take off, rounded up, so that the position after the run is at most
    // maxX and each pixel in the run has a right neighbour. For a picture 4 wide at scale 2 with
    // outW = 8, the end is 262144 and maxX is 196608; the excess of 65536 over a step of 32768
    // gives a tail of 2 and a run of 6. The limit to outW covers a start that is already past
    // maxX.
    if (stepX > 0 && f.posX0 + stepX * outW > f.maxX) {
        tail = static_cast<int>(std::min<int64_t>((f.posX0 + stepX * outW - f.maxX + stepX - 1) / stepX, outW));
        outW -= tail;
    }
    f.limitStarts();
    const int lastCol = view.width - 1, lastRow = view.height - 1;
    const ilScaledReadRows& rows = ScaledReadRowsForCpu();
    for (int j = 0; j < e.outH; ++j, f.nextRow()) {
        const int yi = static_cast<int>(std::min<int64_t>(f.posY >> 16, lastRow));
        uint32_t fy = static_cast<uint32_t>((f.posY >> 8) & 0xFF);
        int below = yi + 1;
        // The last row has no row below it, so it is blended with itself at weight 0 and no read
        // leaves the picture.
        if (yi == lastRow) {
            below = yi;
            fy = 0;
        }
        rows.bilinear4(view.row(yi), view.row(below), f.posX0, stepX, fy,
                       static_cast<uint8_t*>(out) + at(e.dx, e.dy + j, dw) * 4, outW);
        // The position of the first tail column. Its value is worked out once per row and repeated
        // over the whole tail.
        const int64_t pos = f.posX0 + stepX * outW;
        if (tail > 0) {
            const int xi = static_cast<int>(std::min<int64_t>(pos >> 16, lastCol));
            uint32_t fx = static_cast<uint32_t>((pos >> 8) & 0xFF);
            int tailBelow = below;
            uint32_t tailFy = fy;
            if (xi == lastCol) {
                fx = 0;
                // In the last column the vertical blend is dropped from the last row but one
                // onwards: in a picture 10 high, for yi = 8 and 9. The lower limit of 0 covers a
                // picture of a single row.
                if (yi >= std::max(view.height - 2, 0)) {
                    tailBelow = yi;
                    tailFy = 0;
                }
            }
            // A zero weight never needs its tap: read the pixel itself there.
            const int right = fx != 0 ? xi + 1 : xi;
            const uint32_t v = (fx != 0 || tailFy != 0)
                                   ? bilinear4(view.word(xi, yi), view.word(right, yi), view.word(xi, tailBelow),
                                               view.word(right, tailBelow), fx, tailFy)
                                   : view.word(xi, yi);
            for (int k = 0; k < tail; ++k)
                storePixel(out, 4, at(e.dx + outW + k, e.dy + j, dw), v);
        }
    }
}

// Takes its positions from the axis tables instead of stepping, so the tables must cover columns
// outX to outX + outW - 1 and the matching rows.
void ilScaledReader::bilinear1Kernel(const ilScaledExtent& e, void* out, int dw) const
{
    const ilAxisScale& xs = image.xScale;
    const ilAxisScale& ys = image.yScale;
    for (int j = 0; j < e.outH; ++j) {
        const int32_t ey = ys.entry(e.outY + j);
        // A table entry holds the pixel above its low byte and the weight in it: 0x0180 is pixel 1
        // with weight 128.
        const int yi = ey >> 8;
        const uint32_t fy = ey & 0xFF;
        for (int i = 0; i < e.outW; ++i) {
            const int32_t ex = xs.entry(e.outX + i);
            const int xi = ex >> 8;
            const uint32_t fx = ex & 0xFF;
            uint32_t a, b, c, d;
            // Away from the edges all four pixels exist and are read directly. Elsewhere the
            // coordinates are clamped, so a missing neighbour repeats the edge pixel.
            if (xi > 0 && xi < view.width - 1 && yi > 0 && yi < view.height - 1) {
                a = view.byte(xi, yi), b = view.byte(xi + 1, yi);
                c = view.byte(xi, yi + 1), d = view.byte(xi + 1, yi + 1);
            } else {
                a = view.clamped(1, xi, yi), b = view.clamped(1, xi + 1, yi);
                c = view.clamped(1, xi, yi + 1), d = view.clamped(1, xi + 1, yi + 1);
            }
            storePixel(out, 1, at(e.dx + i, e.dy + j, dw), bilinear1(a, b, c, d, fx, fy));
        }
    }
}

// Serves both channel counts. The low byte of a table entry picks one packed set of weights,
// looked up once per row for y and once per column for x.
void ilScaledReader::cubicKernel(const ilScaledExtent& e, void* out, int dw) const
{
    const uint32_t* weights = bsplineWeights();
    const ilAxisScale& xs = image.xScale;
    const ilAxisScale& ys = image.yScale;
    for (int j = 0; j < e.outH; ++j) {
        const int32_t ey = ys.entry(e.outY + j);
        const int yi = ey >> 8;
        const uint32_t wy = weights[ey & 0xFF];
        for (int i = 0; i < e.outW; ++i) {
            const int32_t ex = xs.entry(e.outX + i);
            const int xi = ex >> 8;
            const uint32_t wx = weights[ex & 0xFF];
            // The samples reach from xi - 1 to xi + 2, so in a picture 8 wide only xi from 1 to 5
            // can skip clamping. Unlike warpToQuad, this kernel still draws the pixels nearer the
            // edge, with clamped reads.
            const bool inside = xi > 0 && xi < view.width - 2 && yi > 0 && yi < view.height - 2;
            const uint32_t v = cubicSample(view, channels, xi, yi, wx, wy, !inside);
            storePixel(out, channels, at(e.dx + i, e.dy + j, dw), v);
        }
    }
}

// Changes four-byte pixels in place, with byte k of the multiplier and of the addend applied to
// byte k of each pixel. The box must already lie inside the buffer.
void applyColorTransformBox(int x, int y, int width, int height, void* buffer, int dw, uint32_t multiplier,
                            uint32_t addend)
{
    // This exit matters for exactness as well as speed: a multiplier byte of 255 is slightly less
    // than one, since 200 * 255 >> 8 is 199. The addend's top byte is left out of the test.
    if (multiplier == 0xFFFFFFFFu && (addend & 0xFFFFFF) == 0)
        return;
    for (int row = y; row < y + height; ++row) {
        uint8_t* p = static_cast<uint8_t*>(buffer) + at(x, row, dw) * 4;
        for (int i = 0; i < width * 4; ++i) {
            const int k = i & 3;
            const uint32_t m = (multiplier >> (8 * k)) & 0xFF, a = (addend >> (8 * k)) & 0xFF;
            // The addend is scaled by 256 to match the product, and the sum is capped so that it
            // cannot wrap. With p = 200 and m = 128, an addend of 100 gives 51200 >> 8 = 200,
            // while 200 gives 76800, capped to 65535, hence 255.
            p[i] = static_cast<uint8_t>(std::min<uint32_t>(65535, p[i] * m + a * 256) >> 8);
        }
    }
}

// The caller chooses the destination pixel here, whereas resampleTransformed derives it from the
// draw offset.
int ilMBMemoryImg::resampleRect(float x, float y, float w, float h, void* out, int dx, int dy, int dw, int dh)
{
    return drawPlaced(x, y, w, h, out, dx, dy, dw, dh);
}

int ilMBMemoryImg::resampleTransformed(float x, float y, float w, float h, void* out, int dw, int dh)
{
    bsplineWeights();
    // Done before the first clamp, which depends on the picture's size.
    refreshForRead();
    clampSource(x, y, w, h, xsize, ysize);
    const float sx = xScale.factor, sy = yScale.factor;
    float gx = sx * x - drawOffsetX, gy = sy * y - drawOffsetY;
    // A start left of the buffer is cut off in source pixels. With sx = 2, x = 10 and an offset of
    // 50, gx is -30, so x moves on by 15 to 25, w loses 15 and the drawing starts at 0.
    if (gx < 0) {
        const float skip = -gx / sx;
        x += skip;
        w -= skip;
        gx = 0;
    }
    if (gy < 0) {
        const float skip = -gy / sy;
        y += skip;
        h -= skip;
        gy = 0;
    }
    // The cut can push the start past the picture or make a size negative; clamping again brings
    // the start back and turns such a size into 0.
    clampSource(x, y, w, h, xsize, ysize);
    return drawPlaced(x, y, w, h, out, roundHalfAway(gx), roundHalfAway(gy), dw, dh);
}

// Tries the special cases first and the kernels last: the one-pixel fill, the empty request, the
// plain copy, the rotated draw, then the scaled kernels. Each case relies on the earlier ones
// having returned.
int ilMBMemoryImg::drawPlaced(float x, float y, float w, float h, void* out, int dx, int dy, int dw, int dh)
{
    bsplineWeights();
    if (w < 0)
        w = 0;
    if (h < 0)
        h = 0;
    if (refreshForRead() != 0)
        return status;
    const float sx = xScale.factor, sy = yScale.factor;
    if ((sx > 4096 || sy > 4096) && angle == 0) {
        if (!out)
            return ilNoSource;
        // One source pixel covers everything from (dx, dy) to the buffer's end.
        const int tx = truncToInt32(x), ty = truncToInt32(y);
        // Starts at zero so that bytes the one-pixel read does not fill have a defined value.
        uint32_t word = 0;
        readTile(tx, ty, 0, 1, 1, 1, &word, tx, ty, 0, 1, 1, 1);
        for (int row = std::max(dy, 0); row < dh; ++row)
            for (int col = std::max(dx, 0); col < dw; ++col)
                storePixel(out, csize == 4 ? 4 : 1, at(col, row, dw), word);
        return 0;
    }
    if (!out) {
        recordReadStatus(ilNoSource);
        return ilNoSource;
    }
    // The products are formed in double and in 64 bits, so large sizes do not overflow.
    if (static_cast<double>(w) * h <= 0 || static_cast<int64_t>(dw) * dh <= 0)
        return status = 0;
    if (sx == 1 && sy == 1 && angle == 0 && colorMultiplier == 0xFFFFFFFFu && colorAddend == 0) {
        const int tx = truncToInt32(x), ty = truncToInt32(y);
        // The tile origin is given in picture coordinates: with tx = 10 and dx = 3, buffer column
        // 0 stands for picture column 7, which puts column 10 at buffer column 3.
        const int result =
            readTile(tx, ty, 0, truncToInt32(w), truncToInt32(h), 1, out, tx - dx, ty - dy, 0, dw, dh, 1);
        recordReadStatus(result);
        return result;
    }
    syncAxisFilters();
    // Enlarging along one axis is enough to select the magnify filter: scales of 2 and 0.5 use it
    // for both axes.
    const int filter = (sx > 1 || sy > 1) ? magnifyFilter : minifyFilter;
    const uint8_t* data = static_cast<const uint8_t*>(getBuffer());
    // Only 8-bit pictures of one or four channels, at a positive scale, have
    // kernels; anything else writes nothing.
    if (!data || dataType != ilUInt8 || (csize != 4 && csize != 1) || !(sx > 0) || !(sy > 0))
        return status = 0;
    if (angle != 0) {
        drawRotated(filter, x, y, w, h, out, dx, dy, dw, dh);
        return status = 0;
    }
    const ilScaledExtent e = scaledExtent(x, y, w, h, sx, sy, dx, dy, dw, dh, xsize, ysize);
    if (e.outW <= 0 || e.outH <= 0)
        return status = 0;
    ilScaledReader reader{*this, ilPictureView{data, xsize, ysize}, csize, sx, sy};
    // Only the table-driven kernels need this. The range is widened to whole pixels: x = 1.5 and w
    // = 3 cover 1 to 5.
    if ((filter == ilFilterBilinear && csize == 1) || filter == ilFilterCubic) {
        xScale.buildAxisTable(static_cast<int>(std::floor(e.x)), static_cast<int>(std::ceil(e.x + e.w)), 0, xsize);
        yScale.buildAxisTable(static_cast<int>(std::floor(e.y)), static_cast<int>(std::ceil(e.y + e.h)), 0, ysize);
    }
    if (filter == ilFilterBilinear)
        csize == 4 ? reader.bilinear4Kernel(e, out, dw, dh) : reader.bilinear1Kernel(e, out, dw);
    else if (filter == ilFilterCubic)
        reader.cubicKernel(e, out, dw);
    else
        csize == 4 ? reader.nearest4(e, out, dw) : reader.nearest1(e, out, dw);
    // Runs over exactly the pixels the kernel has just written, so it must follow the kernel and
    // happen once. The earlier returns do not pass through here.
    if (csize == 4)
        applyColorTransformBox(e.dx, e.dy, e.outW, e.outH, out, dw, colorMultiplier, colorAddend);
    return status = 0;
}

// Treats the caller's memory as an 8-bit, four-channel interleaved picture for the length of one
// draw, so the settings made here end with the wrapper.
void drawBufferPlaced(const ilPlacedDraw& d)
{
    ilMBMemoryImg wrapper(const_cast<void*>(d.source), ilSize(d.width, d.height, 1, 4), ilUInt8, ilInterleaved);
    int minify = d.minifyFilter, magnify = d.magnifyFilter;
    // The three debug values force one filter for both directions, overriding the caller's choice.
    switch (PaintCoreHostCallbacks::current().debugSwitch()) {
    case 8220:
        minify = magnify = ilFilterBilinear;
        break;
    case 8221:
        minify = magnify = ilFilterCubic;
        break;
    case 8222:
        minify = magnify = ilFilterNearest;
        break;
    default:
        break;
    }
    wrapper.minifyFilter = minify;
    wrapper.magnifyFilter = magnify;
    wrapper.setColorTransform(d.multiplier[0], d.multiplier[1], d.multiplier[2], d.multiplier[3], d.addend[0],
                              d.addend[1], d.addend[2], d.addend[3]);
    if (d.transform) {
        wrapper.setDrawTransform(d.sx, d.sy, d.angle, d.pivotX, d.pivotY);
        int bw = 0, bh = 0, bx = 0, by = 0;
        // With a transform the whole source is drawn and the destination's size comes from these
        // bounds, not from d.dw and d.dh. The destination must therefore hold bw x bh four-byte
        // pixels, with rows of bw.
        wrapper.getTransformedBounds(0, 0, static_cast<float>(d.width), static_cast<float>(d.height), bw, bh, bx, by);
        wrapper.resampleRect(0, 0, static_cast<float>(d.width), static_cast<float>(d.height), d.destination, 0, 0, bw,
                             bh);
    } else {
        wrapper.setDrawScale(d.sx, d.sy);
        wrapper.resampleRect(d.x, d.y, d.w, d.h, d.destination, 0, 0, d.dw, d.dh);
    }
}
