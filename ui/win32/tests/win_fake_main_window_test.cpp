// The fake main window: taking over the frame's procedure, the frame kept
// in step, minimising, and giving the procedure back.

#include "ui/timer.h"
#include "ui/win32/win_coordinates.h"
#include "ui/win32/win_fake_window.h"
#include "ui/win32/win_timer.h"
#include "win32_fixture.h"

using namespace kyUI;
using kyUIWin32Test::Win32Test;

namespace {

class WinFakeMainWindowTest : public Win32Test {
protected:
    // Registers the toolkit's main window before attaching, then hooks a visible native frame at
    // (50, 60), 400 x 300. The frame comes from the spy, so messages that reach its own procedure
    // are counted.
    void attachMain()
    {
        main = new FakeMainWindow;
        factory->setMainWindow(main.get());
        frame = spy.create(w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, 50, 60, 400, 300);
        factory->fakeMainWindow()->attachToHandle(frame);
    }
    // Some tests destroy the frame themselves, hence the IsWindow check. The frame goes first,
    // while the toolkit objects that follow it still exist; the base class releases the fake
    // window last.
    void TearDown() override
    {
        if (w32::IsWindow(frame))
            w32::DestroyWindow(frame);
        main.reset();
        Win32Test::TearDown();
    }

    w32test::Spy spy;
    ky::RefPtr<FakeMainWindow> main;
    w32::HWND frame = nullptr;
};

TEST_F(WinFakeMainWindowTest, TheToolkitFrameFollowsTheNativeOne)
{
    attachMain();
    // The frame's bottom edge is 60 + 300 = 360 pixels down, so its y in toolkit coordinates is H
    // - 360. After the move below it is 80 + 300 = 380.
    const int H = workAreaHeight(frame);
    EXPECT_EQ(main->frame(), Rectangle(50, H - 360, 400, 300));
    w32::SetWindowPos(frame, nullptr, 70, 80, 400, 300, w32::SWP_NOZORDER);
    EXPECT_EQ(main->frame(), Rectangle(70, H - 380, 400, 300));
    EXPECT_FALSE(main->mode());
}

TEST_F(WinFakeMainWindowTest, MinimisingSetsTheModeWithoutMovingTheFrame)
{
    attachMain();
    const Rectangle before = main->frame();
    // A minimised window reports a position that is not its real place, so the toolkit frame must
    // keep its old value and only the mode may change.
    w32::ShowWindow(frame, w32::SW_MINIMIZE);
    EXPECT_TRUE(main->mode());
    EXPECT_EQ(main->modeValue(), 1);
    EXPECT_EQ(main->frame(), before);
    w32::ShowWindow(frame, w32::SW_RESTORE);
    EXPECT_FALSE(main->mode());
    EXPECT_EQ(main->frame(), before);
}

TEST_F(WinFakeMainWindowTest, ASecondAttachDoesNotChainToItself)
{
    attachMain();
    // If the second attach saved the toolkit's own procedure as the one to chain to, the next
    // message would call itself without end. The move below would expose that.
    factory->fakeMainWindow()->attachToHandle(frame);
    w32::SetWindowPos(frame, nullptr, 90, 80, 400, 300, w32::SWP_NOZORDER);
    EXPECT_EQ(main->frame().x(), 90);
    // Drops the messages of creation and moving, so the counts below belong to the destruction
    // alone.
    spy.clear();
    w32::DestroyWindow(frame);
    // The frame's own procedure saw the destruction through to its end.
    EXPECT_EQ(spy.count(w32::WM_DESTROY, frame), 1);
    EXPECT_EQ(spy.count(w32::WM_NCDESTROY, frame), 1);
    EXPECT_EQ(WinFakeMainWindow::current(), nullptr);
}

TEST_F(WinFakeMainWindowTest, ReleasingTheToolkitGivesALiveFrameItsProcedureBack)
{
    main = new FakeMainWindow;
    factory->setMainWindow(main.get());
    frame = spy.create(w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, 50, 60, 400, 300);
    // Read before attaching, as this is the value that must come back after the release.
    const w32::LONG_PTR own = w32::GetWindowLongPtrW(frame, w32::GWLP_WNDPROC);
    factory->fakeMainWindow()->attachToHandle(frame);
    factory->fakeMainWindow()->attachToHandle(frame);
    EXPECT_NE(w32::GetWindowLongPtrW(frame, w32::GWLP_WNDPROC), own);
    // TearDown calls this again, so releasing twice has to be harmless.
    factory->releaseFakeMainWindow();
    EXPECT_EQ(w32::GetWindowLongPtrW(frame, w32::GWLP_WNDPROC), own);
    // The frame's moves no longer reach the toolkit.
    const Rectangle before = main->frame();
    w32::SetWindowPos(frame, nullptr, 90, 80, 400, 300, w32::SWP_NOZORDER);
    EXPECT_EQ(main->frame(), before);
}

TEST_F(WinFakeMainWindowTest, PanelsAreOwnedByTheFrameAndDisabledWithIt)
{
    attachMain();
    auto panel = makePanel(Rectangle(0, 0, 50, 50));
    const w32::HWND hwnd = handleOf(panel.get());
    EXPECT_EQ(w32::GetWindow(hwnd, w32::GW_OWNER), frame);
    // Enabling or disabling the frame has to reach the panels too, since Win32 does not pass that
    // state on to owned windows.
    w32::EnableWindow(frame, 0);
    EXPECT_FALSE(w32::IsWindowEnabled(hwnd));
    w32::EnableWindow(frame, 1);
    EXPECT_TRUE(w32::IsWindowEnabled(hwnd));
}

TEST_F(WinFakeMainWindowTest, DraggingTheFrameCarriesFollowingPanelsAlong)
{
    attachMain();
    auto follower = makePanel(Rectangle(100, 100, 50, 50));
    follower->style()->followsMainWindow = true;
    auto stayer = makePanel(Rectangle(300, 100, 50, 50));
    spy.clear();
    // The frame stands at (50, 60) to (450, 360), so each edge moves by 30 and 20 pixels.
    const w32::RECT proposed{80, 80, 480, 380};  // 30 right and 20 down the screen
    w32::SendMessageW(frame, 0x0216, 0, reinterpret_cast<w32::LPARAM>(&proposed));
    // Down the screen means a smaller toolkit y: x goes from 100 to 130 and y from 100 to 80. The
    // other panel never set followsMainWindow and stays.
    EXPECT_EQ(follower->frame(), Rectangle(130, 80, 50, 50));
    EXPECT_EQ(stayer->frame(), Rectangle(300, 100, 50, 50));
    EXPECT_EQ(spy.count(0x0216, frame), 1) << "every panel agreed, so the drag goes on";
}

struct TimeoutProbe {
    // Starts the timer again from inside its own timeout, but only the first time, so exactly two
    // timeouts are expected in all.
    void onTimeout(Timer* timer)
    {
        ++count;
        if (count == 1)
            timer->start();
    }
    int count = 0;
};

TEST_F(WinFakeMainWindowTest, TimersRoundToMillisecondsAndOneShotsReArm)
{
    struct Case {
        // Halves round up: 0.0005 s is 0.5 ms and gives 1, while 0.0004 s gives 0 and 1234.4 ms
        // gives 1234.
        double seconds;
        unsigned ms;
    } cases[] = {{0.0004, 0}, {0.0005, 1}, {0.05, 50}, {1.2344, 1234}};
    for (const Case& c : cases)
        EXPECT_EQ(WinTimer::intervalMilliseconds(c.seconds), c.ms) << c.seconds;

    ky::RefPtr<Timer> timer(new Timer(0.05));
    TimeoutProbe probe;
    timer->timeoutSignal.connect(kyRTB::bind(&probe, &TimeoutProbe::onTimeout));
    timer->start();
    // One millisecond short of the 50 ms interval, so nothing may fire yet.
    w32test::advanceAndRun(clock.clock(), 49);
    EXPECT_EQ(probe.count, 0);
    w32test::advanceAndRun(clock.clock(), 1);
    EXPECT_EQ(probe.count, 1);
    w32test::advanceAndRun(clock.clock(), 50);
    EXPECT_EQ(probe.count, 2);
    // The second timeout did not start the timer again, so ten more intervals bring nothing.
    w32test::advanceAndRun(clock.clock(), 500);
    EXPECT_EQ(probe.count, 2);
}

}  // namespace
