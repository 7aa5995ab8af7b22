// The pointer touch device on the canvas window: one finger paints (source
// 3, pressure 1) once it moved 15 pixels or lifted; a second finger makes it
// a gesture, which lasts 150 ms past the last lift; pen pointers pass on.
#include "canvas/touch/windows_touch_device.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/pen_input/pen_input_factory.h"
#include "canvas/pen_input/pen_input_services.h"
#include "canvas/testing/frame_host.h"
#include "canvas/touch/gesture_tracker.h"
#include "canvas/touch/tests/recording_centre.h"
#include "canvas/window/win_sketch_view_controller.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace w32;

namespace {

// Answers the canvas rotation query with no for every test here.
bool bitmapCanvas() { return false; }

class WindowsTouch : public ::testing::Test {
protected:
    // The services and the handler factory are in place before the controller attaches to its
    // window. The device starts last, when the controller is current and the three pen signals are
    // already being recorded.
    void SetUp() override
    {
        ZnPenInputServices services;
        services.getPointerType = GetPointerType;
        services.getPointerTouchInfo = GetPointerTouchInfo;
        services.getPointerPenInfo = GetPointerPenInfo;
        installPenInputServices(services);
        ZnInputHandlerFactory::install(&factory);
        installPaintCoreHostCallbacks();
        paintcore::PaintManager::Instance().Startup();
        ZnWin32SketchView::setCanvasRotationQuery(bitmapCanvas);
        ASSERT_TRUE(frame.make(400, 300, 0, 0));
        controller = std::make_unique<ZnWinSketchViewController>();
        ASSERT_TRUE(controller->attachToWindow(frame.handle()));
        ZnSketchViewController::setCurrent(controller.get());
        ZnToolManagerPort& tools = controller->tools();
        tools.penPressed.connect([this](const ZnPenEvent& e) { note("down", e); });
        tools.penDragged.connect([this](const ZnPenEvent& e) { note("drag", e); });
        tools.penReleased.connect([this](const ZnPenEvent& e) { note("up", e); });
        ASSERT_TRUE(device.start());
        w32test::runUntilIdle();
    }
    // The device stops while its window still exists. The current controller is cleared before it
    // is destroyed, and the factory is uninstalled before the fixture's member dies, so no global
    // pointer outlives its object.
    void TearDown() override
    {
        device.stop();
        ZnSketchViewController::setCurrent(nullptr);
        controller.reset();
        DestroyWindow(frame.handle());
        ZnWin32SketchView::setCanvasRotationQuery(nullptr);
        ZnInputHandlerFactory::install(nullptr);
        installPenInputServices(ZnPenInputServices());
    }
    // Both lists grow together, so calls[i] names what events[i] was.
    void note(const char* what, const ZnPenEvent& e)
    {
        calls.push_back(what);
        events.push_back(e);
    }
    // A finger at a client position (y down from the top).
    void touch(UINT32 id, UINT32 flags, int x, int y)
    {
        POINT screen{x, y};
        ClientToScreen(controller->window().handle(), &screen);
        POINTER_TOUCH_INFO t{};
        t.pointerInfo.pointerId = id;
        t.pointerInfo.pointerFlags = POINTER_FLAG_INRANGE | POINTER_FLAG_CONFIDENCE | flags;
        t.pointerInfo.ptPixelLocation = t.pointerInfo.ptPixelLocationRaw = screen;
        // Himetric units are hundredths of a millimetre, so a pixel counts as 0.26 mm here:
        // fingers 160 pixels apart are 41.6 mm apart.
        t.pointerInfo.ptHimetricLocation = POINT{screen.x * 26, screen.y * 26};
        injectTouchFrame(t);
        // The frame is handled before this returns, so a test can check the outcome straight after
        // each touch.
        w32test::runUntilIdle();
    }
    void down(UINT32 id, int x, int y) { touch(id, POINTER_FLAG_DOWN | POINTER_FLAG_INCONTACT, x, y); }
    void move(UINT32 id, int x, int y) { touch(id, POINTER_FLAG_UPDATE | POINTER_FLAG_INCONTACT, x, y); }
    void up(UINT32 id, int x, int y) { touch(id, POINTER_FLAG_UP, x, y); }

    // Time moves only when a test advances it, which lets the 150 ms be checked to the
    // millisecond.
    kyOS::ScopedManualClock clock;
    RecordingCentre centre;
    ZnPenInputHandlerFactory factory;
    FrameHost frame;
    std::unique_ptr<ZnWinSketchViewController> controller;
    ZnWinWindowsTouchDevice device;
    std::vector<std::string> calls;
    std::vector<ZnPenEvent> events;
};

TEST_F(WindowsTouch, AQuickTapPaintsAPressAndReleaseAtOnePoint)
{
    down(11, 40, 60);
    up(11, 40, 60);
    // The press waits until the finger moves far enough or lifts. Here the lift decides, so both
    // come at once with no drag between them.
    ASSERT_EQ(calls, (std::vector<std::string>{"down", "up"}));
    for (const ZnPenEvent& e : events) {
        EXPECT_EQ(e.source(), ZnPenEvent::kTouch);
        EXPECT_EQ(e.pressure(), 1.0f);
        EXPECT_EQ(e.x(), 40.0f);
        // Client y runs down and the canvas's y runs up, hence the flip by the client height.
        EXPECT_EQ(e.y(), float(controller->clientHeight() - 60));
    }
    EXPECT_EQ(device.mode(), ZnWinWindowsTouchDevice::kUndecided);
}

TEST_F(WindowsTouch, AFingerPaintsOnlyOnceFifteenPixelsFromWhereItTouched)
{
    down(11, 40, 60);
    move(11, 54, 60);
    // The distance counts from the touch point, not from the last sample: this is 14 pixels from
    // (40, 60) but nearly 20 from (54, 60), and still nothing paints.
    move(11, 40, 74);
    EXPECT_EQ(calls, std::vector<std::string>{});
    move(11, 49, 72);  // 9² + 12² = 225
    // The samples held back are replayed, so the stroke loses nothing of its start: the press,
    // then a drag for each of the three moves.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "drag", "drag", "drag"}));
    EXPECT_EQ(device.mode(), ZnWinWindowsTouchDevice::kDrawing);
    // Another finger is ignored while one paints.
    down(12, 200, 100);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(WindowsTouch, TwoFingersAreAGestureUntilAHundredAndFiftyMillisecondsAfterTheLastLift)
{
    down(11, 40, 60);
    w32test::advanceAndRun(clock.clock(), 10);
    // The first finger has neither moved nor lifted, so nothing is painted yet that the gesture
    // would have to take back.
    down(12, 200, 60);
    EXPECT_EQ(device.mode(), ZnWinWindowsTouchDevice::kGesture);
    up(11, 40, 60);
    up(12, 200, 60);
    // One millisecond short of the end: finger 13 still falls into the gesture, and its tap paints
    // nothing.
    w32test::advanceAndRun(clock.clock(), 149);
    down(13, 100, 100);
    up(13, 100, 100);
    EXPECT_EQ(device.mode(), ZnWinWindowsTouchDevice::kGesture);
    // Finger 13's lift is now the last one, so the 150 ms count from there, 299 ms after finger 12
    // lifted.
    w32test::advanceAndRun(clock.clock(), 150);
    EXPECT_EQ(device.mode(), ZnWinWindowsTouchDevice::kUndecided);
    EXPECT_EQ(calls, std::vector<std::string>{});
}

TEST_F(WindowsTouch, PenPointersAreLeftToThePenHandler)
{
    POINTER_PEN_INFO pen{};
    pen.pointerInfo.pointerId = 21;
    pen.pointerInfo.pointerFlags = POINTER_FLAG_DOWN | POINTER_FLAG_INCONTACT;
    pen.pointerInfo.ptPixelLocation = POINT{10, 10};
    injectPenFrame(pen);
    MSG msg;
    // The message is taken off the queue before the window can get it and handed to the device
    // directly, so the result below is the device's own answer.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_POINTERDOWN, WM_POINTERDOWN, PM_REMOVE));
    // False leaves the message unclaimed, for the pen handler to take.
    EXPECT_FALSE(device.handle(msg.message, msg.wParam, msg.lParam));
}

}  // namespace
