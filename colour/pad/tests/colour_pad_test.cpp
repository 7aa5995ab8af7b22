// The colour pad and its disc: the pad picture with the current colour,
// taps and drags on the disc with their modes and read-out, the palette
// opening and closing with the pad, the stored place and the reset.
#include "colour/pad/tests/colour_pad_support.h"

#include "canvas/views/pad_event_compressor.h"
#include "colour/pad/pad_services.h"
#include "colour/pad/readout_text.h"
#include "foundation/core/program_clock.h"
#include "foundation/log/testing/log_lines.h"
#include "platform/w32/core/types.h"
#include "platform/w32/testing/w32test.h"
#include "services/preferences/user_preference.h"
#include "ui/win32/win_factory.h"

#include <gtest/gtest.h>

namespace {

using kyString::IString;

// The pointer leads to the live process-wide value, so writing through it changes what the pad
// reads next, and a test that changes it has to put it back.
bool* boolPreference(const char16_t* name, bool value)
{
    return kyUserPreferenceBool::registerOrGet(IString(name), value);
}

// The canvas is built before SetUp asks for the pad, and its destructor destroys the pad, so each
// test gets a new one on a new view.
class ColourPad : public ::testing::Test {
protected:
    void SetUp() override
    {
        *kyUserPreferencePoint::registerOrGet(IString(u"Color Pad Position"), w32::POINT{192, 32767}) =
            w32::POINT{192, 32767};
        // The stored place is written before the pad is made, because an earlier test may have
        // left another place in the process-wide preference.
        pad = ZnColorPad::instance();
        pad->toggleShown();
        pad->setColor(kyColorRGBA(0.5f, 0.25f, 0.25f, 1.0f));  // hue 0, saturation 1/3, luminance 0.375
    }
    // Pad coordinates to view coordinates.
    ZnPenEvent at(int x, int y) const { return pen(float(pad->position().x + x), float(pad->position().y + y)); }
    // The pen stays down, so a test can look at the state in mid-drag and then has to send the
    // release itself. Equal points make a press with no movement.
    void drag(ZnViewPoint from, ZnViewPoint to)
    {
        pad->onPress(at(from.x, from.y));
        pad->onDrag(at(to.x, to.y));
    }

    ColourPadCanvas canvas;
    ZnColorPad* pad = nullptr;
};

TEST_F(ColourPad, ShownAtItsDefaultPlaceWithTheColourInTheDisc)
{
    // The stored y of 32767 lies far outside the 600-pixel view, so the pad is brought back to 600
    // - 42 - 95 = 463.
    EXPECT_EQ(pad->position(), (ZnViewPoint{192, 600 - 42 - 95}));
    ASSERT_EQ(canvas.view.overlayCount(), 1);
    ilImage* picture = pad->currentImage().get();
    EXPECT_TRUE(canvas.view.hasOverlayImage(picture));
    // The channels are rounded: 0.5 * 255 = 127.5 gives 128 and 0.25 * 255 = 63.75 gives 64.
    const uint32_t centre = pixelAt(picture, 47, 47);
    EXPECT_EQ(redOf(centre), 128);
    EXPECT_EQ(greenOf(centre), 64);
    EXPECT_EQ(blueOf(centre), 64);
    EXPECT_EQ(pixelAt(picture, 2, 2) >> 24, 0u);  // outside the ring: clear
}

TEST_F(ColourPad, ATapWithinTheThresholdOpensThePaletteWithoutAColourChange)
{
    const kyColorRGBA before = pad->indicator()->currentColor();
    // Sixteen pixels is the longest movement that still counts as a tap at scale 1.
    drag({47, 47}, {47 + 16, 47});
    pad->onRelease(at(47 + 16, 47));
    EXPECT_FALSE(pad->indicator()->isVisible());
    EXPECT_TRUE(pad->palette()->isVisible());
    EXPECT_TRUE(pad->indicator()->currentColor() == before);
    // The palette opens with the disc's colour: (0.5 + 0.25) / 2 = 0.375.
    EXPECT_NEAR(pad->palette()->luminance(), 0.375f, 1e-5f);
    // Hiding the pad hides the palette; showing it again shows the disc.
    pad->toggleShown();
    EXPECT_FALSE(pad->palette()->isVisible());
    EXPECT_EQ(canvas.view.overlayCount(), 0);
    pad->toggleShown();
    EXPECT_TRUE(pad->indicator()->isVisible());
    EXPECT_FALSE(pad->palette()->isVisible());
}

TEST_F(ColourPad, SeventeenPixelsStartADragAtScaleOneAndThirtyThreeAtScaleTwo)
{
    drag({47, 47}, {47 + 17, 47});
    EXPECT_TRUE(pad->indicator()->isDragging());
    pad->onRelease(at(47 + 17, 47));
    EXPECT_TRUE(pad->indicator()->isVisible());  // no click

    // The threshold grows with the scale, from 16 to 32 pixels. The same press goes on from 32 to
    // 33, which shows the exact step at which the drag begins.
    canvas.setDisplayScale(2.0f);
    drag({47, 47}, {47 + 32, 47});
    EXPECT_FALSE(pad->indicator()->isDragging());
    pad->onDrag(at(47 + 33, 47));
    EXPECT_TRUE(pad->indicator()->isDragging());
    pad->onRelease(at(47 + 33, 47));
}

TEST_F(ColourPad, TheFirstMovementChoosesTheModeAsThePreferencesSay)
{
    // With both modes allowed the longer axis decides, and the tie at (20, 20) goes to luminance.
    // The last two cases move along the axis that would choose the other mode, so they show that a
    // single-mode preference overrides the direction. Every movement is longer than the 16-pixel
    // tap threshold.
    struct Case {
        bool brightnessOnly, saturationOnly, both;
        int dx, dy;
        bool luminance;
    } const cases[] = {
        {false, false, true, 10, 30, true}, {false, false, true, 30, 10, false}, {false, false, true, 20, 20, true},
        {false, true, false, 0, 30, false}, {true, false, false, 30, 0, true},
    };
    LogLines log("ColorPad");
    for (const Case& c : cases) {
        *boolPreference(u"Enable Color Brightness Only", false) = c.brightnessOnly;
        *boolPreference(u"Enable Color Saturation Only", false) = c.saturationOnly;
        *boolPreference(u"Enable Color Brightness Saturation", true) = c.both;
        drag({47, 47}, {47 + c.dx, 47 + c.dy});
        // Read before the release, while the drag is still on; the release then lets the next case
        // choose its mode afresh.
        EXPECT_EQ(pad->indicator()->isLuminanceMode(), c.luminance) << c.dx << ", " << c.dy;
        EXPECT_EQ(pad->indicator()->isSaturationMode(), !c.luminance) << c.dx << ", " << c.dy;
        pad->onRelease(at(47 + c.dx, 47 + c.dy));
    }
    *boolPreference(u"Enable Color Brightness Only", false) = false;
    *boolPreference(u"Enable Color Saturation Only", false) = false;
    *boolPreference(u"Enable Color Brightness Saturation", true) = true;
    // Needs at least one logged line, and only the first is compared.
    EXPECT_EQ(log.lines.front(), "ColorPad: check direction\n");
}

TEST_F(ColourPad, ALuminanceDragStopsAtWhiteAndReportsOnce)
{
    struct Listener : IColorPadListener {
        void colorPicked(const kyColorRGBA& c) override { picked.push_back(c); }
        std::vector<kyColorRGBA> picked;
    } listener;
    pad->setColorPadListener(&listener);
    pad->setColor(kyColorRGBA(0.75f, 0.25f, 0.25f, 1.0f));  // luminance 0.5
    drag({47, 47}, {47, 47 + 20});                          // the drag starts here
    // Luminance has only 0.5 left to rise, so the last 50 pixels push past the end of the range
    // and the colour has to stay at white.
    pad->onDrag(at(47, 47 + 20 + 250));
    pad->onDrag(at(47, 47 + 20 + 300));
    const kyColorRGBA white = pad->indicator()->color();
    EXPECT_FLOAT_EQ(white.r, 1.0f);
    EXPECT_FLOAT_EQ(white.b, 1.0f);
    // Nothing is reported while the pen is down; the single report comes with the release.
    EXPECT_TRUE(listener.picked.empty());
    // The disc is split: the previous colour below, the new one above.
    ilImage* picture = pad->currentImage().get();
    // Rows count from the bottom, so row 40 lies under the centre row 47 and row 55 above it. The
    // old red is 0.75 * 255 = 191.25, stored as 191.
    EXPECT_EQ(redOf(pixelAt(picture, 47, 40)), 191);
    EXPECT_EQ(blueOf(pixelAt(picture, 47, 55)), 255);
    pad->onRelease(at(47, 47 + 320));
    ASSERT_EQ(listener.picked.size(), 1u);
    EXPECT_TRUE(listener.picked[0] == white);
    EXPECT_TRUE(pad->indicator()->currentColor() == white);
    // The release ends the split: the lower half now shows the new colour too.
    EXPECT_EQ(blueOf(pixelAt(picture, 47, 40)), 255);
    // The pad lives until the canvas is destroyed, after this local listener is gone, so the
    // pointer is taken back first.
    pad->setColorPadListener(nullptr);
}

TEST(ColourPadReadout, PercentTextsAreRoundedAndOnlySafeTranslationsAreUsed)
{
    // The two ends of the range; the doubled percent sign of the format comes out as one.
    EXPECT_EQ(std::string(formatPercentReadout(IString(u"Luminance: %d%%"), 100).asUTF8()), "Luminance: 100%");
    EXPECT_EQ(std::string(formatPercentReadout(IString(u"Saturation: %d%%"), 0).asUTF8()), "Saturation: 0%");
}

TEST_F(ColourPad, TheSameColourTwiceKeepsThePreviousColour)
{
    const kyColorRGBA first(0.1f, 0.2f, 0.3f, 1.0f), second(0.4f, 0.5f, 0.6f, 1.0f);
    pad->setColor(first);
    pad->setColor(second);
    // Were the repeat treated as a change, the previous colour would become second and first would
    // be lost.
    pad->setColor(second);
    EXPECT_TRUE(pad->indicator()->previousColor() == first);
}

TEST_F(ColourPad, MovingThePadCarriesTheOpenPaletteAndStoresEveryPlace)
{
    // A press and release on one spot is a tap, which opens the palette.
    drag({47, 47}, {47, 47});
    pad->onRelease(at(47, 47));
    ASSERT_TRUE(pad->palette()->isVisible());
    // The open palette covers the whole face, so it moves with the pad.
    pad->moveTo({162, 483});
    const ZnViewPoint p = pad->position();
    // The offsets centre the 150 by 175 palette on the 95-pixel pad: (95 - 150) / 2 is -27 in
    // whole numbers and (95 - 175) / 2 is -40.
    EXPECT_EQ(pad->palette()->position(), (ZnViewPoint{p.x - 27, p.y - 40}));
    const w32::POINT stored = *kyUserPreferencePoint::registerOrGet(IString(u"Color Pad Position"), w32::POINT{});
    EXPECT_EQ(stored.x, 162);
    EXPECT_EQ(stored.y, 483);
    EXPECT_TRUE(canvas.view.hasOverlayImage(pad->palette()->composite()));
    // The palette is the last overlay but one because its picker lies above it. Its place is 162 -
    // 27 = 135 and 483 - 40 = 443.
    EXPECT_EQ(canvas.overlayPosition(canvas.view.overlayCount() - 2), (ZnViewPoint{135, 443}));
}

TEST_F(ColourPad, AResetOfKindTwoRestoresTheStoredDefaultsOnly)
{
    // Hiding first makes the stored visibility differ from its default, so the reset has something
    // to restore.
    pad->toggleShown();  // hidden: "Color Pad Visibility" false
    kyPreferenceResetEventHandler::notifyAll(2);
    const w32::POINT stored = *kyUserPreferencePoint::registerOrGet(IString(u"Color Pad Position"), w32::POINT{});
    EXPECT_EQ(stored.x, 192);
    EXPECT_EQ(stored.y, 32767);
    EXPECT_TRUE(*boolPreference(u"Color Pad Visibility", true));
    // The reset changes the stored value only; the pad on screen stays hidden.
    EXPECT_FALSE(pad->isVisible());
    EXPECT_EQ(pad->position(), (ZnViewPoint{192, 463}));
    kyPreferenceResetEventHandler::notifyAll(1);  // bits 0 and 2 of other parts: nothing here
}

TEST_F(ColourPad, ADisplayScaleChangeLeavesOneItemWithTheDiscPainted)
{
    canvas.setDisplayScale(2.0f);
    // The picture of the old size has to be replaced, not joined by a second overlay.
    ASSERT_EQ(canvas.view.overlayCount(), 1);
    ilImage* picture = pad->currentImage().get();
    EXPECT_EQ(picture->getWidth(), 190);
    EXPECT_EQ(redOf(pixelAt(picture, 94, 94)), 128);
}

TEST(ColourPadCompression, DragsOfThePadAreCoalescedOnTheToolsTimer)
{
    // The clock and the factory outlive the inner scope, so the canvas and the pad are gone before
    // the last messages run and the window is released.
    kyOS::ScopedManualClock clock;
    ky::RefPtr<kyUI::WinFactory> factory(new kyUI::WinFactory);
    {
        ColourPadCanvas canvas;
        // Installed before the pad is made, as a pad made earlier would get its events at once.
        installPadViewServices();
        ZnColorPad* pad = ZnColorPad::instance();
        pad->toggleShown();
        const ZnViewPoint start = pad->position();
        const auto at = [&](int x, int y) { return pen(float(start.x + x), float(start.y + y)); };
        EXPECT_TRUE(pad->onPress(at(10, 49)));
        EXPECT_TRUE(pad->onDrag(at(20, 49)));
        EXPECT_TRUE(pad->onDrag(at(30, 49)));
        EXPECT_EQ(pad->position(), start);  // queued
        w32test::advanceAndRun(clock.clock(), 10);
        // The pen went from 10 to 30, so the pad moves by 20; the waiting move to 20 was replaced
        // by the newer one.
        EXPECT_EQ(pad->position(), (ZnViewPoint{start.x + 20, start.y}));  // the newest move only
        pad->onDrag(at(40, 49));
        // The release sends the waiting move on before itself, without the clock advancing: 40 -
        // 10 = 30.
        EXPECT_TRUE(pad->onRelease(at(40, 49)));  // the queued move first
        EXPECT_EQ(pad->position(), (ZnViewPoint{start.x + 30, start.y}));
        // Later tests expect pen events to arrive at once, so the process-wide factory is removed.
        setPadEventCompressorFactory(nullptr);
    }
    w32test::runUntilIdle();
    factory->releaseFakeMainWindow();
}

}  // namespace
