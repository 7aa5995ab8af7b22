// The brush-resize pad and tool: the pad's regions, what a drag from its
// centre does to size and opacity, the size keys' steps, the readout, the
// close button, the eraser end, and a recorded resize replayed.
#include "tools/pads/tests/pads_fixture.h"

#include "brushes/library/brush_library.h"
#include "services/preferences/user_preference.h"
#include "tools/actions/brush_actions.h"
#include "tools/brush/brush_selection.h"
#include "tools/pads/brush_resize_action.h"
#include "tools/pads/canvas_readout.h"

#include <cmath>

using namespace pads_test;

namespace {

// What the held-hotkey source reports. It lives outside the fixture because the source is a plain
// function, so the constructor must reset it for each test.
int g_heldType = -1;
int heldType() { return g_heldType; }

// Puts the held type and the opacity preference into a known state before each test. The
// preference is found by name and not held by the fixture, so the destructor turns it off again
// for the tests that follow.
class BrushResize : public PadsFixture {
protected:
    BrushResize()
    {
        g_heldType = -1;
        setHeldHotkeyTypeSource(&heldType);
        setOpacityPreference(false);
    }
    ~BrushResize() override { setOpacityPreference(false); }
    static void setOpacityPreference(bool on)
    {
        *kyUserPreferenceBool::registerOrGet(kyString::IString(u"Enable Brush Resize Opacity"), false) = on;
    }
    // The brush in use becomes one of the type.
    static void useBrushOfType(int type) { applyBrushParameters(*typeBaseBrushParameters(type)); }
    std::string readout() const { return canvasReadout().text().asUTF8(); }
};

TEST_F(BrushResize, PadRegions)
{
    const ZnBrushResizePad& pad = ZnBrushResizePad::instance();
    const float x0 = float(pad.x()), y0 = float(pad.y());
    // Offsets from the pad's origin, with q the squared distance from the centre at (46, 49). The
    // pairs straddle the limits: 650 is still the centre while 26 squared, 676, is the ring; 2116
    // is still the ring while 2304 is outside.
    struct Case {
        float a, b;
        int region;
    } const cases[] = {
        {46, 49, ZnBrushResizePad::kCentre},      {46 + 25, 49 + 5, ZnBrushResizePad::kCentre},  // q = 650
        {46 + 26, 49, ZnBrushResizePad::kRing},   {46, 49 - 46, ZnBrushResizePad::kRing},        // q = 2116
        {46, 1, ZnBrushResizePad::kOutside},                                                     // q = 2304
        {82, 84, ZnBrushResizePad::kCloseButton}, {82 - 6, 84 + 8, ZnBrushResizePad::kCloseButton},
        {91, 62, ZnBrushResizePad::kRing},        // the corner: a + b >= 152
        {91.6f, 62, ZnBrushResizePad::kOutside},  // rounds to a = 92
        {-20, 49, ZnBrushResizePad::kOutside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pad.hitRegion(x0 + c.a, y0 + c.b), c.region) << c.a << "," << c.b;
}

TEST_F(BrushResize, AFiveUnitDragAddsOneDeltaUnitOfSize)
{
    padPress(centreX(), centreY());
    ASSERT_TRUE(tools->isTemporaryTool(kBrushResizeToolId));
    ZnBrushResizeAction* action = resizeTool()->recorder();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->events.size(), 2u) << "activation and one press, though the press came twice";
    resizeDrag(centreX() + 5, centreY());
    // One delta unit at size 2 adds 0.1 * 2 * 100 / 255, about 0.078. The readout rounds 2.078 to
    // one decimal, hence 2.1 below.
    EXPECT_NEAR(parameters.values[0], 2.0f + 0.1f * 2.0f * (100.0f / 255.0f), 1e-5f);
    EXPECT_EQ(readout(), "Size:  2.1");
    padRelease(centreX() + 5, centreY());
    EXPECT_FALSE(tools->isTemporaryTool(kBrushResizeToolId));
    EXPECT_TRUE(tools->isToolActive(kBrushToolId));
    EXPECT_EQ(readout(), "") << "the readout goes with the drag";
    // The whole drag is bracketed by a single begin and end.
    EXPECT_EQ(parameters.begins, 1);
    EXPECT_EQ(parameters.ends, 1);
}

TEST_F(BrushResize, SizeRatesFollowTheSizeAndItsRange)
{
    // With a range of 100 the expected rate is 0.1 at size 2 and 1.5 at size 50, with a straight
    // line between. At 11 it is 0.1 + 0.56 = 0.66, so one unit adds 0.66 * 200 / 255, about 0.52.
    // The last case holds the size at its maximum.
    struct Case {
        float size, range, grown;  // after one delta unit
    } const cases[] = {
        {2, 100, 2 + 0.1f * 2 * 100 / 255},
        {50, 100, 50 + 1.5f * 2 * 100 / 255},
        {11, 100, 11 + (0.1f + 0.4f * 1.4f) * 2 * 100 / 255},  // (11 - 3) / 20 = 0.4 of the way
        {5, 20, 5 + 1.3f * 2 * 20 / 255},
        {255, 255, 255},
    };
    for (const Case& c : cases) {
        parameters.values[0] = c.size;
        parameters.ranges[0] = c.range;
        padPress(centreX(), centreY());
        resizeDrag(centreX() + 5, centreY());
        padRelease(centreX() + 5, centreY());
        EXPECT_NEAR(parameters.values[0], c.grown, 1e-4f) << c.size << " of " << c.range;
    }
}

TEST_F(BrushResize, TheFirstDirectionBeyondFiveChoosesSizeOrOpacityForTheWholeDrag)
{
    setOpacityPreference(true);
    useBrushOfType(BrushMedia);
    struct Case {
        float firstDx, firstDy;
        bool size;
    } const cases[] = {{7, 2, true}, {2, -7, false}};
    for (const Case& c : cases) {
        parameters.values[0] = 20;
        parameters.values[1] = 0.5f;
        const float x = centreX(), y = centreY();
        padPress(x, y);
        resizeDrag(x + 3, y + 1);  // within 5: nothing chosen yet
        EXPECT_EQ(parameters.changes.size(), 0u);
        resizeDrag(x + c.firstDx, y + c.firstDy);
        // The offsets are now (7, 42) and (2, 33), and after the next move (47, 42) and (42, 33).
        // A tool that chose again during the drag would switch to opacity in the first case and to
        // size in the second.
        resizeDrag(x + c.firstDx, y + c.firstDy + 40);  // then mostly vertical
        resizeDrag(x + c.firstDx + 40, y + c.firstDy + 40);
        padRelease(x + c.firstDx + 40, y + c.firstDy + 40);
        // This loop also passes when nothing was recorded; the two checks after it prove that the
        // chosen parameter moved and the other did not.
        for (const auto& change : parameters.changes)
            EXPECT_EQ(change.first, c.size ? 0 : 1) << "one parameter for the drag";
        EXPECT_EQ(parameters.values[0] != 20, c.size);
        EXPECT_EQ(parameters.values[1] != 0.5f, !c.size);
        // Without this the next case would fail its check that nothing changes within 5.
        parameters.changes.clear();
    }
}

TEST_F(BrushResize, OpacityOfABrushWithoutItIsRefusedInTheReadout)
{
    // The fixture has switched the opacity preference off, so here the vertical drag reaches
    // opacity with the held type set below, which stays set for both halves of the test.
    useBrushOfType(PencilMedia);
    g_heldType = 13;
    padPress(centreX(), centreY());
    resizeDrag(centreX(), centreY() + 10);
    EXPECT_EQ(readout(), "Cannot change opacity of this brush");
    EXPECT_TRUE(parameters.changes.empty());
    padRelease(centreX(), centreY() + 10);

    useBrushOfType(BrushMedia);
    padPress(centreX(), centreY());
    resizeDrag(centreX(), centreY() + 10);
    ASSERT_EQ(parameters.changes.size(), 1u);
    EXPECT_EQ(parameters.changes[0].first, 1);
    // Ten units of travel are two delta units of 0.02 * 2 / 2 each, so 0.5 becomes 0.54.
    EXPECT_NEAR(parameters.values[1], 0.5f + 0.02f * 2, 1e-6f);
    EXPECT_EQ(readout(), "Opacity: 0.54");
    padRelease(centreX(), centreY() + 10);
}

TEST_F(BrushResize, SizeKeysStep)
{
    // The step depends on the size before the key: 9 goes down by 1 but 10 already by 5, and 99
    // goes up by 10, past 100 to 109. Results stay within 0.1 and 255, so 250 ends at 255.
    struct Case {
        float size;
        bool larger;
        float result;
    } const cases[] = {
        {9, false, 8},       {10, false, 5},  {0.5f, true, 0.6f}, {255, true, 255},
        {0.1f, false, 0.1f}, {99, true, 109}, {150, false, 125},  {250, true, 255},
    };
    ZnBrushResizeTool* tool = resizeTool();
    for (const Case& c : cases) {
        parameters.values[0] = c.size;
        tool->stepSize(c.larger);
        EXPECT_NEAR(parameters.values[0], c.result, 1e-5f) << c.size << (c.larger ? " ]" : " [");
    }
    // No pen release ends a key step, so a timer has to take the readout away.
    EXPECT_TRUE(tool->readoutTimerRunning()) << "the readout goes a second later";
}

TEST_F(BrushResize, TheCloseButtonHidesOnlyWhenPressAndReleaseAreOnIt)
{
    ZnBrushResizePad& pad = ZnBrushResizePad::instance();
    const float x = float(pad.x() + 82), y = float(pad.y() + 84);
    EXPECT_TRUE(pad.onPenPressed(at(x, y)));
    // The release lands 30 to the right, off the button. The pad still consumes it, since it took
    // the press, but stays shown.
    EXPECT_TRUE(pad.onPenReleased(at(x + 30, y)));
    EXPECT_TRUE(pad.isShown());
    EXPECT_TRUE(pad.onPenPressed(at(x, y)));
    EXPECT_TRUE(pad.onPenReleased(at(x + 1, y)));
    EXPECT_FALSE(pad.isShown());
    EXPECT_FALSE(*kyUserPreferenceBool::registerOrGet(kyString::IString(u"Brush Resize Pad Visible"), true));
    // Hidden, it takes a press only through the hotkey adjustment.
    EXPECT_FALSE(pad.onPenPressed(at(centreX(), centreY())));
    pad.toggleVisible();
    EXPECT_TRUE(pad.isShown());
}

TEST_F(BrushResize, WhileTheSizeKeyIsHeldAPressAnywhereResizes)
{
    ZnBrushResizePad& pad = ZnBrushResizePad::instance();
    pad.hotkeyDown();
    ASSERT_TRUE(pad.hotkeyAdjustment()) << "the brush tool is active";
    // The held key makes the pad claim the press wherever it lands, so the brush tool must record
    // no samples.
    padPress(20, 20);  // far from the pad
    EXPECT_TRUE(tools->isTemporaryTool(kBrushResizeToolId));
    EXPECT_TRUE(brush->samples.empty()) << "no stroke";
    resizeDrag(25, 20);
    EXPECT_GT(parameters.values[0], 2.0f);
    padRelease(25, 20);
    EXPECT_TRUE(tools->isToolActive(kBrushToolId));
    pad.hotkeyUp();
    // Once the key is up, the same point is refused again.
    EXPECT_FALSE(pad.onPenPressed(at(20, 20)));
}

TEST_F(BrushResize, APreferenceResetBringsThePadBackToItsDefaults)
{
    ZnBrushResizePad& pad = ZnBrushResizePad::instance();
    pad.setPosition(10, 20);
    pad.toggleVisible();
    // Both pointers lead to the live preference values, so the checks after each reset read
    // through them without another lookup.
    bool* visible = kyUserPreferenceBool::registerOrGet(kyString::IString(u"Brush Resize Pad Visible"), true);
    w32::POINT* position =
        kyUserPreferencePoint::registerOrGet(kyString::IString(u"Brush Resize Pad Position"), w32::POINT{92, 32767});
    EXPECT_FALSE(*visible);
    EXPECT_EQ(position->x, 10);
    // The reset carries a group number; the pad must answer to 1 and leave its values alone for 2.
    kyPreferenceResetEventHandler::notifyAll(2);  // another group: nothing
    EXPECT_EQ(position->x, 10);
    kyPreferenceResetEventHandler::notifyAll(1);
    EXPECT_TRUE(*visible);
    EXPECT_EQ(position->x, 92);
    EXPECT_EQ(position->y, 32767);
}

TEST_F(BrushResize, TheEraserEndResizesTheEraserAndComesBack)
{
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    // The library is a single shared instance, so its groups are built only if nothing has filled
    // it yet.
    if (library.commandMap().empty())
        library.buildDefaultGroups();
    selectBrush(0);
    // The eraser end is announced before the press, because the swap is expected as soon as the
    // resize starts.
    view->router().onEraserEnd();
    padPress(centreX(), centreY());
    EXPECT_TRUE(resizeTool()->eraserSwapped());
    EXPECT_EQ(currentBrushCommand(), kEraserBrushCommand);
    resizeDrag(centreX() + 5, centreY());
    padRelease(centreX() + 5, centreY());
    // The release must undo the swap, leaving brush 0 selected as before the press.
    EXPECT_FALSE(resizeTool()->eraserSwapped());
    EXPECT_EQ(currentBrushCommand(), 0);
}

TEST_F(BrushResize, ARecordedResizeReplaysAndItsDragIsNotCutShort)
{
    // Stands in for the message pump during playback and stops the playback from inside its second
    // call, while the drag is being replayed. The constructor installs it and the destructor puts
    // the former pump back.
    struct StoppingPump : ZnWin32MessagePump {
        StoppingPump() : previous(&ZnWin32MessagePump::instance()) { setInstance(this); }
        ~StoppingPump() override { setInstance(previous); }
        void pump() override
        {
            if (++pumps == 2)
                kyActionManager::instance().stopPlayback();
        }
        ZnWin32MessagePump* previous;
        int pumps = 0;
    };
    kyActionManager& actions = kyActionManager::instance();
    // Recording and replay both start from 40, since the growth depends on the size at hand.
    parameters.values[0] = 40;
    actions.startRecording();
    padPress(centreX(), centreY());
    for (int i = 1; i <= 6; ++i)
        resizeDrag(centreX() + 5.0f * float(i), centreY());
    padRelease(centreX() + 30, centreY());
    actions.stopRecording();
    const float live = parameters.values[0];
    // If the live drag had changed nothing, an equal size after the replay would prove nothing.
    ASSERT_GT(live, 40.0f);

    parameters.values[0] = 40;
    // Created only after the recording, so the stop can hit nothing but the replay.
    StoppingPump stopping;
    kyActionPlaybackResult result;
    actions.play(result);
    // Shows that the stop was really requested; without it the next check would pass for an
    // undisturbed replay too.
    EXPECT_GE(stopping.pumps, 2) << "stopped inside the drag";
    EXPECT_FLOAT_EQ(parameters.values[0], live) << "every move up to the pen-up replayed";
    EXPECT_FALSE(actions.isInteractionActive());
}

}  // namespace
