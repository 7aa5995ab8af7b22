// The "SysTabControl32" class: tabs laid out left to right in one row, each
// as wide as its label; the chosen one is raised and open towards the page
// area below.

#include "platform/w32/controls/tab_control.h"
#include "platform/w32/controls/common_controls.h"
#include "platform/w32/controls/control_state.h"
#include "platform/w32/controls/dialog_controls.h"
#include "platform/w32/controls/standard_controls.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/text/text.h"
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/windows.h"

#include <string>
#include <vector>

namespace w32::detail {
namespace {

constexpr int kLabelPadding = 6;  // each side of a label, and above and below it together
constexpr int kRaise = 2;         // how far the chosen tab stands out
constexpr int kBorder = 2;        // inside the page area's frame

struct Tab {
    std::u16string text;
    LPARAM data = 0;
};

// One control's state, looked up by window handle wherever it is needed. The font is borrowed:
// WM_SETFONT stores the handle and nothing here deletes it, so it must stay valid while the
// control uses it.
struct TabStrip {
    HFONT font = nullptr;
    std::vector<Tab> tabs;
    // -1 exactly while there are no tabs: the first insertion makes it 0, TCM_DELETEALLITEMS puts
    // -1 back, and the other writers take an index only inside the list.
    int current = -1;
};

// Measures with the control's font; the strip is a line of text high plus padding.
struct Layout {
    int stripHeight = 0;
    std::vector<RECT> tabs;
};

// Worked out afresh on each call from the font and labels, so painting, hit testing and the page
// area agree with no cache to refresh. With text 16 high the strip is 16 + 6 + 2 = 24; a first
// label 30 wide gives {2, 2, 44, 24} and the next tab starts at 44. These are the unraised
// rectangles; paint() enlarges the chosen one itself.
Layout layoutOf(HWND hwnd)
{
    const TabStrip* strip = controlState<TabStrip>(hwnd);
    Layout layout;
    const HDC hdc = GetDC(hwnd);
    const HGDIOBJ old = strip->font ? SelectObject(hdc, strip->font) : nullptr;
    TEXTMETRICW metrics{};
    GetTextMetricsW(hdc, &metrics);
    layout.stripHeight = metrics.tmHeight + kLabelPadding + kRaise;
    int x = kRaise;
    for (const Tab& tab : strip->tabs) {
        SIZE size{};
        GetTextExtentPoint32W(hdc, tab.text.c_str(), static_cast<int>(tab.text.size()), &size);
        const int width = size.cx + 2 * kLabelPadding;
        layout.tabs.push_back(RECT{x, kRaise, x + width, layout.stripHeight});
        x += width;
    }
    // Null when no font was set; the DC's own font did the measuring then and there is nothing to
    // put back.
    if (old)
        SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    return layout;
}

// SendMessageW comes back after the parent has handled the notice, so the header can live on the
// stack. Pass null for `answer` when the parent's reply does not matter.
void tellParent(HWND hwnd, UINT code, LRESULT* answer)
{
    NMHDR header{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), code};
    const LRESULT result = SendMessageW(GetParent(hwnd), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    if (answer)
        *answer = result;
}

void choose(HWND hwnd, int index)
{
    TabStrip* strip = controlState<TabStrip>(hwnd);
    // A click on the tab already chosen ends here without a notice, and so does the -1 that
    // tabAt() gives for a miss.
    if (index == strip->current || index < 0 || index >= static_cast<int>(strip->tabs.size()))
        return;
    LRESULT refused = 0;
    tellParent(hwnd, TCN_SELCHANGING, &refused);
    if (refused)
        return;
    // Changed between the two notices: a parent that asks for TCM_GETCURSEL gets the old tab
    // during TCN_SELCHANGING and the new one during TCN_SELCHANGE.
    strip->current = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    tellParent(hwnd, TCN_SELCHANGE, nullptr);
}

int tabAt(HWND hwnd, POINT point)
{
    const Layout layout = layoutOf(hwnd);
    for (std::size_t i = 0; i < layout.tabs.size(); ++i) {
        const RECT& r = layout.tabs[i];
        // The top limit is 0 and not r.top, so the two rows into which the chosen tab is raised
        // also count. Right and bottom edges are excluded: where one tab ends at 44 and the next
        // starts there, x = 44 hits the second.
        if (point.x >= r.left && point.x < r.right && point.y >= 0 && point.y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

void paint(HWND hwnd)
{
    const TabStrip* strip = controlState<TabStrip>(hwnd);
    PAINTSTRUCT ps{};
    const HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    const Layout layout = layoutOf(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    const HBRUSH face = controlBackground(hwnd, hdc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    const HBRUSH edge = GetSysColorBrush(COLOR_BTNSHADOW);
    FillRect(hdc, &client, face);
    // The page frame starts one row up, on the tabs' own bottom line, so both share a row. In a
    // strip 24 high that is row 23, the row the gap below the chosen tab wipes out.
    RECT body{client.left, layout.stripHeight - 1, client.right, client.bottom};
    FrameRect(hdc, &body, edge);
    const HGDIOBJ old = strip->font ? SelectObject(hdc, strip->font) : nullptr;
    SetBkMode(hdc, TRANSPARENT);
    // Set after controlBackground() has had the DC, so the label colour is the one picked here.
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    for (std::size_t i = 0; i < layout.tabs.size(); ++i) {
        RECT r = layout.tabs[i];
        const bool chosen = static_cast<int>(i) == strip->current;
        if (chosen)
            r = RECT{r.left - kRaise, 0, r.right + kRaise, r.bottom};
        FillRect(hdc, &r, face);
        FrameRect(hdc, &r, edge);
        if (chosen) {
            // Open towards the page: the frame's line below the tab goes.
            RECT gap{r.left + 1, r.bottom - 1, r.right - 1, r.bottom};
            FillRect(hdc, &gap, face);
        }
        RECT label = r;
        DrawTextW(hdc, strip->tabs[i].text.c_str(), static_cast<int>(strip->tabs[i].text.size()), &label,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (old)
        SelectObject(hdc, old);
    EndPaint(hwnd, &ps);
}

// Answers the index the tab got, or -1 without an item. The text is copied, so the caller's buffer
// is free again afterwards. The parent gets no notice, even when the first tab becomes the chosen
// one.
LRESULT insert(HWND hwnd, WPARAM index, const TCITEMW* item)
{
    TabStrip* strip = controlState<TabStrip>(hwnd);
    if (!item)
        return -1;
    Tab tab;
    if ((item->mask & TCIF_TEXT) && item->pszText)
        tab.text = item->pszText;
    if (item->mask & TCIF_PARAM)
        tab.data = item->lParam;
    // An index past the end appends: 99 in a strip of three tabs becomes 3.
    const std::size_t at = std::min<std::size_t>(index, strip->tabs.size());
    strip->tabs.insert(strip->tabs.begin() + static_cast<std::ptrdiff_t>(at), tab);
    // Keeps the same tab chosen, not the same index: with tab 1 chosen, inserting at 1 moves the
    // choice to 2, while inserting at 2 leaves it alone.
    if (strip->current < 0)
        strip->current = 0;
    else if (static_cast<int>(at) <= strip->current)
        ++strip->current;
    InvalidateRect(hwnd, nullptr, TRUE);
    return static_cast<LRESULT>(at);
}

LRESULT tabProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TabStrip* strip = controlState<TabStrip>(hwnd);
    switch (message) {
    case WM_SETFONT:
        strip->font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(strip->font);
    case TCM_INSERTITEMW:
        return insert(hwnd, wParam, reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(strip->tabs.size());
    case TCM_DELETEALLITEMS:
        strip->tabs.clear();
        strip->current = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_GETCURSEL:
        return strip->current;
    case TCM_SETCURSEL: {
        const int previous = strip->current;
        // wParam is unsigned, so -1 arrives as a huge number and is turned down too; the choice
        // cannot be cleared this way.
        if (wParam >= strip->tabs.size())
            return -1;
        strip->current = static_cast<int>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return previous;
    }
    case TCM_GETITEMRECT: {
        // Gives the unraised rectangle, for the chosen tab as well.
        const Layout layout = layoutOf(hwnd);
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || wParam >= layout.tabs.size())
            return FALSE;
        *rect = layout.tabs[wParam];
        return TRUE;
    }
    case TCM_HITTEST:
        return lParam ? tabAt(hwnd, *reinterpret_cast<const POINT*>(lParam)) : -1;
    case TCM_ADJUSTRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return 0;
        const int strip = layoutOf(hwnd).stripHeight;
        // TRUE runs the same sum backwards, from page area to window. With a strip 24 high, {0, 0,
        // 200, 100} becomes {2, 26, 198, 98} for FALSE, and TRUE turns that back.
        const int sign = wParam ? -1 : 1;
        rect->left += sign * kBorder;
        rect->right -= sign * kBorder;
        rect->top += sign * (strip + kBorder);
        rect->bottom -= sign * kBorder;
        return 0;
    }
    case WM_LBUTTONDOWN:
    // The second press of a quick pair can arrive as a double click; without this case it would
    // choose nothing.
    case WM_LBUTTONDBLCLK:
        choose(hwnd, tabAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, because paint() fills the whole client area before it
        // draws.
        return 1;
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_NCDESTROY:
        // The last message a window receives; `strip` must not be touched after this.
        releaseControlState<TabStrip>(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void registerTabClass() { registerControlClass(WC_TABCONTROLW, tabProcedure); }

}  // namespace w32::detail
