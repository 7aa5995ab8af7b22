#include "platform/w32/w32.h"
#include "platform/w32/testing/w32test.h"
#include "recording_window.h"
#include "windows/window/keyboard_checks.h"
#include "windows/window/menu_helpers.h"
#include "windows/window/work_area.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace w32;

namespace {

TEST(WindowFrames, YCountsUpFromTheParentsBottomEdge)
{
    RecordingWindow parent;
    ASSERT_TRUE(parent.createTopLevel(500, 400));
    RecordingWindow child;
    ASSERT_TRUE(child.createChild(parent.handle(), 0, 0, 10, 10));

    ASSERT_TRUE(child.setFrame(10, 20, 100, 50));
    RECT rect{};
    GetWindowRect(child.handle(), &rect);
    POINT topLeft{rect.left, rect.top};
    ScreenToClient(parent.handle(), &topLeft);
    EXPECT_EQ(topLeft.y, 330);
    EXPECT_EQ(topLeft.x, 10);

    int x = -1, y = -1, width = -1, height = -1;
    child.getFrame(x, y, width, height);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 50);

    // Without a parent nothing moves and the frame reads as zeros.
    EXPECT_FALSE(parent.setFrame(1, 2, 3, 4));
    parent.getFrame(x, y, width, height);
    EXPECT_EQ(x + y + width + height, 0);
    DestroyWindow(parent.handle());
}

TEST(WindowFrames, OpacityOnlyHidesOrShows)
{
    RecordingWindow window;
    ASSERT_TRUE(window.createTopLevel(100, 100));
    const HWND hwnd = window.handle();
    window.setOpacity(0.5f);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    window.setOpacity(1.2f);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    window.setOpacity(0.49f);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(window.opacity(), 0.0f);
    window.setOpacity(0.5f);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    window.setOpacity(std::nanf(""));
    window.setOpacity(-0.1f);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    window.setOpacity(0.51f);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(window.opacity(), 1.0f);
    DestroyWindow(hwnd);
}

TEST(WindowScrollBars, CodesBecomeActionsWithTheThumbFraction)
{
    RecordingWindow window;
    ASSERT_TRUE(window.createTopLevel(100, 100, WS_POPUP | WS_VISIBLE | WS_VSCROLL));
    const HWND hwnd = window.handle();
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 45, 0};
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    EXPECT_FLOAT_EQ(window.scrollPosition(true), 0.5f);

    SendMessageW(hwnd, WM_VSCROLL, SB_ENDSCROLL, 0);
    SendMessageW(hwnd, WM_VSCROLL, SB_TOP, 0);
    EXPECT_TRUE(window.scrollMessages.empty());
    // A scroll-bar control reports to its owner, not as the window's bar.
    SendMessageW(hwnd, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(hwnd));
    EXPECT_TRUE(window.scrollMessages.empty());

    SendMessageW(hwnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    detail::setScrollTrackPosition(hwnd, SB_VERT, 90);
    SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 90), 0);
    SendMessageW(hwnd, WM_HSCROLL, SB_LINEUP, 0);
    ASSERT_EQ(window.scrollMessages.size(), 3u);
    EXPECT_EQ(window.scrollMessages[0].bar, 1);
    EXPECT_EQ(window.scrollMessages[0].action, 4);
    EXPECT_FLOAT_EQ(window.scrollMessages[0].position, 0.5f);
    EXPECT_EQ(window.scrollMessages[1].action, 6);
    EXPECT_FLOAT_EQ(window.scrollMessages[1].position, 1.0f);  // past the range
    EXPECT_EQ(window.scrollMessages[2].bar, 0);
    EXPECT_EQ(window.scrollMessages[2].action, 1);
    EXPECT_FLOAT_EQ(window.scrollMessages[2].position, 0.0f);  // an empty range
    DestroyWindow(hwnd);
}

TEST(WindowScrollBars, SetScrollBarUsesTheClientSizeAsThePage)
{
    RecordingWindow window;
    ASSERT_TRUE(window.createTopLevel(100, 100));
    const HWND hwnd = window.handle();
    ASSERT_TRUE(window.setScrollBar(true, 0.5f, 0.25f));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, SB_VERT, &info);
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 400);
    EXPECT_EQ(info.nPage, 100u);
    EXPECT_EQ(info.nPos, 150);
    EXPECT_NEAR(window.scrollPosition(true), 0.5f, 1.0f / 301);
    ASSERT_TRUE(window.hideScrollBar(true));
    EXPECT_EQ(window.scrollPosition(true), 0.0f);
    DestroyWindow(hwnd);
}

TEST(FullScreen, SavesOnceAndRestoresFrameStyleAndMenu)
{
    RecordingWindow window;
    ASSERT_TRUE(window.createTopLevel(300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    const HWND hwnd = window.handle();
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 1, u"&File");
    SetMenu(hwnd, menu);
    RECT before{};
    GetWindowRect(hwnd, &before);

    EXPECT_TRUE(window.setFullScreen(false));  // not full screen: nothing
    EXPECT_EQ(GetMenu(hwnd), menu);

    ASSERT_TRUE(window.setFullScreen(true));
    EXPECT_EQ(GetMenu(hwnd), nullptr);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & WS_CAPTION, 0u);
    RECT full{};
    GetWindowRect(hwnd, &full);
    EXPECT_EQ(full.left, 0);
    EXPECT_EQ(full.top, 0);
    EXPECT_EQ(full.right, 1921);
    EXPECT_EQ(full.bottom, 1081);
    // A second entry must not save the full-screen state over the first.
    ASSERT_TRUE(window.setFullScreen(true));

    ASSERT_TRUE(window.setFullScreen(false));
    EXPECT_EQ(GetMenu(hwnd), menu);
    EXPECT_NE(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & WS_CAPTION, 0u);
    RECT after{};
    GetWindowRect(hwnd, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    DestroyWindow(hwnd);
}

TEST(WorkArea, RectanglesMoveOntoTheWorkArea)
{
    struct Case {
        RECT in;
        RECT out;
    };
    const Case cases[] = {
        {{1900, 100, 2200, 300}, {1620, 100, 1920, 300}},
        {{-50, 1000, 250, 1200}, {0, 840, 300, 1040}},
        {{10, 10, 2010, 1110}, {0, 0, 2000, 1100}},  // larger: left and top edges
        {{10, 10, 110, 60}, {10, 10, 110, 60}},
    };
    for (const Case& c : cases) {
        RECT rect = c.in;
        fitRectToWorkArea(rect);
        EXPECT_EQ(rect.left, c.out.left);
        EXPECT_EQ(rect.top, c.out.top);
        EXPECT_EQ(rect.right, c.out.right);
        EXPECT_EQ(rect.bottom, c.out.bottom);
    }
}

TEST(MenuHelpers, InsertAndRemoveByPositionAndCommand)
{
    HMENU menu = CreateMenu();
    insertMenuItem(menu, 0, 10, u"Ten");
    insertMenuSeparator(menu, 1);
    insertMenuItem(menu, 2, 20, u"Twenty");
    HMENU popup = insertSubmenu(u"More", menu, 3);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetSubMenu(menu, 3), popup);
    ASSERT_EQ(GetMenuItemCount(menu), 4);

    removeMenuItemAfter(menu, 10);  // the separator
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(GetMenuItemID(menu, 1), 20u);
    removeMenuCommand(menu, 20);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    insertMenuItem(menu, 2, 30, u"Thirty");
    removeMenuItemAfter(menu, 30);  // the last item: nothing follows it
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    DestroyMenu(menu);
}

TEST(KeyboardChecks, AltAloneIsNotANonAltKey)
{
    RecordingWindow window;
    ASSERT_TRUE(window.createTopLevel(100, 100));
    SetFocus(window.handle());
    w32test::runUntilIdle();
    EXPECT_FALSE(isNonAltKeyDown());
    w32test::pressKey(VK_MENU);
    w32test::runUntilIdle();
    EXPECT_FALSE(isNonAltKeyDown());
    w32test::pressKey('A');
    w32test::runUntilIdle();
    EXPECT_TRUE(isNonAltKeyDown());
    w32test::releaseKey('A');
    w32test::releaseKey(VK_MENU);
    w32test::runUntilIdle();
    EXPECT_FALSE(isNonAltKeyDown());
    DestroyWindow(window.handle());
}

TEST(KeyboardChecks, OnlyEditFieldsCountAsFocusedEditWindows)
{
    RecordingWindow window;
    ASSERT_TRUE(window.createTopLevel(100, 100));
    SetFocus(window.handle());
    EXPECT_EQ(focusedEditWindow(), nullptr);

    HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, window.handle(), nullptr, nullptr,
                                nullptr);
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    EXPECT_EQ(focusedEditWindow(), edit);

    struct Named {
        const char16_t* name;
        bool isEdit;
    };
    for (Named named : {Named{u"Widget.Edit", true}, Named{u"My.EDITOR", false}, Named{u"EditBox", false}}) {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        info.lpfnWndProc = DefWindowProcW;
        info.lpszClassName = named.name;
        RegisterClassExW(&info);
        HWND field = CreateWindowExW(0, named.name, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window.handle(), nullptr,
                                     nullptr, nullptr);
        SetFocus(field);
        EXPECT_EQ(focusedEditWindow() == field, named.isEdit);
    }
    DestroyWindow(window.handle());
}

}  // namespace
