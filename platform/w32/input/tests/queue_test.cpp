/*
 * Tests message retrieval: the order of the message kinds, filters, lazy painting, WM_QUIT in
 * nested loops, text from key presses and WaitMessage. Most tests create a spy window, let its
 * first messages run out where they would disturb, queue a known mix and then compare what comes
 * back or what the spy logged. Tests with timers use a manual clock, so time passes only where
 * they advance it.
 */
#include "platform/w32/testing/w32test.h"

#include "foundation/core/program_clock.h"

#include <gtest/gtest.h>

using namespace w32;
using w32test::Spy;

TEST(Queue, PostedComeBeforePaintAndPaintBeforeTimer)
{
    kyOS::ScopedManualClock clock;
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);  // visible: needs paint
    w32test::runUntilIdle();
    // The first paint was used up by runUntilIdle, so a new one has to be requested.
    InvalidateRect(w, nullptr, FALSE);
    SetTimer(w, 1, 10, nullptr);
    clock.advanceMilliseconds(20);
    PostMessageW(w, WM_APP, 0, 0);
    PostQuitMessage(3);

    std::vector<UINT> order;
    MSG msg;
    // PeekMessageW returns true for WM_QUIT as well, so the loop goes on to the paint and the
    // timer. GetMessageW would end it there.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        // Stops the timer at its first message, so that WM_TIMER enters the order once.
        if (msg.message == WM_TIMER)
            KillTimer(w, 1);
        // Also validates the window on WM_PAINT; without that the paint would be made again on
        // each pass.
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_APP, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST(Queue, PaintFilterTakesOnlyPaint)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    w32test::runUntilIdle();
    // Posted messages come before paint, so only the filter can bring WM_PAINT out first.
    PostMessageW(w, WM_APP, 0, 0);
    InvalidateRect(w, nullptr, FALSE);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT));
    EXPECT_EQ(msg.message, WM_PAINT);
    DispatchMessageW(&msg);  // validates
    // WM_APP is still waiting, but the filter hides it without dropping it.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP);
}

TEST(Queue, PaintIsMadeLazilyOncePerWindow)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    w32test::runUntilIdle();
    spy.clear();
    RECT a{0, 0, 5, 5};
    RECT b{10, 10, 20, 20};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    MSG msg;
    // Looking without removing must not use up the paint: the loop below still delivers it, once
    // for both rectangles.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    w32test::runUntilIdle();
    EXPECT_EQ(spy.count(WM_PAINT, w), 1);
}

// Each WM_QUIT ends just the loop that retrieves it. WM_APP and WM_APP + 1 each run a loop inside
// their handler, and WM_APP + 2 posts quit code 7 in the innermost one. That loop ends and posts 7
// again for the middle loop, which does the same for the outer one: two nested quits, one outer.
TEST(Queue, QuitInANestedLoopEndsItAndReachesTheOuterLoopOnceReposted)
{
    Spy spy;
    const HWND w = spy.create(0, 0, 0, 10, 10);
    int nestedQuits = 0;
    spy.setHandler([&](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_APP) {  // a modal loop, two levels deep
            PostMessageW(hwnd, WM_APP + 1, 0, 0);
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0))
                DispatchMessageW(&msg);
            ++nestedQuits;
            // Passes the code on; without this the enclosing loop would wait for a quit that never
            // comes.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return 0;
        }
        if (m == WM_APP + 1) {
            PostMessageW(hwnd, WM_APP + 2, 0, 0);
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0))
                DispatchMessageW(&msg);
            ++nestedQuits;
            PostQuitMessage(static_cast<int>(msg.wParam));
            return 0;
        }
        if (m == WM_APP + 2)
            PostQuitMessage(7);
        return std::nullopt;
    });
    PostMessageW(w, WM_APP, 0, 0);
    MSG msg;
    int outerQuits = 0;
    while (GetMessageW(&msg, nullptr, 0, 0))
        DispatchMessageW(&msg);
    ++outerQuits;
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(nestedQuits, 2);
    EXPECT_EQ(outerQuits, 1);
    // The outer loop took the last quit and nothing may be left over.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Queue, FiltersByWindowRangeAndThreadMessages)
{
    Spy spy;
    const HWND a = spy.create(0, 0, 0, 10, 10);
    const HWND child = spy.create(WS_CHILD, 0, 0, 5, 5, a);
    const HWND b = spy.create(0, 0, 0, 10, 10);
    // Posted first, yet the filters below must pass over it until the end.
    PostMessageW(b, WM_APP, 0, 0);
    PostMessageW(child, WM_APP + 1, 0, 0);
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 2, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, a, 0, 0, PM_REMOVE));  // a window filter takes its children's too
    EXPECT_EQ(msg.message, WM_APP + 1);
    ASSERT_TRUE(PeekMessageW(&msg, HWND_THREAD_ONLY, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP + 2);
    EXPECT_EQ(msg.hwnd, nullptr);
    // The message left for b is WM_APP (0x8000), far above this range, which starts at 0x400.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER + 5, PM_REMOVE));
    // Equal bounds select a single message; it stays queued for the next call.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_APP, WM_APP, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    // No window has this handle. The result is -1, not 0, so a loop that tests only for nonzero
    // would keep running.
    EXPECT_EQ(GetMessageW(&msg, reinterpret_cast<HWND>(0x99), 0, 0), -1);
}

TEST(Queue, TranslateMessagePostsTheKeysTextNext)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    w32test::runUntilIdle();
    // Key messages go to the window with the focus, so the rest means nothing without it.
    ASSERT_EQ(GetFocus(), w);
    PostMessageW(w, WM_APP, 0, 0);
    w32test::pressKey('A', u"a");
    w32test::releaseKey('A');
    spy.clear();
    w32test::runUntilIdle();
    // The key-up was queued before WM_CHAR was posted, yet WM_CHAR comes first, because posted
    // messages are retrieved ahead of input.
    EXPECT_EQ(spy.messagesAmong({WM_APP, WM_KEYDOWN, WM_CHAR, WM_KEYUP}, w),
              (std::vector<UINT>{WM_APP, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    for (const auto& m : spy.log()) {
        if (m.message == WM_CHAR) {
            EXPECT_EQ(m.wParam, static_cast<WPARAM>(u'a'));
        }
    }
}

// Back ends attach printable text only: the editing keys and Ctrl with a
// letter type their control characters through TranslateMessage.
TEST(Queue, TranslateMessageTypesControlCharactersOfKeysWithoutText)
{
    // held keys go down before key and up after it; typed lists the characters expected from key
    // alone.
    struct Case {
        const char* name;
        std::vector<int> held;
        int key;
        const char16_t* text;
        std::vector<WPARAM> typed;
    };
    // Ctrl with a letter types the letter's code less 0x40: 'A' (0x41) gives 0x01, 'Z' (0x5A)
    // gives 0x1A, with or without Shift. Adding Alt types nothing. Text that comes with the key
    // wins over the derived character, so Ctrl+A with text types a plain 'a'.
    const std::vector<Case> cases = {
        {"BackSpace", {}, VK_BACK, nullptr, {0x08}},
        {"Ctrl+BackSpace", {VK_CONTROL}, VK_BACK, nullptr, {0x7F}},
        {"Tab", {}, VK_TAB, nullptr, {0x09}},
        {"Shift+Tab", {VK_SHIFT}, VK_TAB, nullptr, {0x09}},
        {"Ctrl+Tab", {VK_CONTROL}, VK_TAB, nullptr, {}},
        {"Return", {}, VK_RETURN, nullptr, {0x0D}},
        {"Ctrl+Return", {VK_CONTROL}, VK_RETURN, nullptr, {0x0A}},
        {"Escape", {}, VK_ESCAPE, nullptr, {0x1B}},
        {"Ctrl+A", {VK_CONTROL}, 'A', nullptr, {0x01}},
        {"Ctrl+Shift+Z", {VK_CONTROL, VK_SHIFT}, 'Z', nullptr, {0x1A}},
        {"Ctrl+Alt+A", {VK_CONTROL, VK_MENU}, 'A', nullptr, {}},
        {"Alt+BackSpace", {VK_MENU}, VK_BACK, nullptr, {}},
        {"Ctrl+1", {VK_CONTROL}, '1', nullptr, {}},
        {"A without text", {}, 'A', nullptr, {}},
        {"F4", {}, VK_F4, nullptr, {}},
        {"Delete", {}, VK_DELETE, nullptr, {}},
        {"Return with its text", {}, VK_RETURN, u"\r", {0x0D}},
        {"Ctrl+A with text", {VK_CONTROL}, 'A', u"a", {u'a'}},
    };
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    w32test::runUntilIdle();
    ASSERT_EQ(GetFocus(), w);
    for (const Case& c : cases) {
        for (int key : c.held)
            w32test::pressKey(key);
        // Handles the held keys' own messages first, so that the cleared log covers only the
        // tested key.
        w32test::runUntilIdle();
        spy.clear();
        w32test::pressKey(c.key, c.text);
        w32test::releaseKey(c.key);
        w32test::runUntilIdle();
        std::vector<WPARAM> typed;
        // WM_SYSCHAR counts too, so that a character typed with Alt down cannot go unnoticed.
        for (const auto& m : spy.log())
            if (m.message == WM_CHAR || m.message == WM_SYSCHAR)
                typed.push_back(m.wParam);
        EXPECT_EQ(typed, c.typed) << c.name;
        // Leaves no modifier down for the next case.
        for (int key : c.held)
            w32test::releaseKey(key);
        w32test::runUntilIdle();
    }
}

TEST(Queue, WaitMessageReturnsForNewsOnly)
{
    kyOS::ScopedManualClock clock;
    Spy spy;
    const HWND w = spy.create(0, 0, 0, 10, 10);
    PostMessageW(w, WM_APP, 0, 0);
    EXPECT_TRUE(WaitMessage());  // unseen post
    SetTimer(w, 1, 10, nullptr);
    // Exactly the timer's interval, so it is due before the wait begins.
    clock.advanceMilliseconds(10);
    EXPECT_TRUE(WaitMessage());  // a due timer
}
