// The modal loop of a menu: pop-up menus shown as top-most windows that
// never take activation, driven by the mouse (through the screen point of
// each mouse message, whichever window it is for) and by the keyboard
// (arrows, Enter, Escape, mnemonics), until a command is chosen or the menu
// is dismissed. Other messages are dispatched as usual meanwhile.
#include "platform/w32/menus/menu_tracking.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/message_beep.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/gdi_objects.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/gdi/system_colors.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/menus/menus.h"
#include "platform/w32/text/text.h"
#include "platform/w32/window/classes.h"
#include "platform/w32/window/default_procedure.h"
#include "platform/w32/window/screen.h"
#include "platform/w32/window/windows.h"

#include <algorithm>
#include <memory>

namespace w32::detail {

namespace {

constexpr char16_t kPopupClass[] = u"#32768";
constexpr int kBorder = kPopupBorder;
constexpr int kItemHeight = kPopupItemHeight;
constexpr int kSeparatorHeight = kPopupSeparatorHeight;
constexpr int kGutter = 24;       // room for a check mark
constexpr int kShortcutGap = 24;  // between an item's text and its shortcut
constexpr int kArrowSpace = 20;   // room for a sub-menu's arrow
constexpr int kMinimumWidth = 80;
// A sub-menu overlaps its parent's edge by this much.
constexpr int kSubmenuOverlap = 3;
// The client mouse messages run from WM_MOUSEMOVE to the horizontal wheel.
constexpr UINT kLastMouseMessage = 0x020E;

// One open pop-up menu.
struct Level {
    HMENU menu = nullptr;
    std::vector<MenuEntry> entries;
    std::vector<RECT> items;  // the popup window's client coordinates
    SIZE size{};
    HWND window = nullptr;
    int selected = -1;
};

void layOut(Level& level)
{
    int label = 0;
    int shortcut = 0;
    for (const MenuEntry& e : level.entries) {
        if (e.separator())
            continue;
        label = std::max(label, menuTextWidth(e.label(), 0));
        shortcut = std::max(shortcut, menuTextWidth(e.shortcut(), DT_NOPREFIX));
    }
    const int width =
        std::max(kMinimumWidth, 2 * kBorder + kGutter + label + (shortcut ? kShortcutGap + shortcut : 0) + kArrowSpace);
    int y = kBorder;
    level.items.clear();
    for (const MenuEntry& e : level.entries) {
        const int height = e.separator() ? kSeparatorHeight : kItemHeight;
        level.items.push_back(RECT{kBorder, y, width - kBorder, y + height});
        y += height;
    }
    level.size = SIZE{width, y + kBorder};
}

void drawCheck(HDC dc, const RECT& item, COLORREF color)
{
    const HPEN pen = CreatePen(PS_SOLID, 2, color);
    const HGDIOBJ old = SelectObject(dc, pen);
    const int cx = item.left + kGutter / 2;
    const int cy = (item.top + item.bottom) / 2;
    const POINT mark[3] = {{cx - 4, cy}, {cx - 1, cy + 3}, {cx + 4, cy - 3}};
    Polyline(dc, mark, 3);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void drawArrow(HDC dc, const RECT& item, COLORREF color)
{
    const HPEN pen = CreatePen(PS_SOLID, 1, color);
    const HBRUSH brush = CreateSolidBrush(color);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    const int x = item.right - kArrowSpace / 2 - 2;
    const int cy = (item.top + item.bottom) / 2;
    const POINT arrow[3] = {{x, cy - 4}, {x + 4, cy}, {x, cy + 4}};
    Polygon(dc, arrow, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void drawPopup(HDC dc, const Level& level)
{
    const RECT all{0, 0, level.size.cx, level.size.cy};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &all, GetSysColorBrush(COLOR_BTNSHADOW));
    const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < level.entries.size(); ++i) {
        const MenuEntry& e = level.entries[i];
        const RECT& r = level.items[i];
        if (e.separator()) {
            const int y = (r.top + r.bottom) / 2;
            const RECT line{r.left + kGutter, y, r.right - kBorder, y + 1};
            FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
            continue;
        }
        const bool hot = static_cast<int>(i) == level.selected;
        if (hot)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        const COLORREF color = GetSysColor(!e.enabled() ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
        SetTextColor(dc, color);
        RECT text{r.left + kGutter, r.top, r.right - kArrowSpace, r.bottom};
        const std::u16string label = e.label();
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        const std::u16string shortcut = e.shortcut();
        if (!shortcut.empty())
            DrawTextW(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &text,
                      DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (e.state & MF_CHECKED)
            drawCheck(dc, r, color);
        if (e.submenu)
            drawArrow(dc, r, color);
    }
    SelectObject(dc, oldFont);
}

LRESULT popupProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        if (const auto* level = reinterpret_cast<const Level*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            drawPopup(dc, *level);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void registerPopupClass()
{
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = popupProcedure;
        wc.lpszClassName = kPopupClass;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
}

bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

enum class MouseKind { None, Move, Down, Up };

MouseKind mouseKind(UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        return MouseKind::Move;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        return MouseKind::Down;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP:
        return MouseKind::Up;
    default:
        return MouseKind::None;
    }
}

bool isMouseMessage(UINT message)
{
    return (message >= WM_MOUSEMOVE && message <= kLastMouseMessage) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

class MenuTracker {
public:
    MenuTracker(HWND owner, bool bar, bool notify) : m_owner(owner), m_bar(bar), m_notify(notify) {}
    ~MenuTracker() { closeFrom(0); }

    void startBar(int item, bool keyboard, bool open)
    {
        notifyOwner(WM_ENTERMENULOOP, FALSE, 0);
        const HMENU root = GetMenu(m_owner);
        notifyOwner(WM_INITMENU, reinterpret_cast<WPARAM>(root), 0);
        m_barMenu = root;
        m_barEntries = menuEntries(root);
        if (item < 0 || item >= static_cast<int>(m_barEntries.size()))
            item = 0;
        selectBar(item, !keyboard);
        if (!keyboard && item < static_cast<int>(m_barEntries.size()) && !m_barEntries[item].submenu)
            m_pressedBarCommand = item;
        if (open)
            openBarPopup(keyboard);
    }

    void startPopup(HMENU menu, UINT flags, POINT at, const RECT* exclude)
    {
        notifyOwner(WM_ENTERMENULOOP, TRUE, 0);
        auto level = prepareLevel(menu, 0);
        POINT place = at;
        if (flags & TPM_RIGHTALIGN)
            place.x -= level->size.cx;
        else if (flags & TPM_CENTERALIGN)
            place.x -= level->size.cx / 2;
        if (flags & TPM_BOTTOMALIGN)
            place.y -= level->size.cy;
        else if (flags & TPM_VCENTERALIGN)
            place.y -= level->size.cy / 2;
        // Below the area the caller wants left visible, when it would cover it.
        if (exclude && inside(*exclude, place))
            place.y = exclude->bottom;
        show(std::move(level), place);
    }

    // Runs until a command is chosen or the menu is dismissed.
    UINT run()
    {
        while (!m_done && IsWindow(m_owner)) {
            MSG msg{};
            if (!GetMessageW(&msg, nullptr, 0, 0)) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
                // A key the menu takes types nothing: Return's or Escape's
                // character would reach the focus once the menu is gone.
                if (!key(static_cast<int>(msg.wParam)))
                    TranslateMessage(&msg);
            } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
                // Releases belong to the presses that the menu took.
            } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
                mnemonic(static_cast<char16_t>(msg.wParam));
            } else if (isMouseMessage(msg.message)) {
                mouse(mouseKind(msg.message), msg.pt);
            } else {
                DispatchMessageW(&msg);
            }
        }
        closeFrom(0);
        if (m_bar && IsWindow(m_owner))
            paintMenuBar(m_owner, -1);
        notifyOwner(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        notifyOwner(WM_EXITMENULOOP, m_bar ? FALSE : TRUE, 0);
        return m_chosen;
    }

private:
    void notifyOwner(UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (m_notify && IsWindow(m_owner))
            SendMessageW(m_owner, message, wParam, lParam);
    }

    std::unique_ptr<Level> prepareLevel(HMENU menu, int indexInParent)
    {
        notifyOwner(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(indexInParent, FALSE));
        auto level = std::make_unique<Level>();
        level->menu = menu;
        level->entries = menuEntries(menu);
        layOut(*level);
        return level;
    }

    void show(std::unique_ptr<Level> level, POINT place)
    {
        // Kept on the monitor's work area.
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(MonitorFromPoint(place, MONITOR_DEFAULTTONEAREST), &info)) {
            const RECT& work = info.rcWork;
            place.x = std::max<LONG>(work.left, std::min<LONG>(place.x, work.right - level->size.cx));
            place.y = std::max<LONG>(work.top, std::min<LONG>(place.y, work.bottom - level->size.cy));
        }
        registerPopupClass();
        level->window =
            CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kPopupClass, u"", WS_POPUP, place.x,
                            place.y, level->size.cx, level->size.cy, m_owner, nullptr, nullptr, nullptr);
        if (!level->window)
            return;
        SetWindowLongPtrW(level->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(level.get()));
        ShowWindow(level->window, SW_SHOWNOACTIVATE);
        UpdateWindow(level->window);
        m_levels.push_back(std::move(level));
    }

    void closeFrom(std::size_t first)
    {
        while (m_levels.size() > first) {
            if (IsWindow(m_levels.back()->window))
                DestroyWindow(m_levels.back()->window);
            m_levels.pop_back();
        }
    }

    void end() { m_done = true; }

    UINT selectFlags(const MenuEntry& e, bool byMouse) const
    {
        UINT flags = MF_HILITE | (e.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
        if (e.submenu)
            flags |= MF_POPUP;
        if (byMouse)
            flags |= MF_MOUSESELECT;
        return flags;
    }

    void select(std::size_t levelIndex, int item, bool byMouse)
    {
        Level& level = *m_levels[levelIndex];
        if (level.selected == item)
            return;
        level.selected = item;
        InvalidateRect(level.window, nullptr, FALSE);
        UpdateWindow(level.window);
        if (item >= 0) {
            const MenuEntry& e = level.entries[item];
            notifyOwner(
                WM_MENUSELECT,
                MAKEWPARAM(static_cast<int>(e.submenu ? static_cast<UINT>(item) : e.id), selectFlags(e, byMouse)),
                reinterpret_cast<LPARAM>(level.menu));
        }
    }

    void selectBar(int item, bool byMouse)
    {
        m_barItem = item;
        paintMenuBar(m_owner, item);
        if (item >= 0 && item < static_cast<int>(m_barEntries.size())) {
            const MenuEntry& e = m_barEntries[item];
            notifyOwner(
                WM_MENUSELECT,
                MAKEWPARAM(static_cast<int>(e.submenu ? static_cast<UINT>(item) : e.id), selectFlags(e, byMouse)),
                reinterpret_cast<LPARAM>(m_barMenu));
        }
    }

    int firstSelectable(const Level& level, int from, int step) const
    {
        const int count = static_cast<int>(level.entries.size());
        for (int n = 0, i = from; n < count; ++n, i = (i + step + count) % count)
            if (!level.entries[i].separator())
                return i;
        return -1;
    }

    void openBarPopup(bool selectFirst)
    {
        closeFrom(0);
        if (m_barItem < 0 || m_barItem >= static_cast<int>(m_barEntries.size()) || !m_barEntries[m_barItem].submenu ||
            !m_barEntries[m_barItem].enabled())
            return;
        const std::vector<RECT> items = menuBarItemRects(m_owner);
        RECT window{};
        GetWindowRect(m_owner, &window);
        if (m_barItem >= static_cast<int>(items.size()))
            return;
        const RECT& r = items[m_barItem];
        show(prepareLevel(m_barEntries[m_barItem].submenu, m_barItem),
             POINT{window.left + r.left, window.top + r.bottom});
        if (selectFirst && !m_levels.empty())
            select(0, firstSelectable(*m_levels[0], 0, 1), false);
    }

    void openSubmenu(std::size_t levelIndex, bool selectFirst)
    {
        closeFrom(levelIndex + 1);
        Level& level = *m_levels[levelIndex];
        if (level.selected < 0)
            return;
        const MenuEntry& e = level.entries[level.selected];
        if (!e.submenu || !e.enabled())
            return;
        RECT window{};
        GetWindowRect(level.window, &window);
        const POINT at{window.right - kSubmenuOverlap, window.top + level.items[level.selected].top - kBorder};
        show(prepareLevel(e.submenu, level.selected), at);
        if (selectFirst && m_levels.size() > levelIndex + 1)
            select(levelIndex + 1, firstSelectable(*m_levels.back(), 0, 1), false);
    }

    // Enter on an item, or its mnemonic.
    void activate(const MenuEntry& e, std::size_t levelIndex)
    {
        if (e.submenu) {
            if (levelIndex == m_levels.size())
                openBarPopup(true);
            else
                openSubmenu(levelIndex, true);
            return;
        }
        if (e.enabled())
            m_chosen = e.id;
        end();
    }

    void moveAlongBar(int step)
    {
        const int count = static_cast<int>(m_barEntries.size());
        if (!count)
            return;
        const bool wasOpen = !m_levels.empty();
        int item = m_barItem;
        for (int n = 0; n < count; ++n) {
            item = (item + step + count) % count;
            if (!m_barEntries[item].separator())
                break;
        }
        closeFrom(0);
        selectBar(item, false);
        if (wasOpen)
            openBarPopup(true);
    }

    // False for a key the menu does not take.
    bool key(int vk)
    {
        switch (vk) {
        case VK_ESCAPE:
            if (m_levels.size() > 1 || (m_levels.size() == 1 && m_bar))
                closeFrom(m_levels.size() - 1);
            else
                end();
            return true;
        case VK_MENU:
        case VK_F10:
            end();
            return true;
        case VK_UP:
        case VK_DOWN: {
            if (m_levels.empty()) {
                if (m_bar)
                    openBarPopup(true);
                return true;
            }
            Level& level = *m_levels.back();
            const int step = vk == VK_DOWN ? 1 : -1;
            const int count = static_cast<int>(level.entries.size());
            const int from = level.selected < 0 ? (step > 0 ? 0 : count - 1) : (level.selected + step + count) % count;
            if (count)
                select(m_levels.size() - 1, firstSelectable(level, from, step), false);
            return true;
        }
        case VK_LEFT:
            if (m_levels.size() > 1)
                closeFrom(m_levels.size() - 1);
            else if (m_bar)
                moveAlongBar(-1);
            return true;
        case VK_RIGHT:
            if (!m_levels.empty()) {
                const Level& level = *m_levels.back();
                if (level.selected >= 0 && level.entries[level.selected].submenu &&
                    level.entries[level.selected].enabled()) {
                    openSubmenu(m_levels.size() - 1, true);
                    return true;
                }
            }
            if (m_bar)
                moveAlongBar(1);
            return true;
        case VK_RETURN:
            if (m_levels.empty()) {
                if (m_bar && m_barItem >= 0 && m_barItem < static_cast<int>(m_barEntries.size()))
                    activate(m_barEntries[m_barItem], m_levels.size());
                else
                    end();
                return true;
            }
            if (m_levels.back()->selected < 0) {
                end();
                return true;
            }
            activate(m_levels.back()->entries[m_levels.back()->selected], m_levels.size() - 1);
            return true;
        default:
            return false;
        }
    }

    void mnemonic(char16_t letter)
    {
        if (letter >= u'A' && letter <= u'Z')
            letter = static_cast<char16_t>(letter - u'A' + u'a');
        const bool onBar = m_levels.empty();
        if (onBar && !m_bar)
            return;
        const std::vector<MenuEntry>& entries = onBar ? m_barEntries : m_levels.back()->entries;
        const int current = onBar ? m_barItem : m_levels.back()->selected;
        std::vector<int> matches;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (!entries[i].separator() && entries[i].mnemonic() == letter)
                matches.push_back(static_cast<int>(i));
        if (matches.empty()) {
            MessageBeep(0);
            return;
        }
        // Several items share the letter: each press selects the next.
        int item = matches.front();
        if (matches.size() > 1) {
            const auto next = std::upper_bound(matches.begin(), matches.end(), current);
            item = next == matches.end() ? matches.front() : *next;
        }
        if (onBar) {
            selectBar(item, false);
            if (matches.size() == 1)
                activate(m_barEntries[item], 0);
            return;
        }
        select(m_levels.size() - 1, item, false);
        if (matches.size() == 1)
            activate(m_levels.back()->entries[item], m_levels.size() - 1);
    }

    // The open level and item under a screen point; false when over none.
    bool levelAt(POINT screen, std::size_t* levelIndex, int* item) const
    {
        for (std::size_t i = m_levels.size(); i-- > 0;) {
            RECT window{};
            GetWindowRect(m_levels[i]->window, &window);
            if (!inside(window, screen))
                continue;
            *levelIndex = i;
            *item = -1;
            const POINT p{screen.x - window.left, screen.y - window.top};
            for (std::size_t k = 0; k < m_levels[i]->items.size(); ++k)
                if (inside(m_levels[i]->items[k], p))
                    *item = static_cast<int>(k);
            return true;
        }
        return false;
    }

    void mouse(MouseKind kind, POINT screen)
    {
        if (kind == MouseKind::None)
            return;
        std::size_t levelIndex = 0;
        int item = -1;
        if (levelAt(screen, &levelIndex, &item)) {
            if (item < 0 || m_levels[levelIndex]->entries[item].separator())
                return;
            if (kind == MouseKind::Up) {
                const MenuEntry e = m_levels[levelIndex]->entries[item];
                if (!e.submenu && e.enabled()) {
                    m_chosen = e.id;
                    end();
                }
                return;
            }
            if (m_levels[levelIndex]->selected != item) {
                select(levelIndex, item, true);
                closeFrom(levelIndex + 1);
                openSubmenu(levelIndex, false);
            }
            return;
        }
        const int barItem = m_bar ? menuBarItemAt(m_owner, screen) : -1;
        if (barItem >= 0) {
            if (kind == MouseKind::Down) {
                if (barItem == m_barItem && !m_levels.empty()) {
                    end();  // a second press on an open item closes it
                    return;
                }
                closeFrom(0);
                selectBar(barItem, true);
                if (m_barEntries[barItem].submenu)
                    openBarPopup(false);
                else
                    m_pressedBarCommand = barItem;
            } else if (kind == MouseKind::Up) {
                if (barItem == m_pressedBarCommand && m_barEntries[barItem].enabled()) {
                    m_chosen = m_barEntries[barItem].id;
                    end();
                }
            } else if (barItem != m_barItem && !m_levels.empty()) {
                closeFrom(0);
                selectBar(barItem, true);
                openBarPopup(false);
            }
            return;
        }
        if (kind == MouseKind::Down)
            end();  // a press outside every menu dismisses it
    }

    HWND m_owner;
    bool m_bar;
    bool m_notify;
    HMENU m_barMenu = nullptr;
    std::vector<MenuEntry> m_barEntries;
    int m_barItem = -1;
    int m_pressedBarCommand = -1;
    std::vector<std::unique_ptr<Level>> m_levels;
    bool m_done = false;
    UINT m_chosen = 0;
};

}  // namespace

void trackMenuBar(HWND hwnd, int item, bool keyboard, bool open)
{
    if (!GetMenu(hwnd))
        return;
    MenuTracker tracker(hwnd, true, true);
    tracker.startBar(item, keyboard, open);
    const UINT chosen = tracker.run();
    if (chosen && IsWindow(hwnd))
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<int>(chosen), 0), 0);
}

UINT trackPopupMenuLoop(HMENU menu, UINT flags, POINT at, HWND owner, const RECT* exclude)
{
    MenuTracker tracker(owner, false, !(flags & TPM_NONOTIFY));
    tracker.startPopup(menu, flags, at, exclude);
    return tracker.run();
}

}  // namespace w32::detail
