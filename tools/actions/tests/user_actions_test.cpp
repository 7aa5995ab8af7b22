// The brush, colour and view actions: what they do, what they record and
// read back, and when they refuse.
#include "tools/actions/user_actions.h"
#include "canvas/document/view_actions.h"
#include "tools/actions/brush_actions.h"
#include "tools/actions/color_action.h"

#include "actions/core/action_properties.h"
#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "canvas/testing/test_view_controller.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "services/actions/action_manager.h"
#include "services/actions/action_registry.h"
#include "services/values/array_value.h"
#include "tools/brush/brush_action.h"
#include "tools/brush/brush_selection.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "windows/modeless/editor_controllers.h"

#include <gtest/gtest.h>

namespace {

// Releases the dictionary at the end of the scope, including when a failed assertion leaves the
// test early.
struct Held {
    explicit Held(kyDictionary* d) : d(d) {}
    ~Held() { d->release(); }
    kyDictionary* d;
};

// An editor without a window: it only remembers whether it was last shown or hidden.
class Editor : public ZnEditorController {
public:
    bool isShown() override { return shown; }
    void show() override { shown = true; }
    void hide() override { shown = false; }
    bool shown = false;
};

// Runs the paint core on a fake host with one stack, a 200 x 100 view on a 400 x 300 canvas, and
// the brush tool. Several parts used here are shared by the whole process, so the destructor
// clears the recording and the tools for the next test.
class UserActions : public ::testing::Test {
protected:
    UserActions()
    {
        // The services have to be in place before Startup, and the stack has to exist before the
        // view is built on it.
        PaintManagerServices::install(&paint);
        paint.Startup();
        stack = paint.CreateLayerStack(nullptr);
        view = std::make_unique<TestViewController>(stack, 200, 100, 400, 300);
        registerBrushTool();
        registerUserActions();
        tools = ZnSketchToolManager::instance();
        ZnBrushLibrary& library = ZnBrushLibrary::instance();
        // The library outlives the fixture, so the groups are built by the first test only and not
        // a second time.
        if (library.commandMap().empty())
            library.buildDefaultGroups();
    }
    ~UserActions() override
    {
        // Stop before clearing, so that the recording is no longer running when its list is
        // emptied.
        kyActionManager::instance().stopRecording();
        kyActionManager::instance().clearRecording();
        tools->deleteAllTools();
    }
    // Looked up at each call, so no pointer is kept that deleteAllTools would leave dangling.
    ZnBrush* brush() const { return dynamic_cast<ZnBrush*>(tools->toolById(kBrushToolId)); }

    // Declared first, so the host exists before the constructor starts the paint core and is
    // destroyed after the view.
    paintcore_testing::FakePaintCoreHost host;
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    int stack = -1;
    std::unique_ptr<TestViewController> view;
    ZnSketchToolManager* tools = nullptr;
};

TEST_F(UserActions, TheRegistryKnowsEveryNameOfTheLibrary)
{
    for (const char* name : {"ActualSize", "ChangeBrush", "ChangeColor", "DisplayEditors", "FlipBrush", "FloodFill",
                             "LastBrush", "Nub", "ZoomToFit"}) {
        std::unique_ptr<kyAction> action(kyActionRegistry::instance().createActionWithoutProperties(name));
        // Has to be an assertion that stops the test, as the next line uses the pointer.
        ASSERT_NE(action, nullptr) << name;
        EXPECT_STREQ(action->typeName().c_str(), name);
    }
}

// Twice outside playback the colour editor is shown, then hidden, and the
// two recorded actions say so; a recorded "show" replayed over a shown
// editor leaves it.
TEST_F(UserActions, DisplayEditorsTogglesAndRecordsWhatItDid)
{
    Editor colourEditor;
    // The installed pointer refers to a local object, so it is set back to null at the end of the
    // test.
    ZnEditorControllers::installed().colorEditor = &colourEditor;
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    actions.submitAction(new ZnDisplayEditorsAction(ZnDisplayEditorsAction::kColorEditor), true);
    EXPECT_TRUE(colourEditor.shown);
    actions.submitAction(new ZnDisplayEditorsAction(ZnDisplayEditorsAction::kColorEditor), true);
    EXPECT_FALSE(colourEditor.shown);
    actions.stopRecording();
    ASSERT_EQ(actions.recordingList().size(), 2u);
    // The show flag is filled in when the action is performed. The same constructor call gave both
    // actions, yet the first holds true and the second false.
    EXPECT_TRUE(static_cast<ZnDisplayEditorsAction*>(actions.recordingList()[0])->show);
    EXPECT_FALSE(static_cast<ZnDisplayEditorsAction*>(actions.recordingList()[1])->show);

    ZnDisplayEditorsAction negative(-1);
    EXPECT_FALSE(negative.perform());
    // Numbers too high and too low are treated differently: 6 reports success, while -1 is
    // refused.
    ZnDisplayEditorsAction beyond(6);
    EXPECT_TRUE(beyond.perform());
    ZnEditorControllers::installed().colorEditor = nullptr;
}

TEST_F(UserActions, ChangeColorReadsUpToFourNumbersOverOpaqueBlack)
{
    struct Case {
        std::vector<float> numbers;
        kyColorRGBA expected;
    };
    // Three numbers leave alpha at 1, and the fifth and sixth of six are ignored. Snapping turns
    // 0.99995 into 1 and 0.00005 into 0, which is why exact comparison works below. The last case
    // has no numbers.
    const Case cases[] = {
        {{0.25f, 0.5f, 0.75f}, kyColorRGBA(0.25f, 0.5f, 0.75f, 1.0f)},
        {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, kyColorRGBA(0.1f, 0.2f, 0.3f, 0.4f)},
        {{0.99995f, 0.00005f, 0.5f, 1.0f}, kyColorRGBA(1.0f, 0.0f, 0.5f, 1.0f)},
        {{}, kyColorRGBA(0, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        Held p(newPropertyDictionary());
        // The empty case leaves the key out altogether; it does not write an empty array.
        if (!c.numbers.empty()) {
            auto* array = new kyArray;
            for (float n : c.numbers)
                array->append(new kyNumberValue(n));
            p.d->setValue(u"color", array);
        }
        ZnChangeColorAction action;
        action.setProperties(*p.d);
        EXPECT_EQ(action.color.r, c.expected.r);
        EXPECT_EQ(action.color.g, c.expected.g);
        EXPECT_EQ(action.color.b, c.expected.b);
        EXPECT_EQ(action.color.a, c.expected.a);
    }
}

TEST_F(UserActions, ChangeColorPaintsWithItAndLeavesAnEraser)
{
    const int pencil = 0, eraser = kEraserBrushCommand;
    ASSERT_TRUE(ZnBrushLibrary::instance().hasBrushForCommand(eraser));
    // The order matters: the pencil is selected first, so it is the brush to return to when the
    // colour change leaves the eraser.
    selectBrush(pencil);
    selectBrush(eraser);
    ASSERT_EQ(currentBrushCommand(), eraser);
    int shown = 0;
    ZnChangeColorAction::listeners().push_back([&shown](const kyColorRGBA&, const void*) { ++shown; });
    ZnChangeColorAction change(kyColorRGBA(0.2f, 0.4f, 0.6f, 1.0f), nullptr);
    EXPECT_TRUE(change.perform());
    // Both commands are checked, as the current brush and the one applied to the paint core can
    // differ.
    EXPECT_EQ(currentBrushCommand(), pencil);
    EXPECT_EQ(appliedBrushCommand(), pencil);
    EXPECT_EQ(brush()->color.g, 0.4f);
    EXPECT_EQ(paint.GetPaintParms()->color.b, 0.6f);
    EXPECT_EQ(shown, 1);
    // With a painting brush only the colour changes.
    ZnChangeColorAction again(kyColorRGBA(1, 0, 0, 1), nullptr);
    again.perform();
    EXPECT_EQ(currentBrushCommand(), pencil);
    // The list is shared and the listener refers to the local counter, so it has to go before the
    // test returns.
    ZnChangeColorAction::listeners().clear();
}

// The pen turned over applies the eraser without changing the current
// brush; a brush chosen meanwhile waits for the pen to turn back.
TEST_F(UserActions, TheEraserEndKeepsTheCurrentBrushUntilThePenTurnsBack)
{
    selectBrush(2);
    // From here on two brushes are in play: the applied one becomes the eraser, while the current
    // one stays 2.
    EXPECT_TRUE(ZnFlipBrushAction(true).perform());
    EXPECT_EQ(appliedBrushCommand(), kEraserBrushCommand);
    EXPECT_EQ(currentBrushCommand(), 2);
    EXPECT_TRUE(ZnChangeBrushAction(3).perform());
    EXPECT_EQ(currentBrushCommand(), 3);
    // Brush 3 is already current but not yet applied; turning the pen back two lines below applies
    // it.
    EXPECT_EQ(appliedBrushCommand(), kEraserBrushCommand);
    EXPECT_TRUE(ZnFlipBrushAction(false).perform());
    EXPECT_EQ(appliedBrushCommand(), 3);
    // The parameters are checked too, so it is the preset of brush 3 that came back and not just
    // its number.
    EXPECT_EQ(currentBrushParameters().mediaType, ZnBrushLibrary::instance().brushForCommand(3).mediaType);
}

TEST_F(UserActions, LastBrushSwapsTheTwoBrushes)
{
    // Two selections are needed to have a brush before the current one. Each toggle then swaps the
    // pair: 4 to 1, and back to 4.
    selectBrush(1);
    selectBrush(4);
    ZnLastBrushAction last(true);
    EXPECT_TRUE(last.perform());
    EXPECT_EQ(currentBrushCommand(), 1);
    EXPECT_TRUE(last.perform());
    EXPECT_EQ(currentBrushCommand(), 4);
    // An id without a preset selects the pencil.
    EXPECT_TRUE(ZnChangeBrushAction(987654).perform());
    EXPECT_EQ(currentBrushCommand(), 0);
}

TEST_F(UserActions, ChangeBrushIsRefusedWhileAStampIsCaptured)
{
    // Counts the warnings and leaves the port's other calls to their defaults.
    struct Warned : ZnBrushUIPort {
        void warnCaptureMode() override { ++warnings; }
        int warnings = 0;
    } port;
    setBrushUIPort(&port);
    selectBrush(1);
    // Switched on only after brush 1 is selected, so the refused change has a known brush to leave
    // in place.
    setBrushCaptureMode(1);
    EXPECT_FALSE(ZnChangeBrushAction(4).perform());
    EXPECT_EQ(currentBrushCommand(), 1);
    EXPECT_EQ(port.warnings, 1);
    // The capture mode and the port outlast the test unless reset, and the port is a local object.
    setBrushCaptureMode(0);
    setBrushUIPort(nullptr);
}

TEST_F(UserActions, TheZoomActionsActAndSaySo)
{
    // Zoomed in first, so that reaching a scale of 1 proves the action did something.
    view->zoomAt(3.0f, 10, 10);
    ZnActualSizeAction actual;
    EXPECT_TRUE(actual.perform());
    EXPECT_EQ(paint.GetViewTransform(stack)->scaleX, 1.0f);
    ZnZoomToFitAction fit;
    EXPECT_TRUE(fit.perform());
    // The canvas is larger than the view both ways; its height allows at most 100 / 300, about a
    // third.
    EXPECT_LT(paint.GetViewTransform(stack)->scaleX, 1.0f);
}

TEST_F(UserActions, PropertiesRoundTrip)
{
    ZnChangeBrushAction change(10007);
    Held a(change.properties());
    // Starts at -1, so 10007 can only have come from the dictionary.
    ZnChangeBrushAction readChange;
    readChange.setProperties(*a.d);
    EXPECT_EQ(readChange.brushType, 10007);
    // The middle flag differs from its neighbours, so mixing it up with either of them would show.
    ZnNubAction nub(true, false, true);
    Held b(nub.properties());
    ZnNubAction readNub;
    readNub.setProperties(*b.d);
    EXPECT_TRUE(readNub.isNub);
    EXPECT_FALSE(readNub.isFullScreen);
    EXPECT_TRUE(readNub.isLeftHanded);
    int switched = 0;
    // Adds one only if the first and third flags both arrive as true, so a count of 1 means one
    // call with the right values.
    ZnNubAction::setModeSwitch([&switched](bool n, bool, bool l) { switched += n && l; });
    EXPECT_TRUE(readNub.perform());
    EXPECT_EQ(switched, 1);
    // The callback refers to a local counter, so it is taken out before the test ends.
    ZnNubAction::setModeSwitch(nullptr);
}

}  // namespace
