// The combo box as a user meets it: a click or Alt+Down drops its list in a
// window of its own, hover and keys move the highlight, a click or Return
// chooses and Escape or a click outside leaves the choice as it was, each
// with the notifications dialogs wait for.
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace w32;
using w32test::Spy;

namespace {

// Travels in the low word of WM_COMMAND's wParam, by which notices() picks out this box.
constexpr int kId = 12;

void key(int virtualKey, const char16_t* text = nullptr)
{
    w32test::pressKey(virtualKey, text);
    w32test::releaseKey(virtualKey);
}

std::u16string textOf(HWND hwnd)
{
    char16_t buffer[64] = {};
    GetWindowTextW(hwnd, buffer, 64);
    return buffer;
}

// The shown top-level window of the class, other than `except`.
HWND shownWindowOfClass(const char16_t* name)
{
    // Goes from the top of the z-order down and passes over hidden windows, so a closed list is
    // not found. A test that checks the list after closing has to keep the handle it got while the
    // list was open.
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char16_t found[32] = {};
        GetClassNameW(w, found, 32);
        if (IsWindowVisible(w) && std::u16string(found) == name)
            return w;
    }
    return nullptr;
}

// Gives each test its own parent at (50, 50), whose messages the spy logs, and a box at (60, 60)
// on the screen once make() has run. Destroying the parent takes the box with it.
struct ComboBoxTest : ::testing::Test {
    Spy spy;
    HWND parent = nullptr;
    HWND combo = nullptr;

    ComboBoxTest()
    {
        parent = spy.create(WS_POPUP | WS_VISIBLE, 50, 50, 300, 300);
        w32test::runUntilIdle();
    }
    ~ComboBoxTest() override { DestroyWindow(parent); }

    // Made 200 high, as a dialog description gives the field and its list.
    void make(DWORD kind)
    {
        combo = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, 10, 10, 120, 200,
                                parent, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kId)), nullptr, nullptr);
        ASSERT_NE(combo, nullptr);
        for (const char16_t* unit : {u"pixels", u"percent", u"inches", u"centimeters", u"millimeters"})
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(unit));
        // The starting point the tests count from: "pixels", index 0, with the list closed.
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
        SetFocus(combo);
        w32test::runUntilIdle();
        // Emptied last, after the queue has run, so that notices from filling and focusing the box
        // do not show up in a test's expectations.
        spy.clear();
    }
    LRESULT selection() const { return SendMessageW(combo, CB_GETCURSEL, 0, 0); }
    bool dropped() const { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    POINT buttonPoint() const
    {
        RECT r{};
        GetWindowRect(combo, &r);
        // Screen coordinates, 6 pixels in from the right edge and halfway down the field.
        return POINT{r.right - 6, (r.top + r.bottom) / 2};
    }
    // The middle of the dropped list's row.
    POINT rowPoint(int row) const
    {
        // The list has to be dropped already, or there is no window to convert from. Rows are
        // counted from the top one showing: with rows 16 high, row 3 gives y = 3 * 16 + 8 = 56
        // inside the list.
        const HWND list = shownWindowOfClass(u"ComboLBox");
        const int height = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
        POINT p{30, row * height + height / 2};
        ClientToScreen(list, &p);
        return p;
    }
    // Notification codes in the order they arrived. Focus notices are left out, since they come
    // with focus moves and would blur the sequences compared here.
    std::vector<WORD> notices() const
    {
        std::vector<WORD> found;
        for (const w32test::SpiedMessage& m : spy.log())
            if (m.message == WM_COMMAND && LOWORD(m.wParam) == kId && HIWORD(m.wParam) != CBN_SETFOCUS &&
                HIWORD(m.wParam) != CBN_KILLFOCUS)
                found.push_back(HIWORD(m.wParam));
        return found;
    }
};

}  // namespace

TEST_F(ComboBoxTest, ADropDownListKeepsItsFieldsHeightAndDropsBelowWithAClick)
{
    make(CBS_DROPDOWNLIST);
    RECT box{};
    GetWindowRect(combo, &box);
    EXPECT_LT(box.bottom - box.top, 40) << "the made height is the dropped list's";
    w32test::click(buttonPoint());
    w32test::runUntilIdle();
    ASSERT_TRUE(dropped());
    const HWND list = shownWindowOfClass(u"ComboLBox");
    ASSERT_NE(list, nullptr);
    RECT shown{};
    GetWindowRect(list, &shown);
    EXPECT_EQ(shown.top, box.bottom);
    EXPECT_EQ(shown.left, box.left);
    EXPECT_EQ(notices(), (std::vector<WORD>{CBN_DROPDOWN}));

    // Hover moves the highlight without choosing; the click chooses.
    spy.clear();
    w32test::moveMouse(rowPoint(3));
    w32test::runUntilIdle();
    EXPECT_EQ(notices(), std::vector<WORD>{}) << "hovering chooses nothing yet";
    w32test::click(rowPoint(3));
    w32test::runUntilIdle();
    EXPECT_FALSE(dropped());
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(selection(), 3);
    EXPECT_EQ(textOf(combo), u"centimeters");
    EXPECT_EQ(notices(), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    // The mouse must be free again after closing; a capture left behind would keep sending later
    // clicks to the hidden list.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboBoxTest, AClickOutsideTheDroppedListClosesItWithoutChoosing)
{
    make(CBS_DROPDOWNLIST);
    w32test::click(buttonPoint());
    w32test::runUntilIdle();
    // Puts the highlight on a row other than the chosen one, so that closing has something to
    // discard.
    w32test::moveMouse(rowPoint(2));
    w32test::runUntilIdle();
    spy.clear();
    // Still over the parent, which spans 50 to 350 both ways, but right of the box and its list,
    // which end at x = 180.
    w32test::click(POINT{290, 340});
    w32test::runUntilIdle();
    EXPECT_FALSE(dropped());
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(notices(), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

// Key sequences on a focused box, from "pixels" chosen and the list closed.
TEST_F(ComboBoxTest, KeySequencesDropMoveChooseAndCancel)
{
    struct Keys {
        std::vector<std::pair<int, int>> keys;  // (modifier or 0, key)
        LRESULT chosen;
        bool droppedAfter;
        std::vector<WORD> notices;
    };
    // Moving in an open list already reports CBN_SELCHANGE, before anything is confirmed. So F4,
    // Down, Down, Return goes 0, 1, 2 with two changes and then CBN_SELENDOK, while Escape after
    // one Down adds a second change for the way back to 0. Alt+Up has no move to undo and gives
    // just the cancel and the close.
    const Keys cases[] = {
        {{{0, VK_DOWN}}, 1, false, {CBN_SELCHANGE}},
        {{{0, VK_END}}, 4, false, {CBN_SELCHANGE}},
        {{{VK_MENU, VK_DOWN}}, 0, true, {CBN_DROPDOWN}},
        {{{0, VK_F4}, {0, VK_DOWN}, {0, VK_DOWN}, {0, VK_RETURN}},
         2,
         false,
         {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}},
        {{{VK_MENU, VK_DOWN}, {0, VK_DOWN}, {0, VK_ESCAPE}},
         0,
         false,
         {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}},  // back to "pixels"
        {{{VK_MENU, VK_DOWN}, {VK_MENU, VK_UP}}, 0, false, {CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}},
    };
    for (const Keys& c : cases) {
        // A new box per case, since a case may end with another choice or, like the third, with
        // the list still open.
        make(CBS_DROPDOWNLIST);
        for (const auto& [modifier, virtualKey] : c.keys) {
            // The modifier stays down around the whole key press, which is what makes Down into
            // Alt+Down.
            if (modifier)
                w32test::pressKey(modifier);
            key(virtualKey);
            if (modifier)
                w32test::releaseKey(modifier);
        }
        w32test::runUntilIdle();
        EXPECT_EQ(selection(), c.chosen) << "case " << (&c - cases);
        EXPECT_EQ(dropped(), c.droppedAfter) << "case " << (&c - cases);
        EXPECT_EQ(notices(), c.notices) << "case " << (&c - cases);
        DestroyWindow(combo);
    }
}

TEST_F(ComboBoxTest, TheWheelAndLettersChangeTheChoiceOfAClosedBox)
{
    make(CBS_DROPDOWNLIST);
    SendMessageW(combo, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(selection(), 1);
    // One message worth two notches: it moves 1 to 3 and reports both steps.
    SendMessageW(combo, WM_MOUSEWHEEL, MAKEWPARAM(0, -2 * WHEEL_DELTA), 0);
    EXPECT_EQ(selection(), 3);
    SendMessageW(combo, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(selection(), 2);
    // The search starts after the current item and wraps: from "inches" the next m is
    // "millimeters", then P, whatever its case, comes round to "pixels", and a second p moves on
    // to "percent".
    SendMessageW(combo, WM_CHAR, u'm', 0);
    EXPECT_EQ(textOf(combo), u"millimeters");
    SendMessageW(combo, WM_CHAR, u'P', 0);
    EXPECT_EQ(textOf(combo), u"pixels");
    SendMessageW(combo, WM_CHAR, u'p', 0);
    EXPECT_EQ(textOf(combo), u"percent");
    // One notice a step: 1 + 2 + 1 from the wheel and 3 from the letters make 7.
    EXPECT_EQ(notices(), std::vector<WORD>(7, CBN_SELCHANGE));
}

TEST_F(ComboBoxTest, ADropDownBoxTypesInItsEditFieldAndTheButtonDropsTheList)
{
    make(CBS_DROPDOWN);
    EXPECT_EQ(textOf(combo), u"pixels");
    // Emptied by message before the log is cleared, so that the count below covers the typed keys
    // alone.
    SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    spy.clear();
    key('7', u"7");
    key('2', u"2");
    w32test::runUntilIdle();
    EXPECT_EQ(textOf(combo), u"72");
    const std::vector<WORD> typed = notices();
    // Counted, not compared as a sequence, so other notices may come between the two.
    EXPECT_EQ(std::count(typed.begin(), typed.end(), CBN_EDITCHANGE), 2);
    w32test::click(buttonPoint());
    w32test::runUntilIdle();
    EXPECT_TRUE(dropped());
    // Choosing a row replaces typed text that matches no item.
    w32test::click(rowPoint(1));
    w32test::runUntilIdle();
    EXPECT_EQ(textOf(combo), u"percent");
}

TEST_F(ComboBoxTest, ASimpleBoxShowsItsListUnderTheField)
{
    make(CBS_SIMPLE);
    RECT box{};
    GetWindowRect(combo, &box);
    EXPECT_EQ(box.bottom - box.top, 200);
    // The list of a simple box is a child of the box with the class "LISTBOX", so the search among
    // top-level windows has to come up empty.
    EXPECT_EQ(shownWindowOfClass(u"ComboLBox"), nullptr);
    HWND list = nullptr;
    for (HWND child = GetWindow(combo, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char16_t name[16] = {};
        GetClassNameW(child, name, 16);
        if (std::u16string(name) == u"LISTBOX")
            list = child;
    }
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    RECT r{};
    GetWindowRect(list, &r);
    // Two rows and 2 pixels below the list's top: with rows 16 high that is 34 down, in the third
    // row, index 2.
    POINT p{r.left + 20, r.top + 2 + static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)) * 2};
    w32test::click(p);
    w32test::runUntilIdle();
    EXPECT_EQ(selection(), 2);
    EXPECT_EQ(textOf(combo), u"inches");
    // The list is neither opened nor closed, so the change comes without CBN_SELENDOK or
    // CBN_CLOSEUP.
    EXPECT_EQ(notices(), (std::vector<WORD>{CBN_SELCHANGE}));
}
