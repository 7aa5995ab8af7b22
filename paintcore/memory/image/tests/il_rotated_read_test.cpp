// Rotated reads of the picture image, against a per-pixel form of the walk,
// and readScaled's background colour.

#include "paintcore/host/paint_core_host.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_picture_view.h"
#include "paintcore/memory/image/il_pixel_blend.h"
#include "paintcore/memory/image/il_rotated_walk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Checks reads of a picture that is scaled and turned about a pivot before it lands in a caller's
// buffer. Fixed cases come first: the value given to positions off the picture, clipping at the
// buffer's edges, and the background colour that readScaled asks the installed paint manager for.
// After them, random placements are read twice, once by resampleRect and once by a plain per-pixel
// loop over ilRotatedWalk, and the two buffers must agree byte for byte. Buffers start as marker
// bytes, with guard bands where writes outside them matter.
constexpr uint8_t kUntouched = 0xEE;

// A w x h picture, every pixel `value` (4 channels) or its low byte (1).
struct Uniform {
    // Must stay declared before image, which is built from words.data(), as members are
    // initialised in declaration order. One-channel pictures repeat the low byte through the word,
    // 0x99 becoming 0x99999999, so each byte the image reads holds the value.
    std::vector<uint32_t> words;
    ilMBMemoryImg image;
    Uniform(int w, int h, int channels, uint32_t value)
        : words(static_cast<size_t>(w * h), channels == 4 ? value : (value & 0xFF) * 0x01010101u),
          image(words.data(), ilSize(w, h, 1, channels), ilUInt8, ilInterleaved)
    {}
};

// Copies only the pixel's own bytes into a zeroed word, so a one-channel pixel comes back as
// 0x000000NN and the bytes 11 22 33 44 come back as 0x44332211.
uint32_t pixelAt(const std::vector<uint8_t>& buffer, int channels, int dw, int x, int y)
{
    uint32_t v = 0;
    std::memcpy(&v, &buffer[(static_cast<size_t>(y) * dw + x) * channels], static_cast<size_t>(channels));
    return v;
}

}  // namespace

TEST(RotatedRead, OffImagePositionsTakeTheFillValue)
{
    for (int channels : {4, 1}) {
        for (int filter : {0, 1, 2}) {
            Uniform u(16, 16, channels, 0xFF336699);
            const uint8_t fill[4] = {0x11, 0x22, 0x33, 0x44};
            u.image.setFillValue(ilPixel(ilUInt8, channels, fill));
            u.image.minifyFilter = u.image.magnifyFilter = filter;
            u.image.setDrawTransform(1, 1, 45, 8, 8);
            int bw, bh, bx, by;
            u.image.getTransformedBounds(0, 0, 16, 16, bw, bh, bx, by);
            std::vector<uint8_t> out(static_cast<size_t>(bw * bh * channels), kUntouched);
            EXPECT_EQ(u.image.resampleRect(0, 0, 16, 16, out.data(), 0, 0, bw, bh), 0);
            // A one-channel image takes just the first of the four fill bytes.
            const uint32_t fillValue = channels == 4 ? 0x44332211u : 0x11u;
            // The corners of the bounding box lie off the turned picture.
            EXPECT_EQ(pixelAt(out, channels, bw, 0, 0), fillValue) << filter;
            EXPECT_EQ(pixelAt(out, channels, bw, bw - 1, bh - 1), fillValue) << filter;
            // The picture is uniform, so all three filters must return its value unchanged at the
            // centre.
            const uint32_t inside = channels == 4 ? 0xFF336699u : 0x99u;
            EXPECT_EQ(pixelAt(out, channels, bw, bw / 2, bh / 2), inside) << filter;
        }
    }
}

TEST(RotatedRead, WritesOnlyInsideTheBuffer)
{
    for (int channels : {4, 1}) {
        std::vector<uint32_t> words(20 * 12);
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = static_cast<uint32_t>(i * 2654435761u);
        ilMBMemoryImg image(words.data(), ilSize(20, 12, 1, channels), ilUInt8, ilInterleaved);
        image.setDrawTransform(1.5f, 1.2f, 30, 3, 4);
        int bw, bh, bx, by;
        image.getTransformedBounds(0, 0, 20, 12, bw, bh, bx, by);
        std::vector<uint8_t> whole(static_cast<size_t>(bw * bh * channels), kUntouched);
        image.resampleRect(0, 0, 20, 12, whole.data(), 0, 0, bw, bh);

        // A buffer smaller than the box, and a first pixel left of and below
        // it: guard bands around the buffer stay untouched.
        const int dw = bw / 2, dh = bh / 3, guard = 256, dx = -5, dy = -4;
        std::vector<uint8_t> band(static_cast<size_t>(dw * dh * channels + 2 * guard), kUntouched);
        image.resampleRect(0, 0, 20, 12, band.data() + guard, dx, dy, dw, dh);
        // On the first row, a column that was not clipped lands up to 5 pixels ahead of the
        // buffer, in this band. On later rows it lands in the end of the row above, which only the
        // comparison below can show.
        for (int i = 0; i < guard; ++i) {
            ASSERT_EQ(band[i], kUntouched);
            ASSERT_EQ(band[band.size() - 1 - i], kUntouched);
        }
        // Clipping must not move the sampling: with dx = -5 and dy = -4, buffer pixel (0, 0)
        // equals column 5, row 4 of the whole box.
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x)
                for (int k = 0; k < channels; ++k)
                    ASSERT_EQ(band[guard + (y * dw + x) * channels + k],
                              whole[((y - dy) * bw + x - dx) * channels + k]);
    }
}

namespace {

// Gives opaque red for stack index -2 alone, so the read below turns red only if it asks for that
// index.
struct FixedBackground : PaintManagerServices {
    kyColorRGBA color{1, 0, 0, 1};
    const kyColorRGBA* GetBackgroundColor(int stackIndex) override { return stackIndex == -2 ? &color : nullptr; }
};

}  // namespace

TEST(RotatedRead, ReadScaledUsesTheBackgroundColour)
{
    Uniform u(16, 16, 4, 0xFF336699);
    u.image.setDrawTransform(1, 1, 45, 8, 8);
    int bw, bh, bx, by;
    u.image.getTransformedBounds(0, 0, 16, 16, bw, bh, bx, by);
    std::vector<uint8_t> out(static_cast<size_t>(bw * bh * 4), kUntouched);
    EXPECT_EQ(u.image.readScaled(0, 0, 16, 16, out.data(), 0, 0, bw, bh, 0), 0);
    EXPECT_EQ(pixelAt(out, 4, bw, 0, 0), 0u);  // no paint manager: 0

    FixedBackground background;
    PaintManagerServices::install(&background);
    EXPECT_EQ(u.image.readScaled(0, 0, 16, 16, out.data(), 0, 0, bw, bh, 0), 0);
    // The installed pointer refers to a local object, so it has to be cleared before this test
    // ends and later tests read through it.
    PaintManagerServices::install(nullptr);
    EXPECT_EQ(pixelAt(out, 4, bw, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(out, 4, bw, bw / 2, bh / 2), 0xFF336699u);

    EXPECT_EQ(u.image.readScaled(0, 0, 16, 16, nullptr, 0, 0, bw, bh, 0), 18);
    EXPECT_EQ(u.image.getStatus(), 18);
    // The refused read does not block the image afterwards.
    uint32_t word = 0;
    EXPECT_EQ(u.image.readTile2D(1, 1, 1, 1, &word, 1, 1, 1, 1), 0);
    EXPECT_EQ(word, 0xFF336699u);
}

namespace {

// The per-pixel form of the rotated read: every pixel of the box visits the
// walk and is sampled on its own, each position checked against the picture
// and the buffer.
struct Placement {
    int w, h, channels, filter;
    float sx, sy, degrees, pivotX, pivotY;
    float x, y, rw, rh;  // the source rectangle
    // The box's first pixel goes to (dx, dy) of a dw x dh buffer; either offset may be negative.
    int dx, dy, dw, dh;
};

// Takes the walk, the blends and the weights from the library headers, so a change to those
// formulas changes the expected bytes as well. What it decides for itself is which pixels are on
// the picture, which neighbours exist and what is clipped.
void perPixelRead(const Placement& p, const uint8_t* data, uint32_t fill, uint8_t* out)
{
    const ilRotatedWalk walk(p.x, p.y, p.rw, p.rh, p.sx, p.sy, p.degrees, p.pivotX, p.pivotY);
    const ilPictureView view{data, p.w, p.h};
    const int channels = p.channels;
    const int64_t originX = static_cast<int64_t>(ilRotated::toFixed(p.x));
    const int64_t originY = static_cast<int64_t>(ilRotated::toFixed(p.y));
    const uint32_t* weights = bsplineWeights();
    // Value of a neighbour missing beside the last column or row: 0 with four channels, the fill
    // byte with one. A position that is itself off the picture takes the whole fill instead.
    const uint32_t outside = channels == 4 ? 0 : (fill & 0xFF);
    walk.run([&](int col, int row, int64_t X, int64_t Y) {
        const int bx = p.dx + col, by = p.dy + row;
        if (bx < 0 || bx >= p.dw || by < 0 || by >= p.dh)
            return;
        const size_t at = static_cast<size_t>(by) * p.dw + bx;
        // The walk reports 16.16 positions relative to the source rectangle; adding its corner
        // makes them picture positions.
        X += originX;
        Y += originY;
        // Tested on the 64-bit values, before they are narrowed to int below.
        if (X < 0 || Y < 0 || (X >> 16) >= view.width || (Y >> 16) >= view.height) {
            storePixel(out, channels, at, fill);
            return;
        }
        const int xi = static_cast<int>(X >> 16), yi = static_cast<int>(Y >> 16);
        // The upper 8 of the 16 fraction bits: X = 0x28000 gives column 2 and fx = 128, half way
        // to column 3.
        const uint32_t fx = static_cast<uint32_t>((X >> 8) & 0xFF), fy = static_cast<uint32_t>((Y >> 8) & 0xFF);
        uint32_t v;
        if (p.filter == ilFilterBilinear) {
            const bool right = xi + 1 < view.width, up = yi + 1 < view.height;
            const uint32_t a = view.pixel(channels, xi, yi);
            const uint32_t b = right ? view.pixel(channels, xi + 1, yi) : outside;
            const uint32_t c = up ? view.pixel(channels, xi, yi + 1) : outside;
            const uint32_t d = right && up ? view.pixel(channels, xi + 1, yi + 1) : outside;
            v = channels == 4 ? bilinear4(a, b, c, d, fx, fy) : bilinear1(a, b, c, d, fx, fy);
        } else if (p.filter == ilFilterCubic) {
            // The cubic spans xi - 1 to xi + 2, so in a picture 4 wide only xi = 1 has all its
            // columns. Elsewhere the last argument tells cubicSample that some neighbours are
            // missing.
            const bool inside = xi >= 1 && yi >= 1 && xi + 2 < view.width && yi + 2 < view.height;
            v = cubicSample(view, channels, xi, yi, weights[fx], weights[fy], !inside);
        } else {
            v = view.pixel(channels, xi, yi);
        }
        storePixel(out, channels, at, v);
    });
}

Placement randomPlacement(std::mt19937& random)
{
    // Each call advances the shared generator, so adding, removing or reordering a draw below
    // changes the placement of this and each later trial.
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    Placement p{};
    p.w = between(1, 40);
    p.h = between(1, 40);
    if (between(0, 5) == 0)
        p.w = between(150, 400);  // rows longer than the read's blocks of columns
    p.channels = between(0, 1) ? 4 : 1;
    p.filter = between(0, 2);
    p.sx = uniform(0.2f, 3.5f);
    p.sy = between(0, 2) ? p.sx : uniform(0.2f, 3.5f);
    // Turns the placement keeps as given (a turn under 0.001 degrees is none).
    static const float kAngles[] = {30, 45, 90, 180, 270, 360, 2e-3f, 359.9f, 17.25f, 135};
    p.degrees = between(0, 2) ? uniform(0.01f, 359.99f) : kAngles[between(0, 9)];
    p.pivotX = uniform(-5, static_cast<float>(p.w) + 5);
    p.pivotY = uniform(-5, static_cast<float>(p.h) + 5);
    p.x = between(0, 1) ? 0 : uniform(0, static_cast<float>(p.w) * 0.5f);
    p.y = between(0, 1) ? 0 : uniform(0, static_cast<float>(p.h) * 0.5f);
    // The range cannot turn round: x is at most half of w and w is at least 1, so w - x is never
    // below 0.5.
    p.rw = between(0, 1) ? static_cast<float>(p.w) - p.x : uniform(0.5f, static_cast<float>(p.w) - p.x);
    p.rh = between(0, 1) ? static_cast<float>(p.h) - p.y : uniform(0.5f, static_cast<float>(p.h) - p.y);
    // Built only for the size of the turned box, from which the offsets and buffer sizes below are
    // drawn.
    const ilRotatedWalk walk(p.x, p.y, p.rw, p.rh, p.sx, p.sy, p.degrees, p.pivotX, p.pivotY);
    // The whole box, or a buffer that cuts it on any side.
    p.dx = between(0, 1) ? 0 : between(-walk.width / 2 - 3, walk.width / 2);
    p.dy = between(0, 1) ? 0 : between(-walk.height / 2 - 3, walk.height / 2);
    p.dw = between(0, 1) ? walk.width : between(1, walk.width + 8);
    p.dh = between(0, 1) ? walk.height : between(1, walk.height + 8);
    return p;
}

}  // namespace

// Random pictures, placements and buffers; the guard bytes around the buffer
// stay untouched.
TEST(RotatedRead, EveryPixelMatchesThePerPixelWalk)
{
    std::mt19937 random(20270101);
    for (int trial = 0; trial < 1500; ++trial) {
        const Placement p = randomPlacement(random);
        std::vector<uint8_t> source(static_cast<size_t>(p.w) * p.h * p.channels);
        for (uint8_t& b : source)
            b = static_cast<uint8_t>(random());
        uint8_t fillBytes[4];
        for (uint8_t& b : fillBytes)
            b = static_cast<uint8_t>(random());
        uint32_t fill = 0;
        std::memcpy(&fill, fillBytes, static_cast<size_t>(p.channels));

        const size_t guard = 64, size = static_cast<size_t>(p.dw) * p.dh * p.channels;
        // actual is copied while expected still holds nothing but marker bytes, before the
        // reference writes into it.
        std::vector<uint8_t> expected(size + 2 * guard, kUntouched), actual(expected);
        perPixelRead(p, source.data(), fill, expected.data() + guard);

        ilMBMemoryImg image(source.data(), ilSize(p.w, p.h, 1, p.channels), ilUInt8, ilInterleaved);
        image.setFillValue(ilPixel(ilUInt8, p.channels, fillBytes));
        image.minifyFilter = image.magnifyFilter = p.filter;
        image.setDrawTransform(p.sx, p.sy, p.degrees, p.pivotX, p.pivotY);
        ASSERT_EQ(image.resampleRect(p.x, p.y, p.rw, p.rh, actual.data() + guard, p.dx, p.dy, p.dw, p.dh), 0);
        // Compares the guard bands too; the reference never writes there, so a stray write by the
        // image shows as a difference.
        ASSERT_EQ(actual, expected) << "trial " << trial << ": " << p.w << "x" << p.h << "x" << p.channels << " filter "
                                    << p.filter << " scale " << p.sx << "," << p.sy << " angle " << p.degrees
                                    << " pivot " << p.pivotX << "," << p.pivotY << " rect " << p.x << "," << p.y << ","
                                    << p.rw << "," << p.rh << " at " << p.dx << "," << p.dy << " in " << p.dw << "x"
                                    << p.dh;
    }
}
