// The caret: its show and hide count, and the edit control's caret that
// follows typing, blinks on the program clock and goes with the focus.
#include "platform/w32/input/caret.h"

#include "platform/w32/testing/w32test.h"

#include "foundation/core/program_clock.h"

#include <gtest/gtest.h>

using namespace w32;
using w32test::Spy;

namespace {

// Red channel of a window-image pixel at a point of the edit's client area.
int redAt(HWND frame, HWND edit, POINT client)
{
    POINT onScreen = client;
    ClientToScreen(edit, &onScreen);
    RECT window{};
    GetWindowRect(frame, &window);
    const PixelImage image = w32test::windowImage(frame);
    const std::uint32_t pixel =
        image.pixels[static_cast<std::size_t>(onScreen.y - window.top) * image.width + (onScreen.x - window.left)];
    return static_cast<int>((pixel >> 16) & 0xFF);
}

}  // namespace

TEST(Caret, ShowsAndHidesAreCounted)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    EXPECT_FALSE(ShowCaret(w));  // none yet
    ASSERT_TRUE(CreateCaret(w, nullptr, 2, 10));
    EXPECT_TRUE(ShowCaret(nullptr));  // it starts hidden once
    EXPECT_FALSE(ShowCaret(w));       // already showing
    EXPECT_TRUE(HideCaret(w));
    EXPECT_TRUE(HideCaret(w));
    EXPECT_TRUE(ShowCaret(w));
    EXPECT_TRUE(ShowCaret(w));
    EXPECT_FALSE(ShowCaret(w));  // already showing
    EXPECT_TRUE(SetCaretPos(5, 6));
    POINT p{};
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(5, p.x);
    EXPECT_EQ(6, p.y);
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(GetCaretPos(&p));
    DestroyWindow(w);
}

TEST(Caret, EditCaretFollowsTypingBlinksAndLeavesWithTheFocus)
{
    kyOS::ScopedManualClock clock;
    Spy spy;
    const HWND frame = spy.create(WS_POPUP | WS_VISIBLE, 10, 10, 200, 100);
    const HWND edit =
        CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE, 10, 10, 150, 24, frame, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, edit);
    SetFocus(edit);
    w32test::runUntilIdle();
    POINT start{};
    ASSERT_TRUE(GetCaretPos(&start));
    EXPECT_EQ(2, start.x);
    EXPECT_EQ(2, start.y);
    // Shown: the white field is inverted under the caret.
    EXPECT_EQ(0, redAt(frame, edit, POINT{start.x, start.y + 3}));

    w32test::pressKey('W', u"W");
    w32test::releaseKey('W');
    w32test::runUntilIdle();
    POINT after{};
    ASSERT_TRUE(GetCaretPos(&after));
    EXPECT_GT(after.x, start.x + 3);
    EXPECT_EQ(start.y, after.y);

    // Half a blink later the caret is in its hidden phase, then back.
    const int caretRow = after.y + 3;
    EXPECT_EQ(0, redAt(frame, edit, POINT{after.x, caretRow}));
    w32test::advanceAndRun(clock.clock(), GetCaretBlinkTime());
    EXPECT_EQ(255, redAt(frame, edit, POINT{after.x, caretRow}));
    w32test::advanceAndRun(clock.clock(), GetCaretBlinkTime());
    EXPECT_EQ(0, redAt(frame, edit, POINT{after.x, caretRow}));

    SetFocus(frame);
    w32test::runUntilIdle();
    EXPECT_FALSE(GetCaretPos(&after));
    EXPECT_EQ(255, redAt(frame, edit, POINT{after.x, caretRow}));
    DestroyWindow(frame);
}
