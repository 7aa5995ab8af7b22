// The list box: its items, the top item shown, the selection and the caret
// (the item the keys move from), drawn a row per item with the selected ones
// highlighted. The vertical scroll bar is the window's own (WS_VSCROLL),
// shown while the items do not fit. "ComboLBox" is the same list dropped
// from a combo box, which keeps the keyboard and is told what the mouse chose.

#include "platform/w32/controls/combo_list.h"
#include "platform/w32/controls/control_state.h"
#include "platform/w32/controls/dialog_controls.h"
#include "platform/w32/controls/list_controls.h"
#include "platform/w32/controls/standard_controls.h"
#include "platform/w32/controls/wheel_notches.h"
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
#include "platform/w32/window/scroll_bars.h"
#include "platform/w32/window/windows.h"

#include <algorithm>
#include <vector>

namespace w32::detail {

// listBoxProcedure offers each message to listMessage, which serves the programmatic LB_ requests,
// and handles input, painting and window changes itself. User input changes the selection through
// userSelects, selectRange and toggle, which notify the parent, while LB_ requests change it
// silently. Scrolling by key, wheel, bar or drag ends in setTop, which clamps the top item and
// refreshes the scroll bar. Once kListJoinCombo has set the combo box, mouse messages go to
// droppedMouse, which reports the outcome with kComboListClosed: TRUE for a choice, FALSE for
// none. Row heights come from the font measured here, at least 1 so that they can be divided by.
int listItemHeight(HWND hwnd, HFONT font)
{
    TEXTMETRICW metrics{};
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = font ? SelectObject(hdc, font) : nullptr;
    GetTextMetricsW(hdc, &metrics);
    if (old)
        SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    return std::max<int>(1, metrics.tmHeight);
}

namespace {

struct Entry {
    std::u16string text;
    // The caller's own value, stored and returned as it is. Deleting the item or clearing the list
    // drops it without freeing anything it may point to.
    LPARAM data = 0;
    bool selected = false;  // with several selectable
};

// The indices refer to positions in entries. Inserting or deleting before the selected item shifts
// selection, so it stays on the same item; -1 means that none is selected.
struct ListBox {
    HFONT font = nullptr;
    int itemHeight = 0;  // 0 until measured
    std::vector<Entry> entries;
    int selection = -1;  // one selectable: the selected item
    int caret = 0;       // the item the keys move from
    int anchor = 0;      // where a Shift range starts
    int top = 0;         // the first item shown
    int wheelRest = 0;   // wheel turns less than a notch
    // True from a press inside the list until its release. Moves count as a drag only while it is
    // set.
    bool tracking = false;
    bool barStale = false;  // items came or went since the bar was set
    // Dropped from a combo box: the box, and whether the press that
    // dropped the list is still held.
    HWND combo = nullptr;
    bool pressFromCombo = false;
    // True while the default procedure runs the scroll bar for a dropped list. The capture changes
    // that this causes must not be taken as a reason to close the list.
    bool inScrollBar = false;
};

// Folds the ASCII letters to upper case (97 - 32 = 65 turns "a" into "A") and leaves other
// characters as they are, so accented letters match only in the same case.
char16_t folded(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool sameText(const std::u16string& a, const std::u16string& b)
{
    // The sizes are compared first because std::equal reads as many units from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return folded(x) == folded(y); });
}

bool startsWith(const std::u16string& text, const std::u16string& prefix)
{
    // The size check comes first, so a prefix longer than the text fails. An empty prefix matches
    // any text.
    return text.size() >= prefix.size() && sameText(text.substr(0, prefix.size()), prefix);
}

// Compares unit by unit after folding to upper case, with a shorter text before a longer one that
// begins with it. As letters fold upwards, "ab" sorts before "a_": "B" is 66 and "_" is 95.
bool lessText(const std::u16string& a, const std::u16string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return folded(x) < folded(y); });
}

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }
// Decides which state counts: the selected flag of each entry when true, the single selection
// index when false.
bool several(HWND hwnd) { return (styleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

int countOf(const ListBox* l) { return static_cast<int>(l->entries.size()); }

int itemHeight(HWND hwnd, ListBox* l)
{
    // Measured on first use and then kept. WM_SETFONT sets it back to 0 to have it measured again.
    if (!l->itemHeight)
        l->itemHeight = listItemHeight(hwnd, l->font);
    return l->itemHeight;
}

// Whole rows that fit in the client area; at least one.
int rowsShown(HWND hwnd, ListBox* l)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    // A partly visible row does not count: 100 pixels with 16 pixel rows give 6. The minimum of 1
    // keeps paging and scrolling moving in a very low window.
    return std::max(1, static_cast<int>(client.bottom - client.top) / itemHeight(hwnd, l));
}

// The largest top that still fills the window: 20 items with 6 rows give 14. A list that fits
// entirely gives 0.
int lastTop(HWND hwnd, ListBox* l) { return std::max(0, countOf(l) - rowsShown(hwnd, l)); }

// The bar follows the items and the top; showing it narrows the rows.
void updateScrollBar(HWND hwnd, ListBox* l)
{
    l->barStale = false;
    if (!(styleOf(hwnd) & WS_VSCROLL))
        return;
    // The first call can show or hide the bar and with it change the client area, so the second
    // pass reads the row count again and sets the page to match.
    for (int pass = 0; pass < 2; ++pass) {
        // The range is given as item indices and the page as rows. For 20 items and 6 rows that is
        // 0 to 19 with a page of 6, so the furthest position is 19 - 6 + 1 = 14, the same as
        // lastTop.
        SCROLLINFO info{sizeof info,
                        SIF_RANGE | SIF_PAGE | SIF_POS,
                        0,
                        std::max(0, countOf(l) - 1),
                        static_cast<UINT>(rowsShown(hwnd, l)),
                        l->top,
                        0};
        SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    }
}

void setTop(HWND hwnd, ListBox* l, int top)
{
    // Callers may overshoot in either direction; the clamp is what keeps the top within the list.
    top = std::clamp(top, 0, lastTop(hwnd, l));
    if (top == l->top)
        return;
    l->top = top;
    updateScrollBar(hwnd, l);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void keepInView(HWND hwnd, ListBox* l, int index)
{
    // A selection of -1 can be passed in and simply does nothing.
    if (index < 0 || index >= countOf(l))
        return;
    // Scrolls no further than needed. An item above the view becomes the first row; one below
    // becomes the last full row, so item 10 with 6 rows showing gives a top of 10 - 6 + 1 = 5.
    if (index < l->top)
        setTop(hwnd, l, index);
    else if (index >= l->top + rowsShown(hwnd, l))
        setTop(hwnd, l, index - rowsShown(hwnd, l) + 1);
}

bool isSelected(HWND hwnd, const ListBox* l, int index)
{
    // The index must be valid, as it is used on entries unchecked when several items can be
    // selected.
    return several(hwnd) ? l->entries[static_cast<std::size_t>(index)].selected : index == l->selection;
}

void notify(HWND hwnd, const ListBox* l, WORD code)
{
    // A list that belongs to a combo box sends no LBN_ codes; the combo box learns of a choice
    // through kComboListClosed.
    if (!l->combo && (styleOf(hwnd) & LBS_NOTIFY))
        notifyParent(hwnd, code);
}

// The user moved the selection (one selectable) or the caret.
void userSelects(HWND hwnd, ListBox* l, int index)
{
    if (index < 0 || index >= countOf(l))
        return;
    l->caret = index;
    keepInView(hwnd, l, index);
    InvalidateRect(hwnd, nullptr, TRUE);
    // With several selectable this moves the caret alone; the caller then sets the flags through
    // selectRange, which does the notifying. In a single-selection list, choosing the same item
    // again sends nothing.
    if (several(hwnd) || index == l->selection)
        return;
    // Stored before the notification, so a parent that asks for LB_GETCURSEL in its handler gets
    // the new item.
    l->selection = index;
    notify(hwnd, l, LBN_SELCHANGE);
}

// With several selectable: only the items from `from` to `to` selected.
void selectRange(HWND hwnd, ListBox* l, int from, int to)
{
    // The anchor can lie below the target: from 5 to 2 selects items 2 to 5.
    if (from > to)
        std::swap(from, to);
    for (int i = 0; i < countOf(l); ++i)
        l->entries[static_cast<std::size_t>(i)].selected = i >= from && i <= to;
    InvalidateRect(hwnd, nullptr, TRUE);
    notify(hwnd, l, LBN_SELCHANGE);
}

void toggle(HWND hwnd, ListBox* l, int index)
{
    if (index < 0 || index >= countOf(l))
        return;
    Entry& e = l->entries[static_cast<std::size_t>(index)];
    // Flips this one item and leaves the others alone, unlike selectRange, which clears what lies
    // outside its range.
    e.selected = !e.selected;
    InvalidateRect(hwnd, nullptr, TRUE);
    notify(hwnd, l, LBN_SELCHANGE);
}

// The item under a client point; -1 below the last.
int itemAt(HWND hwnd, ListBox* l, int y)
{
    // Needed because integer division rounds towards zero: -5 / 16 is 0 and would hit the top row.
    if (y < 0)
        return -1;
    // With item 4 on top and 16 pixel rows, y = 40 gives 4 + 2 = 6. The x coordinate plays no
    // part, so callers that care about it test insideClient.
    const int index = l->top + y / itemHeight(hwnd, l);
    return index < countOf(l) ? index : -1;
}

bool insideClient(HWND hwnd, POINT p)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    // The right and bottom edges are outside, as is usual for a RECT.
    return p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom;
}

// A key that moves the caret: the item it moves to.
int itemForKey(HWND hwnd, ListBox* l, WPARAM key)
{
    const int last = countOf(l) - 1;
    // Where several can be selected the keys move from the caret, otherwise from the selection.
    // With nothing selected this is -1, so Down goes to item 0.
    const int from = several(hwnd) ? l->caret : (l->selection < 0 ? -1 : l->selection);
    // One row less than a full view, so that a row of the old page stays in sight: 6 rows move by
    // 5.
    const int page = std::max(1, rowsShown(hwnd, l) - 1);
    switch (key) {
    case VK_DOWN:
    case VK_RIGHT:
        return std::min(from + 1, last);
    case VK_UP:
    case VK_LEFT:
        return std::max(from - 1, 0);
    case VK_NEXT:
        return std::min(std::max(from, 0) + page, last);
    case VK_PRIOR:
        return std::max(from - page, 0);
    case VK_HOME:
        return 0;
    case VK_END:
        return last;
    default:
        // Marks a key that does not move the caret. pressKey stops on negative results.
        return -2;
    }
}

void pressKey(HWND hwnd, ListBox* l, WPARAM key)
{
    // The code below relies on there being an item: in an empty list the last index would be -1.
    if (countOf(l) == 0)
        return;
    // Arrow keys move just the caret in an LBS_MULTIPLESEL list, and Space switches the item it
    // stands on.
    if (key == VK_SPACE && (styleOf(hwnd) & LBS_MULTIPLESEL)) {
        toggle(hwnd, l, l->caret);
        return;
    }
    const int to = itemForKey(hwnd, l, key);
    if (to < 0)
        return;
    const bool extended = (styleOf(hwnd) & LBS_EXTENDEDSEL) != 0;
    // Moves the caret and scrolls first. In an extended list that sends no notification, so the
    // parent hears once, from selectRange.
    userSelects(hwnd, l, to);
    if (extended) {
        // Without Shift the range restarts at the new item and selects it alone. With Shift the
        // anchor stays: anchor 2 and a move from 4 to 5 select items 2 to 5.
        if (GetKeyState(VK_SHIFT) >= 0)
            l->anchor = to;
        selectRange(hwnd, l, l->anchor, to);
    }
}

// A typed letter: the next item that starts with it, after the current one.
void jumpToLetter(HWND hwnd, ListBox* l, char16_t c)
{
    const int count = countOf(l);
    const int from = several(hwnd) ? l->caret : l->selection;
    // Wraps around and tries the current item last. With 5 items and the current one at 3 the
    // order is 4, 0, 1, 2, 3; with none selected it starts at 0.
    for (int step = 1; step <= count; ++step) {
        const int at = ((from < 0 ? -1 : from) + step) % count;
        if (!l->entries[static_cast<std::size_t>(at)].text.empty() &&
            folded(l->entries[static_cast<std::size_t>(at)].text[0]) == folded(c)) {
            userSelects(hwnd, l, at);
            // In an extended list the found item also becomes the whole selection and the start of
            // the next Shift range.
            if (styleOf(hwnd) & LBS_EXTENDEDSEL) {
                l->anchor = at;
                selectRange(hwnd, l, at, at);
            }
            return;
        }
    }
}

void press(HWND hwnd, ListBox* l, POINT p, bool twice)
{
    const int index = itemAt(hwnd, l, p.y);
    if (!l->combo)
        SetFocus(hwnd);
    // A press below the last item has already given the list the focus but leaves the selection as
    // it was.
    if (index < 0)
        return;
    const DWORD style = styleOf(hwnd);
    // In an LBS_MULTIPLESEL list a plain press toggles the item, with no modifier key needed.
    if (style & LBS_MULTIPLESEL) {
        l->caret = index;
        toggle(hwnd, l, index);
    } else if (style & LBS_EXTENDEDSEL) {
        l->caret = index;
        // Ctrl adds or removes a single item and restarts the range there. Shift selects from the
        // old anchor to the item, and a plain press selects just the item.
        if (GetKeyState(VK_CONTROL) < 0) {
            l->anchor = index;
            toggle(hwnd, l, index);
        } else {
            if (GetKeyState(VK_SHIFT) >= 0)
                l->anchor = index;
            selectRange(hwnd, l, l->anchor, index);
        }
    } else {
        userSelects(hwnd, l, index);
    }
    // The second press of a double click starts no drag and takes no capture. For a single press
    // the capture brings in moves and the release even outside the window.
    l->tracking = !twice;
    if (!l->combo && !twice)
        SetCapture(hwnd);
    if (twice)
        notify(hwnd, l, LBN_DBLCLK);
}

// A move with the button held picks the item under the pointer; beyond the
// rows the list scrolls towards it.
void drag(HWND hwnd, ListBox* l, POINT p)
{
    // In a list that toggles items, dragging would have no clear meaning, so just the single and
    // extended kinds follow the pointer.
    if (several(hwnd) && !(styleOf(hwnd) & LBS_EXTENDEDSEL))
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    int index = -1;
    // Above the rows the target is the item before the top one, and below them the first item past
    // the full rows. With a top of 4 and 6 rows that is item 10, and keepInView then moves the top
    // to 5, so each move message scrolls by one row.
    if (p.y < 0)
        index = std::max(0, l->top - 1);
    else if (p.y >= client.bottom)
        index = std::min(countOf(l) - 1, l->top + rowsShown(hwnd, l));
    else
        index = itemAt(hwnd, l, p.y);
    if (index < 0)
        return;
    userSelects(hwnd, l, index);
    if (styleOf(hwnd) & LBS_EXTENDEDSEL)
        selectRange(hwnd, l, l->anchor, index);
}

// The cases may ask for a top outside the list, as setTop clamps it. A page is one row less than
// the view, the same as for the page keys.
void scroll(HWND hwnd, ListBox* l, WORD code, int thumb)
{
    const int page = std::max(1, rowsShown(hwnd, l) - 1);
    switch (code) {
    case SB_LINEUP:
        setTop(hwnd, l, l->top - 1);
        break;
    case SB_LINEDOWN:
        setTop(hwnd, l, l->top + 1);
        break;
    case SB_PAGEUP:
        setTop(hwnd, l, l->top - page);
        break;
    case SB_PAGEDOWN:
        setTop(hwnd, l, l->top + page);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        setTop(hwnd, l, thumb);
        break;
    case SB_TOP:
        setTop(hwnd, l, 0);
        break;
    case SB_BOTTOM:
        setTop(hwnd, l, lastTop(hwnd, l));
        break;
    default:
        break;
    }
}

void wheel(HWND hwnd, ListBox* l, int delta)
{
    // A turn of less than a notch is collected in wheelRest and moves nothing yet. Turning away
    // from the user gives a positive count and lowers the top.
    const int notches = wheelNotches(&l->wheelRest, delta);
    if (notches)
        setTop(hwnd, l, l->top - notches * kWheelLinesPerNotch);
}

void paint(HWND hwnd, ListBox* l)
{
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    // Covers the whole client area, which is why WM_ERASEBKGND can report the background as done.
    // An ordinary list gets its brush by way of WM_CTLCOLORLISTBOX, while a dropped one uses the
    // window colour directly.
    FillRect(hdc, &client,
             l->combo ? GetSysColorBrush(COLOR_WINDOW)
                      : controlBackground(hwnd, hdc, WM_CTLCOLORLISTBOX, enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ oldFont = l->font ? SelectObject(hdc, l->font) : nullptr;
    const int height = itemHeight(hwnd, l);
    const bool focused = GetFocus() == hwnd;
    // Starts at the top item and stops at the first row that begins below the client area, so the
    // work depends on the window's height and not on the number of items. A partly visible last
    // row is still drawn.
    for (int i = l->top; i < countOf(l); ++i) {
        const int y = (i - l->top) * height;
        if (y >= client.bottom)
            break;
        RECT row{client.left, y, client.right, y + height};
        const bool chosen = isSelected(hwnd, l, i);
        if (chosen)
            FillRect(hdc, &row, GetSysColorBrush(enabled ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
        // The row's background is filled already and the text mode is transparent, so just the
        // text colour has to match the row's state.
        SetTextColor(hdc, GetSysColor(!enabled ? COLOR_GRAYTEXT : chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text{row.left + 2, row.top, row.right - 2, row.bottom};
        const std::u16string& shown = l->entries[static_cast<std::size_t>(i)].text;
        DrawTextW(hdc, shown.c_str(), static_cast<int>(shown.size()), &text,
                  DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The caret's row is framed while the list has the focus.
        if (focused && i == (several(hwnd) ? l->caret : l->selection))
            FrameRect(hdc, &row, GetSysColorBrush(chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    }
    // A dropped list is framed, as it lies over other windows.
    if (l->combo)
        FrameRect(hdc, &client, GetSysColorBrush(COLOR_WINDOWTEXT));
    // The list's font is taken out of the DC before EndPaint releases it.
    if (oldFont)
        SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

// The list box messages; handled false for any other.
LRESULT listMessage(HWND hwnd, ListBox* l, UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
    const int count = countOf(l);
    // Most of the messages pass an item in wParam. The cast to int turns the usual -1 into a
    // negative index, which inRange rejects.
    const int index = static_cast<int>(wParam);
    const bool inRange = index >= 0 && index < count;
    *handled = true;
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        Entry entry{text ? text : u"", 0, false};
        int at = count;
        // An insert at -1 appends, and an index past the end is clamped to the end.
        // LB_INSERTSTRING ignores LBS_SORT; a sorted add uses a binary search that relies on the
        // items already being in order, and goes after those with equal text.
        if (message == LB_INSERTSTRING && index >= 0)
            at = std::min(index, count);
        else if (message == LB_ADDSTRING && (styleOf(hwnd) & LBS_SORT))
            at = static_cast<int>(
                std::upper_bound(l->entries.begin(), l->entries.end(), entry,
                                 [](const Entry& a, const Entry& b) { return lessText(a.text, b.text); }) -
                l->entries.begin());
        l->entries.insert(l->entries.begin() + at, std::move(entry));
        // The selected item has moved down by one, so its index follows: inserting at 2 with item
        // 2 selected makes the selection 3. With no selection, -1 is below any position.
        if (l->selection >= at)
            ++l->selection;
        l->barStale = true;  // set once before the next paint, not per item
        InvalidateRect(hwnd, nullptr, TRUE);
        return at;
    }
    case LB_DELETESTRING:
        if (!inRange)
            return LB_ERR;
        l->entries.erase(l->entries.begin() + index);
        // Deleting the selected item leaves none selected; deleting one above it moves the index
        // up by one.
        if (l->selection == index)
            l->selection = -1;
        else if (l->selection > index)
            --l->selection;
        // count is from before the deletion, so the last valid index is now count - 2. With a
        // single item that would be -1, and the caret goes to 0 instead.
        l->caret = std::min(l->caret, std::max(0, count - 2));
        // lastTop already counts the shortened list, so the rows move down to fill the window when
        // the end of the list was in view.
        l->top = std::min(l->top, lastTop(hwnd, l));
        l->barStale = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        return count - 1;
    case LB_RESETCONTENT:
        l->entries.clear();
        l->selection = -1;
        l->caret = l->anchor = l->top = 0;
        updateScrollBar(hwnd, l);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case LB_SETCURSEL:
        if (several(hwnd))
            return LB_ERR;
        // An index out of range clears the selection. The parent is not notified, as the change
        // comes from the program and not from the user.
        l->selection = inRange ? index : -1;
        if (inRange) {
            l->caret = index;
            keepInView(hwnd, l, index);
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return inRange || index == -1 ? l->selection : LB_ERR;
    case LB_GETCURSEL:
        return several(hwnd) ? l->caret : l->selection;
    case LB_SETSEL: {
        // lParam the item (-1: all), wParam whether selected.
        const int item = static_cast<int>(lParam);
        // This message has its parameters the other way round, so the range is checked here on
        // item and not through inRange.
        if (!several(hwnd) || item < -1 || item >= count)
            return LB_ERR;
        for (int i = 0; i < count; ++i)
            if (item == -1 || i == item)
                l->entries[static_cast<std::size_t>(i)].selected = wParam != 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case LB_GETSEL:
        return inRange ? (isSelected(hwnd, l, index) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
        return several(hwnd)
                   ? std::count_if(l->entries.begin(), l->entries.end(), [](const Entry& e) { return e.selected; })
                   : LB_ERR;
    case LB_GETSELITEMS: {
        auto* items = reinterpret_cast<int*>(lParam);
        if (!several(hwnd) || !items)
            return LB_ERR;
        int n = 0;
        // Here wParam is the number of entries the caller's array can hold, not an item, so
        // copying stops when it is full.
        for (int i = 0; i < count && n < index; ++i)
            if (l->entries[static_cast<std::size_t>(i)].selected)
                items[n++] = i;
        return n;
    }
    case LB_SETCARETINDEX:
        if (!inRange)
            return LB_ERR;
        l->caret = index;
        keepInView(hwnd, l, index);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case LB_GETCARETINDEX:
        // A single-selection list reports its selected item, or 0 when there is none.
        return several(hwnd) ? l->caret : std::max(l->selection, 0);
    case LB_GETTOPINDEX:
        return l->top;
    case LB_SETTOPINDEX:
        // An empty list accepts any index from 0 up, and setTop then clamps it to 0.
        if (index < 0 || (index >= count && count > 0))
            return LB_ERR;
        setTop(hwnd, l, index);
        return 0;
    case LB_GETITEMHEIGHT:
        return itemHeight(hwnd, l);
    case LB_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!inRange || !r)
            return LB_ERR;
        RECT client{};
        GetClientRect(hwnd, &client);
        // Items scrolled out of view get a rectangle outside the client area: item 2 under a top
        // of 4 with 16 pixel rows starts at -32.
        const int y = (index - l->top) * itemHeight(hwnd, l);
        *r = RECT{client.left, y, client.right, y + itemHeight(hwnd, l)};
        return 1;
    }
    case LB_ITEMFROMPOINT: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int item = itemAt(hwnd, l, p.y);
        const bool outside = !insideClient(hwnd, p) || item < 0;
        // The low word is the item and the high word is 1 when the point is not on one. Below the
        // last row the last item is named, and an empty list gives item 0.
        return MAKELPARAM(item < 0 ? std::max(0, count - 1) : item, outside ? 1 : 0);
    }
    case LB_GETTEXTLEN:
        return inRange ? static_cast<LRESULT>(l->entries[static_cast<std::size_t>(index)].text.size()) : LB_ERR;
    case LB_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!inRange || !buffer)
            return LB_ERR;
        const std::u16string& text = l->entries[static_cast<std::size_t>(index)].text;
        // The buffer must have room for the text and a terminating null. LB_GETTEXTLEN gives the
        // length without that null.
        std::copy(text.begin(), text.end(), buffer);
        buffer[text.size()] = 0;
        return static_cast<LRESULT>(text.size());
    }
    case LB_GETCOUNT:
        return count;
    case LB_GETITEMDATA:
        return inRange ? l->entries[static_cast<std::size_t>(index)].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!inRange)
            return LB_ERR;
        l->entries[static_cast<std::size_t>(index)].data = lParam;
        return 0;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        // The search starts after the given item and wraps around.
        for (int step = 1; text && step <= count; ++step) {
            // With 4 items and a start of 2 the order is 3, 0, 1, 2, so the given item is tried
            // last. A start of -1 begins at item 0.
            const int at = ((index < 0 ? -1 : index) + step) % count;
            const std::u16string& candidate = l->entries[static_cast<std::size_t>(at)].text;
            // LB_FINDSTRINGEXACT compares whole texts; the other two accept an item that begins
            // with the text. Neither minds the case of ASCII letters.
            if (message == LB_FINDSTRINGEXACT ? sameText(candidate, text) : startsWith(candidate, text)) {
                if (message == LB_SELECTSTRING && !several(hwnd)) {
                    l->selection = l->caret = at;
                    keepInView(hwnd, l, at);
                    InvalidateRect(hwnd, nullptr, TRUE);
                }
                return at;
            }
        }
        return LB_ERR;
    }
    default:
        *handled = false;
        return 0;
    }
}

// A dropped list holds the mouse: what each press and release means.
LRESULT droppedMouse(HWND hwnd, ListBox* l, UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // While the list holds the capture it also gets mouse messages from outside its client area,
    // so each case tests the position first.
    const bool inside = insideClient(hwnd, p);
    switch (message) {
    case WM_MOUSEMOVE:
        if (inside) {
            const int index = itemAt(hwnd, l, p.y);
            // In a dropped list the highlight follows the pointer without a button held. Nothing
            // is sent to the combo box until the release.
            if (index >= 0 && index != l->selection) {
                l->selection = l->caret = index;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
        } else if ((wParam & MK_LBUTTON) && (l->pressFromCombo || l->tracking)) {
            RECT client{};
            GetClientRect(hwnd, &client);
            // A held button scrolls the list when the pointer is straight above or below it; off
            // to the side nothing happens.
            if (p.x >= client.left && p.x < client.right && (p.y < 0 || p.y >= client.bottom))
                drag(hwnd, l, p);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // A fresh press means that the one that dropped the list is over, so the next release is
        // judged by tracking alone.
        l->pressFromCombo = false;
        if (inside) {
            l->tracking = true;
            return 0;
        }
        POINT screen = p;
        ClientToScreen(hwnd, &screen);
        // With the capture set, a press on the scroll bar arrives as a client message. The hit
        // test in screen coordinates recognises it, and the default procedure gets it as the
        // non-client press it would otherwise have been.
        if (SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTVSCROLL) {
            l->inScrollBar = true;
            DefWindowProcW(hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTVSCROLL), MAKELPARAM(screen.x, screen.y));
            l->inScrollBar = false;
            // Working the bar can take the capture away. If the list is still open it takes the
            // capture back, so that it goes on seeing presses elsewhere.
            if (IsWindowVisible(hwnd))
                SetCapture(hwnd);
            return 0;
        }
        // A press outside both the rows and the bar closes the list without a choice.
        SendMessageW(l->combo, kComboListClosed, FALSE, 0);
        return 0;
    }
    case WM_LBUTTONUP: {
        // Read before tracking is cleared. A release counts if the press began in the list or was
        // the one that dropped it, so both click, click and press, drag, release choose an item.
        const bool held = l->tracking || l->pressFromCombo;
        l->tracking = false;
        const int index = inside ? itemAt(hwnd, l, p.y) : -1;
        if (held && index >= 0) {
            // Set before the message is sent, so the combo box can read the chosen item from the
            // list.
            l->selection = l->caret = index;
            SendMessageW(l->combo, kComboListClosed, TRUE, 0);
        } else if (l->pressFromCombo && !inside) {
            // The press that dropped the list ends outside it: it stays
            // open for a click.
            l->pressFromCombo = false;
        }
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT listBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListBox* l = controlState<ListBox>(hwnd);
    bool handled = false;
    const LRESULT result = listMessage(hwnd, l, message, wParam, lParam, &handled);
    if (handled)
        return result;
    switch (message) {
    case kListJoinCombo:
        // From here on the list behaves as a dropped one: it stops sending LBN_ codes and its
        // mouse messages go to droppedMouse.
        l->combo = reinterpret_cast<HWND>(wParam);
        return 0;
    case kListDropped:
        // The button that opened the list is taken as still down, so releasing it over an item
        // chooses that item. The capture comes last and lets the list see presses anywhere.
        l->pressFromCombo = true;
        l->tracking = false;
        updateScrollBar(hwnd, l);
        keepInView(hwnd, l, l->selection);
        SetCapture(hwnd);
        return 0;
    case WM_CAPTURECHANGED:
        l->tracking = false;
        // Something else took the mouse, so an open list closes without a choice. A hidden list is
        // closing already, and the scroll bar case is expected. The message is posted, so the
        // combo box acts after the capture change has finished.
        if (l->combo && !l->inScrollBar && IsWindowVisible(hwnd) && reinterpret_cast<HWND>(lParam) != hwnd)
            PostMessageW(l->combo, kComboListClosed, FALSE, 0);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        pressKey(hwnd, l, wParam);
        return 0;
    case WM_CHAR:
        // Leaves out control codes and Space, which pressKey handles as a key.
        if (wParam > u' ' && countOf(l) > 0)
            jumpToLetter(hwnd, l, static_cast<char16_t>(wParam));
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        if (l->combo)
            return droppedMouse(hwnd, l, message, wParam, lParam);
        if (message == WM_MOUSEMOVE) {
            // Needs both a press that began in the list and the button still down, so moving over
            // the list with a button pressed elsewhere selects nothing.
            if (l->tracking && (wParam & MK_LBUTTON))
                drag(hwnd, l, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        } else if (message == WM_LBUTTONUP) {
            l->tracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        } else {
            press(hwnd, l, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_LBUTTONDBLCLK);
        }
        return 0;
    case WM_MOUSEWHEEL:
        wheel(hwnd, l, GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_VSCROLL:
        scroll(hwnd, l, LOWORD(wParam), static_cast<int>(HIWORD(wParam)));
        return 0;
    case WM_SIZE:
        // A taller window shows more rows, so the top may have to come back: 20 items with the top
        // at 14 and 10 rows instead of 6 give a top of 10.
        l->top = std::min(l->top, lastTop(hwnd, l));
        updateScrollBar(hwnd, l);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        notify(hwnd, l, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        l->font = reinterpret_cast<HFONT>(wParam);
        // Cleared before updateScrollBar, which then measures the new font and sets the page to
        // the new number of rows.
        l->itemHeight = 0;
        updateScrollBar(hwnd, l);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(l->font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        // Items that came or went since the last paint are taken into account in one go. This
        // happens before painting because a bar that appears or goes changes the width of the
        // rows.
        if (l->barStale) {
            l->barStale = false;
            updateScrollBar(hwnd, l);
        }
        paint(hwnd, l);
        return 0;
    case WM_NCDESTROY:
        // The state is gone after this; the default procedure below needs just the window handle.
        releaseControlState<ListBox>(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void registerListBoxClasses()
{
    // Both classes share one procedure. What makes a list a dropped one is kListJoinCombo, not its
    // class name.
    registerControlClass(u"LISTBOX", listBoxProcedure);
    registerControlClass(u"ComboLBox", listBoxProcedure);
}

}  // namespace w32::detail
