/*
 * Exercises scroll bars, window placement, the walk over child windows and file drops, all on
 * windows made through a Spy. The tests set state through one call and read it back through
 * another, so that adjusted values show. The drop test also relies on the Spy's message log to get
 * hold of the drop handle.
 */
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

using namespace w32;
using w32test::Spy;

TEST(ScrollBars, PageAndPositionAreKeptInsideTheRange)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP | WS_VSCROLL, 0, 0, 100, 100);
    // The range 0 to 99 has 100 positions, so the page of 500 is cut to 100. The highest position
    // is 99 - 100 + 1 = 0, which turns 300 into 0.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 500, 300, 0};
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &info, TRUE), 0);  // the page fills the range
    SCROLLINFO read{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &read));
    EXPECT_EQ(read.nPage, 100u);
    // SIF_RANGE is left out, so the zeros given for the range are ignored and 0 to 99 stays. With
    // a page of 10 the highest position is 99 - 10 + 1 = 90, and 95 becomes 90.
    info = SCROLLINFO{sizeof(SCROLLINFO), SIF_PAGE | SIF_POS, 0, 0, 10, 95, 0};
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &info, TRUE), 90);
    EXPECT_EQ(GetScrollPos(w, SB_HORZ), 0);
    EXPECT_FALSE(GetScrollInfo(w, SB_CTL, &read));
    DestroyWindow(w);
    EXPECT_FALSE(GetScrollInfo(w, SB_VERT, &read));
}

TEST(WindowPlacement, AMaximizedWindowReportsItsNormalRectangle)
{
    Spy spy;
    const HWND w = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    WINDOWPLACEMENT placement{};
    EXPECT_FALSE(GetWindowPlacement(w, &placement));  // the length must be set
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(w, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(placement.rcNormalPosition.left, 50);
    // The rectangle is the one from before maximising: top 60 plus height 200 gives 260.
    EXPECT_EQ(placement.rcNormalPosition.bottom, 260);

    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = RECT{10, 20, 110, 220};
    // One call both leaves the maximised state and applies the new rectangle, whose 220 is a
    // bottom edge and not a height.
    ASSERT_TRUE(SetWindowPlacement(w, &placement));
    EXPECT_FALSE(IsZoomed(w));
    RECT rect{};
    GetWindowRect(w, &rect);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.bottom, 220);
    DestroyWindow(w);
}

TEST(ChildWindows, TheWalkVisitsEveryDescendantUntilTheCallbackStops)
{
    Spy spy;
    const HWND top = spy.create(WS_POPUP, 0, 0, 100, 100);
    const HWND child = spy.create(WS_CHILD, 0, 0, 10, 10, top);
    // A grandchild: the walk has to descend below direct children to reach the count of 3.
    spy.create(WS_CHILD, 0, 0, 5, 5, child);
    spy.create(WS_CHILD, 0, 0, 10, 10, top);
    int visited = 0;
    // A lambda without captures converts to the plain callback pointer, so the counter has to
    // travel through the LPARAM.
    auto count = [](HWND, LPARAM counter) -> BOOL {
        ++*reinterpret_cast<int*>(counter);
        return TRUE;
    };
    EXPECT_TRUE(EnumChildWindows(top, count, reinterpret_cast<LPARAM>(&visited)));
    EXPECT_EQ(visited, 3);
    visited = 0;
    auto stop = [](HWND, LPARAM counter) -> BOOL {
        ++*reinterpret_cast<int*>(counter);
        return FALSE;
    };
    EnumChildWindows(top, stop, reinterpret_cast<LPARAM>(&visited));
    EXPECT_EQ(visited, 1);
    DestroyWindow(top);
}

TEST(DropFiles, OnlyWindowsThatAcceptFilesGetDrops)
{
    Spy spy;
    const HWND w = spy.create(WS_POPUP, 0, 0, 100, 100);
    EXPECT_FALSE(detail::dropFiles(w, {"/a"}, POINT{0, 0}));
    DragAcceptFiles(w, TRUE);
    ASSERT_TRUE(detail::dropFiles(w, {"/tmp/ä.png", "/b"}, POINT{3, 4}));
    // The drop has to be delivered to the window before its message can be found in the log.
    w32test::runUntilIdle();
    ASSERT_EQ(spy.count(WM_DROPFILES, w), 1);
    HDROP drop = nullptr;
    for (const auto& message : spy.log())
        if (message.message == WM_DROPFILES)
            drop = reinterpret_cast<HDROP>(message.wParam);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
    // A null buffer asks for the length without the terminator, in UTF-16 units: "ä" takes two
    // bytes in UTF-8 but counts once, giving 10.
    EXPECT_EQ(DragQueryFileW(drop, 0, nullptr, 0), 10u);
    char16_t shortBuffer[4];
    // Four units leave room for three characters and the terminator, and the result counts only
    // the characters.
    EXPECT_EQ(DragQueryFileW(drop, 0, shortBuffer, 4), 3u);
    EXPECT_EQ(std::u16string(shortBuffer), u"/tm");
    EXPECT_EQ(DragQueryFileW(drop, 2, shortBuffer, 4), 0u);
    POINT point{};
    ASSERT_TRUE(DragQueryPoint(drop, &point));
    EXPECT_EQ(point.x, 3);
    // Releases the drop, so every query on the handle has to come before this.
    DragFinish(drop);
    DestroyWindow(w);
}
