// "LISTBOX" and "COMBOBOX" share one model: texts with data values and a
// selection. A list box tells its parent of a selection made by the user
// when it has LBS_NOTIFY; a combo box always does and shows the selected
// text as its own.

#include "platform/w32/controls/list_controls.h"
#include "platform/w32/controls/control_state.h"
#include "platform/w32/controls/dialog_controls.h"
#include "platform/w32/controls/standard_controls.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/input/input.h"
#include "platform/w32/text/text.h"
#include "platform/w32/window/classes.h"
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/windows.h"

#include <algorithm>
#include <vector>

namespace w32::detail {
namespace {

// Every message number of the two classes, by meaning.
struct Messages {
    // Both tables below fill these members by position, so a new member needs its number in the
    // same place in each. The numbers all share one type, and a swapped pair would still compile.
    // For example, 0x0180 sent to a list box and 0x0143 sent to a combo box both match add.
    UINT add, insert, remove, reset, setSelection, getSelection, getText, getTextLength, count, getData, setData,
        findExact;
    WORD selectionChanged;
};
constexpr Messages kList{LB_ADDSTRING,   LB_INSERTSTRING,    LB_DELETESTRING, LB_RESETCONTENT, LB_SETCURSEL,
                         LB_GETCURSEL,   LB_GETTEXT,         LB_GETTEXTLEN,   LB_GETCOUNT,     LB_GETITEMDATA,
                         LB_SETITEMDATA, LB_FINDSTRINGEXACT, LBN_SELCHANGE};
constexpr Messages kCombo{CB_ADDSTRING,   CB_INSERTSTRING,    CB_DELETESTRING, CB_RESETCONTENT, CB_SETCURSEL,
                          CB_GETCURSEL,   CB_GETLBTEXT,       CB_GETLBTEXTLEN, CB_GETCOUNT,     CB_GETITEMDATA,
                          CB_SETITEMDATA, CB_FINDSTRINGEXACT, CBN_SELCHANGE};

struct Entry {
    std::u16string text;
    LPARAM data = 0;
};

// The selection is -1 or a valid index into entries. The drawing code checks only for >= 0 before
// it indexes, so whatever changes entries must also correct the selection.
struct ItemList {
    HFONT font = nullptr;
    std::vector<Entry> entries;
    LRESULT selection = -1;
};

// Only a to z are folded, by code unit: u'a' (97) becomes 65. Other letters, accented ones
// included, compare as they are.
char16_t folded(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// The sizes are compared first because std::equal reads as many units from b as a has.
bool sameText(const std::u16string& a, const std::u16string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return folded(x) == folded(y); });
}

// Uses the same folding as sameText, so texts that differ only in ASCII case count as equal here
// too. A prefix comes first: "ab" before "ABC".
bool lessText(const std::u16string& a, const std::u16string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return folded(x) < folded(y); });
}

bool isCombo(HWND hwnd)
{
    // A class name too long for the buffer is cut to 15 characters, which still cannot equal the
    // eight of "COMBOBOX".
    char16_t name[16] = {};
    GetClassNameW(hwnd, name, 16);
    return std::u16string(name) == u"COMBOBOX";
}

// The class must be known before the bit is tested, since the two sets of styles overlap: 0x0100
// is CBS_SORT in a combo box but LBS_NOINTEGRALHEIGHT in a list box, and 0x0002 is LBS_SORT in one
// and CBS_DROPDOWN in the other.
bool sorted(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_STYLE) & (isCombo(hwnd) ? CBS_SORT : LBS_SORT)) != 0; }

// Needed after any change that may alter which text is selected: a combo box's window text is a
// copy and would otherwise stay at the old item. With no selection it becomes empty.
void showSelection(HWND hwnd, const ItemList* list)
{
    if (isCombo(hwnd)) {
        const std::u16string text = list->selection >= 0 ? list->entries[list->selection].text : u"";
        DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

// A selection the user made: the parent hears of it.
void userSelects(HWND hwnd, LRESULT index, const Messages& m)
{
    ItemList* list = controlState<ItemList>(hwnd);
    // Refusing the current index keeps a key held down at the last item from notifying the parent
    // over and over. Refusing those out of range covers clicks below the last item and keys in an
    // empty list.
    if (index < 0 || index >= static_cast<LRESULT>(list->entries.size()) || index == list->selection)
        return;
    // The new selection is stored and shown before the parent is told, so a parent that asks for
    // it in its handler gets the new one. LB_SETCURSEL and CB_SETCURSEL do not pass through here
    // and send no notification.
    list->selection = index;
    showSelection(hwnd, list);
    if (isCombo(hwnd) || (GetWindowLongPtrW(hwnd, GWL_STYLE) & LBS_NOTIFY))
        notifyParent(hwnd, m.selectionChanged);
}

// Answers the messages listed in m and sets handled to false for the rest. The flag is needed
// because 0 and -1 are both valid results.
LRESULT listMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const Messages& m, bool* handled)
{
    ItemList* list = controlState<ItemList>(hwnd);
    const auto count = static_cast<LRESULT>(list->entries.size());
    // Going through int turns a wParam of 0xFFFFFFFF into -1, whether or not the caller extended
    // it to 64 bits.
    const auto index = static_cast<LRESULT>(static_cast<int>(wParam));
    const bool inRange = index >= 0 && index < count;
    *handled = true;
    if (message == m.add || message == m.insert) {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        Entry entry{text ? text : u"", 0};
        // An insert at a negative index appends, and one past the end is cut to the count: index 9
        // in a list of 3 goes to 3. Only add looks at the sort style. Its upper_bound relies on
        // entries already in lessText order and puts an equal text after those present.
        LRESULT at = count;
        if (message == m.insert && index >= 0)
            at = std::min(index, count);
        else if (message == m.add && sorted(hwnd))
            at = std::upper_bound(list->entries.begin(), list->entries.end(), entry,
                                  [](const Entry& a, const Entry& b) { return lessText(a.text, b.text); }) -
                 list->entries.begin();
        list->entries.insert(list->entries.begin() + at, std::move(entry));
        // Keeps the same item selected: with item 2 selected, an insert at 1 makes it 3. A
        // selection of -1 is never touched, as at is at least 0.
        if (list->selection >= at)
            ++list->selection;
        InvalidateRect(hwnd, nullptr, TRUE);
        return at;
    }
    if (message == m.remove) {
        if (!inRange)
            return LB_ERR;
        list->entries.erase(list->entries.begin() + index);
        // Removing the selected item clears the selection, while removing an earlier one shifts
        // it: with 3 selected, removing 1 leaves 2.
        if (list->selection == index)
            list->selection = -1;
        else if (list->selection > index)
            --list->selection;
        showSelection(hwnd, list);
        // The count was taken before the erase, so this is the number of items left.
        return count - 1;
    }
    if (message == m.reset) {
        list->entries.clear();
        list->selection = -1;
        showSelection(hwnd, list);
        return 0;
    }
    if (message == m.setSelection) {
        // An index out of range also clears the selection. The answer is then -1, the same value
        // that a requested clearing with -1 gives.
        list->selection = inRange ? index : -1;
        showSelection(hwnd, list);
        return inRange || index == -1 ? list->selection : LB_ERR;
    }
    if (message == m.getSelection)
        return list->selection;
    if (message == m.getTextLength)
        return inRange ? static_cast<LRESULT>(list->entries[index].text.size()) : LB_ERR;
    if (message == m.getText) {
        // The caller's buffer must hold the length told by getTextLength plus one unit for the
        // terminator; no size is passed to check against.
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!inRange || !buffer)
            return LB_ERR;
        const std::u16string& text = list->entries[index].text;
        std::copy(text.begin(), text.end(), buffer);
        buffer[text.size()] = 0;
        return static_cast<LRESULT>(text.size());
    }
    if (message == m.count)
        return count;
    if (message == m.getData)
        return inRange ? list->entries[index].data : LB_ERR;
    if (message == m.setData) {
        if (!inRange)
            return LB_ERR;
        list->entries[index].data = lParam;
        return 0;
    }
    if (message == m.findExact) {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        // The search starts after the given item and wraps around.
        for (LRESULT step = 1; text && step <= count; ++step) {
            // With 3 items and index 1 the steps visit 2, 0 and 1, so the given item is tried
            // last; with index -1 they visit 0, 1 and 2. An empty list never enters the loop, so
            // the remainder is never taken by zero.
            const LRESULT at = ((index < 0 ? -1 : index) + step) % count;
            if (sameText(list->entries[at].text, text))
                return at;
        }
        return LB_ERR;
    }
    *handled = false;
    return 0;
}

LRESULT commonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const Messages& m)
{
    bool handled = false;
    // The item messages come first, as their numbers differ by class and cannot be case labels in
    // the switch below.
    const LRESULT result = listMessage(hwnd, message, wParam, lParam, m, &handled);
    if (handled)
        return result;
    ItemList* list = controlState<ItemList>(hwnd);
    switch (message) {
    case WM_GETDLGCODE:
        // Asks the dialog manager to leave the arrow keys and characters to the control instead of
        // moving the focus with them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: {
        // In an empty list last is -1, and userSelects refuses whatever index the keys give. With
        // no selection, both Down and Up choose item 0.
        const LRESULT last = static_cast<LRESULT>(list->entries.size()) - 1;
        if (wParam == VK_DOWN || wParam == VK_RIGHT)
            userSelects(hwnd, std::min(list->selection + 1, last), m);
        else if (wParam == VK_UP || wParam == VK_LEFT)
            userSelects(hwnd, std::max<LRESULT>(list->selection - 1, 0), m);
        else if (wParam == VK_HOME)
            userSelects(hwnd, 0, m);
        else if (wParam == VK_END)
            userSelects(hwnd, last, m);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(hwnd);
        if (isCombo(hwnd))
            return 0;
        // The row under the pointer comes from the text height: at height 16, y = 40 gives row 2.
        // The lower bound of 1 prevents a division by zero if the metrics stay empty.
        TEXTMETRICW metrics{};
        HDC hdc = GetDC(hwnd);
        GetTextMetricsW(hdc, &metrics);
        ReleaseDC(hwnd, hdc);
        userSelects(hwnd, GET_Y_LPARAM(lParam) / std::max<LONG>(1, metrics.tmHeight), m);
        if (message == WM_LBUTTONDBLCLK && (GetWindowLongPtrW(hwnd, GWL_STYLE) & LBS_NOTIFY))
            notifyParent(hwnd, LBN_DBLCLK);
        return 0;
    }
    case WM_SETFONT:
        list->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(list->font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        std::u16string shown;
        if (isCombo(hwnd))
            shown = list->selection >= 0 ? list->entries[list->selection].text : u"";
        else
            for (const Entry& entry : list->entries)
                shown += entry.text + u"\n";
        paintControlText(hwnd, WM_CTLCOLORLISTBOX, COLOR_WINDOW, shown, DT_LEFT | DT_NOPREFIX, 2);
        return 0;
    }
    // The state is released on the last message a window gets, so list must not be used after
    // this.
    case WM_NCDESTROY:
        releaseControlState<ItemList>(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT listBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return commonProcedure(hwnd, message, wParam, lParam, kList);
}

LRESULT comboBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return commonProcedure(hwnd, message, wParam, lParam, kCombo);
}

}  // namespace

void registerListClasses()
{
    registerControlClass(u"LISTBOX", listBoxProcedure);
    // This name must stay the same as the one isCombo compares with, or combo boxes would be
    // treated as list boxes.
    registerControlClass(u"COMBOBOX", comboBoxProcedure);
}

}  // namespace w32::detail
