// The hue palette: the angle/hue table both ways, the diamond and its
// clamp, picks on the ring and in the diamond with the split background,
// the fade-out on the timer, the HSL colours against Python's colorsys.
#include "colour/pad/color_palette.h"
#include "colour/pad/tests/colour_pad_support.h"
#include "foundation/core/program_clock.h"
#include "platform/w32/testing/w32test.h"
#include "ui/win32/win_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Radians in one degree: multiplying turns degrees into radians and dividing turns them back.
constexpr float kDegree = float(3.14159265358979323846 / 180.0);

TEST(HueTable, AnglesMapThroughTheKnots)
{
    // The table is not one straight line: 45 degrees gives 28.5, not 23.5, the half of 47. Between
    // knots it is linear: from 350 to 360 degrees the hue rises by 12.3333, so 359.9 gives 360 -
    // 0.1 * 1.23333 = 359.87667.
    struct Case {
        float degrees, hue;
    } const cases[] = {{0, 0}, {90, 47}, {45, 28.5f}, {350, 347.6667f}, {180, 117}, {359.9f, 359.87667f}};
    for (const Case& c : cases)
        EXPECT_NEAR(ZnColorPalette::angleToHue(c.degrees * kDegree), c.hue, 1e-3f) << c.degrees;
    EXPECT_NEAR(ZnColorPalette::hueToAngle(47) / kDegree, 90.0f, 1e-3f);
    EXPECT_NEAR(ZnColorPalette::hueToAngle(360) / kDegree, 360.0f, 1e-3f);  // outside every interval
}

TEST(HueTable, HueToAngleUndoesAngleToHueOverADenseSweep)
{
    // Covers 0 to 359.9 degrees in steps of 0.1. The tolerance is in radians, about 0.001 degrees,
    // so the two directions have to share their knots.
    for (int i = 0; i < 3600; ++i) {
        const float a = float(i) * 0.1f * kDegree;
        EXPECT_NEAR(ZnColorPalette::hueToAngle(ZnColorPalette::angleToHue(a)), a, 2e-5f) << i;
    }
}

TEST(HueTable, AnglesRunFromPositiveXTowardPositiveY)
{
    EXPECT_NEAR(ZnColorPalette::angleAt({0, 10}) / kDegree, 90.0f, 1e-4f);
    EXPECT_NEAR(ZnColorPalette::angleAt({-10, 0}) / kDegree, 180.0f, 1e-4f);
    // Angles run from 0 up to 360 and are not negative: straight down is 270, not -90. The centre
    // has no direction and gives 0.
    EXPECT_NEAR(ZnColorPalette::angleAt({0, -10}) / kDegree, 270.0f, 1e-4f);
    EXPECT_EQ(ZnColorPalette::angleAt({0, 0}), 0.0f);
}

TEST(Diamond, PointsOutsideAreClampedOntoACornerOrTheEdge)
{
    // Inside means |x| + |y| is at most 34. A point outside is scaled toward the centre: (40, -20)
    // has the sum 60, so 34 / 60 gives (22.6667, -11.3333). Points close to an axis, such as (60,
    // 2), go to the corner itself instead of (32.9, 1.1). (10, 10) has the sum 20 and stays.
    struct Case {
        ZnPaletteVector in, out;
    } const cases[] = {
        {{60, 2}, {34, 0}},    {{30, 30}, {17, 17}}, {{-30, 30}, {-17, 17}},
        {{-2, -60}, {0, -34}}, {{10, 10}, {10, 10}}, {{40, -20}, {22.6667f, -11.3333f}},
    };
    for (const Case& c : cases) {
        const ZnPaletteVector q = ZnColorPalette::clampToDiamond(c.in);
        EXPECT_NEAR(q.x, c.out.x, 1e-3f) << c.in.x << ", " << c.in.y;
        EXPECT_NEAR(q.y, c.out.y, 1e-3f) << c.in.x << ", " << c.in.y;
    }
    // The span from -34 to 34 maps onto 0 to 1, with x for saturation and y for luminance: x = 17
    // gives 0.5 + 17 / 68 = 0.75.
    const ZnPaletteVector centre = ZnColorPalette::diamondToSaturationLuminance({0, 0});
    EXPECT_FLOAT_EQ(centre.x, 0.5f);
    EXPECT_FLOAT_EQ(centre.y, 0.5f);
    EXPECT_FLOAT_EQ(ZnColorPalette::diamondToSaturationLuminance({0, 34}).x, 0.5f);
    EXPECT_FLOAT_EQ(ZnColorPalette::diamondToSaturationLuminance({0, 34}).y, 1.0f);
    EXPECT_FLOAT_EQ(ZnColorPalette::diamondToSaturationLuminance({17, 0}).x, 0.75f);
}

TEST(PaletteColours, HslAgreesWithPythonColorsysOnAGrid)
{
    // colorsys takes the hue as 0 to 1 and lightness before saturation, while the printed rows put
    // saturation first, in the order the loop below reads them. The script holds no single quote,
    // because the shell command wraps it in a pair of them.
    const std::string script =
        "import colorsys\n"
        "for h in range(0, 360, 30):\n"
        "  for s in (0.0, 0.25, 0.5, 1.0):\n"
        "    for l in (0.0, 0.2, 0.5, 0.8, 1.0):\n"
        "      r, g, b = colorsys.hls_to_rgb(h / 360.0, l, s)\n"
        "      print(h, s, l, r, g, b)\n";
    const std::string command = "/usr/bin/python3 -c '" + script + "'";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    ColourPadCanvas canvas;
    ZnColorPalette palette({0, 0}, 2);
    int rows = 0;
    float h, s, l, r, g, b;
    while (std::fscanf(out, "%f %f %f %f %f %f", &h, &s, &l, &r, &g, &b) == 6) {
        palette.setHue(h);
        palette.setSaturationLuminance(s, l);
        const kyColorRGBA c = palette.color();
        // One step of an 8-bit channel is allowed as the difference.
        EXPECT_NEAR(c.r, r, 1.0f / 255) << h << " " << s << " " << l;
        EXPECT_NEAR(c.g, g, 1.0f / 255) << h << " " << s << " " << l;
        EXPECT_NEAR(c.b, b, 1.0f / 255) << h << " " << s << " " << l;
        ++rows;
    }
    pclose(out);
    // popen can succeed even when the interpreter fails to start. The loop would then compare
    // nothing, and only this count of 240 rows would show it.
    EXPECT_EQ(rows, 12 * 4 * 5);
}

// The palette is declared last and so destroyed first, while its listener and the view still
// exist. It stands at (100, 100), so its wheel centre is at (175, 187) in the view.
class Palettes : public ::testing::Test {
protected:
    void SetUp() override
    {
        palette = std::make_unique<ZnColorPalette>(ZnViewPoint{100, 100}, 2);
        palette->setListener(&listener);
        palette->setVisible(true);
    }
    // Wheel coordinates (relative to the centre) to view coordinates.
    ZnPenEvent wheel(float dx, float dy) const { return pen(100 + 75 + dx, 100 + 87 + dy); }

    struct Listener : IColorPaletteListener {
        void colorChanged(const kyColorRGBA& c) override { picked.push_back(c); }
        void paletteDismissed() override { ++dismissals; }
        std::vector<kyColorRGBA> picked;
        int dismissals = 0;
    } listener;
    ColourPadCanvas canvas;
    std::unique_ptr<ZnColorPalette> palette;
};

TEST_F(Palettes, FirstShownItIsComposedWithBlackAndMeasures150By175)
{
    EXPECT_EQ(palette->width(), 150);
    EXPECT_EQ(palette->height(), 175);
    ASSERT_EQ(canvas.view.overlayCount(), 2);  // the palette, then the picker above it
    EXPECT_TRUE(canvas.view.hasOverlayImage(palette->composite()));
    // Sixty pixels from the centre is beyond the diamond's corner at 34 and the ring pressed at
    // 46, so this reads the background. It has to be opaque black, not clear.
    const uint32_t backing = pixelAt(palette->composite(), 75 + 60, 87);
    EXPECT_EQ(backing & 0xFFFFFF, 0u);
    EXPECT_EQ(backing >> 24, 255u);
    palette->moveTo({100, 100});
    // The 25-pixel picker is centred in the width: 125 / 2 is 62 in whole numbers, so x is 162.
    EXPECT_EQ(palette->picker()->position(), (ZnViewPoint{100 + (150 - 25) / 2, 100}));
}

TEST_F(Palettes, ARingPressForBlackPicksThePureHueAndAKeptGreyHueKeepsItsValues)
{
    palette->setColor(kyColorRGBA(0, 0, 0, 1));
    // Black shows no hue, so keeping its luminance of 0 would make the ring press invisible;
    // saturation 1 and luminance 0.5 are set instead. The hue is 47 by the knot at 90 degrees.
    palette->onPress(wheel(0, 46));  // 90 degrees
    EXPECT_NEAR(palette->hue(), 47.0f, 1e-3f);
    EXPECT_FLOAT_EQ(palette->saturation(), 1.0f);
    EXPECT_FLOAT_EQ(palette->luminance(), 0.5f);
    palette->onRelease(wheel(0, 46));
    // Once the colour is neither black nor white, a ring press changes the hue alone.
    palette->setSaturationLuminance(0.4f, 0.3f);
    palette->onPress(wheel(46, 0));
    EXPECT_NEAR(palette->hue(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(palette->saturation(), 0.4f);
    EXPECT_FLOAT_EQ(palette->luminance(), 0.3f);
    palette->onRelease(wheel(46, 0));
    // One report for each press and release; setting the colour by call reports nothing.
    EXPECT_EQ(listener.picked.size(), 2u);
}

TEST_F(Palettes, ADiamondDragSplitsTheBackgroundUntilTheRelease)
{
    palette->setColor(kyColorRGBA(1, 0, 0, 1));
    palette->onPress(wheel(0, 0));
    palette->onDrag(wheel(60, 2));  // clamped onto the right corner: saturation 1, luminance 0.5
    EXPECT_FLOAT_EQ(palette->saturation(), 1.0f);
    // Luminance is 0.5 - 34 / 68 = 0, which is black at any saturation.
    palette->onDrag(wheel(0, -34));  // bottom corner: black
    EXPECT_FLOAT_EQ(palette->luminance(), 0.0f);
    ilImage* composite = palette->composite();
    // Left half: the previous colour (red); right half: the new one (black).
    EXPECT_EQ(redOf(pixelAt(composite, 75 - 60, 87)), 255);
    EXPECT_EQ(redOf(pixelAt(composite, 75 + 60, 87)), 0);
    palette->onRelease(wheel(0, -34));
    // Two drags and a release make one report, with the last colour.
    ASSERT_EQ(listener.picked.size(), 1u);
    EXPECT_TRUE(listener.picked[0] == kyColorRGBA(0, 0, 0, 1));
    // After the release the left half has taken the new colour as well.
    EXPECT_EQ(redOf(pixelAt(composite, 75 - 60, 87)), 0);
    // A press on neither part is still taken and picks nothing.
    EXPECT_TRUE(palette->onPress(wheel(0, 60)));
    palette->onRelease(wheel(0, 60));
    EXPECT_EQ(listener.picked.size(), 1u);
}

TEST_F(Palettes, LeavingFadesItOutAndComingBackInTimeKeepsIt)
{
    EXPECT_FALSE(palette->onHover(wheel(0, 80)));  // away: the fade starts
    EXPECT_TRUE(palette->isFadeTimerRunning());
    // Each tick stands for 10 ms. The opacity has to stay at 1 during the wait, so a short slip
    // off the wheel shows no change.
    for (int tick = 0; tick < 24; ++tick)  // 240 ms: still waiting
        palette->fadeTick();
    EXPECT_FLOAT_EQ(palette->fadeOpacity(), 1.0f);
    EXPECT_TRUE(palette->onHover(wheel(0, 0)));  // back
    EXPECT_FALSE(palette->isFading());
    EXPECT_FALSE(palette->isFadeTimerRunning());

    // Leaving again starts the wait afresh. Had the first 24 ticks still counted, the palette
    // would be closed before these 32 were over.
    palette->onHover(wheel(0, 80));
    for (int tick = 0; tick < 32; ++tick)
        palette->fadeTick();
    EXPECT_FALSE(palette->picker()->isVisible());
    EXPECT_LT(palette->fadeOpacity(), 0.6f);
    EXPECT_TRUE(palette->isVisible());
    // Ticks stop once the palette is hidden, and the limit of 10 keeps a fade that never ends from
    // hanging the test. It therefore closes within 42 ticks of leaving.
    for (int tick = 0; tick < 10 && palette->isVisible(); ++tick)
        palette->fadeTick();
    EXPECT_FALSE(palette->isVisible());
    EXPECT_EQ(listener.dismissals, 1);
    // The picker's overlay has to go along with the palette's.
    EXPECT_EQ(canvas.view.overlayCount(), 0);
    EXPECT_FALSE(palette->isFadeTimerRunning());
}

TEST(PaletteFadeTimer, TheProgramsTimerClosesThePaletteAfterAboutFourHundredMilliseconds)
{
    kyOS::ScopedManualClock clock;
    ky::RefPtr<kyUI::WinFactory> factory(new kyUI::WinFactory);
    {
        // The inner scope destroys the palette, then its listener and the canvas, before the
        // remaining messages run and the window is released.
        ColourPadCanvas canvas;
        struct Dismissals : IColorPaletteListener {
            void colorChanged(const kyColorRGBA&) override {}
            void paletteDismissed() override { ++count; }
            int count = 0;
        } listener;
        ZnColorPalette palette({100, 100}, 2);
        palette.setListener(&listener);
        palette.setVisible(true);
        palette.onHover(pen(0, 0));  // away
        // One tick for each 10 ms the clock moves on.
        for (int ms = 0; ms < 350; ms += 10)
            w32test::advanceAndRun(clock.clock(), 10);
        // After 350 ms the fade has begun but not ended. The next loop brings the total to 450 ms,
        // so the close has to fall between the two.
        EXPECT_TRUE(palette.isVisible());
        EXPECT_LT(palette.fadeOpacity(), 1.0f);
        for (int ms = 0; ms < 100; ms += 10)
            w32test::advanceAndRun(clock.clock(), 10);
        EXPECT_FALSE(palette.isVisible());
        EXPECT_EQ(listener.count, 1);
    }
    w32test::runUntilIdle();
    factory->releaseFakeMainWindow();
}

}  // namespace
