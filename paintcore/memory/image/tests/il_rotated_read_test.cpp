// Rotated reads of the picture image and readScaled's background colour.

#include "paintcore/host/paint_core_host.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kUntouched = 0xEE;

// A w x h picture, every pixel `value` (4 channels) or its low byte (1).
struct Uniform {
    std::vector<uint32_t> words;
    ilMBMemoryImg image;
    Uniform(int w, int h, int channels, uint32_t value)
        : words(static_cast<size_t>(w * h), channels == 4 ? value : (value & 0xFF) * 0x01010101u),
          image(words.data(), ilSize(w, h, 1, channels), ilUInt8, ilInterleaved)
    {}
};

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
            const uint32_t fillValue = channels == 4 ? 0x44332211u : 0x11u;
            // The corners of the bounding box lie off the turned picture.
            EXPECT_EQ(pixelAt(out, channels, bw, 0, 0), fillValue) << filter;
            EXPECT_EQ(pixelAt(out, channels, bw, bw - 1, bh - 1), fillValue) << filter;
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
        for (int i = 0; i < guard; ++i) {
            ASSERT_EQ(band[i], kUntouched);
            ASSERT_EQ(band[band.size() - 1 - i], kUntouched);
        }
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x)
                for (int k = 0; k < channels; ++k)
                    ASSERT_EQ(band[guard + (y * dw + x) * channels + k],
                              whole[((y - dy) * bw + x - dx) * channels + k]);
    }
}

namespace {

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
