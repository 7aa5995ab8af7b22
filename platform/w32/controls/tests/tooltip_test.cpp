// The tooltip control: hover through the poll timer on the test's clock,
// leaving seen by the tool's window, tracking tools, text updates and
// removal.
#include "platform/w32/controls/tooltip.h"

#include "platform/w32/testing/w32test.h"

#include "foundation/core/program_clock.h"

#include <gtest/gtest.h>

using namespace w32;
using w32test::Spy;

namespace {

class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = spy.create(WS_POPUP | WS_VISIBLE, 50, 50, 300, 200);
        tip = CreateWindowExW(0, u"tooltips_class32", u"", WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, tip);
        SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 200);
        w32test::runUntilIdle();
    }
    void TearDown() override
    {
        if (tip)
            DestroyWindow(tip);
        DestroyWindow(owner);
    }

    TOOLINFOW tool(UINT_PTR id, RECT rect, const char16_t* text, UINT flags = TTF_SUBCLASS)
    {
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        info.uFlags = flags;
        info.hwnd = owner;
        info.uId = id;
        info.rect = rect;
        info.lpszText = const_cast<char16_t*>(text);
        return info;
    }
    std::u16string textOf(UINT_PTR id)
    {
        char16_t buffer[32] = {};
        TOOLINFOW info = tool(id, RECT{}, nullptr);
        info.lpszText = buffer;
        SendMessageW(tip, TTM_GETTEXTW, 32, reinterpret_cast<LPARAM>(&info));
        return buffer;
    }
    void rest(int milliseconds)
    {
        for (int i = 0; i < milliseconds; i += 100)
            w32test::advanceAndRun(clock.clock(), 100);
    }

    kyOS::ScopedManualClock clock;
    Spy spy;
    HWND owner = nullptr;
    HWND tip = nullptr;
};

}  // namespace

TEST_F(TooltipTest, ShowsAfterThePointerRestsOnATool)
{
    TOOLINFOW first = tool(0, RECT{10, 10, 60, 40}, u"First");
    TOOLINFOW second = tool(1, RECT{100, 10, 160, 40}, u"Second");
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&first)));
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&second)));
    EXPECT_EQ(2, SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));

    w32test::moveMouse(POINT{50 + 20, 50 + 20});
    rest(300);
    EXPECT_FALSE(IsWindowVisible(tip));
    rest(400);
    ASSERT_TRUE(IsWindowVisible(tip));
    RECT shown{};
    GetWindowRect(tip, &shown);
    EXPECT_EQ(70, shown.left);
    EXPECT_GT(shown.top, 70);  // below the pointer

    // Moving to another tool hides it; resting there shows that one.
    w32test::moveMouse(POINT{50 + 120, 50 + 20});
    rest(200);
    EXPECT_FALSE(IsWindowVisible(tip));
    rest(600);
    EXPECT_TRUE(IsWindowVisible(tip));
    // Off every tool it goes.
    w32test::moveMouse(POINT{50 + 80, 50 + 150});
    rest(200);
    EXPECT_FALSE(IsWindowVisible(tip));
}

// The poll timer comes last on a busy queue: a shown tip goes as soon as
// the tool's window sees the pointer leave the tool or the window, before
// any tick of the poll.
TEST_F(TooltipTest, ATipGoesWhenThePointerLeavesWithoutWaitingForThePoll)
{
    TOOLINFOW info = tool(0, RECT{10, 10, 60, 40}, u"First");
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    const HWND other = spy.create(WS_POPUP | WS_VISIBLE, 400, 50, 100, 100);
    const struct {
        const char* what;
        POINT to;
    } leaves[] = {{"off the tool in its window", {50 + 80, 50 + 150}}, {"out of its window", {400 + 20, 50 + 20}}};
    for (const auto& leave : leaves) {
        SCOPED_TRACE(leave.what);
        w32test::moveMouse(POINT{50 + 20, 50 + 20});
        rest(800);
        ASSERT_TRUE(IsWindowVisible(tip));
        w32test::moveMouse(leave.to);
        w32test::runUntilIdle();  // the clock stands: no poll
        EXPECT_FALSE(IsWindowVisible(tip));
    }
    // Back on the tool, the tip shows again after the delay.
    w32test::moveMouse(POINT{50 + 20, 50 + 20});
    rest(800);
    EXPECT_TRUE(IsWindowVisible(tip));
    DestroyWindow(other);
}

// The tool's window is subclassed only while a tool needs it: its own
// procedure comes back when the tools go or the tooltip does.
TEST_F(TooltipTest, TheToolWindowGetsItsProcedureBack)
{
    const LONG_PTR own = GetWindowLongPtrW(owner, GWLP_WNDPROC);
    TOOLINFOW first = tool(0, RECT{10, 10, 60, 40}, u"First");
    TOOLINFOW second = tool(1, RECT{100, 10, 160, 40}, u"Second");
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&first)));
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&second)));
    EXPECT_NE(GetWindowLongPtrW(owner, GWLP_WNDPROC), own);
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_NE(GetWindowLongPtrW(owner, GWLP_WNDPROC), own) << "one tool is left";
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&second));
    EXPECT_EQ(GetWindowLongPtrW(owner, GWLP_WNDPROC), own);

    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&first)));
    DestroyWindow(tip);
    tip = nullptr;
    EXPECT_EQ(GetWindowLongPtrW(owner, GWLP_WNDPROC), own);
    // The window still works.
    SendMessageW(owner, WM_USER, 0, 0);
    EXPECT_EQ(spy.count(WM_USER, owner), 1);
}

TEST_F(TooltipTest, TextsChangeAndToolsGo)
{
    TOOLINFOW info = tool(7, RECT{10, 10, 60, 40}, u"Before");
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(u"Before", textOf(7));
    info.lpszText = const_cast<char16_t*>(u"After");
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(u"After", textOf(7));

    // A record too short to hold the text is refused.
    TOOLINFOW shortRecord = tool(8, RECT{}, u"x");
    shortRecord.cbSize = 8;
    EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&shortRecord)));

    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(0, SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
    w32test::moveMouse(POINT{50 + 20, 50 + 20});
    rest(1000);
    EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(TooltipTest, TrackingToolShowsWhereTheProgramSays)
{
    TOOLINFOW info = tool(3, RECT{}, u"Tracked", TTF_TRACK | TTF_ABSOLUTE);
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(400, 300));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    ASSERT_TRUE(IsWindowVisible(tip));
    RECT shown{};
    GetWindowRect(tip, &shown);
    EXPECT_EQ(400, shown.left);
    EXPECT_EQ(300, shown.top);
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(420, 310));
    GetWindowRect(tip, &shown);
    EXPECT_EQ(420, shown.left);
    // The tip shows the tool's text in the info colours.
    w32test::runUntilIdle();
    const PixelImage image = w32test::windowImage(tip);
    ASSERT_GT(image.width, 20);
    EXPECT_EQ(GetSysColor(COLOR_INFOBK) & 0xFFFFFF,
              ((image.pixels[static_cast<std::size_t>(image.width) + 1] & 0xFF) << 16 |
               (image.pixels[static_cast<std::size_t>(image.width) + 1] & 0xFF00) |
               ((image.pixels[static_cast<std::size_t>(image.width) + 1] >> 16) & 0xFF)));
    SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    EXPECT_FALSE(IsWindowVisible(tip));
}
