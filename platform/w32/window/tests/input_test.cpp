/*
 * Feeds mouse, pen and key input to windows and checks which window gets which messages, and in
 * what order. A Spy records what its windows receive; the input helpers queue events, and
 * runUntilIdle delivers them. Tests usually run the queue once after creating windows and then
 * clear the log, so that creation messages do not count. Where the result depends on elapsed time,
 * a manual clock is moved by exact amounts.
 */
#include "platform/w32/core/headless_backend.h"
#include "platform/w32/testing/w32test.h"

#include "foundation/core/program_clock.h"

#include <gtest/gtest.h>

using namespace w32;
using w32test::Spy;

namespace {

// The messages kept when a log is compared. WM_SETCURSOR and WM_MOUSEACTIVATE are left out, so a
// list expected from this filter does not mention them even when they were sent.
const std::vector<UINT> mouseMessages = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,    WM_LBUTTONDBLCLK,
                                         WM_NCHITTEST, WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN};

}  // namespace

TEST(Input, CaptureRoutesEveryMouseMessage)
{
    Spy spy;
    const HWND a = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    const HWND b = spy.create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    w32test::runUntilIdle();
    SetCapture(a);
    spy.clear();
    w32test::click(POINT{250, 30});
    w32test::runUntilIdle();
    EXPECT_EQ(spy.messagesAmong(mouseMessages, b), std::vector<UINT>{});
    // The point lies over b, yet a gets the whole click. WM_NCHITTEST is in the filter and absent
    // here: with the mouse captured, no window is asked what lies under the pointer.
    EXPECT_EQ(spy.messagesAmong(mouseMessages, a), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    for (const auto& m : spy.log())
        if (m.hwnd == a && m.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(GET_X_LPARAM(m.lParam), 250);  // client coordinates, outside the window
        }
    ReleaseCapture();
    // The message is sent during ReleaseCapture itself, so the queue need not run first.
    EXPECT_EQ(spy.count(WM_CAPTURECHANGED, a), 1);
}

TEST(Input, DisabledWindowGetsNoInput)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32test::runUntilIdle();
    // EnableWindow returns whether the window was disabled before the call, not whether the call
    // succeeded.
    EXPECT_FALSE(EnableWindow(w, FALSE));
    EXPECT_TRUE(EnableWindow(w, FALSE));  // already disabled
    spy.clear();
    w32test::click(POINT{10, 10});
    w32test::pressKey('A', u"a");
    w32test::runUntilIdle();
    EXPECT_EQ(spy.messagesAmong(mouseMessages), std::vector<UINT>{});
    // Both kinds are counted because a key pressed while no window has the focus arrives as
    // WM_SYSKEYDOWN.
    EXPECT_EQ(spy.count(WM_KEYDOWN) + spy.count(WM_SYSKEYDOWN), 0);
}

TEST(Input, DisabledChildPassesTheClickToItsParent)
{
    Spy spy;
    const HWND parent = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // The child covers the clicked point but is disabled, so the hit falls through to the parent
    // at the same place.
    const HWND child = spy.create(WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, 50, 50, parent);
    w32test::runUntilIdle();
    spy.clear();
    w32test::click(POINT{10, 10});
    w32test::runUntilIdle();
    EXPECT_EQ(spy.count(WM_LBUTTONDOWN, child), 0);
    EXPECT_EQ(spy.count(WM_LBUTTONDOWN, parent), 1);
}

// A modal dialog disables its owner: nothing inside the owner may take a
// click, a pen or a key, or a canvas could be painted behind the dialog.
TEST(Input, NothingInsideADisabledWindowTakesInput)
{
    // The values index the windows array below. None is 0, whose entry stays null, and it also
    // stands for "no window" in the expected results.
    enum Which { None, Top, Child, Grandchild };
    struct Case {
        Which disabled;
        POINT at;
        Which click;  // where the button press lands
        Which pen;    // where the pen's press lands
    };
    // The windows are nested squares of 100, 60 and 30 pixels from one corner, so (10, 10) is over
    // the grandchild and (45, 45) over the child. Mouse and pen differ when an inner window is
    // disabled: the click goes to the nearest enabled ancestor, while the pen press is dropped.
    // With the child disabled, for example, the click lands on the top window although the
    // grandchild itself is still enabled.
    const Case cases[] = {
        {Top, {10, 10}, None, None},
        {Top, {45, 45}, None, None},
        {Child, {10, 10}, Top, None},
        {Grandchild, {10, 10}, Child, None},
        {None, {10, 10}, Grandchild, Grandchild},
    };
    for (const Case& c : cases) {
        Spy spy;
        spy.setHandler([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m >= WM_POINTERUPDATE && m <= WM_POINTERUP)
                return 0;  // handled: no mouse messages made from the pen
            return std::nullopt;
        });
        HWND windows[4] = {};
        windows[Top] = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
        windows[Child] = spy.create(WS_CHILD | WS_VISIBLE, 0, 0, 60, 60, windows[Top]);
        windows[Grandchild] = spy.create(WS_CHILD | WS_VISIBLE, 0, 0, 30, 30, windows[Child]);
        w32test::runUntilIdle();
        if (c.disabled != None)
            EnableWindow(windows[c.disabled], FALSE);
        // The focus is requested after the disabling, so a window inside a disabled one must not
        // end up with the key.
        SetFocus(windows[Grandchild]);
        spy.clear();
        w32test::click(c.at);
        POINTER_PEN_INFO pen{};
        pen.pointerInfo.pointerId = 3;
        pen.pointerInfo.ptPixelLocation = c.at;
        pen.pointerInfo.pointerFlags = POINTER_FLAG_DOWN | POINTER_FLAG_PRIMARY;
        injectPenFrame(pen);
        // Lifting the pen ends the contact before the next case begins with the same pointer
        // number.
        pen.pointerInfo.pointerFlags = POINTER_FLAG_UP | POINTER_FLAG_PRIMARY;
        injectPenFrame(pen);
        w32test::pressKey('A', u"a");
        w32test::runUntilIdle();
        for (Which w : {Top, Child, Grandchild}) {
            // When None is expected, no window in the loop equals it, so each must have a count of
            // 0.
            EXPECT_EQ(spy.count(WM_LBUTTONDOWN, windows[w]), w == c.click ? 1 : 0) << c.disabled << " " << w;
            EXPECT_EQ(spy.count(WM_POINTERDOWN, windows[w]), w == c.pen ? 1 : 0) << c.disabled << " " << w;
        }
        // The count takes in all of the spy's windows, so a key that strayed to an enabled
        // ancestor would fail here too.
        EXPECT_EQ(spy.count(WM_KEYDOWN) + spy.count(WM_SYSKEYDOWN), c.disabled == None ? 1 : 0) << c.disabled;
    }
}

TEST(Input, DisablingAWindowEndsADragInsideIt)
{
    Spy spy;
    const HWND top = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    const HWND child = spy.create(WS_CHILD | WS_VISIBLE, 0, 0, 60, 60, top);
    const HWND other = spy.create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    w32test::runUntilIdle();
    // The child holds the capture, but it is its parent that gets disabled below. Capture has to
    // end for anything inside the disabled window, and at once, as no messages are run before the
    // checks.
    SetCapture(child);
    EnableWindow(other, FALSE);
    EXPECT_EQ(GetCapture(), child);  // a window elsewhere leaves the drag alone
    EnableWindow(top, FALSE);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(spy.count(WM_CAPTURECHANGED, child), 1);
}

TEST(Input, DoubleClickNeedsTheTimeTheDistanceAndTheClassStyle)
{
    struct Case {
        UINT classStyle;
        int milliseconds;
        int dx;
        bool doubleClick;
    };
    // Both limits are inclusive: 500 ms and 4 pixels still make a double click, 501 ms or 5 pixels
    // do not. The last case is quick and exact but its class lacks CS_DBLCLKS.
    const Case cases[] = {
        {CS_DBLCLKS, 499, 4, true},  {CS_DBLCLKS, 500, 0, true}, {CS_DBLCLKS, 501, 0, false},
        {CS_DBLCLKS, 100, 5, false}, {0, 100, 0, false},
    };
    for (const Case& c : cases) {
        // A fresh manual clock for each case: the time between the clicks is exactly what is
        // advanced below, however slowly the test runs.
        kyOS::ScopedManualClock clock;
        Spy spy(c.classStyle);
        const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
        w32test::click(POINT{20, 20});
        w32test::runUntilIdle();
        clock.advanceMilliseconds(c.milliseconds);
        w32test::click(POINT{20 + c.dx, 20});
        w32test::runUntilIdle();
        EXPECT_EQ(spy.count(WM_LBUTTONDBLCLK, w), c.doubleClick ? 1 : 0)
            << c.milliseconds << " ms, " << c.dx << " px, style " << c.classStyle;
        // The double-click message replaces the second WM_LBUTTONDOWN, so one is left; otherwise
        // both presses arrive as plain ones.
        EXPECT_EQ(spy.count(WM_LBUTTONDOWN, w), c.doubleClick ? 1 : 2);
        DestroyWindow(w);
    }
}

TEST(Input, OneMouseLeavePerTrackMouseEvent)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32test::moveMouse(POINT{10, 10});
    w32test::runUntilIdle();
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, w, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    // The first move outside uses up the request. Coming back in and leaving again gives no second
    // message, because TrackMouseEvent was not called again.
    w32test::moveMouse(POINT{500, 500});
    w32test::moveMouse(POINT{600, 500});
    w32test::moveMouse(POINT{20, 20});
    w32test::moveMouse(POINT{500, 500});
    w32test::runUntilIdle();
    EXPECT_EQ(spy.count(WM_MOUSELEAVE, w), 1);
    TrackMouseEvent(&track);  // asked while outside: the leave comes at once
    w32test::runUntilIdle();
    EXPECT_EQ(spy.count(WM_MOUSELEAVE, w), 2);
}

TEST(Input, HoverComesOnceAfterThePointerRests)
{
    kyOS::ScopedManualClock clock;
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32test::moveMouse(POINT{10, 10});
    w32test::runUntilIdle();
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER, w, HOVER_DEFAULT};
    TrackMouseEvent(&track);
    // The default hover time is 400 ms here: nothing at 399, the message at 400. The further
    // second shows that a request is spent once it has fired.
    clock.advanceMilliseconds(399);
    w32test::runUntilIdle();
    EXPECT_EQ(spy.count(WM_MOUSEHOVER, w), 0);
    clock.advanceMilliseconds(1);
    w32test::runUntilIdle();
    clock.advanceMilliseconds(1000);
    w32test::runUntilIdle();
    EXPECT_EQ(spy.count(WM_MOUSEHOVER, w), 1);
}

TEST(Input, KeyMessagesCarryRepeatAndTransitionBitsAndKeyStateFollowsTheQueue)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32test::runUntilIdle();
    std::vector<SHORT> stateSeen;
    // The key state is sampled while each message is being handled, and returning nullopt lets the
    // normal handling go on.
    spy.setHandler([&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_KEYDOWN || m == WM_KEYUP)
            stateSeen.push_back(GetKeyState('B'));
        return std::nullopt;
    });
    spy.clear();
    w32test::pressKey('B');
    w32test::pressKey('B');  // auto-repeat
    // The asynchronous state follows the key itself, while GetKeyState changes only as key
    // messages are taken from the queue. The two therefore disagree until runUntilIdle.
    EXPECT_LT(GetAsyncKeyState('B'), 0);
    EXPECT_GE(GetKeyState('B'), 0);  // nothing removed from the queue yet
    w32test::releaseKey('B');
    w32test::runUntilIdle();
    std::vector<LPARAM> bits;
    for (const auto& m : spy.log())
        if (m.hwnd == w && (m.message == WM_KEYDOWN || m.message == WM_KEYUP))
            bits.push_back(m.lParam);
    ASSERT_EQ(bits.size(), 3u);
    // The low word is the repeat count, 1 each time. Bit 30 says that the key was already down,
    // which marks the second press as a repeat. Bit 31 marks a release, so the last value is bits
    // 31 and 30 plus 1, or 0xC0000001. It is written unsigned so that widening to LPARAM does not
    // extend the sign.
    EXPECT_EQ(bits[0], 1);
    EXPECT_EQ(bits[1], 1 | (1 << 30));
    EXPECT_EQ(bits[2], static_cast<LPARAM>(0xC0000001u));
    ASSERT_EQ(stateSeen.size(), 3u);
    EXPECT_LT(stateSeen[0], 0);
    // By the time WM_KEYUP is handled the key already counts as up.
    EXPECT_GE(stateSeen[2], 0);
}

TEST(Input, AltF4ClosesAPlainTopLevelWindow)
{
    Spy spy;
    const HWND w = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    w32test::runUntilIdle();
    spy.clear();
    w32test::pressKey(VK_MENU);
    w32test::pressKey(VK_F4);
    w32test::runUntilIdle();
    EXPECT_FALSE(IsWindow(w));
    // Alt alone is a WM_SYSKEYDOWN as well, hence two of them. The default handling of F4 then
    // leads through WM_SYSCOMMAND and WM_CLOSE to the destruction of the window.
    EXPECT_EQ(spy.messagesAmong({WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
              (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

TEST(Input, ActivationAndFocusMessages)
{
    Spy spy;
    const HWND a = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    const HWND b = spy.create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    w32test::runUntilIdle();
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    spy.clear();
    w32test::click(POINT{10, 10});  // clicking a activates it
    w32test::runUntilIdle();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    // The window that loses activation gives up the focus before it is told that it is inactive.
    EXPECT_EQ(spy.messagesAmong({WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}, b),
              (std::vector<UINT>{WM_KILLFOCUS, WM_NCACTIVATE, WM_ACTIVATE}));
    // A click is a move, a press and a release, and each brings one WM_SETCURSOR. The press first
    // asks through WM_MOUSEACTIVATE, then activates and focuses the window, and only then delivers
    // WM_LBUTTONDOWN, so the handler already runs in the active window.
    EXPECT_EQ(
        spy.messagesAmong({WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_SETCURSOR, WM_LBUTTONDOWN}, a),
        (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_SETCURSOR,
                           WM_LBUTTONDOWN, WM_SETCURSOR}));
}

TEST(Input, SetCursorUsesTheClassCursor)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcW;
    // An arbitrary value is enough, since the test only compares handles and never reads the
    // image.
    wc.hCursor = reinterpret_cast<HCURSOR>(0x1234);
    wc.lpszClassName = u"WithCursor";
    RegisterClassExW(&wc);
    CreateWindowExW(0, u"WithCursor", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    w32test::moveMouse(POINT{5, 5});
    w32test::runUntilIdle();
    // With DefWindowProcW as the window procedure, the move alone must set the class cursor, and
    // the backend has to hear of it too.
    EXPECT_EQ(GetCursor(), wc.hCursor);
    EXPECT_EQ(headlessBackend()->currentCursor(), wc.hCursor);
}

TEST(Input, UnhandledPrimaryPointerDownArrivesAsLeftButtonDown)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w32test::runUntilIdle();
    spy.clear();
    POINTER_PEN_INFO pen{};
    pen.pointerInfo.pointerId = 3;
    pen.pointerInfo.pointerFlags = POINTER_FLAG_DOWN | POINTER_FLAG_PRIMARY | POINTER_FLAG_INCONTACT;
    pen.pointerInfo.ptPixelLocation = POINT{30, 40};
    injectPenFrame(pen);
    pen.pointerInfo.pointerId = 4;
    pen.pointerInfo.pointerFlags = POINTER_FLAG_DOWN | POINTER_FLAG_INCONTACT;  // not primary
    injectPenFrame(pen);
    w32test::runUntilIdle();
    // With no handler set, the default handling turns the primary press into a mouse press. The
    // second pen is not primary and yields only its pointer message.
    EXPECT_EQ(spy.messagesAmong({WM_POINTERDOWN, WM_LBUTTONDOWN}, w),
              (std::vector<UINT>{WM_POINTERDOWN, WM_LBUTTONDOWN, WM_POINTERDOWN}));
    for (const auto& m : spy.log())
        if (m.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(m.lParam, MAKELPARAM(30, 40));
        }
}
