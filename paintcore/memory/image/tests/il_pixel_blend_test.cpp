// The 2 x 2 bilinear blends of byte and four-byte pixels.

#include "paintcore/memory/image/il_pixel_blend.h"

#include <gtest/gtest.h>

TEST(PixelBilinear, TableOfCases)
{
    struct Case {
        uint8_t tl, tr, bl, br, fx, fy, byteResult, wordChannel;
    };
    const Case cases[] = {
        {10, 20, 30, 40, 0, 0, 10, 10},  // top-left exactly
        {255, 255, 255, 255, 255, 255, 255, 255},
        {0, 255, 0, 0, 255, 0, 254, 254},   // 255 * 255 * 256 >> 16
        {10, 20, 30, 40, 64, 200, 28, 27},  // the word blend rounds down after the rows
    };
    PixelBilinearBegin();
    for (const Case& c : cases) {
        const uint8_t top8[2] = {c.tl, c.tr}, bottom8[2] = {c.bl, c.br};
        uint8_t b = 0;
        PixelBilinear8(top8, bottom8, c.fx, c.fy, &b);
        EXPECT_EQ(b, c.byteResult);
        // The same values in channel 2, other channels constant.
        auto word = [](uint8_t v) { return 0x11002233u | uint32_t(v) << 16; };
        const uint32_t top32[2] = {word(c.tl), word(c.tr)}, bottom32[2] = {word(c.bl), word(c.br)};
        uint32_t w = 0;
        PixelBilinear32(top32, bottom32, c.fx, c.fy, &w);
        EXPECT_EQ((w >> 16) & 0xFF, c.wordChannel);
        EXPECT_EQ(w & 0xFF00FFFFu, 0x11002233u);
    }
    PixelBilinearEnd();
}
