// The menu bar: a strip of the window's non-client area between the caption
// and the client area, its items laid out in one row and drawn into the
// top-level window's image.
#include "platform/w32/menus/menu_tracking.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/gdi_objects.h"
#include "platform/w32/gdi/gdi_state.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/menus/menus.h"
#include "platform/w32/text/text.h"
#include "platform/w32/window/window_calls.h"
#include "platform/w32/window/windows.h"

namespace w32 {

using namespace detail;

namespace {

// Space left and right of an item's text.
constexpr int kItemPadding = 7;

struct BarLayout {
    HMENU menu = nullptr;
    RECT strip{};  // window coordinates
    std::vector<MenuEntry> entries;
    std::vector<RECT> items;
};

bool layOutBar(HWND hwnd, BarLayout* layout)
{
    {
        UserLock lock;
        const Window* w = findWindow(hwnd);
        if (!w || !hasMenuBarLocked(w))
            return false;
        layout->menu = w->menu;
        layout->strip = menuBarRectLocked(w);
    }
    layout->entries = menuEntries(layout->menu);
    int x = layout->strip.left;
    for (const MenuEntry& entry : layout->entries) {
        const int width = entry.separator() ? kItemPadding : menuTextWidth(entry.label(), 0) + 2 * kItemPadding;
        layout->items.push_back(RECT{x, layout->strip.top, x + width, layout->strip.bottom});
        x += width;
    }
    return true;
}

}  // namespace

namespace detail {

int menuTextWidth(const std::u16string& text, UINT format)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    return r.right - r.left;
}

std::vector<RECT> menuBarItemRects(HWND hwnd)
{
    BarLayout layout;
    layOutBar(hwnd, &layout);
    return layout.items;
}

int menuBarItemAt(HWND hwnd, POINT screen)
{
    RECT window{};
    if (!GetWindowRect(hwnd, &window))
        return -1;
    BarLayout layout;
    if (!layOutBar(hwnd, &layout))
        return -1;
    const POINT p{screen.x - window.left, screen.y - window.top};
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        const RECT& r = layout.items[i];
        if (!layout.entries[i].separator() && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom &&
            p.x < layout.strip.right)
            return static_cast<int>(i);
    }
    return -1;
}

int menuBarItemForLetter(HWND hwnd, char16_t letter)
{
    BarLayout layout;
    if (!layOutBar(hwnd, &layout))
        return -1;
    if (letter >= u'A' && letter <= u'Z')
        letter = static_cast<char16_t>(letter - u'A' + u'a');
    for (std::size_t i = 0; i < layout.entries.size(); ++i)
        if (layout.entries[i].mnemonic() == letter)
            return static_cast<int>(i);
    return -1;
}

void paintMenuBar(HWND hwnd, int hot)
{
    BarLayout layout;
    if (!layOutBar(hwnd, &layout))
        return;
    const HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    IntersectClipRect(dc, layout.strip.left, layout.strip.top, layout.strip.right, layout.strip.bottom);
    FillRect(dc, &layout.strip, GetSysColorBrush(COLOR_WINDOW));
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < layout.entries.size(); ++i) {
        const MenuEntry& entry = layout.entries[i];
        if (entry.separator())
            continue;
        RECT r = layout.items[i];
        const bool highlighted = static_cast<int>(i) == hot;
        if (highlighted)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(!entry.enabled() ? COLOR_GRAYTEXT
                                     : highlighted    ? COLOR_HIGHLIGHTTEXT
                                                      : COLOR_WINDOWTEXT));
        const std::u16string label = entry.label();
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);
}

}  // namespace detail

}  // namespace w32
