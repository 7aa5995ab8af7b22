// The view state the controller keeps in the current stack's transform:
// zoom limits, fit and actual size, rotation, resizes, the scroll bars,
// preference resets and the disabled state.
#include "canvas/controller/sketch_view_controller.h"

#include "brushes/library/brush_library.h"
#include "canvas/host/paint_core_host.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/preferences/user_preference.h"
#include "windows/records/scroll_bar_message.h"
#include "windows/records/viewer_parms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using paintcore::PaintManager;
using paintcore::ViewTransform;

namespace {

// The starting values of -1 lie outside the range the scroll bar test accepts, so bars that were
// never set count as not shown.
struct Bars {
    float hPosition = -1, hSize = -1, vPosition = -1, vSize = -1;
};

// A controller over a stack of the canvas size, with a window of the given
// size and scroll bars 15 pixels thick.
class TestController : public ZnSketchViewController {
public:
    // Needs a started PaintManager, which the fixture's SetUp provides. The image must be in the
    // parameters before the stack is created from them, and the extra reference is the one given
    // up by releaseImage in the destructor.
    TestController(int canvasWidth, int canvasHeight, int windowWidth, int windowHeight)
        : canvasWidth(canvasWidth), canvasHeight(canvasHeight), windowWidth(windowWidth), windowHeight(windowHeight)
    {
        ilImage* image = new ilMBMemoryImg(ilSize(canvasWidth, canvasHeight, 1, 4), ilUInt8, ilInterleaved);
        image->ref();
        parms.viewImage = image;
        parms.height = windowHeight;
        stack = PaintManager::Instance().CreateLayerStack(&parms);
    }
    ~TestController() override
    {
        // The stack goes first because it was created from these parameters; only then is the
        // image they hold released.
        PaintManager::Instance().DeleteLayerStack(stack);
        parms.releaseImage();
    }

    int clientWidth() const override { return windowWidth; }
    int clientHeight() const override { return windowHeight; }
    void viewSize(int* w, int* h) const override
    {
        *w = windowWidth;
        *h = windowHeight;
    }
    void viewImageSize(int* w, int* h) const override
    {
        *w = canvasWidth;
        *h = canvasHeight;
    }
    int stackId() const override { return stack; }
    void redraw() override { ++redraws; }
    bool setDrawingBlocked(bool on) override
    {
        const bool previous = blocked;
        blocked = on;
        return previous;
    }
    bool isDrawingBlocked() const override { return blocked; }
    void setScrollBars(float hp, float hs, float vp, float vs) override { bars = Bars{hp, hs, vp, vs}; }
    void scrollBarThickness(int* w, int* h) const override
    {
        *w = 15;
        *h = 15;
    }
    bool hasScrollBars() const override { return scrollBarsShown; }

    // Returns a copy, so a value read before an action does not follow the change; tests call it
    // again after each step.
    ViewTransform view() const { return *PaintManager::Instance().GetViewTransform(stack); }
    // Starts from the current transform, so rotation and centre survive and only scale and pan are
    // replaced. Update runs before the transform is handed back to the stack.
    void setView(float scale, float panX, float panY)
    {
        ViewTransform t = view();
        t.scaleX = t.scaleY = scale;
        t.panX = panX;
        t.panY = panY;
        t.Update();
        PaintManager::Instance().SetViewTransform(&t, stack);
    }

    int canvasWidth, canvasHeight, windowWidth, windowHeight;
    ViewerParms parms;
    int stack = -1;
    int redraws = 0;
    bool blocked = false;
    bool scrollBarsShown = true;
    Bars bars;
};

class ViewState : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callbacks are installed before Startup, so the host is already in place when the
        // paint manager starts.
        installPaintCoreHostCallbacks();
        PaintManager::Instance().Startup();
    }
};

TEST_F(ViewState, ZoomStopsAtItsLimitsAndSnapsToOneNearOne)
{
    TestController controller(400, 300, 400, 300);
    // A thousand steps go far past either end, so the result is the limit itself: 30 going in and
    // 0.05 going out.
    controller.zoomBySteps(0, 0, 1000);
    EXPECT_EQ(controller.view().scaleX, 30.0f);
    controller.zoomBySteps(0, 0, -1000);
    EXPECT_EQ(controller.view().scaleX, 0.05f);
    controller.setView(1.0f, 0, 0);
    // 1.0005 is 0.0005 away from 1: too far to be ignored as no change, near enough to snap.
    // 1.0009 below is close to the outer edge of the same band.
    controller.zoomAt(1.0005f, 0, 0);
    EXPECT_EQ(controller.view().scaleX, 1.0f) << "within 0.0001 of 1 is ignored, nearer than 0.001 snaps";
    controller.zoomAt(1.0009f, 0, 0);
    EXPECT_EQ(controller.view().scaleX, 1.0f);
    EXPECT_FALSE(controller.isDrawingBlocked());
}

TEST_F(ViewState, ZoomKeepsTheImagePointUnderThePivot)
{
    TestController controller(400, 300, 400, 300);
    controller.setView(1.0f, -20.0f, -10.0f);
    float x = 120.0f, y = 80.0f;
    // Converts in place, so x and y now hold the image point that lay under the pivot before the
    // zoom. The same view point is mapped again afterwards and must land within one image pixel of
    // it.
    controller.viewToImage(&x, &y);
    controller.zoomAt(2.0f, 120.0f, 80.0f);
    float after_x = 120.0f, after_y = 80.0f;
    controller.viewToImage(&after_x, &after_y);
    EXPECT_NEAR(after_x, x, 1.0f);
    EXPECT_NEAR(after_y, y, 1.0f);
    EXPECT_EQ(controller.view().scaleX, 2.0f);
}

TEST_F(ViewState, FitToWindowScalesTheLimitingSideTo99Percent)
{
    TestController same(1000, 800, 1000, 800);
    same.setView(2.0f, 30.0f, 40.0f);
    same.fitToWindow();
    // A canvas of exactly the window's size is shown at 1 with no pan; the 99 percent margin is
    // not applied to it.
    EXPECT_EQ(same.view().scaleX, 1.0f);
    EXPECT_EQ(same.view().panX, 0.0f);
    EXPECT_EQ(same.view().panY, 0.0f);

    TestController wide(2000, 1000, 1000, 800);
    wide.fitToWindow();
    // Width is the limiting side: 1000 / 2000 * 0.99 = 0.495. The canvas then covers 990 x 495,
    // leaving margins of 5 at the sides and 152.5 above and below. The pan is the negated margin,
    // with the half pixel dropped, hence -5 and -152.
    EXPECT_FLOAT_EQ(wide.view().scaleX, 0.495f);
    EXPECT_EQ(wide.view().panX, -5.0f);
    EXPECT_EQ(wide.view().panY, -152.0f);
    EXPECT_GT(wide.redraws, 0);
    EXPECT_FALSE(wide.isDrawingBlocked());
}

class FakeRondel : public ZnRondelPort {
public:
    FakeRondel(int width, int height, bool mirrored) : w(width), h(height), mirrored(mirrored) {}
    void setMirrored(bool on) override { mirrored = on; }
    bool isMirrored() const override { return mirrored; }
    void setNubMode(bool on) override { nub = on; }
    int width() const override { return w; }
    int height() const override { return h; }
    int w, h;
    bool mirrored;
    bool nub = false;
};

TEST_F(ViewState, FitToWindowMovesTheCanvasClearOfTheRondelWhenTheMarginHoldsIt)
{
    // A tall canvas in 1000 x 800 leaves a side margin of 302, a wide one a
    // bottom margin of 152; the Rondel moves the canvas only when it is
    // wider (higher) than the margin but not twice as wide.
    struct Case {
        int canvasWidth, canvasHeight, rondelWidth, rondelHeight;
        bool mirrored;
        float panX, panY;
    };
    // The tall canvas is scaled by 800 / 2000 * 0.99 = 0.396 and is 396 wide. A Rondel of 400
    // exceeds the margin of 302, so the canvas starts at 400; mirrored, it ends 400 before the
    // right edge, and 1000 - 400 - 396 gives 204. A width of 300 fits the margin and 604 is
    // exactly twice it, so both leave the canvas centred. The wide canvas repeats this for
    // heights: 200 moves it, 304 = 2 * 152 does not.
    const Case cases[] = {
        {1000, 2000, 400, 100, false, -400.0f, -4.0f}, {1000, 2000, 400, 100, true, -204.0f, -4.0f},
        {1000, 2000, 300, 100, false, -302.0f, -4.0f}, {1000, 2000, 604, 100, false, -302.0f, -4.0f},
        {2000, 1000, 100, 200, false, -5.0f, -200.0f}, {2000, 1000, 100, 304, false, -5.0f, -152.0f},
    };
    for (const Case& c : cases) {
        TestController controller(c.canvasWidth, c.canvasHeight, 1000, 800);
        FakeRondel rondel(c.rondelWidth, c.rondelHeight, c.mirrored);
        controller.setRondel(&rondel);
        controller.fitToWindow();
        EXPECT_EQ(controller.view().panX, c.panX) << c.canvasWidth << " wide, Rondel " << c.rondelWidth;
        EXPECT_EQ(controller.view().panY, c.panY) << c.canvasWidth << " wide, Rondel " << c.rondelHeight;
    }
}

TEST_F(ViewState, TheWindowStateSwitchesFullScreenAndTheRondelsModes)
{
    TestController controller(400, 300, 400, 300);
    std::vector<bool> fullScreen;
    controller.applyWindowState(true, true, true);  // nothing lent yet: nothing happens
    controller.mainWindow.setFullScreenKeepingCanvas = [&fullScreen](bool on) {
        fullScreen.push_back(on);
        return true;
    };
    FakeRondel rondel(251, 200, false);
    controller.setRondel(&rondel);
    controller.applyWindowState(true, false, true);
    // The main window is told even when full screen is off, so the callback must accept a request
    // that may change nothing.
    EXPECT_EQ(fullScreen, std::vector<bool>{false});
    EXPECT_TRUE(rondel.nub);
    EXPECT_TRUE(rondel.mirrored);
    controller.applyWindowState(false, true, false);
    EXPECT_EQ(fullScreen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(rondel.nub);
    // Left-handed use is what mirrors the Rondel: the third argument was true above and false
    // here.
    EXPECT_FALSE(rondel.mirrored);
}

class RecordingMaker : public ZnRondelMaker {
public:
    ZnRondelPort* makeRondel() override { return &rondel; }
    void changeBrush(int command) override { brushes.push_back(command); }
    void submitWindowState(bool nub, bool fullScreen, bool leftHanded) override
    {
        states.push_back({nub, fullScreen, leftHanded});
    }
    FakeRondel rondel{251, 200, false};
    std::vector<int> brushes;
    std::vector<std::vector<bool>> states;
};

// Adds a custom brush that differs only in opacity and smearing, the two properties the restore
// test varies, and returns the id the library reports through its output argument.
int addBrush(float paintOpacity, bool smear)
{
    ZnBrushLibrary& library = ZnBrushLibrary::instance();
    int group = -1;
    library.findOrAddGroup(kyString::IString(u"Start-up"), group, true);
    kyBrushPresetParameters parameters;
    parameters.paint.paintOpacity = paintOpacity;
    parameters.paint.smear = smear;
    int id = 0;
    library.addCustomBrush(group, parameters, parameters, id, false, false, kyString::IString());
    return id;
}

TEST_F(ViewState, BuildingTheRondelRestoresABrushThatPaintsAndTheStoredWindowModes)
{
    const int paints = addBrush(0.5f, false);
    const struct {
        // Only a brush that can lay down paint is restored. A smearing brush, one with zero paint
        // opacity and an id that the library does not know all fall back to brush 0.
        int stored, restored;
    } cases[] = {{paints, paints}, {addBrush(1.0f, true), 0}, {addBrush(0.0f, false), 0}, {987654, 0}};
    *kyUserPreferenceBool::registerOrGet(kyString::IString(u"IsNub"), false) = true;
    *kyUserPreferenceBool::registerOrGet(kyString::IString(u"Left Handed"), false) = true;
    for (const auto& c : cases) {
        TestController controller(400, 300, 400, 300);
        // The stored id has to be set before createRondel, which reads it to choose the brush it
        // sends to the maker.
        controller.setInitialBrushId(c.stored);
        RecordingMaker maker;
        controller.createRondel(maker);
        EXPECT_EQ(controller.rondel(), &maker.rondel);
        EXPECT_EQ(maker.brushes, std::vector<int>{c.restored}) << "stored " << c.stored;
        // Exactly one submission is expected, in the order nub, full screen, left handed. The two
        // outer values come from the preferences set above.
        EXPECT_EQ(maker.states, (std::vector<std::vector<bool>>{{true, false, true}}));
    }
    // Preferences are looked up by name and outlive the controllers, so both are reset here to
    // keep later tests from starting with a nub and a left-handed layout.
    kyUserPreference::resetByName(kyString::IString(u"IsNub"));
    kyUserPreference::resetByName(kyString::IString(u"Left Handed"));
}

class FakeReadout : public ZnZoomAngleReadout {
public:
    void show(const kyString::IString& value) override { text = value.asUTF8(); }
    // Writes a marker instead of clearing the text, so a hidden readout can be told from one that
    // was never shown.
    void hide() override { text = "(hidden)"; }
    std::string text;
};

TEST_F(ViewState, AGestureShowsTheZoomAndAngleRoundedAndHidesThemAtItsEnd)
{
    TestController controller(400, 300, 400, 300);
    controller.beginGesture();  // no readout lent: nothing to show
    controller.endGesture(false);
    FakeReadout readout;
    controller.setZoomAngleReadout(&readout);
    controller.setView(2.0f, 0, 0);
    controller.beginGesture();
    EXPECT_EQ(readout.text, "Zoom: 200%  Angle: 0\xC2\xB0") << "the view's own values";
    // Rounding is to the nearest whole number: 99.4 gives 99, 99.6 gives 100, and the half in 44.5
    // goes up to 45. An angle of 359.6 reads 360 and is not wrapped to 0.
    const struct {
        float scale, angle;
        const char* text;
    } cases[] = {
        {1.5f, 30.4f, "Zoom: 150%  Angle: 30\xC2\xB0"},
        {0.994f, 44.5f, "Zoom: 99%  Angle: 45\xC2\xB0"},
        {0.996f, 359.6f, "Zoom: 100%  Angle: 360\xC2\xB0"},
    };
    for (const auto& c : cases) {
        controller.applyGestureTransform(c.scale, 0, 0, c.angle, 200, 150);
        EXPECT_EQ(readout.text, c.text);
    }
    // The angle of 10 is dropped along with the negative scale, so the text still shows the values
    // of the last gesture step.
    controller.showZoomAngle(-1.0f, 10.0f);
    EXPECT_EQ(readout.text, "Zoom: 100%  Angle: 360\xC2\xB0") << "a negative argument takes both from the view";
    controller.endGesture(false);
    EXPECT_EQ(readout.text, "(hidden)");
}

TEST_F(ViewState, ActualSizeOfATallCanvasAlignsItsTopOrItsBottom)
{
    TestController controller(600, 3000, 1000, 800);
    controller.actualSize(true);
    // 2200 is the canvas height less the window height, 3000 - 800. A larger vertical pan lies
    // towards the top, so true shows the top and false, with a pan of 0, the bottom. The narrower
    // width is centred: (1000 - 600) / 2 = 200, negated.
    EXPECT_EQ(controller.view().panY, 2200.0f) << "y offset -2200";
    EXPECT_EQ(controller.view().panX, -200.0f);
    controller.actualSize(false);
    EXPECT_EQ(controller.view().panY, 0.0f);
    EXPECT_EQ(controller.view().scaleX, 1.0f);
}

TEST_F(ViewState, RotatingBackToZeroResetsTheCentre)
{
    // The odd window size makes the rounding visible: half of 401 x 301 is taken as 200 x 150,
    // without the half pixels.
    TestController controller(400, 300, 401, 301);
    controller.rotateBy(true, 10.0f);
    EXPECT_EQ(controller.view().rotation, 10.0f);
    EXPECT_EQ(controller.view().centerX, 200.0f);
    EXPECT_EQ(controller.view().centerY, 150.0f);
    controller.rotateBy(false, 10.0f);
    EXPECT_EQ(controller.view().rotation, 0.0f);
    // At zero rotation the centre goes back to 0,0, so no rotation centre lingers in the transform
    // of an unrotated view.
    EXPECT_EQ(controller.view().centerX, 0.0f);
    EXPECT_EQ(controller.view().centerY, 0.0f);
}

TEST_F(ViewState, TheFirstResizeKeepsThePanAndLaterOnesKeepTheCanvasCentre)
{
    TestController controller(400, 300, 400, 300);
    controller.setView(1.0f, -50.0f, -25.0f);
    controller.onResize(800, 600);
    EXPECT_EQ(controller.view().panX, -50.0f);
    EXPECT_EQ(controller.view().panY, -25.0f);
    // m = 200: 200 - (200 + 50) * 400 / 800.
    controller.onResize(400, 300);
    // The canvas centre at 200 stood at 200 + 50 = 250 in the 800 wide view. It keeps its share of
    // the width, so it moves to 125 in the 400 wide one, and the pan becomes 200 - 125 = 75.
    EXPECT_EQ(controller.view().panX, 75.0f);
    controller.setDisabled(true);
    controller.onResize(100, 100);
    EXPECT_EQ(controller.view().panX, 75.0f) << "ignored while disabled";
}

TEST_F(ViewState, ScrollBarsShowForTheSidesThatDoNotFit)
{
    const int W = 400, H = 300, sw = 15, sh = 15;
    struct Case {
        float a, b;
        // Sizes are as shown on the screen. In the second case a width of 385 just fits beside the
        // 15 pixel vertical bar. In the last, 392.5 would fit the bare window of 400 but not the
        // 385 left by the vertical bar, so the horizontal bar is needed as well.
        bool horizontal, vertical;
    } cases[] = {{W, H, false, false},
                 {W - sw, 2 * H, false, true},
                 {2 * W, H - sh, true, false},
                 {W - sw / 2.0f, 2 * H, true, true}};
    for (const Case& c : cases) {
        // The canvas is made twice as large because the view is scaled by 0.5, which also turns
        // the 392.5 of the last case into a whole 785 pixels.
        TestController controller(int(c.a * 2), int(c.b * 2), W, H);
        controller.setView(0.5f, 0.0f, 0.0f);
        controller.updateScrollBars();
        // A bar counts as shown when its size is strictly between 0 and 1, that is, when only part
        // of the canvas is visible along that side.
        EXPECT_EQ(controller.bars.hSize > 0.0f && controller.bars.hSize < 1.0f, c.horizontal) << c.a << " " << c.b;
        EXPECT_EQ(controller.bars.vSize > 0.0f && controller.bars.vSize < 1.0f, c.vertical) << c.a << " " << c.b;
    }
}

TEST_F(ViewState, ScrollBarActionsMoveThePanWithinTheRange)
{
    TestController controller(1000, 1000, 400, 300);
    controller.setView(1.0f, 100.0f, 100.0f);
    struct Case {
        int bar, action;
        float position, panX, panY;
    } cases[] = {{ZnScrollBarMessage::kHorizontal, ZnScrollBarMessage::kLineUp, 0, 90, 100},
                 {ZnScrollBarMessage::kHorizontal, ZnScrollBarMessage::kLineDown, 0, 100, 100},
                 {ZnScrollBarMessage::kVertical, ZnScrollBarMessage::kLineUp, 0, 100, 110},
                 {ZnScrollBarMessage::kVertical, ZnScrollBarMessage::kPageDown, 0, 100, 0},
                 {ZnScrollBarMessage::kHorizontal, ZnScrollBarMessage::kThumbTrack, 0.5f, 300, 0},
                 {ZnScrollBarMessage::kHorizontal, 9, 0, 300, 0},
                 {7, ZnScrollBarMessage::kLineUp, 0, 300, 0}};
    for (const Case& c : cases) {
        controller.applyScrollBar(ZnScrollBarMessage(c.bar, c.action, c.position));
        EXPECT_EQ(controller.view().panX, c.panX) << c.bar << " " << c.action;
        EXPECT_EQ(controller.view().panY, c.panY) << c.bar << " " << c.action;
    }
    // A pan outside the range is pulled back first, whatever the action.
    controller.setView(1.0f, 900.0f, -40.0f);
    controller.applyScrollBar(ZnScrollBarMessage(ZnScrollBarMessage::kHorizontal, 1, 0));
    controller.applyScrollBar(ZnScrollBarMessage(ZnScrollBarMessage::kVertical, 1, 0));
    // The horizontal range ends at 1000 - 400 = 600, so 900 is cut to that, and the vertical -40
    // is raised to 0.
    EXPECT_EQ(controller.view().panX, 600.0f);
    EXPECT_EQ(controller.view().panY, 0.0f);
}

TEST_F(ViewState, AScrollBarOverACanvasSmallerThanTheViewLeavesThePanAtZero)
{
    TestController controller(200, 100, 400, 300);
    controller.setView(1.0f, 0.0f, 0.0f);
    // Canvas minus view is negative here, 200 - 400 = -200 across, so a thumb position of 1
    // multiplied by it would push the pan below zero. The range has to be held at nothing instead.
    for (int action : {1, 2, 3, 4, 5}) {
        controller.applyScrollBar(ZnScrollBarMessage(ZnScrollBarMessage::kHorizontal, action, 1.0f));
        controller.applyScrollBar(ZnScrollBarMessage(ZnScrollBarMessage::kVertical, action, 0.0f));
        EXPECT_EQ(controller.view().panX, 0.0f) << action;
        EXPECT_EQ(controller.view().panY, 0.0f) << action;
    }
}

TEST_F(ViewState, ScrollBarsAreIgnoredWhileDisabledOrHidden)
{
    TestController controller(1000, 1000, 400, 300);
    controller.setView(1.0f, 100.0f, 100.0f);
    controller.scrollBarsShown = false;
    controller.applyScrollBar(ZnScrollBarMessage(0, 1, 0));
    controller.scrollBarsShown = true;
    {
        // The scope is given no controller, yet the one above reports itself disabled, so the
        // disabled state is shared. It ends with the block, as the check after it shows.
        ZnViewDisableScope disabled;
        EXPECT_TRUE(controller.isDisabled());
        controller.applyScrollBar(ZnScrollBarMessage(0, 1, 0));
    }
    EXPECT_FALSE(controller.isDisabled());
    EXPECT_EQ(controller.view().panX, 100.0f);
}

TEST_F(ViewState, ResetKindsReturnTheirPreferencesToDefaults)
{
    TestController controller(10, 10, 10, 10);
    auto showCursor = kyUserPreferenceInt::registerOrGet(kyString::IString(u"Show Brush Cursor"), 1);
    auto fullScreen = kyUserPreferenceBool::registerOrGet(kyString::IString(u"IsFullScreen"), false);
    auto thumbnails = kyUserPreferenceBool::registerOrGet(kyString::IString(u"Display Layer Thumbnail"), true);
    struct Case {
        int kind;
        bool cursorReset, screenReset;
    } cases[] = {{1, true, false}, {8, false, true}, {15, true, true}, {2, false, false}};
    for (const Case& c : cases) {
        *showCursor = 0;
        *fullScreen = true;
        *thumbnails = false;
        // All three preferences were just moved off their defaults, so a default value found after
        // this call can only come from the reset.
        controller.beforeReset(c.kind);
        EXPECT_EQ(*showCursor == 1, c.cursorReset) << c.kind;
        EXPECT_EQ(*fullScreen == false, c.screenReset) << c.kind;
        EXPECT_EQ(*thumbnails == true, c.screenReset) << c.kind;
    }
}

TEST_F(ViewState, TheInitialColourIsOpaqueAndNeverWhite)
{
    TestController controller(10, 10, 10, 10);
    controller.setInitialColor(kyColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    kyColorRGBA colour = controller.initialColor();
    // White is replaced by a colour with no red at all, not by a slightly darker white.
    EXPECT_EQ(colour.r, 0.0f);
    EXPECT_EQ(colour.a, 1.0f);
    controller.setInitialColor(kyColorRGBA(0.5f, 0.25f, 0.0f, 0.5f));
    colour = controller.initialColor();
    // Other colours keep their channels within a small tolerance; only the alpha of 0.5 is
    // overridden with 1.
    EXPECT_NEAR(colour.r, 0.5f, 0.001f);
    EXPECT_EQ(colour.a, 1.0f);
}

TEST_F(ViewState, TheHostSkipsViewRefreshesWhileTheControllerIsDisabled)
{
    ZnPaintCoreHost host;
    EXPECT_FALSE(host.hostPresentsView()) << "no controller";
    TestController controller(10, 10, 10, 10);
    // The host was created before the controller and is never handed it, so it must look up the
    // current one at each call. A controller that is present but enabled gives the same answer as
    // none.
    EXPECT_FALSE(host.hostPresentsView());
    controller.setDisabled(true);
    EXPECT_TRUE(host.hostPresentsView());
}

TEST(NextPowerOfTwo, KeepsPowersAndRoundsOthersUp)
{
    // Zero stays zero instead of becoming 1, and exact powers are not doubled: 512 stays while 513
    // goes to 1024.
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {512, 512}, {513, 1024}, {817, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(nextPowerOfTwo(c[0]), c[1]) << c[0];
}

}  // namespace
