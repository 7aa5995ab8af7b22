// The canvas window: the size of its first canvas, the road it takes when
// OpenGL cannot be had (a pixel format refused, a driver that faults), what
// the bitmap canvas shows, size messages and the coordinate conversions.
#include "canvas/window/win_sketch_view_controller.h"

#include "canvas/host/paint_core_host.h"
#include "canvas/testing/frame_host.h"
#include "canvas/view/layer_stack_view.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "services/preferences/user_preference.h"
#include "windows/paint_windows/gl_driver_check.h"
#include "windows/window/input_handlers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace w32;
using paintcore::PaintManager;

namespace {

// Plain functions, because setCanvasRotationQuery takes a function pointer and a lambda with
// captures would not convert to one.
bool wantOpenGL() { return true; }
bool wantBitmap() { return false; }

// Each test gets a started paint core and a parent frame, but no canvas until it calls attach.
// What steers the choice of canvas (the rotation query, a context maker, scripted tablet handlers,
// environment variables) has to be in place before that call, because the window decides its road
// and its tablet path while it is being made.
class SketchView : public ::testing::Test {
protected:
    void SetUp() override
    {
        installPaintCoreHostCallbacks();
        PaintManager::Instance().Startup();
        // The bitmap road is the default here. A test for the OpenGL road replaces this query
        // before it attaches.
        ZnWin32SketchView::setCanvasRotationQuery(wantBitmap);
    }
    // The query, the context maker and the message box answerer are process-wide and would carry
    // over into the next test. The answerer may also refer to locals of a test body that has
    // already ended, so it is dropped before the controller goes. The frame comes last because the
    // canvas is its child, and it has no handle when a test was skipped before attach.
    void TearDown() override
    {
        ZnWin32SketchView::setCanvasRotationQuery(nullptr);
        ZnWin32SketchView::setContextMaker(nullptr);
        answerMessageBoxes(nullptr);
        controller.reset();
        if (frame.handle())
            DestroyWindow(frame.handle());
    }
    // Returns void because ASSERT_TRUE leaves the function with a bare return.
    void attach(int width, int height)
    {
        ASSERT_TRUE(frame.make(width, height));
        controller = std::make_unique<ZnWinSketchViewController>();
        ASSERT_TRUE(controller->attachToWindow(frame.handle()));
    }
    static void answerMessageBoxes(std::function<int(const detail::MessageBoxQuestion&)> answerer)
    {
        w32test::answerMessageBoxes(std::move(answerer));
    }
    // PM_NOREMOVE only looks, so asking does not swallow the message that would end a later
    // message loop.
    static bool quitPosted()
    {
        MSG message;
        return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
    }

    // Declared before the controller, so it is destroyed after it, the same order TearDown keeps.
    FrameHost frame;
    std::unique_ptr<ZnWinSketchViewController> controller;
};

TEST(FirstCanvas, TheClientAreaWithTheScrollBarsRoomAtLeast512ASide)
{
    // Client width and height, then the expected canvas, with 17 for both bars. 300 + 17 = 317 and
    // 200 + 17 = 217 are both raised to 512; 800 x 600 simply grows to 817 x 617. In the last row
    // 495 + 17 lands exactly on 512 while the height becomes 717, so each side is raised on its
    // own.
    const int cases[][4] = {{300, 200, 512, 512}, {800, 600, 817, 617}, {495, 700, 512, 717}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        ZnWin32SketchView::firstCanvasSize(c[0], c[1], 17, 17, &w, &h);
        EXPECT_EQ(w, c[2]) << c[0];
        EXPECT_EQ(h, c[3]) << c[1];
    }
}

TEST_F(SketchView, TheWindowsFirstStackHasTheFirstCanvasSize)
{
    attach(300, 200);
    int w = 0, h = 0;
    controller->viewImageSize(&w, &h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 512);
    // The client area keeps its 300 although the canvas is 512 wide: the minimum applies to the
    // canvas, not to the window.
    EXPECT_EQ(controller->clientWidth(), 300);
    EXPECT_EQ(PaintManager::Instance().GetStackView(controller->stackId()), controller->window().stackView());
}

TEST_F(SketchView, TheBitmapCanvasShowsTheWhitePicture)
{
    attach(120, 90);
    controller->redraw();
    w32test::runUntilIdle();
    const PixelImage shown = w32test::windowImage(frame.handle());
    // Pixels lie row by row, so column 60 of row 40 is at 40 * width + 60, or 4860 in a picture
    // 120 wide. The mask drops the top byte and leaves the 24-bit colour.
    EXPECT_EQ(shown.pixels[std::size_t(40) * shown.width + 60] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_FALSE(controller->window().usesOpenGL());
}

TEST_F(SketchView, APixelFormatThatCannotBeSetLeavesTheCanvasOnTheBitmapRoadAndTheProgramRunning)
{
    // With no formats on offer, setting one must fail even though the query below asks for OpenGL.
    detail::setOfferedPixelFormats({});
    ZnWin32SketchView::setCanvasRotationQuery(wantOpenGL);
    // Capturing starts before the first attach and ends after the second, so a report repeated for
    // the second canvas would be in the text.
    testing::internal::CaptureStdout();
    attach(120, 90);
    ZnWinSketchViewController second;
    FrameHost otherFrame;
    ASSERT_TRUE(otherFrame.make(50, 50));
    ASSERT_TRUE(second.attachToWindow(otherFrame.handle()));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(quitPosted());
    EXPECT_FALSE(controller->window().usesOpenGL());
    EXPECT_NE(controller->window().stackView(), nullptr);
    // Reported once for the run, not for every canvas.
    const std::string line = "the OpenGL pixel format cannot be set";
    // This has to be an ASSERT: were the line absent, npos + 1 would wrap to 0, the next search
    // would also find nothing, and that check would pass for the wrong reason.
    ASSERT_NE(said.find(line), std::string::npos) << said;
    // Searching from one past the first hit finds only a second report.
    EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << said;
    controller->redraw();
    w32test::runUntilIdle();
    const PixelImage shown = w32test::windowImage(frame.handle());
    EXPECT_EQ(shown.pixels[std::size_t(40) * shown.width + 60] & 0xFFFFFF, 0xFFFFFFu);
    DestroyWindow(otherFrame.handle());
}

TEST_F(SketchView, ADriverFaultTurnsCanvasRotationOffAndGoesOnWithTheBitmap)
{
    // Usable formats are needed here so that setup gets past the pixel format and reaches the
    // context maker, where the fault is staged.
    if (!installOpenGLPixelFormats())
        GTEST_SKIP() << "no OpenGL here";
    ZnWin32SketchView::setCanvasRotationQuery(wantOpenGL);
    // Mimics a driver fault: the flag carries the fault, and the null context alone would not tell
    // it from an ordinary failure.
    ZnWin32SketchView::setContextMaker([](HDC, bool* faulted) -> HGLRC {
        *faulted = true;
        return nullptr;
    });
    int boxes = 0;
    std::string detailShown;
    answerMessageBoxes([&](const detail::MessageBoxQuestion&) {
        ++boxes;
        return IDOK;
    });
    // The pointer leads to the stored preference itself, so a change made during attach can be
    // read back through it. It is set to true first, as registerOrGet may find a value registered
    // earlier; only then does false afterwards prove that the fault switched it off.
    bool* rotate = kyUserPreferenceBool::registerOrGet(kyString::IString(u"Enable Rotate Canvas"), true);
    *rotate = true;
    attach(120, 90);
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(*rotate);
    EXPECT_TRUE(ZnGLDriverCheck::instance().faulted());
    EXPECT_FALSE(quitPosted());
    EXPECT_FALSE(controller->window().usesOpenGL());
    controller->redraw();
    w32test::runUntilIdle();
    const PixelImage shown = w32test::windowImage(frame.handle());
    EXPECT_EQ(shown.pixels[std::size_t(40) * shown.width + 60] & 0xFFFFFF, 0xFFFFFFu);
}

// Draws the same untouched canvas on both roads, one after the other, and compares the two window
// pictures byte by byte.
TEST_F(SketchView, TheOpenGLCanvasShowsWhatTheBitmapCanvasShows)
{
    if (!installOpenGLPixelFormats())
        GTEST_SKIP() << "no OpenGL here";
    attach(120, 90);
    controller->redraw();
    w32test::runUntilIdle();
    const PixelImage bitmap = w32test::windowImage(frame.handle());
    controller.reset();
    DestroyWindow(frame.handle());

    // Only now, with the bitmap picture already taken; the canvas made before this line had to be
    // on the other road.
    ZnWin32SketchView::setCanvasRotationQuery(wantOpenGL);
    FrameHost glFrame;
    ASSERT_TRUE(glFrame.make(120, 90));
    ZnWinSketchViewController gl;
    ASSERT_TRUE(gl.attachToWindow(glFrame.handle()));
    ASSERT_TRUE(gl.window().usesOpenGL());
    gl.redraw();
    w32test::runUntilIdle();
    const PixelImage drawn = w32test::windowImage(glFrame.handle());
    ASSERT_EQ(drawn.width, bitmap.width);
    int most = 0;
    std::size_t worst = 0;
    // Shifts of 0, 8 and 16 visit the three colour bytes and leave the top byte out. The index of
    // the largest difference is kept so that a failure can name the place: in a picture 120 wide,
    // index 4860 reads as 60, 40.
    for (std::size_t i = 0; i < drawn.pixels.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            const int distance =
                std::abs(int((drawn.pixels[i] >> shift) & 0xFF) - int((bitmap.pixels[i] >> shift) & 0xFF));
            if (distance > most) {
                most = distance;
                worst = i;
            }
        }
    // A difference of one step in a colour byte is accepted, so the two roads need not round
    // alike.
    EXPECT_LE(most, 1) << "at " << worst % drawn.width << ", " << worst / drawn.width << ": " << std::hex
                       << drawn.pixels[worst] << " against " << bitmap.pixels[worst];
    DestroyWindow(glFrame.handle());
}

TEST_F(SketchView, ASizeMessageWithAZeroSideChangesNothing)
{
    attach(200, 150);
    controller->onResize(200, 150);
    PaintManager& manager = PaintManager::Instance();
    // A copy, so the pan can be changed here and handed back through SetViewTransform.
    paintcore::ViewTransform t = *manager.GetViewTransform(controller->stackId());
    // The pan serves as a marker: had either size message below reworked the view, -30 would not
    // survive. The number is exactly representable and is only stored and read back, so comparing
    // for equality is sound.
    t.panX = -30.0f;
    t.Update();
    manager.SetViewTransform(&t, controller->stackId());
    // One zero side at a time, so a check of just the width or just the height would not pass.
    controller->window().onSize(0, 150);
    controller->window().onSize(200, 0);
    EXPECT_EQ(manager.GetViewTransform(controller->stackId())->panX, -30.0f);
}

TEST_F(SketchView, ClientPointsRoundHalfAwayFromZeroWithYCountedUp)
{
    attach(200, 150);
    // The client area's top left corner on the screen; the expected screen points below are
    // offsets from it.
    POINT origin{0, 0};
    ClientToScreen(controller->window().handle(), &origin);
    // Client x and y, then the expected offsets on the screen. 10.5 rounds to 11 and 20.5 to 21;
    // client y counts up from the bottom while screen y counts down, giving 150 - 21 = 129. In the
    // second row -0.5 goes to -1 rather than to 0, and y 0 is the bottom edge, 150.
    const float cases[][4] = {{10.5f, 20.5f, 11.0f, 150.0f - 21.0f}, {-0.5f, 0.0f, -1.0f, 150.0f}};
    for (const auto& c : cases) {
        float x = c[0], y = c[1];
        controller->clientToScreen(&x, &y);
        EXPECT_EQ(x, origin.x + c[2]);
        EXPECT_EQ(y, origin.y + c[3]);
        // The way back returns the rounded point, not the one first given: 11 instead of 10.5, and
        // 150 - 129 = 21 instead of 20.5.
        controller->screenToClient(&x, &y);
        EXPECT_EQ(x, c[2]);
        EXPECT_EQ(y, 150.0f - c[3] == 0.0f ? 0.0f : 150.0f - c[3]);
    }
}

TEST_F(SketchView, ScrollBarsAppearWhenTheCanvasIsLargerThanTheWindow)
{
    attach(300, 200);
    controller->setUseScrollBars(true);
    // At actual size the 512 x 512 canvas overflows both client sides, so part of it is out of
    // view. Fitting brings the whole canvas inside and the bars must go again.
    controller->actualSize(true);
    EXPECT_TRUE(controller->hasScrollBars()) << "a 512 x 512 canvas in 300 x 200";
    controller->fitToWindow();
    EXPECT_FALSE(controller->hasScrollBars());
}

}  // namespace

namespace {

TEST_F(SketchView, ALeftDragReachesTheToolsThroughTheRouting)
{
    attach(200, 150);
    std::vector<std::string> seen;
    ZnToolManagerPort& tools = controller->tools();
    tools.penPressed.connect([&](const ZnPenEvent& e) { seen.push_back("pressed " + std::to_string(int(e.y()))); });
    tools.penDragged.connect([&](const ZnPenEvent&) { seen.push_back("dragged"); });
    tools.penReleased.connect([&](const ZnPenEvent&) { seen.push_back("released"); });
    HWND canvas = controller->window().handle();
    // Mouse messages count y down from the top, so 30 in a client area 150 high becomes 150 - 30 =
    // 120 in the pen event.
    SendMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 30));
    SendMessageW(canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 30));
    SendMessageW(canvas, WM_LBUTTONUP, 0, MAKELPARAM(40, 30));
    // At least three, not exactly three: the number of drag events is left open, and only the
    // first and last entries are pinned down.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), "pressed 120") << "y counted up from the bottom";
    EXPECT_EQ(seen.back(), "released");
}

}  // namespace

namespace {

// Keeps each call as one row of floats, the index included, so a whole call can be compared at
// once.
struct RecordingMarkingMenu : ZnMarkingMenuClient {
    void showMenuAt(int index, float screenX, float screenY) override
    {
        shown.push_back({float(index), screenX, screenY});
    }
    std::vector<std::vector<float>> shown;
};

TEST_F(SketchView, TheRightButtonOpensTheMarkingMenuUnderThePointer)
{
    attach(200, 150);
    RecordingMarkingMenu menu;
    controller->clients().markingMenu = &menu;
    const HWND canvas = controller->window().handle();
    POINT onScreen{20, 30};
    ClientToScreen(canvas, &onScreen);
    SendMessageW(canvas, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 30));
    // The controller holds a bare pointer and outlives the menu, which is a local. It is cleared
    // before the ASSERT, which could leave the test early.
    controller->clients().markingMenu = nullptr;
    ASSERT_EQ(menu.shown.size(), 1u);
    EXPECT_EQ(menu.shown[0], (std::vector<float>{0.0f, float(onScreen.x), float(onScreen.y)}));
}

}  // namespace

namespace {

// Tablet handlers that answer as told and log what was tried.
struct TabletChoice {
    // What each handler will answer when asked; `tried` collects the attempts in order.
    bool pointer = false, wintab = false, ink = false;
    std::vector<std::string> tried;
};
// The handlers are made inside attach by the factory and receive nothing from the test, so they
// reach its choice through this pointer. It must be set before attaching.
TabletChoice* g_tablet = nullptr;

struct ScriptedInk : ZnInkInputHandler {
    bool enableInk() override
    {
        g_tablet->tried.push_back("ink");
        return g_tablet->ink;
    }
};
struct ScriptedWintab : ZnWintabInputHandler {
    bool open() override
    {
        g_tablet->tried.push_back("wintab");
        return g_tablet->wintab;
    }
};
// Logs nothing, so when pointer messages are available an empty `tried` means that neither Wintab
// nor Ink was attempted.
struct ScriptedPointer : ZnPenPointerInputHandler {
    bool isEnabled() const override { return g_tablet->pointer; }
};
struct ScriptedFactory : ZnInputHandlerFactory {
    std::unique_ptr<ZnInkInputHandler> createInkHandler(ZnWin32Window&) override
    {
        return std::make_unique<ScriptedInk>();
    }
    std::unique_ptr<ZnWintabInputHandler> createWintabHandler(ZnWin32Window&) override
    {
        return std::make_unique<ScriptedWintab>();
    }
    std::unique_ptr<ZnPenPointerInputHandler> createPenPointerHandler(ZnWin32Window&) override
    {
        return std::make_unique<ScriptedPointer>();
    }
};

TEST_F(SketchView, DiscardingPendingPenInputDropsTheInkPathsPacketsOnly)
{
    ScriptedFactory factory;
    ZnInputHandlerFactory::install(&factory);
    TabletChoice choice;
    // Wintab stays false, so Ink is chosen whichever of the two is tried first.
    choice.ink = true;
    g_tablet = &choice;
    attach(60, 40);
    ZnWin32SketchView& view = controller->window();
    ASSERT_TRUE(view.usesInkInput());
    // The repeated WM_APP + 3 checks that every queued copy is dropped, not just the first; WM_APP
    // + 7 stands for a message that must stay.
    for (UINT m : {WM_APP + 3, WM_APP + 5, WM_APP + 7, WM_APP + 3})
        PostMessageW(view.handle(), m, 0, 0);
    view.discardPendingPenInput();
    MSG left;
    std::vector<UINT> kept;
    while (PeekMessageW(&left, view.handle(), WM_APP + 1, WM_APP + 7, PM_REMOVE))
        kept.push_back(left.message);
    EXPECT_EQ(kept, std::vector<UINT>{WM_APP + 7});
    ZnInputHandlerFactory::install(nullptr);
    g_tablet = nullptr;
}

TEST_F(SketchView, TheTabletPathIsThePointerElseWintabThenInkOrInkFirstWhenAsked)
{
    struct Case {
        bool pointer, wintab, ink, inkFirst;
        std::vector<std::string> tried;
        bool inkInput;
    };
    // Answers of pointer, Wintab and Ink, then whether Ink goes first, the attempts expected and
    // whether Ink ends up as the path. The search stops at the first success: with both available,
    // only "wintab" is logged, or only "ink" when asked for. The last row has Ink refuse, so
    // Wintab follows and the Ink path is not in use.
    const Case cases[] = {
        {true, true, true, false, {}, false},  // pens as pointer messages: nothing else
        {false, true, true, false, {"wintab"}, false}, {false, false, true, false, {"wintab", "ink"}, true},
        {false, true, true, true, {"ink"}, true},      {false, true, false, true, {"ink", "wintab"}, false},
    };
    ScriptedFactory factory;
    ZnInputHandlerFactory::install(&factory);
    for (const Case& c : cases) {
        TabletChoice choice;
        choice.pointer = c.pointer;
        choice.wintab = c.wintab;
        choice.ink = c.ink;
        g_tablet = &choice;
        // Set or cleared on every pass, because the environment belongs to the process and would
        // otherwise keep the value of the pass before.
        if (c.inkFirst)
            setenv("QMP_USE_MSINK", "1", 1);
        else
            unsetenv("QMP_USE_MSINK");
        ZnWinSketchViewController tablet;
        FrameHost host;
        ASSERT_TRUE(host.make(60, 40));
        ASSERT_TRUE(tablet.attachToWindow(host.handle()));
        EXPECT_EQ(choice.tried, c.tried) << c.pointer << c.wintab << c.ink << c.inkFirst;
        EXPECT_EQ(tablet.window().usesInkInput(), c.inkInput) << c.pointer << c.wintab << c.ink << c.inkFirst;
        DestroyWindow(host.handle());
    }
    unsetenv("QMP_USE_MSINK");
    ZnInputHandlerFactory::install(nullptr);
    g_tablet = nullptr;
}

}  // namespace

namespace {

TEST_F(SketchView, AToolTipShowsAfterItsDelayStaysAndHidesAfterAnother)
{
    // Time moves only when the test advances it, which makes the delays exact to the millisecond.
    kyOS::ScopedManualClock time;
    attach(200, 150);
    ZnWin32SketchView& view = controller->window();
    controller->setToolTip(kyString::IString(u"Brush"));
    controller->setToolTip(kyString::IString(u"Brush"));
    EXPECT_EQ(view.toolTipTimer(), ZnWin32SketchView::kShowTipTimer) << "one show delay for the same text";
    // One millisecond short of the 1500 the tip waits; the single step that follows must bring it
    // up.
    w32test::advanceAndRun(time.clock(), 1499);
    EXPECT_FALSE(view.toolTipShown());
    w32test::advanceAndRun(time.clock(), 1);
    ASSERT_TRUE(view.toolTipShown());
    EXPECT_EQ(view.toolTipTimer(), ZnWin32SketchView::kTipShownTimer);
    // A new text while shown shows at once.
    controller->setToolTip(kyString::IString(u"Eraser"));
    EXPECT_TRUE(view.toolTipShown());
    EXPECT_EQ(view.toolTipTimer(), ZnWin32SketchView::kTipShownTimer);
    // The clock has not moved since the tip appeared, so these are its full 2 s. Their end does
    // not hide the tip but starts the hide delay, so it goes 2500 ms after it appeared.
    w32test::advanceAndRun(time.clock(), 2000);
    EXPECT_TRUE(view.toolTipShown()) << "the hide delay runs";
    EXPECT_EQ(view.toolTipTimer(), ZnWin32SketchView::kHideTipTimer);
    w32test::advanceAndRun(time.clock(), 500);
    EXPECT_FALSE(view.toolTipShown());
    EXPECT_EQ(view.toolTipTimer(), 0);
    EXPECT_TRUE(view.toolTipText().isEmpty());

    controller->setToolTip(kyString::IString(u"Ruler"));
    w32test::advanceAndRun(time.clock(), 1500);
    ASSERT_TRUE(view.toolTipShown());
    controller->hideToolTip(true);
    EXPECT_FALSE(view.toolTipShown());
    EXPECT_EQ(view.toolTipTimer(), 0);
}

TEST_F(SketchView, AToolTipLiesBelowThePointerInsideTheWorkArea)
{
    kyOS::ScopedManualClock time;
    attach(200, 150);
    ZnWin32SketchView& view = controller->window();
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the structure's size is filled in beforehand.
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT work = monitor.rcWork;
    // An open spot, then the left, right and bottom edges of the work area, one for each way the
    // tip has to be moved.
    const POINT pointers[] = {{300, 300}, {work.left, 300}, {work.right - 2, 300}, {300, work.bottom - 2}};
    int shownTexts = 0;
    for (const POINT& pointer : pointers) {
        w32test::moveMouse(pointer);
        // While a tip is shown a new text appears at once; hiding it first makes every pass go
        // through the full show delay with the pointer already in its new place.
        controller->hideToolTip(true);
        kyString::IString text;
        text.format(u"tip %d", ++shownTexts);
        controller->setToolTip(text);
        w32test::advanceAndRun(time.clock(), 1500);
        ASSERT_TRUE(view.toolTipShown());
        RECT tip{};
        GetWindowRect(view.toolTipWindow(), &tip);
        const int w = tip.right - tip.left, h = tip.bottom - tip.top;
        ASSERT_GT(w, 0);
        // The tip starts 24 below the pointer and keeps 4 from the edges. At the left edge x
        // becomes left + 4; with the pointer at right - 2 it becomes right - 4 - w. At the bottom
        // the tip does not slide but flips above the pointer: from bottom - 2 its top would be
        // bottom + 22, so it goes to bottom - 18 - h.
        int x = pointer.x, y = pointer.y + 24;
        if (x < work.left + 4)
            x = work.left + 4;
        else if (x + w > work.right - 4)
            x = work.right - 4 - w;
        if (y + h > work.bottom - 4)
            y = pointer.y - h - 16;
        EXPECT_EQ(tip.left, x) << pointer.x << "," << pointer.y;
        EXPECT_EQ(tip.top, y) << pointer.x << "," << pointer.y;
    }
}

// Takes a new picture of the window on each call, so the caller lets pending paints finish first.
std::uint32_t shownAt(HWND frame, int x, int y)
{
    const PixelImage shown = w32test::windowImage(frame);
    return shown.pixels[std::size_t(y) * shown.width + x] & 0xFFFFFF;
}

void fillCurrentLayer(int stack, const kyColorRGBA& colour)
{
    PaintManager& manager = PaintManager::Instance();
    manager.GetLayerStack(stack)->SetFillColor(colour);
    manager.FillCurrentLayer(stack);
}

TEST_F(SketchView, WhileDisabledTheBitmapCanvasShowsThePictureAsItWas)
{
    attach(120, 90);
    controller->redraw();
    w32test::runUntilIdle();
    ASSERT_EQ(shownAt(frame.handle(), 60, 40), 0xFFFFFFu);
    // setDisabled answers the state before the call: false here, true when the view is enabled
    // again below.
    EXPECT_FALSE(controller->setDisabled(true));
    EXPECT_TRUE(controller->window().hasFrozenPicture());
    // The layer really turns red while the view is disabled; the redraw that follows must still
    // show the frozen white copy.
    fillCurrentLayer(controller->stackId(), kyColorRGBA(1, 0, 0, 1));
    controller->redraw();
    w32test::runUntilIdle();
    EXPECT_EQ(shownAt(frame.handle(), 60, 40), 0xFFFFFFu) << "the picture stands still";
    EXPECT_TRUE(controller->setDisabled(false));
    EXPECT_FALSE(controller->window().hasFrozenPicture());
    controller->redraw();
    w32test::runUntilIdle();
    EXPECT_EQ(shownAt(frame.handle(), 60, 40), 0xFF0000u) << "red";
}

TEST_F(SketchView, AFurtherStackIsShownOnlyOnceTheWindowSwitchesToIt)
{
    attach(200, 150);
    PaintManager& manager = PaintManager::Instance();
    const int first = controller->stackId();
    // The new stack becomes the paint core's current one at once, while the window goes on with
    // the first. The two indices differ until switchToStack.
    const int second = controller->createStack(300, 200);
    ASSERT_GE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(manager.GetCurrentStackIndex(), second);
    EXPECT_EQ(controller->stackId(), first);
    fillCurrentLayer(second, kyColorRGBA(0, 0, 1, 1));
    controller->redraw();
    w32test::runUntilIdle();
    EXPECT_EQ(shownAt(frame.handle(), 100, 75), 0xFFFFFFu) << "the window still shows its own stack";

    controller->switchToStack(second);
    EXPECT_EQ(controller->stackId(), second);
    EXPECT_EQ(manager.GetCurrentStackIndex(), second);
    // No redraw is asked for here: the switch itself must cause the repaint that shows blue.
    w32test::runUntilIdle();
    EXPECT_EQ(shownAt(frame.handle(), 100, 75), 0x0000FFu) << "blue";
    // The window deletes the stack it shows; the first is ours now.
    manager.DeleteLayerStack(first);
}

}  // namespace

namespace {

TEST_F(SketchView, WithQmpFpsTheOpenGLCanvasShowsLastSecondsFrameCount)
{
    if (!installOpenGLPixelFormats())
        GTEST_SKIP() << "no OpenGL here";
    kyOS::ScopedManualClock time;
    setenv("QMP_FPS", "1", 1);
    ZnWin32SketchView::setCanvasRotationQuery(wantOpenGL);
    attach(120, 90);
    // Unset right after attaching, yet countsFrames still holds below: the variable is consulted
    // while the window is made.
    unsetenv("QMP_FPS");
    ASSERT_TRUE(controller->window().usesOpenGL());
    ASSERT_TRUE(controller->window().countsFrames());
    for (int frame = 0; frame < 3; ++frame) {
        controller->redraw();
        w32test::runUntilIdle();
    }
    ZnLayerStackView* view = controller->window().stackView();
    EXPECT_FALSE(view->showsFPS()) << "within the first second";
    // Just past one whole second. The count of the frames before it appears with the next paint,
    // hence the redraw.
    time.advanceMilliseconds(1001);
    controller->redraw();
    w32test::runUntilIdle();
    EXPECT_TRUE(view->showsFPS());
}

}  // namespace

namespace {

// The OpenGL canvas, where nothing else gives the stack the window's
// picture to render into (the bitmap canvas sets it at every draw).
TEST_F(SketchView, AStrokeOnASwitchedStackDamagesWhatTheWindowShows)
{
    if (!installOpenGLPixelFormats())
        GTEST_SKIP() << "no OpenGL here";
    ZnWin32SketchView::setCanvasRotationQuery(wantOpenGL);
    attach(1024, 768);
    ASSERT_TRUE(controller->window().usesOpenGL());
    PaintManager& manager = PaintManager::Instance();
    const int first = controller->stackId();
    // Much larger than the 1024 x 768 window and than its first canvas, so a size left over from
    // the old stack would show in GetCanvasSize.
    const int second = controller->createStack(4096, 4096);
    controller->switchToStack(second);
    int x = 0, y = 0, w = 0, h = 0;
    manager.GetCanvasSize(&x, &y, &w, &h, second);
    EXPECT_EQ(w, 4096);
    EXPECT_EQ(h, 4096);
    manager.MarkStrokePending();
    manager.BeginStroke();
    manager.StrokeTo(50, 60, 3, 1, 1, 0);
    manager.StrokeTo(80, 60, 3, 1, 1, 0);
    // Starts out empty, so a positive size below can only come from GetDirtyBoxInView. The box is
    // read before EndStroke, while the stroke is still under way.
    ilTile dirty(0, 0, 0, 0, 0, 0);
    paintcore::LayerStack* layers = manager.GetLayerStack(second);
    layers->GetDirtyBoxInView(&dirty);
    manager.EndStroke();
    manager.ClearStrokePending();
    EXPECT_GT(dirty.nx, 0) << dirty.x << " " << dirty.y << " " << dirty.nx << " " << dirty.ny;
    EXPECT_GT(dirty.ny, 0);
    // The stroke starts at x = 50, so the damaged box must begin there or further left.
    EXPECT_LE(dirty.x, 50);
    // After the switch the window owns the second stack and deletes only that one, so the first is
    // left to the test.
    manager.DeleteLayerStack(first);
}

}  // namespace
