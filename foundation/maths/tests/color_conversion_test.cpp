#include "foundation/maths/color_conversion.h"
#include "foundation/maths/color_rgba.h"

#include <gtest/gtest.h>

#include <cmath>

using kyLinear::Color3f;

namespace {
// Up to float rounding: the algorithms use float constants for 1/60 and 1/3.
const float kRounding = 1e-6f;

void expectColor(float r, float g, float b, float a, const kyColorRGBA& c)
{
    EXPECT_NEAR(r, c.r, kRounding);
    EXPECT_NEAR(g, c.g, kRounding);
    EXPECT_NEAR(b, c.b, kRounding);
    EXPECT_NEAR(a, c.a, kRounding);
}

void expectTriple(float c0, float c1, float c2, const Color3f& c)
{
    // Hues are in degrees.
    EXPECT_NEAR(c0, c.c0, 360 * kRounding);
    EXPECT_NEAR(c1, c.c1, kRounding);
    EXPECT_NEAR(c2, c.c2, kRounding);
}
}  // namespace

TEST(ColorRGBA, SnapsChannelsNearTheEnds)
{
    expectColor(0, 0.5f, 1, 1, kyColorRGBA(0.00005f, 0.5f, 0.99995f, 1.2f));
    kyColorRGBA atThreshold(0.0001f, -3, 0.9999f, 0);
    EXPECT_EQ(0.0001f, atThreshold.r);  // strict thresholds
    EXPECT_EQ(0, atThreshold.g);
    EXPECT_EQ(0.9999f, atThreshold.b);
    kyColorRGBA nan(std::nanf(""), 0, 0, 0);
    EXPECT_TRUE(std::isnan(nan.r));
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(atThreshold == kyColorRGBA(atThreshold));
    EXPECT_TRUE(atThreshold != kyColorRGBA(std::nextafter(0.0001f, 1.0f), 0, 0.9999f, 0));
}

TEST(ColorRGBA, PacksRedIntoTheLowByte)
{
    uint32_t word = 0;
    kyColorRGBA(1, 0.5f, 0, 1).toPackedRGBA(&word);
    EXPECT_EQ(0xFF0080FFu, word);
    kyColorRGBA unsnapped;
    unsnapped.r = 1.01f;  // packing does not clamp: 258 keeps its low byte
    unsnapped.toPackedRGBA(&word);
    EXPECT_EQ(2u, word);
}

TEST(ColorRGBA, PremultipliesOnlyStraightColours)
{
    kyColorRGBA straight(1, 0.5f, 0.2f, 0.5f);
    straight.premultiplyIfStraight();
    expectColor(0.5f, 0.25f, 0.1f, 0.5f, straight);
    kyColorRGBA premultiplied(0.5f, 0.5f, 0.501f, 0.5f);
    premultiplied.premultiplyIfStraight();
    expectColor(0.5f, 0.5f, 0.501f, 0.5f, premultiplied);
}

TEST(ColorConversion, RgbToHsv)
{
    struct Case {
        Color3f rgb, hsv;
    };
    const Case cases[] = {
        {Color3f(1, 0.5f, 0), Color3f(30, 1, 1)},
        {Color3f(0, 0, 1), Color3f(240, 1, 1)},
        {Color3f(1, 0, 0), Color3f(0, 1, 1)},
        {Color3f(0, 1, 0), Color3f(120, 1, 1)},
        {Color3f(1, 0, 0.5f), Color3f(330, 1, 1)},
        {Color3f(0.5f, 0.25f, 1), Color3f(260, 0.75f, 1)},
        {Color3f(0.2f, 0.4f, 0.4f), Color3f(180, 0.5f, 0.4f)},
    };
    for (const Case& c : cases) {
        Color3f hsv;
        Color3f::rgbToHsv(c.rgb, hsv);
        expectTriple(c.hsv.c0, c.hsv.c1, c.hsv.c2, hsv);
    }
    Color3f red;
    Color3f::rgbToHsv(Color3f(1, 0, 0), red);
    EXPECT_EQ(0, red.c0);  // not 360
}

TEST(ColorConversion, GreyAtStartGetsHueZero)
{
    Color3f hsv, hsl;
    Color3f::rgbToHsv(Color3f(0.5f, 0.5f, 0.5f), hsv);
    expectTriple(0, 0, 0.5f, hsv);
    Color3f::rgbToHsl(Color3f(0.3f, 0.3f, 0.3f), hsl);
    expectTriple(0, 0, 0.3f, hsl);
}

TEST(ColorConversion, GreyKeepsTheLastHueOfItsOwnModel)
{
    Color3f out;
    Color3f::rgbToHsv(Color3f(0, 0, 1), out);
    Color3f::rgbToHsv(Color3f(0.5f, 0.5f, 0.5f), out);
    expectTriple(240, 0, 0.5f, out);

    // The HSL memory is separate: still its start value.
    Color3f::rgbToHsl(Color3f(0.5f, 0.5f, 0.5f), out);
    EXPECT_EQ(0, out.c0);
    Color3f::rgbToHsl(Color3f(0, 1, 0), out);
    Color3f::rgbToHsl(Color3f(0.2f, 0.2f, 0.2f), out);
    expectTriple(120, 0, 0.2f, out);
    Color3f::rgbToHsv(Color3f(0.1f, 0.1f, 0.1f), out);
    EXPECT_FLOAT_EQ(240, out.c0);
}

TEST(ColorConversion, HsvToRgb)
{
    struct Case {
        Color3f hsv;
        float r, g, b;
    };
    const Case cases[] = {
        {Color3f(30, 1, 1), 1, 0.5f, 0},        {Color3f(360, 1, 1), 1, 0, 0},
        {Color3f(400, 1, 1), 0, 0, 0},          {Color3f(123, 0, 0.99995f), 1, 1, 1},
        {Color3f(240, 1, 1), 0, 0, 1},          {Color3f(180, 0.5f, 0.4f), 0.2f, 0.4f, 0.4f},
        {Color3f(300, 1, 0.5f), 0.5f, 0, 0.5f},
    };
    for (const Case& c : cases) {
        kyColorRGBA rgba;
        Color3f::hsvToRgb(c.hsv, rgba);
        expectColor(c.r, c.g, c.b, 1, rgba);
    }
    // Snapped and out-of-range results are exact.
    kyColorRGBA rgba;
    Color3f::hsvToRgb(Color3f(360, 1, 1), rgba);
    EXPECT_EQ(kyColorRGBA(1, 0, 0, 1), rgba);
    Color3f::hsvToRgb(Color3f(400, 1, 1), rgba);
    EXPECT_EQ(kyColorRGBA(0, 0, 0, 1), rgba);
    Color3f::hsvToRgb(Color3f(123, 0, 0.99995f), rgba);
    EXPECT_EQ(kyColorRGBA(1, 1, 1, 1), rgba);
}

TEST(ColorConversion, RgbToHsl)
{
    Color3f out;
    Color3f::rgbToHsl(Color3f(1, 0, 0), out);
    EXPECT_EQ(0, out.c0);
    expectTriple(0, 1, 0.5f, out);
    Color3f::rgbToHsl(Color3f(0, 1, 0), out);
    EXPECT_FLOAT_EQ(120, out.c0);
    Color3f::rgbToHsl(Color3f(0.2f, 0.4f, 0.8f), out);
    expectTriple(220, 0.6f, 0.5f, out);
    Color3f::rgbToHsl(Color3f(1, 0.8f, 0.9f), out);  // lightness above one half
    expectTriple(330, 1, 0.9f, out);
}

TEST(ColorConversion, HslToRgb)
{
    Color3f out;
    Color3f::hslToRgb(Color3f(-1, 0.3f, 0.4f), out);
    expectTriple(0.4f, 0.4f, 0.4f, out);
    Color3f::hslToRgb(Color3f(200, 0, 0.4f), out);
    expectTriple(0.4f, 0.4f, 0.4f, out);
    Color3f::hslToRgb(Color3f(220, 0.6f, 0.5f), out);
    expectTriple(0.2f, 0.4f, 0.8f, out);
    Color3f::hslToRgb(Color3f(0, 1, 0.5f), out);
    expectTriple(1, 0, 0, out);
    EXPECT_FLOAT_EQ(0.2f, Color3f::hueToRgb(0.2f, 0.8f, 0));
}

TEST(ColorConversion, InputAndOutputMayBeOneObject)
{
    Color3f c(1, 0.5f, 0);
    Color3f::rgbToHsv(c, c);
    expectTriple(30, 1, 1, c);
    Color3f l(0.2f, 0.4f, 0.8f);
    Color3f::rgbToHsl(l, l);
    Color3f::hslToRgb(l, l);
    expectTriple(0.2f, 0.4f, 0.8f, l);
}
