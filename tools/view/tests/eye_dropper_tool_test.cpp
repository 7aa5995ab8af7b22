// The eyedropper: a pick makes the colour current and leaves the tool the
// brush needs, spring-loaded by Alt or selected; an Alt released during the
// pick ends both; a press during a pick starts no second one.
#include "tools/view/tests/view_fixture.h"

#include "brushes/library/brush_library.h"
#include "tools/brush/brush_selection.h"
#include "tools/view/screen_color_picker.h"

#include <functional>

using namespace view_test;
using brush_test::commandOfType;

namespace {

// Runs the eyedropper tool against a scripted screen instead of the real one. The fixture installs
// a picker factory whose pickers all refer to its one script; a test sets the script, presses, and
// reads the outcome from the brush colour, the active tool and the hotkey state. The pick runs
// inside the press, so the script's callback can act while the tool is still waiting for its
// answer. The factory keeps a pointer to the fixture and must be removed before the fixture goes.
struct PickScript {
    bool reads = true;
    kyColorRGBA colour{1.0f, 0.0f, 0.0f, 0.0f};  // the picker leaves alpha to the tool
    bool altReleased = false;
    std::function<void()> during;
    int picks = 0;
};

class ScriptedPicker : public ZnScreenColorPicker {
public:
    explicit ScriptedPicker(PickScript& script) : m_script(script) {}
    bool pick(kyColorRGBA& colour, float, float) override
    {
        // Counted before the callback, so the callback can tell which pick it is in. A nested pick
        // would raise the count to 2, and the test's callback, which acts only at 1, would not
        // recurse.
        ++m_script.picks;
        if (m_script.during)
            m_script.during();
        // Set before the early return, so a pick that reads nothing still reports the Alt release.
        altReleased = springLoaded && m_script.altReleased;
        if (!m_script.reads)
            return false;
        colour = m_script.colour;
        return true;
    }

private:
    PickScript& m_script;
};

class EyeDropper : public ViewFixture {
protected:
    EyeDropper()
    {
        setScreenColorPickerFactory([this] { return std::make_unique<ScriptedPicker>(script); });
    }
    // The factory's lambda holds this fixture's address, so it is dropped before the script it
    // points to is destroyed.
    ~EyeDropper() override { setScreenColorPickerFactory(nullptr); }
    PickScript script;
    ZnToolHotkeyHandler hotkeys{tools};
};

TEST_F(EyeDropper, AltOverTheBrushPicksOpaqueAndReturnsToTheToolTheBrushNeeds)
{
    struct Case {
        int brushType, toolAfter;
    } const cases[] = {
        {PencilMedia, kBrushToolId}, {FloodFillMedia, kFloodFillToolId}, {FloodFillAllMedia, kFloodFillAllToolId}};
    for (const Case& c : cases) {
        const int command = commandOfType(c.brushType);
        ASSERT_GE(command, 0);
        selectBrush(command);
        tools->selectDefaultToolForBrush();
        // Blue at the start of each case: the red left by the case before would otherwise satisfy
        // the check without a pick.
        brush->color = kyColorRGBA(0, 0, 1, 1);
        hotkeys.heldKeyDown(1);
        ASSERT_EQ(activeId(), kEyeDropperToolId);
        press(50, 50);
        release(50, 50);
        EXPECT_EQ(brush->color, kyColorRGBA(1, 0, 0, 1)) << "alpha 255 whatever was under the pointer";
        EXPECT_EQ(activeId(), kEyeDropperToolId) << "until Alt goes up";
        hotkeys.heldKeyUp(1);
        EXPECT_EQ(activeId(), c.toolAfter) << c.brushType;
    }
}

TEST_F(EyeDropper, ReleasingAltDuringThePickEndsPickAndTool)
{
    script.altReleased = true;
    hotkeys.heldKeyDown(1);
    press(50, 50);
    // Neither a pen release nor heldKeyUp(1) was sent, so the press alone must have ended the tool
    // and cleared the hotkey.
    EXPECT_EQ(activeId(), kBrushToolId);
    EXPECT_FALSE(hotkeys.held);
    EXPECT_EQ(brush->color, kyColorRGBA(1, 0, 0, 1));
}

TEST_F(EyeDropper, APressDuringAPickStartsNoSecondPick)
{
    tools->setCurrentTool(kEyeDropperToolId);
    script.during = [this] {
        if (script.picks == 1)
            eyeDropper()->onPress(at(60, 60));
    };
    press(50, 50);
    EXPECT_EQ(script.picks, 1);
}

TEST_F(EyeDropper, TheSelectedEyedropperGoesBackWhenNothingWasRead)
{
    tools->setCurrentTool(kEyeDropperToolId);
    EXPECT_TRUE(eyeDropper()->isActive());
    script.reads = false;
    press(50, 50);
    EXPECT_EQ(activeId(), kBrushToolId) << "the previous tool";
    EXPECT_EQ(brush->color, kyColorRGBA(0, 0, 0, 1)) << "no colour change";

    // Makes pan/zoom the previous tool. In the first half the previous tool and the brush's tool
    // are the same, so only this half tells the two rules apart.
    tools->setCurrentTool(kPanZoomToolId);
    tools->setCurrentTool(kEyeDropperToolId);
    script.reads = true;
    press(50, 50);
    EXPECT_EQ(activeId(), kBrushToolId) << "the tool the brush needs, not the one before";
    EXPECT_FALSE(eyeDropper()->isActive());
}

}  // namespace
