// The list box as a user meets it: keys, wheel, scroll bar and mouse move
// the selection and the top item, the chosen row is drawn highlighted and
// kept in view, and the parent hears what the user did.
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace w32;
using w32test::Spy;

namespace {

// The parent lies away from the screen origin, so screen and client coordinates differ by (40, 30)
// and mixing them up changes the result.
constexpr int kLeft = 40, kTop = 30;
constexpr int kId = 7;

// Presses and releases one key. A modifier that the caller pressed beforehand stays down
// throughout.
void key(int virtualKey, const char16_t* text = nullptr)
{
    w32test::pressKey(virtualKey, text);
    w32test::releaseKey(virtualKey);
}

// The captured image starts at the window's top left corner, so that corner is subtracted first:
// with the parent at (40, 30), screen point (200, 80) is column 160 of row 50. The point must lie
// inside the window, as the index is not checked.
COLORREF shownAt(HWND topLevel, POINT screen)
{
    RECT frame{};
    GetWindowRect(topLevel, &frame);
    const PixelImage image = w32test::windowImage(topLevel);
    const std::uint32_t p =
        image.pixels[static_cast<std::size_t>(screen.y - frame.top) * static_cast<std::size_t>(image.width) +
                     static_cast<std::size_t>(screen.x - frame.left)];
    // The image keeps red in bits 16 to 23 while a COLORREF keeps it in the lowest byte: 0xFF8000
    // becomes 0x0080FF.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// The constructor makes only the parent. A test calls make() before the other helpers, because
// until then list is null and rowHeight is 0, by which rows() divides.
struct ListBoxTest : ::testing::Test {
    Spy spy;
    HWND parent = nullptr;
    HWND list = nullptr;
    int rowHeight = 0;

    ListBoxTest()
    {
        parent = spy.create(WS_POPUP | WS_VISIBLE, kLeft, kTop, 300, 300);
        w32test::runUntilIdle();
    }
    // Destroying the parent destroys the list with it, as the list is its child.
    ~ListBoxTest() override { DestroyWindow(parent); }

    // A list of `count` names picture_0, picture_1, … about ten rows high.
    void make(DWORD style, int count)
    {
        // The list starts one pixel high because its row height can only be asked once it exists.
        // LBS_NOTIFY makes it report selection changes and double clicks, and kId comes back in
        // the low word of each WM_COMMAND, where notices() looks for it.
        list = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | style, 0, 0, 200,
                               1, parent, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kId)), nullptr, nullptr);
        ASSERT_NE(list, nullptr);
        rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(rowHeight, 0);
        MoveWindow(list, 0, 0, 200, 10 * rowHeight, TRUE);
        for (int i = 0; i < count; ++i) {
            const std::string digits = std::to_string(i);
            const std::u16string name = u"picture_" + std::u16string(digits.begin(), digits.end());
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
        // Pressed keys go to the window with the focus, so the key tests depend on this.
        SetFocus(list);
        w32test::runUntilIdle();
    }
    LRESULT ask(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageW(list, message, wParam, lParam); }
    // Counts whole rows only: a client height of 165 with rows of 16 gives 10.
    int rows() const
    {
        RECT client{};
        GetClientRect(list, &client);
        return client.bottom / rowHeight;
    }
    // The screen point in the middle of the row shown at `row` (0 the top).
    POINT rowPoint(int row) const
    {
        // With rows 16 high, row 2 gives y = 2 * 16 + 8 = 40 in the client area.
        POINT p{20, row * rowHeight + rowHeight / 2};
        ClientToScreen(list, &p);
        return p;
    }
    // Returns the list's notification codes in the order logged. Focus changes are left out
    // because they come from make() and window activation, not from a choice.
    std::vector<WORD> notices() const
    {
        std::vector<WORD> found;
        for (const w32test::SpiedMessage& m : spy.log())
            if (m.message == WM_COMMAND && LOWORD(m.wParam) == kId && HIWORD(m.wParam) != LBN_SETFOCUS &&
                HIWORD(m.wParam) != LBN_KILLFOCUS)
                found.push_back(HIWORD(m.wParam));
        return found;
    }
};

}  // namespace

TEST_F(ListBoxTest, KeysMoveTheSelectionAndKeepItInView)
{
    // Unsorted, so item i is picture_i.
    make(0, 60);
    // A page is one row less than is visible, so one row stays in sight: ten rows make the steps
    // below go 0, 9, 18, back to 9, then 10.
    const int page = rows() - 1;
    struct Step {
        int key;
        const char16_t* text;
        int selection;
    };
    // The steps build on each other. Nothing is selected at first, so the first Down chooses item
    // 0, not 1.
    const Step steps[] = {
        {VK_DOWN, nullptr, 0},         {VK_DOWN, nullptr, 1},   {VK_END, nullptr, 59},
        {VK_UP, nullptr, 58},          {VK_HOME, nullptr, 0},   {VK_NEXT, nullptr, page},
        {VK_NEXT, nullptr, 2 * page},  {VK_PRIOR, nullptr, page}, {VK_RIGHT, nullptr, page + 1},
    };
    for (const Step& s : steps) {
        key(s.key, s.text);
        w32test::runUntilIdle();
        const int selection = static_cast<int>(ask(LB_GETCURSEL));
        const int top = static_cast<int>(ask(LB_GETTOPINDEX));
        EXPECT_EQ(selection, s.selection) << "key " << s.key;
        EXPECT_LE(top, selection) << "key " << s.key;
        EXPECT_LT(selection, top + rows()) << "key " << s.key;
    }
}

TEST_F(ListBoxTest, ATypedLetterJumpsToTheNextItemStartingWithIt)
{
    make(LBS_SORT, 0);
    for (const char16_t* name : {u"apple", u"Banana", u"blueberry", u"cherry", u"bean"})
        ask(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // Sorted: apple, Banana, bean, blueberry, cherry.
    spy.clear();
    // The search begins after the current item, ignores case and wraps: from blueberry at 3 it
    // passes cherry and apple and returns to Banana at 1.
    for (int expected : {1, 2, 3, 1}) {
        SendMessageW(list, WM_CHAR, u'b', 0);
        EXPECT_EQ(ask(LB_GETCURSEL), expected);
    }
    SendMessageW(list, WM_CHAR, u'C', 0);
    EXPECT_EQ(ask(LB_GETCURSEL), 4);
    EXPECT_EQ(notices(), std::vector<WORD>(5, LBN_SELCHANGE));
}

TEST_F(ListBoxTest, TheWheelAndTheScrollBarMoveTheTopItemWithinItsRange)
{
    make(0, 60);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    // nMax is the last item's index, so the highest top item is nMax - nPage + 1; with ten rows,
    // 59 - 10 + 1 = 50.
    EXPECT_EQ(info.nMax, 59);
    EXPECT_EQ(static_cast<int>(info.nPage), rows());

    // A negative delta scrolls down, three rows a notch.
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(ask(LB_GETTOPINDEX), 3);
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA / 2), 0);
    EXPECT_EQ(ask(LB_GETTOPINDEX), 3) << "half a notch waits for the other half";
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA / 2), 0);
    EXPECT_EQ(ask(LB_GETTOPINDEX), 6);
    // Ten notches ask for 30 rows up from 6, and the list stops at 0.
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, 10 * WHEEL_DELTA), 0);
    EXPECT_EQ(ask(LB_GETTOPINDEX), 0);

    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30), 0);
    EXPECT_EQ(ask(LB_GETTOPINDEX), 30);
    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(ask(LB_GETTOPINDEX), 60 - rows());
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    EXPECT_EQ(info.nPos, 60 - rows()) << "the thumb follows";
    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(ask(LB_GETTOPINDEX), 60 - rows()) << "no scrolling past the last item";

    EXPECT_EQ(ask(LB_SETTOPINDEX, 10), 0);
    EXPECT_EQ(ask(LB_GETTOPINDEX), 10);
    // Valid indexes end at 59, so 60 is refused.
    EXPECT_EQ(ask(LB_SETTOPINDEX, 60), LB_ERR);
}

TEST_F(ListBoxTest, AClickChoosesTheRowItIsOnDrawnHighlightedAndADoubleClickIsTold)
{
    make(0, 60);
    ask(LB_SETTOPINDEX, 20);
    spy.clear();
    // With item 20 on top, row 2 holds item 22.
    const POINT third = rowPoint(2);
    w32test::moveMouse(third);
    w32test::click(third);
    w32test::runUntilIdle();
    EXPECT_EQ(ask(LB_GETCURSEL), 22);
    // The sample is 160 pixels into a list 200 wide, clear of the name, so it shows the row's
    // background. One row lower must still be unselected.
    EXPECT_EQ(shownAt(parent, POINT{third.x + 140, third.y}), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(shownAt(parent, POINT{third.x + 140, third.y + rowHeight}), GetSysColor(COLOR_WINDOW));
    // This click pairs with the earlier one at the same point, so it reports a double click and no
    // second selection change.
    w32test::click(third);
    w32test::runUntilIdle();
    EXPECT_EQ(notices(), (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListBoxTest, ExtendedSelectionTakesRangesWithShiftAndSingleItemsWithControl)
{
    make(LBS_EXTENDEDSEL, 20);
    w32test::click(rowPoint(2));
    w32test::runUntilIdle();
    // Shift must stay down across both arrows, hence pressKey and not key(). The click made item 2
    // the anchor, and the range grows to 2 through 4.
    w32test::pressKey(VK_SHIFT);
    key(VK_DOWN);
    key(VK_DOWN);
    w32test::releaseKey(VK_SHIFT);
    w32test::runUntilIdle();
    EXPECT_EQ(ask(LB_GETSELCOUNT), 3);
    int items[8] = {};
    EXPECT_EQ(ask(LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items)), 3);
    EXPECT_EQ((std::vector<int>(items, items + 3)), (std::vector<int>{2, 3, 4}));
    w32test::pressKey(VK_CONTROL);
    // A Control click adds item 8 and keeps the range, so the count goes from 3 to 4.
    w32test::click(rowPoint(8));
    w32test::releaseKey(VK_CONTROL);
    w32test::runUntilIdle();
    EXPECT_EQ(ask(LB_GETSELCOUNT), 4);
    EXPECT_EQ(ask(LB_GETSEL, 8), 1);
    EXPECT_EQ(ask(LB_SETCURSEL, 1), LB_ERR) << "one selection is for single-selection lists";
}
