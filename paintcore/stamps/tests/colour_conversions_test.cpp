/*
 * Checks conversions between RGB and two hue-based forms, and the reduction of 32-bit pixels to
 * grey bytes, against known values. Color3f carries whichever triple is in play, so c0 to c2 are
 * red, green, blue in one call and hue, saturation, value or hue, chroma, luma in the next. Some
 * HSV cases depend on what the passed object held before the call.
 */
#include "paintcore/stamps/colour_conversions.h"

#include <gtest/gtest.h>

namespace paintcore {
namespace {

void ExpectTriple(const Color3f& c, float a, float b, float d, float tolerance = 1e-6f)
{
    EXPECT_NEAR(c.c0, a, tolerance);
    EXPECT_NEAR(c.c1, b, tolerance);
    EXPECT_NEAR(c.c2, d, tolerance);
}

TEST(ColourConversions, HsvToRgbCoversEverySextant)
{
    struct Case {
        float h, s, v, r, g, b;
    };
    // s = 0.5, v = 1: the falling and rising components at f = 0.5 are 0.75.
    const Case cases[] = {
        {30, 0.5f, 1, 1, 0.75f, 0.5f},  {90, 0.5f, 1, 0.75f, 1, 0.5f},    {150, 0.5f, 1, 0.5f, 1, 0.75f},
        {210, 0.5f, 1, 0.5f, 0.75f, 1}, {270, 0.5f, 1, 0.75f, 0.5f, 1},   {330, 0.5f, 1, 1, 0.5f, 0.75f},
        {60, 1, 255, 255, 255, 0},      {120, 0, 0.5f, 0.5f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        Color3f hsv(c.h, c.s, c.v), rgb;
        HsvToRgb(hsv, rgb);
        ExpectTriple(rgb, c.r, c.g, c.b, 1e-4f);
    }
}

TEST(ColourConversions, HsvToRgbRewritesTheCallersHueAndSaturation)
{
    Color3f hsv(360, 1, 1), rgb;
    HsvToRgb(hsv, rgb);
    ExpectTriple(rgb, 1, 0, 0);
    EXPECT_EQ(hsv.c0, 0.0f);

    Color3f oversaturated(0, 2, 1);
    HsvToRgb(oversaturated, rgb);
    EXPECT_EQ(oversaturated.c1, 1.0f);
    ExpectTriple(rgb, 1, 0, 0);

    // Hues of -30 and 400 leave the output unwritten, so a caller must set it beforehand; the zero
    // tolerance demands exactly the old values.
    for (float hue : {-30.0f, 400.0f}) {
        Color3f outside(hue, 1, 1), untouched(0.25f, 0.5f, 0.75f);
        HsvToRgb(outside, untouched);
        ExpectTriple(untouched, 0.25f, 0.5f, 0.75f, 0);
    }
}

TEST(ColourConversions, GreyKeepsTheLastHue)
{
    Color3f hsv;
    RgbToHsv(Color3f(0, 0, 1), hsv);
    ExpectTriple(hsv, 240, 1, 1);
    // Grey has no hue of its own, so 240 survives from the blue before it, which works only
    // because the same object is passed again.
    RgbToHsv(Color3f(0.5f, 0.5f, 0.5f), hsv);
    ExpectTriple(hsv, 240, 0, 0.5f);
    RgbToHsv(Color3f(255, 0, 255), hsv);
    ExpectTriple(hsv, 300, 1, 255);
}

TEST(ColourConversions, LumaChromaHueRoundTrips)
{
    Color3f hcy, rgb;
    RgbToLumaChromaHue(Color3f(1, 0, 0), hcy);
    ExpectTriple(hcy, 0, 1, 0.299f);
    LumaChromaHueToRgb(hcy, rgb);
    ExpectTriple(rgb, 1, 0, 0);

    const Color3f colours[] = {{0.2f, 0.7f, 0.4f}, {0.9f, 0.1f, 0.6f}, {0.3f, 0.3f, 0.8f},
                               {0.5f, 0.6f, 0.1f}, {0.1f, 0.5f, 0.9f}, {0.8f, 0.4f, 0.3f}};
    for (const Color3f& colour : colours) {
        RgbToLumaChromaHue(colour, hcy);
        EXPECT_NEAR(hcy.c2, 0.299f * colour.c0 + 0.587f * colour.c1 + 0.114f * colour.c2, 1e-6f);
        LumaChromaHueToRgb(hcy, rgb);
        ExpectTriple(rgb, colour.c0, colour.c1, colour.c2, 1e-5f);
    }

    RgbToLumaChromaHue(Color3f(0.4f, 0.4f, 0.4f), hcy);
    ExpectTriple(hcy, -1, 0, 0.4f);
    LumaChromaHueToRgb(hcy, rgb);
    ExpectTriple(rgb, 0.4f, 0.4f, 0.4f);
}

TEST(ColourConversions, LumaChromaHueLimitsTheChromaToTheGamut)
{
    // Red at luma 0.9: the chroma can only reach (1 - 0.9) / (1 - 0.299),
    // giving r = 1 and g = b = the remaining luma.
    Color3f rgb;
    LumaChromaHueToRgb(Color3f(0, 1, 0.9f), rgb);
    // c is 0.1 / 0.701, about 0.143, so green and blue land near 0.857 and red at 0.857 + 0.143 =
    // 1.
    const float c = (1 - 0.9f) / (1 - 0.299f);
    ExpectTriple(rgb, 1, 0.9f - 0.299f * c, 0.9f - 0.299f * c, 1e-6f);
    // Dark red: the chroma is limited to Y / 0.299.
    LumaChromaHueToRgb(Color3f(0, 1, 0.1f), rgb);
    ExpectTriple(rgb, 0.1f / 0.299f, 0, 0, 1e-6f);
}

TEST(ColourConversions, PixelsToGreyWeighsEachChannel)
{
    const uint32_t pixels[] = {0xFF0000FFu, 0xFFFFFFFFu, 0x00FFFFFFu, 0xFF00FF00u, 0x80FF0000u, 0};
    uint8_t grey[6] = {};
    PixelsToGrey(pixels, grey, 6);
    // The top byte adds to the sum and does not scale it: white gives 255 with it at FF and still
    // 253 with it at 0. Red is the low byte, hence 0.299 * 255, about 76, for the first pixel.
    const uint8_t expected[] = {76, 255, 253, 150, 27, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(grey[i], expected[i]) << i;
}

}  // namespace
}  // namespace paintcore
