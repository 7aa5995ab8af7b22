// Panel windows: placement, mouse and wheel events, enter and leave,
// invalidation, system keys and the nested modal loop.

#include "ui/win32/win_coordinates.h"
#include "ui/win32/win_fake_window.h"
#include "win32_fixture.h"

using namespace kyUI;
using kyUIWin32Test::Win32Test;

namespace {

// Numbers from WM_APP upward are left to applications, so the driver windows below can use them
// without meeting a system message.
constexpr w32::UINT kEndModalMessage = w32::WM_APP + 1;
constexpr w32::UINT kDestroyMessage = w32::WM_APP + 2;

class WinWindowTest : public Win32Test {};

TEST_F(WinWindowTest, ConversionsFlipAgainstTheWorkArea)
{
    const int H = workAreaHeight(nullptr);
    // The left edge 10.4 rounds to 10 and the width 50.5 to 51, which puts the right edge at 61.
    // The top is H - 100 - 20.
    const w32::RECT r = toRect(flipScreenRect(nullptr, Rectangle(10.4, 100, 50.5, 20)));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, H - 120);
    EXPECT_EQ(r.right, 61);
    EXPECT_EQ(r.bottom, H - 100);
    // fromRect does not flip back: it keeps y down and only turns edges into a size.
    EXPECT_EQ(fromRect(r), Rectangle(10, H - 120, 51, 20));
    EXPECT_EQ(flipScreenPoint(nullptr, Point(3, 4)), Point(3, H - 4));
}

// The panel's top edge is at toolkit y 200 + 150 = 350, so the native top is the work area height
// less 350. Inside the window, client row r of 150 becomes y = 149 - r: row 149 gives 0 and row 0
// gives 149.
TEST_F(WinWindowTest, PanelSitsWhereItsFrameSaysAndTheBottomRowIsYZero)
{
    auto panel = makePanel(Rectangle(100, 200, 300, 150));
    const w32::HWND hwnd = handleOf(panel.get());
    ASSERT_TRUE(w32::IsWindow(hwnd));
    w32::RECT r{};
    w32::GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, workAreaHeight(hwnd) - 350);
    EXPECT_EQ(w32::GetWindowLongW(hwnd, w32::GWL_STYLE) & w32::WS_CAPTION, 0);
    w32::SendMessageW(hwnd, w32::WM_LBUTTONDOWN, w32::MK_LBUTTON, w32::MAKELPARAM(7, 149));
    w32::SendMessageW(hwnd, w32::WM_LBUTTONUP, 0, w32::MAKELPARAM(7, 0));
    ASSERT_EQ(panel->points.size(), 2u);
    EXPECT_EQ(panel->points[0], Point(7, 0));
    EXPECT_EQ(panel->points[1], Point(7, 149));
}

// Win32 sends the second press of a double click as its own message. Only that one carries a count
// of 2; plain presses and releases carry 0.
TEST_F(WinWindowTest, DoubleClickSequenceCountsClicks)
{
    auto panel = makePanel(Rectangle(0, 0, 100, 100));
    const w32::HWND hwnd = handleOf(panel.get());
    const w32::LPARAM at = w32::MAKELPARAM(10, 10);
    w32::SendMessageW(hwnd, w32::WM_LBUTTONDOWN, w32::MK_LBUTTON, at);
    w32::SendMessageW(hwnd, w32::WM_LBUTTONUP, 0, at);
    w32::SendMessageW(hwnd, w32::WM_LBUTTONDBLCLK, w32::MK_LBUTTON, at);
    w32::SendMessageW(hwnd, w32::WM_LBUTTONUP, 0, at);
    EXPECT_EQ(panel->events, std::vector<std::string>({"mouse 0", "mouse 0", "mouse 2", "mouse 0"}));
}

TEST_F(WinWindowTest, EnterComesOnlyWithAMoveAndLeaveResetsIt)
{
    auto panel = makePanel(Rectangle(0, 0, 100, 100));
    const w32::HWND hwnd = handleOf(panel.get());
    EXPECT_EQ(panel->events, std::vector<std::string>());
    // The first move yields an enter before its mouse event, the second only the mouse event.
    // After the leave, a move at the same point counts as an enter again.
    w32::SendMessageW(hwnd, w32::WM_MOUSEMOVE, 0, w32::MAKELPARAM(5, 5));
    w32::SendMessageW(hwnd, w32::WM_MOUSEMOVE, 0, w32::MAKELPARAM(6, 5));
    w32::SendMessageW(hwnd, w32::WM_MOUSELEAVE, 0, 0);
    w32::SendMessageW(hwnd, w32::WM_MOUSEMOVE, 0, w32::MAKELPARAM(6, 5));
    EXPECT_EQ(panel->events, std::vector<std::string>({"enter", "mouse 0", "mouse 0", "leave", "enter", "mouse 0"}));
}

TEST_F(WinWindowTest, WheelNotchesAreFifteen)
{
    auto panel = makePanel(Rectangle(0, 0, 100, 100));
    const w32::HWND hwnd = handleOf(panel.get());
    // The wheel delta is the signed high word of wParam. One notch of 120 becomes 15, so -240
    // becomes -30. The cast through WORD keeps the sign from spreading into the bits above that
    // word.
    w32::SendMessageW(hwnd, w32::WM_MOUSEWHEEL, static_cast<w32::WPARAM>(120) << 16, w32::MAKELPARAM(5, 5));
    w32::SendMessageW(hwnd, w32::WM_MOUSEWHEEL, static_cast<w32::WPARAM>(static_cast<w32::WORD>(-240)) << 16,
                      w32::MAKELPARAM(5, 5));
    EXPECT_EQ(panel->wheelDeltas, std::vector<double>({15, -30}));
}

TEST_F(WinWindowTest, InvalidationRecordsRectanglesAndEmptyMeansAll)
{
    auto panel = makePanel(Rectangle(0, 0, 100, 100));
    auto* native = dynamic_cast<WinWindow*>(panel->impl());
    // Lets the paints caused by creation run out, so the panel starts clean.
    w32test::runUntilIdle();
    EXPECT_FALSE(native->isDirty());
    const Rectangle area(10, 10, 20, 5);
    panel->invalidate(false, &area);
    EXPECT_TRUE(native->isDirty());
    EXPECT_EQ(native->dirtyRects(), std::vector<Rectangle>({area}));
    // A zero width is enough to make the rectangle empty. The list is then cleared although an
    // area was pending, because an empty list on a dirty window stands for the whole window.
    const Rectangle empty(10, 10, 0, 5);
    panel->invalidate(false, &empty);
    EXPECT_EQ(native->dirtyRects(), std::vector<Rectangle>());
    w32test::runUntilIdle();
    EXPECT_FALSE(native->isDirty());
}

// A row's hover redraw that arrives after a change of size must not shrink
// the pending redraw of the whole (grown) pane to that row.
TEST_F(WinWindowTest, ARectangleAfterAWholeInvalidationKeepsItWhole)
{
    auto panel = makePanel(Rectangle(0, 0, 100, 100));
    auto* native = dynamic_cast<WinWindow*>(panel->impl());
    w32test::runUntilIdle();
    // A null area also asks for the whole window, leaving the window dirty with no rectangles
    // listed.
    panel->invalidate(false, nullptr);
    const Rectangle area(10, 10, 20, 5);
    panel->invalidate(false, &area);
    EXPECT_TRUE(native->isDirty());
    EXPECT_EQ(native->dirtyRects(), std::vector<Rectangle>());
}

TEST_F(WinWindowTest, AMoveWithoutResizeIsNotInvalidated)
{
    auto panel = makePanel(Rectangle(0, 0, 100, 100));
    auto* native = dynamic_cast<WinWindow*>(panel->impl());
    w32test::runUntilIdle();
    // Creation has painted already, so the checks compare against this count instead of zero.
    const int paints = native->paintCount();
    panel->setFrame(Rectangle(40, 30, 100, 100));
    w32test::runUntilIdle();
    EXPECT_EQ(native->paintCount(), paints);
    w32::RECT r{};
    w32::GetWindowRect(native->hwnd(), &r);
    EXPECT_EQ(r.left, 40);
    // Same origin but 20 wider: the change of size must cause exactly one more paint.
    panel->setFrame(Rectangle(40, 30, 120, 100));
    w32test::runUntilIdle();
    EXPECT_EQ(native->paintCount(), paints + 1);
}

TEST_F(WinWindowTest, AltF4LeavesAPanelOpen)
{
    auto panel = makePanel(Rectangle(0, 0, 100, 100));
    const w32::HWND hwnd = handleOf(panel.get());
    // Bit 29 of lParam says that Alt is held, as it is in a real Alt+F4. Left to default handling,
    // the key would close the window.
    w32::SendMessageW(hwnd, w32::WM_SYSKEYDOWN, w32::VK_F4, 1 << 29);
    w32test::runUntilIdle();
    EXPECT_TRUE(w32::IsWindow(hwnd));
}

TEST_F(WinWindowTest, QuitInAModalPanelEndsItAndTheOuterLoop)
{
    auto panel = makePanel(Rectangle(0, 0, 100, 100));
    // The quit is pending before the loop starts, so runModal meets it at once and returns -1
    // instead of waiting.
    w32::PostQuitMessage(3);
    EXPECT_EQ(panel->runModal(), -1);
    w32::MSG msg;
    // A quit taken by the inner loop has to be posted again, or the program's outer loop would
    // never learn of it.
    ASSERT_TRUE(w32::PeekMessageW(&msg, nullptr, 0, 0, w32::PM_REMOVE));
    EXPECT_EQ(msg.message, w32::WM_QUIT);
}

TEST_F(WinWindowTest, EndModalGivesTheResultAndNestedPanelsReEnableInOrder)
{
    WinFakeMainWindow* fakeMain = factory->fakeMainWindow();
    auto outer = makePanel(Rectangle(0, 0, 100, 100));
    auto inner = makePanel(Rectangle(200, 0, 100, 100));
    auto other = makePanel(Rectangle(400, 0, 100, 100));
    const w32::HWND o = handleOf(outer.get()), i = handleOf(inner.get()), x = handleOf(other.get());
    // Each row holds the enabled state of outer, inner and other. The rows come from step 0 inside
    // the outer loop, step 1 inside the inner loop, the return of the inner loop, and the return
    // of the outer loop, in that order.
    std::vector<std::vector<int>> enabled;
    const auto snapshot = [&] {
        enabled.push_back(
            {w32::IsWindowEnabled(o) ? 1 : 0, w32::IsWindowEnabled(i) ? 1 : 0, w32::IsWindowEnabled(x) ? 1 : 0});
    };
    w32test::Spy spy;
    const w32::HWND driver = spy.create(0, 0, 0, 10, 10);
    // Runs while a modal loop is dispatching, which is the only way to act on a panel whose
    // runModal call has not returned yet.
    spy.setHandler([&](w32::HWND, w32::UINT message, w32::WPARAM wParam, w32::LPARAM) -> std::optional<w32::LRESULT> {
        if (message != kEndModalMessage)
            return std::nullopt;
        snapshot();
        if (wParam == 0) {
            // Posted before the nested runModal blocks, so the inner loop is the one that
            // dispatches step 1, and that step ends it with 9.
            w32::PostMessageW(driver, kEndModalMessage, 1, 0);
            EXPECT_EQ(inner->runModal(), 9);
            snapshot();
            outer->endModal(4);
        } else {
            inner->endModal(9);
        }
        return 0;
    });
    // Posted rather than sent: the message waits in the queue until the outer loop picks it up.
    w32::PostMessageW(driver, kEndModalMessage, 0, 0);
    EXPECT_EQ(outer->runModal(), 4);
    snapshot();
    // Both loops must have undone their nesting, even though one ran inside the other.
    EXPECT_EQ(fakeMain->modalDepth(), 0);
    // Ending the inner loop enables only the outer panel again (the inner one
    // is hidden); the last end enables everything.
    EXPECT_EQ(enabled, std::vector<std::vector<int>>({{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}}));
    EXPECT_FALSE(w32::IsWindowVisible(i));
}

TEST_F(WinWindowTest, AModalLoopWhosePanelIsDestroyedEndsWithMinusOne)
{
    auto panel = makePanel(Rectangle(0, 0, 100, 100));
    const w32::HWND hwnd = handleOf(panel.get());
    w32test::Spy spy;
    const w32::HWND driver = spy.create(0, 0, 0, 10, 10);
    spy.setHandler([&](w32::HWND, w32::UINT message, w32::WPARAM, w32::LPARAM) -> std::optional<w32::LRESULT> {
        if (message != kDestroyMessage)
            return std::nullopt;
        // Destroys the window from within its own modal loop, without endModal. The loop has to
        // notice that, or it would wait forever for a result.
        w32::DestroyWindow(hwnd);
        return 0;
    });
    w32::PostMessageW(driver, kDestroyMessage, 0, 0);
    EXPECT_EQ(panel->runModal(), -1);
    EXPECT_FALSE(w32::IsWindow(hwnd));
    // The toolkit panel outlives its native window and must have dropped its link to it.
    EXPECT_EQ(panel->impl(), nullptr);
}

}  // namespace
