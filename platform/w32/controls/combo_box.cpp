// The combo box: a field that shows the chosen item and a list to choose
// from. CBS_SIMPLE keeps the list shown under an edit field; CBS_DROPDOWN
// (edit field) and CBS_DROPDOWNLIST (the chosen text only) have a button
// at the right that drops the list in a window of its own. The height the
// box is made with is the field and the dropped list together, as dialog
// descriptions give it; the box itself keeps only the field's height.

#include "platform/w32/controls/combo_list.h"
#include "platform/w32/controls/control_state.h"
#include "platform/w32/controls/dialog_controls.h"
#include "platform/w32/controls/edit.h"
#include "platform/w32/controls/list_controls.h"
#include "platform/w32/controls/standard_controls.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/gdi_objects.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/text/text.h"
#include "platform/w32/window/classes.h"
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/scroll_bar_metrics.h"
#include "platform/w32/window/screen.h"
#include "platform/w32/window/windows.h"

#include <algorithm>
#include <vector>

namespace w32::detail {

namespace {

// The edit field's id inside the box, as the desktop gives it.
constexpr int kEditId = 1001;
constexpr int kListId = 1000;
// A dropped list shows up to this many items without scrolling, however
// low the box was made (the desktop's least number of visible items); a box
// made taller shows more.
constexpr int kVisibleItems = 30;

struct ComboBox {
    DWORD kind = CBS_DROPDOWNLIST;
    HWND list = nullptr;
    HWND edit = nullptr;
    WNDPROC editProcedure = nullptr;
    HFONT font = nullptr;
    int dropHeight = 0;  // the dropped list's height, as made
    bool dropped = false;
    int chosenWhenDropped = -1;  // what Escape goes back to
    int told = -1;               // the selection the parent last heard of
    bool settingField = false;   // the box itself writes the edit field
    int wheelRest = 0;
};

ComboBox* boxOf(HWND hwnd) { return controlState<ComboBox>(hwnd); }

int fieldHeight(HWND hwnd, const ComboBox* c) { return listItemHeight(hwnd, c->font) + 6; }

int buttonWidth(const ComboBox* c) { return c->kind == CBS_SIMPLE ? 0 : GetSystemMetrics(SM_CXVSCROLL); }

LRESULT toList(const ComboBox* c, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return c->list ? SendMessageW(c->list, message, wParam, lParam) : CB_ERR;
}

int selectionOf(const ComboBox* c) { return static_cast<int>(toList(c, LB_GETCURSEL)); }

std::u16string itemText(const ComboBox* c, int index)
{
    const LRESULT length = toList(c, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0)
        return u"";
    std::vector<char16_t> buffer(static_cast<std::size_t>(length) + 1);
    toList(c, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
}

// The field shows the selected item's text (an edit field takes it as its
// text; the box keeps it as its window text too).
void showSelection(HWND hwnd, ComboBox* c)
{
    const int selection = selectionOf(c);
    const std::u16string text = selection >= 0 ? itemText(c, selection) : u"";
    DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (c->edit) {
        c->settingField = true;
        SendMessageW(c->edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(c->edit, EM_SETSEL, 0, -1);
        c->settingField = false;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The user changed the selection: the field shows it and the parent hears
// of it, once.
void tellSelection(HWND hwnd, ComboBox* c)
{
    showSelection(hwnd, c);
    const int selection = selectionOf(c);
    if (selection == c->told)
        return;
    c->told = selection;
    notifyParent(hwnd, CBN_SELCHANGE);
}

// The list and edit field of a simple box lie inside it; a drop-down box
// is as tall as its field.
void layOut(HWND hwnd, ComboBox* c)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const int width = client.right - client.left;
    const int field = fieldHeight(hwnd, c);
    if (c->kind == CBS_SIMPLE) {
        if (c->edit)
            MoveWindow(c->edit, 0, 0, width, field, TRUE);
        if (c->list)
            MoveWindow(c->list, 0, field, width, std::max(0, static_cast<int>(client.bottom) - field), TRUE);
        return;
    }
    if (c->edit)
        MoveWindow(c->edit, 3, 3, std::max(0, width - buttonWidth(c) - 4), field - 6, TRUE);
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    if (outer.bottom - outer.top != field)
        SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, field,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void closeUp(HWND hwnd, ComboBox* c, bool choose);

// Drops the list below the box, or above it where the screen ends.
void dropDown(HWND hwnd, ComboBox* c)
{
    if (c->dropped || c->kind == CBS_SIMPLE || !c->list)
        return;
    notifyParent(hwnd, CBN_DROPDOWN);
    if (!IsWindow(hwnd))
        return;
    RECT box{};
    GetWindowRect(hwnd, &box);
    const int rowHeight = static_cast<int>(toList(c, LB_GETITEMHEIGHT));
    const int count = static_cast<int>(toList(c, LB_GETCOUNT));
    int rows = std::max(1, std::min(count, std::max(kVisibleItems, c->dropHeight / rowHeight)));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    // Below the box, or above it where there is more room; never off the screen.
    const int below = static_cast<int>(monitor.rcWork.bottom - box.bottom);
    const int above = static_cast<int>(box.top - monitor.rcWork.top);
    const bool down = rows * rowHeight + 2 <= below || below >= above;
    rows = std::max(1, std::min(rows, ((down ? below : above) - 2) / rowHeight));
    const int height = rows * rowHeight + 2;  // and the border
    const int top = down ? box.bottom : box.top - height;
    c->dropped = true;
    SetWindowPos(c->list, HWND_TOPMOST, box.left, top, box.right - box.left, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SendMessageW(c->list, kListDropped, 0, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void closeUp(HWND hwnd, ComboBox* c, bool choose)
{
    if (!c->dropped)
        return;
    c->dropped = false;
    const int before = c->chosenWhenDropped;
    ShowWindow(c->list, SW_HIDE);
    if (GetCapture() == c->list)
        ReleaseCapture();
    if (!choose)
        toList(c, LB_SETCURSEL, static_cast<WPARAM>(before));
    tellSelection(hwnd, c);
    if (IsWindow(hwnd))
        notifyParent(hwnd, choose ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (IsWindow(hwnd))
        notifyParent(hwnd, CBN_CLOSEUP);
}

void rememberChoice(ComboBox* c) { c->chosenWhenDropped = c->told = selectionOf(c); }

void toggle(HWND hwnd, ComboBox* c)
{
    if (c->dropped) {
        closeUp(hwnd, c, false);
    } else {
        rememberChoice(c);
        dropDown(hwnd, c);
    }
}

// A key for a closed box moves its choice at once; a dropped one moves
// the highlight, and Return chooses it.
bool pressKey(HWND hwnd, ComboBox* c, WPARAM key, bool alt)
{
    if ((key == VK_DOWN || key == VK_UP) && alt) {
        toggle(hwnd, c);
        return true;
    }
    if (key == VK_F4) {
        toggle(hwnd, c);
        return true;
    }
    if (c->dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
        closeUp(hwnd, c, key == VK_RETURN);
        return true;
    }
    // Left, Right, Home and End belong to an edit field where there is one.
    const bool alongList = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
    const bool alongField = key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END;
    if (!alongList && !(alongField && !c->edit))
        return false;
    c->told = selectionOf(c);
    SendMessageW(c->list, WM_KEYDOWN, key, 0);
    tellSelection(hwnd, c);
    return true;
}

void typeLetter(HWND hwnd, ComboBox* c, WPARAM letter)
{
    c->told = selectionOf(c);
    SendMessageW(c->list, WM_CHAR, letter, 0);
    tellSelection(hwnd, c);
}

// The wheel over a closed drop-down list steps through the items.
void wheel(HWND hwnd, ComboBox* c, int delta)
{
    if (c->dropped) {
        SendMessageW(c->list, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
        return;
    }
    c->wheelRest += delta;
    while (c->wheelRest >= WHEEL_DELTA || c->wheelRest <= -WHEEL_DELTA) {
        const bool up = c->wheelRest > 0;
        c->wheelRest += up ? -WHEEL_DELTA : WHEEL_DELTA;
        pressKey(hwnd, c, up ? VK_UP : VK_DOWN, false);
    }
}

RECT buttonRect(HWND hwnd, const ComboBox* c)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    return RECT{client.right - 1 - buttonWidth(c), client.top + 1, client.right - 1, client.bottom - 1};
}

void fill(HDC hdc, const RECT& r, COLORREF colour)
{
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

// A solid triangle pointing down, drawn a row at a time so its pixels are exact.
void drawArrow(HDC hdc, const RECT& button, COLORREF colour)
{
    const int cx = (button.left + button.right) / 2;
    const int cy = (button.top + button.bottom) / 2 - 2;
    for (int row = 0; row < 4; ++row)
        fill(hdc, RECT{cx - 3 + row, cy + row, cx + 4 - row, cy + row + 1}, colour);
}

void paint(HWND hwnd, ComboBox* c)
{
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    if (c->kind == CBS_SIMPLE) {
        FillRect(hdc, &client, controlBackground(hwnd, hdc, WM_CTLCOLORSTATIC, COLOR_BTNFACE));
        EndPaint(hwnd, &ps);
        return;
    }
    FillRect(hdc, &client,
             controlBackground(hwnd, hdc, WM_CTLCOLORLISTBOX, enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    FrameRect(hdc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    const RECT button = buttonRect(hwnd, c);
    fill(hdc, button, GetSysColor(c->dropped ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    drawArrow(hdc, button, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    if (!c->edit) {
        RECT field{client.left + 2, client.top + 2, button.left - 1, client.bottom - 2};
        const bool focused = GetFocus() == hwnd && !c->dropped;
        if (focused && enabled)
            FillRect(hdc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(!enabled ? COLOR_GRAYTEXT : focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        HGDIOBJ oldFont = c->font ? SelectObject(hdc, c->font) : nullptr;
        const std::u16string text = windowText(hwnd);
        RECT textArea{field.left + 2, field.top, field.right - 1, field.bottom};
        DrawTextW(hdc, text.c_str(), static_cast<int>(text.size()), &textArea,
                  DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (oldFont)
            SelectObject(hdc, oldFont);
    }
    EndPaint(hwnd, &ps);
}

// The edit field inside the box hands the keys that belong to the list to
// the box.
LRESULT editFieldProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND box = GetParent(edit);
    ComboBox* c = boxOf(box);
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = CallWindowProcW(c->editProcedure, edit, message, wParam, lParam);
        if (c->dropped)
            code |= DLGC_WANTALLKEYS;
        return code | DLGC_WANTARROWS;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (pressKey(box, c, wParam, message == WM_SYSKEYDOWN || GetKeyState(VK_MENU) < 0))
            return 0;
        break;
    case WM_CHAR:
        if (c->dropped && (wParam == u'\r' || wParam == 0x1B))
            return 0;
        break;
    case WM_MOUSEWHEEL:
        wheel(box, c, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    default:
        break;
    }
    return CallWindowProcW(c->editProcedure, edit, message, wParam, lParam);
}

void create(HWND hwnd, ComboBox* c, const CREATESTRUCTW* cs)
{
    const DWORD style = static_cast<DWORD>(cs->style);
    c->kind = (style & 3) ? (style & 3) : CBS_SIMPLE;
    const HINSTANCE instance = cs->hInstance;
    const DWORD sorting = (style & CBS_SORT) ? LBS_SORT : 0;
    if (c->kind == CBS_SIMPLE) {
        c->list = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | sorting,
                                  0, 0, 0, 0, hwnd,
                                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kListId)), instance, nullptr);
    } else {
        c->dropHeight = std::max(0, cs->cy - fieldHeight(hwnd, c));
        c->list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"ComboLBox", u"",
                                  WS_POPUP | WS_VSCROLL | sorting, 0, 0, 0, 0, GetAncestor(hwnd, GA_ROOT),
                                  nullptr, instance, nullptr);
        if (c->list)
            SendMessageW(c->list, kListJoinCombo, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    if (c->kind != CBS_DROPDOWNLIST) {
        c->edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | (c->kind == CBS_SIMPLE ? WS_BORDER : 0),
                                  0, 0, 0, 0, hwnd,
                                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kEditId)), instance, nullptr);
        if (c->edit)
            c->editProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                c->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&editFieldProcedure)));
    }
    layOut(hwnd, c);
}

// The combo box messages that are the list's, by their list box numbers.
UINT listMessageFor(UINT message)
{
    switch (message) {
    case CB_ADDSTRING:
        return LB_ADDSTRING;
    case CB_INSERTSTRING:
        return LB_INSERTSTRING;
    case CB_DELETESTRING:
        return LB_DELETESTRING;
    case CB_GETCOUNT:
        return LB_GETCOUNT;
    case CB_GETCURSEL:
        return LB_GETCURSEL;
    case CB_GETLBTEXT:
        return LB_GETTEXT;
    case CB_GETLBTEXTLEN:
        return LB_GETTEXTLEN;
    case CB_GETITEMDATA:
        return LB_GETITEMDATA;
    case CB_SETITEMDATA:
        return LB_SETITEMDATA;
    case CB_FINDSTRING:
        return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT:
        return LB_FINDSTRINGEXACT;
    case CB_GETITEMHEIGHT:
        return LB_GETITEMHEIGHT;
    case CB_GETTOPINDEX:
        return LB_GETTOPINDEX;
    case CB_SETTOPINDEX:
        return LB_SETTOPINDEX;
    default:
        return 0;
    }
}

LRESULT comboBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ComboBox* c = boxOf(hwnd);
    if (const UINT forwarded = listMessageFor(message)) {
        const LRESULT result = toList(c, forwarded, wParam, lParam);
        if (message == CB_DELETESTRING)
            showSelection(hwnd, c);
        return result;
    }
    switch (message) {
    case WM_CREATE:
        create(hwnd, c, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return c->list ? 0 : -1;
    case CB_SETCURSEL: {
        const LRESULT result = toList(c, LB_SETCURSEL, wParam, lParam);
        c->told = selectionOf(c);
        showSelection(hwnd, c);
        return result;
    }
    case CB_SELECTSTRING: {
        const LRESULT result = toList(c, LB_SELECTSTRING, wParam, lParam);
        if (result >= 0)
            showSelection(hwnd, c);
        return result;
    }
    case CB_RESETCONTENT:
        toList(c, LB_RESETCONTENT);
        showSelection(hwnd, c);
        return CB_ERR + 1;
    case CB_SHOWDROPDOWN:
        if (wParam) {
            rememberChoice(c);
            dropDown(hwnd, c);
        } else {
            closeUp(hwnd, c, false);
        }
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return CB_ERR;
        GetWindowRect(hwnd, r);
        r->bottom += c->dropHeight;
        return TRUE;
    }
    case kComboListClosed:
        closeUp(hwnd, c, wParam != 0);
        return 0;
    case WM_COMMAND: {
        const HWND from = reinterpret_cast<HWND>(lParam);
        const WORD code = HIWORD(wParam);
        if (from == c->edit && c->edit && code == EN_CHANGE && !c->settingField) {
            notifyParent(hwnd, CBN_EDITUPDATE);
            notifyParent(hwnd, CBN_EDITCHANGE);
        } else if (from == c->list && code == LBN_SELCHANGE) {
            tellSelection(hwnd, c);
        } else if (from == c->list && code == LBN_DBLCLK) {
            notifyParent(hwnd, CBN_DBLCLK);
        }
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (c->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (pressKey(hwnd, c, wParam, message == WM_SYSKEYDOWN || GetKeyState(VK_MENU) < 0))
            return 0;
        break;
    case WM_CHAR:
        if (wParam > u' ' && !c->edit)
            typeLetter(hwnd, c, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        wheel(hwnd, c, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(c->edit ? c->edit : hwnd);
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const RECT button = buttonRect(hwnd, c);
        const bool onButton = p.x >= button.left && p.x < button.right;
        if (c->kind == CBS_DROPDOWNLIST || (c->kind == CBS_DROPDOWN && onButton))
            toggle(hwnd, c);
        return 0;
    }
    case WM_SETFOCUS:
        if (c->edit) {
            SetFocus(c->edit);
            return 0;
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        notifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        closeUp(hwnd, c, false);
        InvalidateRect(hwnd, nullptr, TRUE);
        notifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (c->edit)
            EnableWindow(c->edit, static_cast<BOOL>(wParam));
        if (c->list && c->kind == CBS_SIMPLE)
            EnableWindow(c->list, static_cast<BOOL>(wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SIZE:
        layOut(hwnd, c);
        return 0;
    case WM_SETTEXT:
        if (c->edit) {
            SendMessageW(c->edit, WM_SETTEXT, wParam, lParam);
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        break;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        if (c->edit)
            return SendMessageW(c->edit, message, wParam, lParam);
        break;
    case WM_SETFONT:
        c->font = reinterpret_cast<HFONT>(wParam);
        if (c->list)
            SendMessageW(c->list, WM_SETFONT, wParam, lParam);
        if (c->edit)
            SendMessageW(c->edit, WM_SETFONT, wParam, lParam);
        layOut(hwnd, c);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(c->font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(hwnd, c);
        return 0;
    case WM_DESTROY:
        if (c->list && c->kind != CBS_SIMPLE)
            DestroyWindow(c->list);
        c->list = nullptr;
        break;
    case WM_NCDESTROY:
        releaseControlState<ComboBox>(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void registerComboBoxClass() { registerControlClass(u"COMBOBOX", comboBoxProcedure); }

}  // namespace w32::detail
