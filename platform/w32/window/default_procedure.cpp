/*
 * Gives messages that a window procedure leaves alone their standard behaviour. DefWindowProcW
 * picks the case and hands longer ones to helpers, and many answers are further messages: a key
 * becomes a WM_SYSCOMMAND, which becomes a WM_CLOSE or a menu call. Helpers copy what they need
 * from the window under the lock and release it before they send, since the receiving procedure
 * can run any code, even destroy the window. Menu behaviour goes through hooks that may be absent,
 * so their pointers are tested first.
 */
#include "platform/w32/window/default_procedure.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/message_beep.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/painting.h"
#include "platform/w32/gdi/primitives.h"
#include "platform/w32/input/input.h"
#include "platform/w32/input/input_calls.h"
#include "platform/w32/input/message_queue.h"
#include "platform/w32/window/frame_scroll_bars.h"
#include "platform/w32/window/menu_bar_strip.h"
#include "platform/w32/window/scroll_bars.h"
#include "platform/w32/window/window_calls.h"
#include "platform/w32/window/window_hooks.h"
#include "platform/w32/window/windows.h"

#include <algorithm>

namespace w32 {

using namespace detail;

namespace {

// Insets larger than the rectangle leave it empty, never inverted: a width of 0 to 10 with insets
// of 8 on both sides gives 8 to 2, and the right edge is then raised to 8.
void deflate(RECT* r, const RECT& insets)
{
    r->left += insets.left;
    r->top += insets.top;
    r->right -= insets.right;
    r->bottom -= insets.bottom;
    r->right = std::max(r->right, r->left);
    r->bottom = std::max(r->bottom, r->top);
}

// Turns the proposed window rectangle into the client rectangle, in place. The frame goes first,
// then the menu bar at the top, then the scroll bars at the right and bottom.
LRESULT calcSize(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w || !lParam)
        return 0;
    RECT insets = frameInsets(w->style, w->exStyle);
    if (hasMenuBarLocked(w))
        insets.top += kMenuBarHeight;
    const RECT bars = frameScrollBarInsetsLocked(w);
    insets.right += bars.right;
    insets.bottom += bars.bottom;
    // A non-zero wParam means lParam points at an NCCALCSIZE_PARAMS, whose first rectangle is the
    // one to change; otherwise it points at a bare rectangle.
    RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    deflate(r, insets);
    return 0;
}

bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The point is in screen coordinates. Areas are tried from the inside out, and the order matters,
// since the later and looser tests would also match points in the client area, the scroll bars and
// the menu bar.
LRESULT hitTest(HWND hwnd, LPARAM lParam)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w)
        return HTNOWHERE;
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const RECT outer = windowRectOnScreen(w);
    if (!inside(outer, p))
        return HTNOWHERE;
    const POINT origin = clientOriginOnScreen(w);
    const RECT client{origin.x, origin.y, origin.x + (w->client.right - w->client.left),
                      origin.y + (w->client.bottom - w->client.top)};
    if (inside(client, p))
        return HTCLIENT;
    if (const int bar = frameScrollBarAtLocked(w, p); bar >= 0)
        return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
    if (hasMenuBarLocked(w)) {
        // The menu bar's rectangle is relative to the window, so the window's corner is added
        // before the test.
        const RECT bar = menuBarRectLocked(w);
        if (inside(RECT{bar.left + outer.left, bar.top + outer.top, bar.right + outer.left, bar.bottom + outer.top}, p))
            return HTMENU;
    }
    const RECT insets = frameInsets(w->style, w->exStyle);
    // The top uses the left inset as the border's thickness, because the top inset also holds the
    // caption. With insets of 8 at the sides and 31 at the top, a window at (100, 100) has its
    // inner area start at (108, 108), so (200, 120) is caption and (105, 104) is the top-left
    // corner.
    const RECT inner{outer.left + insets.left, outer.top + insets.left, outer.right - insets.right,
                     outer.bottom - insets.bottom};
    if (inside(inner, p))
        return (w->style & WS_CAPTION) == WS_CAPTION ? HTCAPTION : HTBORDER;
    // Only a window with a sizing frame reports edges and corners; on others the whole border is
    // HTBORDER.
    if (!(w->style & WS_THICKFRAME))
        return HTBORDER;
    const bool left = p.x < inner.left;
    const bool right = p.x >= inner.right;
    const bool top = p.y < inner.top;
    const bool bottom = p.y >= inner.bottom;
    if (top)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    // The point is outside the inner area but neither above nor below it, so if it is not at the
    // left it is at the right.
    return left ? HTLEFT : HTRIGHT;
}

LRESULT textMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        // Null text clears the title. The text is copied, so the caller's buffer need not outlive
        // the call.
        w->text = text ? text : u"";
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        const int size = static_cast<int>(wParam);
        if (!buffer || size <= 0)
            return 0;
        // Size counts the terminator, so a size of 5 takes at most four units of text. The count
        // returned leaves the terminator out.
        const int count = std::min<int>(static_cast<int>(w->text.size()), size - 1);
        std::copy_n(w->text.begin(), count, buffer);
        buffer[count] = 0;
        return count;
    }
    default:
        // WM_GETTEXTLENGTH ends up here; its answer is without the terminator, so a caller needs a
        // buffer one unit larger.
        return static_cast<LRESULT>(w->text.size());
    }
}

// A window without WS_CHILD gets null even when it has a parent recorded, so its messages are not
// passed upwards.
HWND parentOf(HWND hwnd)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    return w && w->parent && (w->style & WS_CHILD) ? w->parent->handle : nullptr;
}

LRESULT setCursor(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // The parent is asked before this window sets anything, and a non-zero answer ends the matter.
    // Parents that use this default ask their own parent in turn, so the outermost one decides
    // first.
    if (HWND parent = parentOf(hwnd))
        if (SendMessageW(parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
    if (static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))) != HTCLIENT)
        return FALSE;
    HCURSOR cursor = nullptr;
    {
        UserLock lock;
        Window* w = findWindow(hwnd);
        if (!w)
            return FALSE;
        cursor = w->windowClass->info.hCursor;
    }
    if (!cursor)
        return FALSE;
    SetCursor(cursor);
    return TRUE;
}

// A new size is kept within the window's tracking limits.
void windowPosChanging(HWND hwnd, WINDOWPOS* pos)
{
    if (!pos || (pos->flags & SWP_NOSIZE))
        return;
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w || !hasSizeLimits(w->style))
        return;
    // Copied now because askSizeLimitsLocked is handed the lock itself and may let go of it; the
    // window pointer is not used after that call.
    const bool minimized = w->minimized;
    MINMAXINFO limits;
    if (askSizeLimitsLocked(lock, hwnd, &limits))
        clampToTrackSize(limits, minimized, &pos->cx, &pos->cy);
}

// WM_SIZE and WM_MOVE come from here, so a procedure that handles WM_WINDOWPOSCHANGED without
// passing it on gets neither from this code.
void windowPosChanged(HWND hwnd, const WINDOWPOS* pos)
{
    WPARAM kind = SIZE_RESTORED;
    int width = 0;
    int height = 0;
    POINT origin{};
    {
        UserLock lock;
        Window* w = findWindow(hwnd);
        if (!w || !pos)
            return;
        kind = w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        width = w->client.right - w->client.left;
        height = w->client.bottom - w->client.top;
        // The client area's corner, not the window's: a window at x 100 whose client area starts 8
        // pixels in reports 108.
        origin = POINT{w->rect.left + w->client.left, w->rect.top + w->client.top};
    }
    // Both messages use values read before either was sent, so a handler of WM_SIZE that moves the
    // window does not alter the WM_MOVE that follows.
    if (!(pos->flags & SWP_NOSIZE))
        SendMessageW(hwnd, WM_SIZE, kind, MAKELPARAM(width, height));
    if (!(pos->flags & SWP_NOMOVE))
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

// Alt pressed and released with no other key between opens the menu bar.
thread_local bool altPressedAlone = false;

// The menu bar's calls come from the menus library; without it no window
// has a menu bar, and a letter finds no item.
const WindowHooks& menuBar() { return windowHooks(); }

// Null when the menu hook is absent or the root has no menu, and the callers then skip the menu
// command altogether.
HWND rootWithMenuBar(HWND hwnd)
{
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    return root && menuBar().getMenu && menuBar().getMenu(root) ? root : nullptr;
}

void menuCommand(HWND hwnd, WPARAM command, LPARAM lParam)
{
    const WindowHooks& menus = menuBar();
    // For SC_KEYMENU lParam is a character, or 0 to open the bar without choosing an item. For
    // SC_MOUSEMENU it is the packed mouse position.
    if (command == SC_KEYMENU) {
        if (!lParam) {
            if (menus.trackMenuBar)
                menus.trackMenuBar(hwnd, 0, true, false);
            return;
        }
        const int item =
            menus.menuBarItemForLetter ? menus.menuBarItemForLetter(hwnd, static_cast<char16_t>(lParam)) : -1;
        // A letter that matches no item only beeps, so Alt with an unused letter opens nothing.
        if (item < 0) {
            MessageBeep(0);
            return;
        }
        menus.trackMenuBar(hwnd, item, true, true);
        return;
    }
    const int item =
        menus.menuBarItemAt ? menus.menuBarItemAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) : -1;
    if (item >= 0)
        menus.trackMenuBar(hwnd, item, false, true);
}

void print(HWND hwnd, WPARAM hdc, LPARAM flags)
{
    if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd))
        return;
    // The order is that of painting: background, then the window's own content, then the children
    // on top. Each part is drawn only if its flag is set.
    if (flags & PRF_ERASEBKGND)
        SendMessageW(hwnd, WM_ERASEBKGND, hdc, 0);
    if (flags & PRF_CLIENT)
        SendMessageW(hwnd, WM_PRINTCLIENT, hdc, flags);
    if (flags & PRF_CHILDREN)
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (IsWindowVisible(child))
                SendMessageW(child, WM_PRINT, hdc, flags);
}

// A primary pointer that nobody handled comes back as the mouse.
void promotePointer(UINT message, LPARAM lParam)
{
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const InjectedMouse kind = message == WM_POINTERDOWN ? InjectedMouse::Down
                               : message == WM_POINTERUP ? InjectedMouse::Up
                                                         : InjectedMouse::Move;
    UserLock lock;
    InputEvent e{};
    e.kind = kind == InjectedMouse::Down ? InputEvent::MouseDown
             : kind == InjectedMouse::Up ? InputEvent::MouseUp
                                         : InputEvent::MouseMove;
    e.pt = p;
    e.time = tickCountNow();
    e.promoted = true;
    // The button state and cursor position change under the same lock as the queueing, so no other
    // holder of the lock sees the event without them. The top bit means the button is down;
    // clearing with 0x7F leaves the other bits alone.
    BYTE* keys = state().asyncKeyState;
    if (e.kind == InputEvent::MouseDown)
        keys[VK_LBUTTON] |= 0x80;
    if (e.kind == InputEvent::MouseUp)
        keys[VK_LBUTTON] &= 0x7F;
    state().cursorPos = p;
    queueRawInput(e, true);
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The title is stored directly, not by sending WM_SETTEXT, so the window's procedure does
        // not see an extra message during creation. A resource number in place of a string is
        // skipped, as it cannot be read as text.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            textMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(cs->lpszName));
        return TRUE;
    }
    case WM_NCCALCSIZE:
        return calcSize(hwnd, wParam, lParam);
    case WM_NCHITTEST:
        return hitTest(hwnd, lParam);
    case WM_NCACTIVATE:
        return TRUE;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return textMessage(hwnd, message, wParam, lParam);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_SYSCOMMAND:
        // The low four bits can carry extra data and are masked off. SC_MOUSEMENU | HTMENU, as
        // sent for a menu bar click below, is 0xF095 and becomes 0xF090 again.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            // Sent as WM_CLOSE and not destroyed outright, so the procedure can still ask the user
            // or refuse.
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        case SC_KEYMENU:
        case SC_MOUSEMENU:
            menuCommand(hwnd, wParam & 0xFFF0, lParam);
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 30 is set when the key was already down, so auto-repeat does not change the flag.
        // Pressing Alt sets it, and pressing F while Alt is held clears it, so releasing Alt then
        // opens nothing.
        if (!(lParam & (1 << 30)))
            altPressedAlone = wParam == static_cast<WPARAM>(VK_MENU);
        // Bit 29 says Alt was held. The command goes to the root window, so Alt+F4 in a child
        // control closes the whole top-level window.
        if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & (1 << 29)))
            SendMessageW(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        if (wParam == static_cast<WPARAM>(VK_F10))
            if (const HWND root = rootWithMenuBar(hwnd))
                SendMessageW(root, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_KEYDOWN:
        altPressedAlone = false;
        return 0;
    case WM_SYSKEYUP:
        if (wParam == static_cast<WPARAM>(VK_MENU) && altPressedAlone) {
            // Cleared before the command is sent, so that key messages handled while the menu is
            // open start from a clean flag.
            altPressedAlone = false;
            if (const HWND root = rootWithMenuBar(hwnd))
                SendMessageW(root, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        // Alt with a letter arrives here as a character, and the root's menu bar looks for the
        // item it belongs to.
        if (const HWND root = rootWithMenuBar(hwnd))
            SendMessageW(root, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_NCPAINT:
        if (menuBar().paintMenuBar)
            menuBar().paintMenuBar(hwnd, -1);
        paintFrameScrollBars(hwnd);
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == static_cast<WPARAM>(HTMENU))
            SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTMENU, lParam);
        else if (wParam == static_cast<WPARAM>(HTVSCROLL) || wParam == static_cast<WPARAM>(HTHSCROLL))
            clickFrameScrollBar(hwnd, wParam == static_cast<WPARAM>(HTVSCROLL) ? SB_VERT : SB_HORZ,
                                POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_ACTIVATE:
        // The high word is non-zero when the window is minimised, and the focus is then left where
        // it is.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        // A parent may decide for its children; 0 counts as no answer, and the window is then
        // activated.
        if (HWND parent = parentOf(hwnd))
            if (LRESULT answer = SendMessageW(parent, WM_MOUSEACTIVATE, wParam, lParam))
                return answer;
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        return setCursor(hwnd, wParam, lParam);
    case WM_WINDOWPOSCHANGING:
        windowPosChanging(hwnd, reinterpret_cast<WINDOWPOS*>(lParam));
        return 0;
    case WM_WINDOWPOSCHANGED:
        windowPosChanged(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Even with nothing to draw, BeginPaint has to run: it marks the window as painted, and
        // without it WM_PAINT would keep coming.
        if (BeginPaint(hwnd, &ps))
            EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH background = nullptr;
        {
            UserLock lock;
            const Window* w = findWindow(hwnd);
            // Only the brush handle is fetched under the lock; the filling happens after it is
            // released.
            background = w ? w->windowClass->info.hbrBackground : nullptr;
        }
        // FALSE tells the sender that the background was not erased, which is right for a class
        // without a brush.
        if (!background)
            return FALSE;
        RECT client{};
        GetClientRect(hwnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, background);
        return TRUE;
    }
    case WM_PRINT:
        print(hwnd, wParam, lParam);
        return 0;
    case WM_POINTERDOWN:
    case WM_POINTERUPDATE:
    case WM_POINTERUP:
        // Only the primary pointer becomes mouse input, so further fingers do not produce clicks
        // of their own.
        if (IS_POINTER_PRIMARY_WPARAM(wParam))
            promotePointer(message, lParam);
        return 0;
    default:
        return 0;
    }
}

}  // namespace w32
