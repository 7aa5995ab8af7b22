#include "platform/w32/dialogs/dialog_builder.h"
#include "platform/w32/dialogs/dialog_template.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/w32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace w32;
using w32test::Spy;

namespace {

const LPCWSTR kNavigation = MAKEINTRESOURCEW(210);
const LPCWSTR kChoices = MAKEINTRESOURCEW(211);

// A dialog procedure that hands every message to the running test.
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> g_handler;
std::vector<WPARAM> g_commands;

INT_PTR testProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_commands.push_back(wParam);
    if (g_handler) {
        if (const INT_PTR handled = g_handler(dialog, message, wParam, lParam))
            return handled;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Injected input goes to the thread of the active window: the tests keep
// an owner window up, and keys reach whatever has the focus when they are read.
struct DialogTest : ::testing::Test {
    Spy spy;
    HWND owner = nullptr;

    DialogTest()
    {
        g_commands.clear();
        g_handler = nullptr;
        owner = spy.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
        w32test::runUntilIdle();
    }
    ~DialogTest() override
    {
        g_handler = nullptr;
        DestroyWindow(owner);
    }
};

void key(int virtualKey, const char16_t* text = nullptr)
{
    w32test::pressKey(virtualKey, text);
    w32test::releaseKey(virtualKey);
}

void withModifier(int modifier, int virtualKey, const char16_t* text = nullptr)
{
    w32test::pressKey(modifier);
    key(virtualKey, text);
    w32test::releaseKey(modifier);
}

int countOf(WORD id, WORD code)
{
    int n = 0;
    for (WPARAM command : g_commands)
        n += LOWORD(command) == id && HIWORD(command) == code;
    return n;
}

std::u16string itemText(HWND dialog, int id)
{
    char16_t buffer[64] = {};
    GetDlgItemTextW(dialog, id, buffer, 64);
    return buffer;
}

// Runs the dialog modelessly through IsDialogMessageW until idle.
void pumpDialog(HWND dialog)
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
}

}  // namespace

TEST_F(DialogTest, ModalRunReturnsItsEndDialogCodeAndReenablesItsOwner)
{
    bool ownerEnabledInside = true;
    int focusedAtEnter = 0;
    g_handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG)
            ownerEnabledInside = IsWindowEnabled(owner) != FALSE;
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
            focusedAtEnter = GetDlgCtrlID(GetFocus()), (void)dialog;
        return 0;
    };
    // Tab twice reaches the check box, space checks it, Enter presses OK.
    key(VK_TAB);
    key(VK_TAB);
    key(VK_SPACE, u" ");
    key(VK_RETURN, u"\r");
    EXPECT_EQ(IDOK, DialogBoxParamW(nullptr, kNavigation, owner, testProcedure, 0));
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(1010, focusedAtEnter);
    EXPECT_EQ(1, countOf(1010, BN_CLICKED));
}

TEST_F(DialogTest, InitDialogGetsTheParameterAndTheFirstTabStopHasTheFocus)
{
    LPARAM seen = 0;
    int focus = 0;
    g_handler = [&](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            seen = lParam;
            PostMessageW(dialog, WM_USER + 1, 0, 0);
        }
        if (message == WM_USER + 1) {
            focus = GetDlgCtrlID(GetFocus());
            EndDialog(dialog, 77);
        }
        return 0;
    };
    // Navigation begins with a label, which takes no focus; Choices with a
    // tab stop, which takes it.
    const struct {
        LPCWSTR dialog;
        int focused;
    } cases[] = {{kNavigation, 1001}, {kChoices, 1030}};
    for (const auto& c : cases) {
        focus = 0;
        EXPECT_EQ(77, DialogBoxParamW(nullptr, c.dialog, nullptr, testProcedure, 1234));
        EXPECT_EQ(1234, seen);
        EXPECT_EQ(c.focused, focus);
    }
    EXPECT_EQ(-1, DialogBoxParamW(nullptr, MAKEINTRESOURCEW(999), nullptr, testProcedure, 0));
}

TEST_F(DialogTest, EditsTypeArrowsMoveInRadioGroupsAndEscapeCancels)
{
    std::u16string name, number;
    UINT red = 9, green = 9, blue = 9;
    g_handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
            name = itemText(dialog, 1001);
            number = itemText(dialog, 1003);
            red = IsDlgButtonChecked(dialog, 1011);
            green = IsDlgButtonChecked(dialog, 1012);
            blue = IsDlgButtonChecked(dialog, 1013);
        }
        return 0;
    };
    key('A', u"a");
    key('B', u"b");
    key(VK_TAB);
    key('X', u"x");  // refused: the field takes digits only
    key('5', u"5");
    key(VK_TAB);
    key(VK_TAB);  // to the first radio button
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_ESCAPE, u"\x1b");
    EXPECT_EQ(IDCANCEL, DialogBoxParamW(nullptr, kNavigation, nullptr, testProcedure, 0));
    EXPECT_EQ(u"ab", name);
    EXPECT_EQ(u"5", number);
    EXPECT_EQ(2, countOf(1001, EN_CHANGE));  // once a keystroke
    EXPECT_EQ(1, countOf(1003, EN_CHANGE));
    EXPECT_EQ(BST_UNCHECKED, red);
    EXPECT_EQ(BST_UNCHECKED, green);
    EXPECT_EQ(BST_CHECKED, blue);
}

TEST_F(DialogTest, MnemonicsReachLabelledFieldsAndButtons)
{
    int focusAfterName = 0;
    g_handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(wParam) == 1010 && focusAfterName == 0)
            focusAfterName = -1;
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
            focusAfterName = focusAfterName == -1 ? -1 : GetDlgCtrlID(GetFocus()), (void)dialog;
        return 0;
    };
    key(VK_TAB);
    withModifier(VK_MENU, 'N', u"n");  // the label moves on to its field
    key(VK_ESCAPE, u"\x1b");
    EXPECT_EQ(IDCANCEL, DialogBoxParamW(nullptr, kNavigation, owner, testProcedure, 0));
    EXPECT_EQ(owner, GetActiveWindow());
    EXPECT_EQ(1001, focusAfterName);

    g_commands.clear();
    withModifier(VK_MENU, 'C', u"c");  // the check box is clicked
    key(VK_ESCAPE, u"\x1b");
    EXPECT_EQ(IDCANCEL, DialogBoxParamW(nullptr, kNavigation, owner, testProcedure, 0));
    EXPECT_EQ(1, countOf(1010, BN_CLICKED));
}

TEST_F(DialogTest, NestedRunsReenableTheirOwnersInOrder)
{
    std::vector<bool> states;
    g_handler = [&](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
        if (message == WM_INITDIALOG && lParam == 1)
            PostMessageW(dialog, WM_USER + 2, 0, 0);
        if (message == WM_INITDIALOG && lParam == 2) {
            states.push_back(IsWindowEnabled(owner) != FALSE);
            states.push_back(IsWindowEnabled(GetWindow(dialog, GW_OWNER)) != FALSE);
        }
        if (message == WM_USER + 2) {
            key(VK_ESCAPE, u"\x1b");
            const INT_PTR inner = DialogBoxParamW(nullptr, kNavigation, dialog, testProcedure, 2);
            states.push_back(inner == IDCANCEL);
            states.push_back(IsWindowEnabled(dialog) != FALSE);
            states.push_back(IsWindowEnabled(owner) != FALSE);
            EndDialog(dialog, 5);
        }
        return 0;
    };
    EXPECT_EQ(5, DialogBoxParamW(nullptr, kNavigation, owner, testProcedure, 1));
    EXPECT_EQ((std::vector<bool>{false, false, true, true, false}), states);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, ModelessDialogNavigatesAndReachesItsControlsById)
{
    g_handler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_USER + 3) {
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 4321);
            return TRUE;
        }
        return 0;
    };
    const HWND dialog = CreateDialogParamW(nullptr, kNavigation, nullptr, testProcedure, 0);
    ASSERT_NE(nullptr, dialog);
    ShowWindow(dialog, SW_SHOW);
    EXPECT_EQ(4321, SendMessageW(dialog, WM_USER + 3, 0, 0));
    EXPECT_EQ(1001, GetDlgCtrlID(GetFocus()));
    key(VK_TAB);
    pumpDialog(dialog);
    EXPECT_EQ(1003, GetDlgCtrlID(GetFocus()));
    withModifier(VK_SHIFT, VK_TAB);
    withModifier(VK_SHIFT, VK_TAB);
    pumpDialog(dialog);
    EXPECT_EQ(2, GetDlgCtrlID(GetFocus()));  // Shift+Tab wraps round to the last

    // Text copied out is cut at the buffer with a NUL.
    ASSERT_TRUE(SetDlgItemTextW(dialog, 1001, u"Hello"));
    char16_t small[3] = {u'x', u'x', u'x'};
    EXPECT_EQ(2u, GetDlgItemTextW(dialog, 1001, small, 3));
    EXPECT_EQ(u"He", std::u16string(small));
    ASSERT_TRUE(SetDlgItemInt(dialog, 1001, static_cast<UINT>(-42), TRUE));
    EXPECT_EQ(u"-42", itemText(dialog, 1001));
    BOOL translated = FALSE;
    EXPECT_EQ(-42, static_cast<int>(GetDlgItemInt(dialog, 1001, &translated, TRUE)));
    EXPECT_TRUE(translated);
    EXPECT_EQ(0u, GetDlgItemInt(dialog, 1001, &translated, FALSE));
    EXPECT_FALSE(translated);
    EXPECT_EQ(nullptr, GetDlgItem(dialog, 4444));
    EXPECT_EQ(LRESULT(0), SendDlgItemMessageW(dialog, 4444, WM_GETTEXTLENGTH, 0, 0));
    EXPECT_EQ(LRESULT(3), SendDlgItemMessageW(dialog, 1001, WM_GETTEXTLENGTH, 0, 0));

    // Controls sit where their dialog units put them.
    RECT units{50, 7, 170, 19};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    RECT edit{};
    GetWindowRect(GetDlgItem(dialog, 1001), &edit);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&edit), 2);
    EXPECT_EQ(units.left, edit.left);
    EXPECT_EQ(units.top, edit.top);
    EXPECT_EQ(units.right, edit.right);
    EXPECT_EQ(units.bottom, edit.bottom);
    RECT base{0, 0, 4, 8};
    MapDialogRect(dialog, &base);
    EXPECT_GT(base.right, 3);
    EXPECT_GT(base.bottom, 8);
    EXPECT_TRUE(DestroyWindow(dialog));
}

TEST_F(DialogTest, TabWalksThroughTheControlsOfAPageInsideTheDialog)
{
    const HWND dialog = CreateDialogParamW(nullptr, kNavigation, nullptr, testProcedure, 0);
    ASSERT_NE(nullptr, dialog);
    const HWND page = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(222), dialog, testProcedure, 0);
    ASSERT_NE(nullptr, page);
    ShowWindow(page, SW_SHOW);
    ShowWindow(dialog, SW_SHOW);
    SetFocus(GetDlgItem(dialog, 2));
    key(VK_TAB);
    pumpDialog(dialog);
    EXPECT_EQ(1201, GetDlgCtrlID(GetFocus())) << "the page's first control follows the dialog's last";
    key(VK_TAB);
    key(VK_TAB);
    pumpDialog(dialog);
    EXPECT_EQ(1001, GetDlgCtrlID(GetFocus())) << "from the page's last control the order wraps round";
    withModifier(VK_SHIFT, VK_TAB);
    pumpDialog(dialog);
    EXPECT_EQ(1202, GetDlgCtrlID(GetFocus()));
    // A hidden page lends nothing.
    ShowWindow(page, SW_HIDE);
    SetFocus(GetDlgItem(dialog, 2));
    key(VK_TAB);
    pumpDialog(dialog);
    EXPECT_EQ(1001, GetDlgCtrlID(GetFocus()));
    EXPECT_TRUE(DestroyWindow(dialog));
}

TEST_F(DialogTest, CheckRadioButtonKeepsOneChecked)
{
    const HWND dialog = CreateDialogParamW(nullptr, kNavigation, nullptr, testProcedure, 0);
    ASSERT_TRUE(CheckRadioButton(dialog, 1011, 1013, 1012));
    EXPECT_EQ((std::vector<UINT>{0, 1, 0}),
              (std::vector<UINT>{IsDlgButtonChecked(dialog, 1011), IsDlgButtonChecked(dialog, 1012),
                                 IsDlgButtonChecked(dialog, 1013)}));
    SendDlgItemMessageW(dialog, 1011, BM_CLICK, 0, 0);
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dialog, 1012));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, 1011));
    ASSERT_TRUE(CheckDlgButton(dialog, 1010, BST_CHECKED));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, 1010));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonUnlessItIsDisabled)
{
    const HWND dialog = CreateDialogParamW(nullptr, kNavigation, nullptr, testProcedure, 0);
    ShowWindow(dialog, SW_SHOW);
    EXPECT_EQ(MAKELPARAM(IDOK, DC_HASDEFID), SendMessageW(dialog, DM_GETDEFID, 0, 0));
    SendMessageW(dialog, DM_SETDEFID, IDCANCEL, 0);
    key(VK_RETURN, u"\r");
    pumpDialog(dialog);
    EXPECT_EQ(1, countOf(IDCANCEL, BN_CLICKED));
    EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    g_commands.clear();
    key(VK_RETURN, u"\r");
    pumpDialog(dialog);
    EXPECT_TRUE(g_commands.empty());
    DestroyWindow(dialog);
}

namespace {

// How many pixels of a window's image inside a rectangle (window
// coordinates) are dark, as text and borders are.
int darkPixels(const PixelImage& image, const RECT& r)
{
    int n = 0;
    for (int y = std::max(0, int(r.top)); y < std::min(image.height, int(r.bottom)); ++y)
        for (int x = std::max(0, int(r.left)); x < std::min(image.width, int(r.right)); ++x)
            n += (image.pixels[static_cast<std::size_t>(y) * image.width + x] & 0xFF) < 0x80;
    return n;
}

// A control's rectangle in its top-level window's image.
RECT inWindow(HWND control, HWND dialog)
{
    RECT c{}, d{};
    GetWindowRect(control, &c);
    GetWindowRect(dialog, &d);
    return RECT{c.left - d.left, c.top - d.top, c.right - d.left, c.bottom - d.top};
}

// The rectangle of the dialog's control with the text, in the dialog's image.
RECT childRect(HWND dialog, const std::u16string& text)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char16_t name[32] = {};
        GetWindowTextW(child, name, 32);
        if (name == text)
            return inWindow(child, dialog);
    }
    return RECT{};
}

}  // namespace

// A group box draws its frame and caption and nothing inside: the edits
// and labels within it show, whichever lies above the other and whether or
// not the edits clip their siblings.
TEST_F(DialogTest, ControlsInsideAGroupBoxShow)
{
    constexpr int kEdit = 300;
    struct Case {
        const char* name;
        bool boxCreatedFirst;
        DWORD editClipping;
    };
    const std::vector<Case> cases = {
        {"box created first", true, 0},
        {"box created last", false, 0},
        {"box created first, edits clip their siblings", true, WS_CLIPSIBLINGS},
        {"box created last, edits clip their siblings", false, WS_CLIPSIBLINGS},
    };
    for (const Case& c : cases) {
        detail::DialogTemplate t = detail::modalDialogFrame(u"Box", RECT{0, 0, 160, 60});
        t.style |= WS_VISIBLE;
        const auto box = detail::dialogItem(u"BUTTON", 0xFFFF, BS_GROUPBOX, RECT{7, 7, 153, 53}, u"Margins");
        if (c.boxCreatedFirst)
            t.items.push_back(box);
        t.items.push_back(detail::dialogItem(u"STATIC", 0xFFFF, c.editClipping, RECT{14, 24, 44, 34}, u"&Left:"));
        t.items.push_back(detail::dialogItem(u"EDIT", kEdit, WS_BORDER | WS_TABSTOP | c.editClipping,
                                             RECT{48, 22, 100, 34}, u"8.88"));
        if (!c.boxCreatedFirst)
            t.items.push_back(box);
        const HWND dialog = detail::createDialogFromTemplate(nullptr, t, owner, testProcedure, 0);
        ASSERT_NE(dialog, nullptr) << c.name;
        w32test::runUntilIdle();
        const PixelImage image = w32test::windowImage(dialog);
        const HWND edit = GetDlgItem(dialog, kEdit);
        const RECT e = inWindow(edit, dialog);
        const auto at = [&](LONG x, LONG y) {
            return image.pixels[static_cast<std::size_t>(y) * image.width + x] & 0xFFFFFF;
        };
        // The edit's white field from edge to edge inside its border, its
        // text; the label's text.
        RECT client{};
        GetClientRect(edit, &client);
        POINT field{0, 0};
        ClientToScreen(edit, &field);
        RECT frame{};
        GetWindowRect(dialog, &frame);
        const LONG fieldLeft = field.x - frame.left, fieldTop = field.y - frame.top;
        EXPECT_EQ(at(fieldLeft, fieldTop), 0xFFFFFFu) << c.name;
        EXPECT_EQ(at(fieldLeft + client.right - 1, fieldTop + client.bottom - 1), 0xFFFFFFu) << c.name;
        EXPECT_GT(darkPixels(image, RECT{e.left + 1, e.top + 1, e.right - 1, e.bottom - 1}), 10) << c.name;
        EXPECT_GT(darkPixels(image, childRect(dialog, u"&Left:")), 5) << c.name;
        // The box's frame at its left edge, its caption at the top.
        const RECT b = childRect(dialog, u"Margins");
        EXPECT_EQ(at(b.left, (b.top + b.bottom) / 2), 0xA0A0A0u) << c.name;
        EXPECT_GT(darkPixels(image, RECT{b.left, b.top, b.right, e.top}), 10) << c.name;
        DestroyWindow(dialog);
    }
}

TEST(DialogTemplates, EveryTruncationIsRefused)
{
    const HRSRC resource = FindResourceW(nullptr, kNavigation, RT_DIALOG);
    const void* bytes = LockResource(LoadResource(nullptr, resource));
    const DWORD size = SizeofResource(nullptr, resource);
    detail::DialogTemplate read;
    ASSERT_TRUE(detail::readDialogTemplate(bytes, size, &read));
    EXPECT_EQ(10u, read.items.size());
    EXPECT_EQ(u"Navigation", read.caption);
    EXPECT_EQ(u"EDIT", read.items[1].className);
    EXPECT_EQ(u"msctls_trackbar32", read.items[7].className);
    for (DWORD cut = 0; cut < size; ++cut)
        EXPECT_FALSE(detail::readDialogTemplate(bytes, cut, &read)) << cut;
}

TEST_F(DialogTest, ADialogWithoutAPlaceOpensInTheMiddleOfItsOwnerAndOneWithAPlaceKeepsIt)
{
    SetWindowPos(owner, nullptr, 200, 100, 600, 400, SWP_NOZORDER);
    RECT frame{};
    GetWindowRect(owner, &frame);
    const HWND placeless = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(200), owner, testProcedure, 0);
    ASSERT_NE(placeless, nullptr);
    RECT r{};
    GetWindowRect(placeless, &r);
    EXPECT_LE(std::abs((r.left + r.right) / 2 - (frame.left + frame.right) / 2), 1);
    EXPECT_LE(std::abs((r.top + r.bottom) / 2 - (frame.top + frame.bottom) / 2), 1);
    DestroyWindow(placeless);

    const HWND placed = CreateDialogParamW(nullptr, kNavigation, owner, testProcedure, 0);
    ASSERT_NE(placed, nullptr);
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    GetWindowRect(placed, &r);
    EXPECT_GT(r.left, origin.x);
    EXPECT_LT(r.left, origin.x + 40);
    DestroyWindow(placed);
}

TEST_F(DialogTest, EscapeInADialogWithoutACancelButtonDoesWhatItsCloseBoxDoes)
{
    bool closed = false;
    g_handler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message != WM_CLOSE)
            return FALSE;
        closed = true;
        DestroyWindow(dialog);
        return TRUE;
    };
    // The settings dialog has OK and no Cancel button.
    const HWND dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(200), owner, testProcedure, 0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(GetDlgItem(dialog, IDCANCEL), nullptr);
    ShowWindow(dialog, SW_SHOW);
    SetFocus(dialog);
    key(VK_ESCAPE);
    pumpDialog(dialog);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(IsWindow(dialog));
}
