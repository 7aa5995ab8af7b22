// Where the main frame opens on the headless window layer: at the restored
// rectangle it had when it last closed, moved onto a monitor that is still
// there, or at the default place when Ctrl is held at start-up; closing
// keeps the rectangle, a cancelled close does not.
#include "app/preferences/app_preference_keys.h"
#include "app/program/sketch_window.h"
#include "canvas/document/sketch_document.h"
#include "canvas/host/paint_core_host.h"
#include "canvas/main_window/sketch_window_controller.h"
#include "fileformats/paintcore_binding/paint_core_binding.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/input/input.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"
#include "services/preferences/preference_reset_handler.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace w32 {

// Opens frames against a stored rectangle and compares where they land, or closes them and
// compares what was stored. The comparison and the printing of RECT stand in namespace w32 so that
// GoogleTest finds them through the argument's namespace. Tests write the preference through the
// reference from stored() before openedAt() makes a frame, since the frame takes its place while
// it is being created.
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Prints edges, not a size: (120, 90, 820, 590) is a window 700 wide and 500 high.
std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

}  // namespace w32

using namespace w32;

namespace {

class MainFramePlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kyResourceManager::instance())
            kyResourceManager::createInstance();
        installPaintCoreHostCallbacks();
        paintcore::PaintManager::Instance().Startup();
        installPaintCoreBinding();
    }
    // Gives the registered value itself, so an assignment changes the preference in place. The
    // default of all zeros is also what a reset returns to.
    static RECT& stored()
    {
        return *kyUserPreferenceRect::registerOrGet(kSketchWindowNormalPosition, RECT{0, 0, 0, 0});
    }
    RECT openedAt()
    {
        frame = std::make_unique<ZnSketchMainWindow>();
        // An EXPECT, because GoogleTest's ASSERT macros cannot be used in a function that returns
        // a value. The 400 by 300 asked for here shows up when no stored rectangle is applied.
        EXPECT_TRUE(frame->createFrame(400, 300));
        w32test::runUntilIdle();
        RECT shown{};
        GetWindowRect(frame->handle(), &shown);
        return shown;
    }
    static RECT workArea()
    {
        const RECT probe{0, 0, 1, 1};
        MONITORINFO info{};
        // GetMonitorInfoW needs the size filled in beforehand to know which structure it is given.
        info.cbSize = sizeof info;
        GetMonitorInfoW(MonitorFromRect(&probe, MONITOR_DEFAULTTONEAREST), &info);
        return info.rcWork;
    }

    std::unique_ptr<ZnSketchMainWindow> frame;
};

TEST_F(MainFramePlacement, OpensAtTheStoredRectangleKeptOnTheWorkArea)
{
    stored() = RECT{120, 90, 820, 590};
    EXPECT_EQ(openedAt(), (RECT{120, 90, 820, 590}));
    // The old frame has to go first: openedAt() builds the new one before its assignment would
    // destroy the old.
    frame.reset();

    // Stored on a monitor that has gone: on the work area, the size kept.
    const RECT work = workArea();
    // A rectangle of 600 by 400 lying wholly beyond the lower right corner. It is expected back
    // with its right and bottom edges on those of the work area, so moved 1100 left and 800 up.
    stored() = RECT{work.right + 500, work.bottom + 400, work.right + 1100, work.bottom + 800};
    const RECT shown = openedAt();
    EXPECT_EQ(shown.right - shown.left, 600);
    EXPECT_EQ(shown.bottom - shown.top, 400);
    EXPECT_EQ(shown.right, work.right) << shown;
    EXPECT_EQ(shown.bottom, work.bottom) << shown;
}

TEST_F(MainFramePlacement, CtrlHeldAtStartUpIgnoresTheStoredRectangle)
{
    stored() = RECT{120, 90, 820, 590};
    // The key must be down before the frame is created, and is let go right after so that later
    // tests don't start with Ctrl held.
    injectKeyInput(VK_CONTROL, true, nullptr);
    const RECT shown = openedAt();
    injectKeyInput(VK_CONTROL, false, nullptr);
    EXPECT_EQ(shown.right - shown.left, 400) << shown;
    EXPECT_EQ(shown.bottom - shown.top, 300) << shown;
    EXPECT_EQ(stored(), (RECT{120, 90, 820, 590})) << "the stored place is kept for the next start";
}

TEST_F(MainFramePlacement, ClosingKeepsTheRestoredRectangleAndACancelledCloseDoesNot)
{
    openedAt();
    // MoveWindow takes a width and a height: 50 + 650 and 60 + 460 give the right edge 700 and the
    // bottom edge 520 expected at the end. Maximising afterwards makes the shown rectangle differ
    // from the restored one.
    MoveWindow(frame->handle(), 50, 60, 650, 460, TRUE);
    ShowWindow(frame->handle(), SW_MAXIMIZE);
    w32test::runUntilIdle();

    // The document changed and the save question answered Cancel.
    frame->controller().document()->setModified(true);
    w32test::answerMessageBoxes([](const detail::MessageBoxQuestion&) { return int(IDCANCEL); });
    SendMessageW(frame->handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(frame->handle()));
    EXPECT_EQ(stored(), (RECT{0, 0, 0, 0}));

    w32test::answerMessageBoxes([](const detail::MessageBoxQuestion&) { return int(IDNO); });
    // Taken before the close, so that IsWindow can still be asked about the window once it is
    // gone.
    const HWND handle = frame->handle();
    SendMessageW(handle, WM_CLOSE, 0, 0);
    w32test::answerMessageBoxes(nullptr);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(stored(), (RECT{50, 60, 700, 520})) << "the rectangle it is restored to, not the maximised one";
}

TEST_F(MainFramePlacement, AResetOfKindEightForgetsTheStoredRectangle)
{
    openedAt();
    stored() = RECT{120, 90, 820, 590};
    // A reset of another kind has to leave the rectangle alone.
    kyPreferenceResetEventHandler::notifyAll(16);
    EXPECT_EQ(stored(), (RECT{120, 90, 820, 590}));
    kyPreferenceResetEventHandler::notifyAll(8);
    EXPECT_EQ(stored(), (RECT{0, 0, 0, 0}));
}

}  // namespace
