// Window geometry: rectangles, coordinate mapping, placement and showing.
#include "platform/w32/window/windows.h"

#include "platform/w32/core/backend.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/backend_notices.h"
#include "platform/w32/gdi/invalidation.h"
#include "platform/w32/input/input_calls.h"
#include "platform/w32/window/composition.h"
#include "platform/w32/window/frame_scroll_bars.h"
#include "platform/w32/window/gl_surfaces.h"
#include "platform/w32/window/menu_bar_strip.h"
#include "platform/w32/window/window_calls.h"

#include <algorithm>
#include <iterator>

namespace w32 {

using namespace detail;

namespace {

// Negative for an inverted rectangle, hence the max with 0 wherever a region is made from it.
int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// The windows a top-level window owns stay above it wherever it goes, in
// their own order, as dialogs and palettes stay above their main window.
void keepOwnedAbove(std::vector<Window*>& list, Window* owner)
{
    // Collected in list order before anything moves. With {main, other, menu, pane} and main as
    // owner this holds menu and pane, and the list ends as {menu, pane, main, other}.
    std::vector<Window*> owned;
    for (Window* other : list)
        if (ownedBy(other, owner))
            owned.push_back(other);
    if (owned.empty())
        return;
    list.erase(std::remove_if(list.begin(), list.end(), [&](Window* other) { return ownedBy(other, owner); }),
               list.end());
    // The owner is looked up after the erase, which may have shifted it and made earlier iterators
    // useless.
    list.insert(std::find(list.begin(), list.end(), owner), owned.begin(), owned.end());
}

// Whether the window is a dialog running modal or one owned by such a dialog.
bool ofAModal(const Window* w)
{
    // Starts at the window itself and climbs the owners, so a pop-up opened by a modal dialog
    // counts too.
    for (; w; w = w->owner)
        if (w->modal)
            return true;
    return false;
}

// Every dialog running modal comes above the other windows its owner owns
// (other modal dialogs and theirs aside), with the windows it owns itself;
// the rest keep their order.
void keepModalAbove(std::vector<Window*>& list)
{
    // Gathered up front because the loop below reorders the list. A modal dialog without an owner
    // is left out, having no sibling windows to stand above.
    const std::vector<Window*> modals = [&] {
        std::vector<Window*> found;
        for (Window* w : list)
            if (w->modal && w->owner)
                found.push_back(w);
        return found;
    }();
    for (Window* modal : modals) {
        const auto own = [&](const Window* w) { return w == modal || ownedBy(w, modal); };
        // Finds the frontmost window under the same owner that belongs to no modal dialog; the
        // dialog has to go in front of that one.
        const auto behind = std::find_if(list.begin(), list.end(),
                                         [&](const Window* w) { return !ofAModal(w) && ownedBy(w, modal->owner); });
        // Nothing to pass, or the dialog is already in front of them all: the order stays as it
        // is.
        if (behind == list.end() || behind > std::find(list.begin(), list.end(), modal))
            continue;
        // Kept as a pointer, because the erase below invalidates the iterator.
        Window* const below = *behind;
        std::vector<Window*> group;
        std::copy_if(list.begin(), list.end(), std::back_inserter(group), own);
        list.erase(std::remove_if(list.begin(), list.end(), own), list.end());
        list.insert(std::find(list.begin(), list.end(), below), group.begin(), group.end());
    }
}

// Modal dialogs above their owners' other windows; topmost windows (menus,
// tips) above every other one.
void keepModalAndTopmostAbove(std::vector<Window*>& list)
{
    // The modal step comes first as it may pass a topmost window too: {tip, palette, pane, dialog,
    // main} becomes {dialog, tip, palette, pane, main}, and the partition then brings the tip back
    // to the front. Being stable, it leaves the order within both groups alone.
    keepModalAbove(list);
    std::stable_partition(list.begin(), list.end(),
                          [](const Window* other) { return (other->exStyle & WS_EX_TOPMOST) != 0; });
}

// Takes the window out of its list and puts it back at the wanted place, then repairs the order
// among top-level windows. Children are ordered within their parent's list alone.
void restack(Window* w, HWND insertAfter)
{
    auto& list = w->parent ? w->parent->children : state().topLevels;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
    if (insertAfter == HWND_BOTTOM) {
        list.push_back(w);
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        // All three values just bring the window to the front; whether it stays above the others
        // is settled by WS_EX_TOPMOST in the partition below.
        list.insert(list.begin(), w);
    } else {
        // Placed directly behind the named window. A handle that is not in this list, the window's
        // own included since it was just removed, puts it in front.
        auto at = std::find(list.begin(), list.end(), findWindow(insertAfter));
        list.insert(at == list.end() ? list.begin() : at + 1, w);
    }
    if (!w->parent) {
        // Runs before the modal and topmost rules, so that those have the last word over the
        // windows pulled along here.
        keepOwnedAbove(list, w);
        keepModalAndTopmostAbove(list);
    }
}

// What takes over when the active window is hidden, as the keyboard must go
// somewhere: its owner if it can take input, else the topmost shown window
// that can.
Window* nextToActivateLocked(Window* hidden)
{
    // Tool windows, topmost ones and those refusing activation are passed over, so hiding a dialog
    // does not give the keyboard to a palette or a tip.
    auto takes = [&](Window* w) {
        return w && w != hidden && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) && !w->minimized &&
               !(w->exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
    };
    // The nearest suitable owner wins. With no hidden window given, as when it is already gone,
    // the search goes straight to the list.
    for (Window* o = hidden ? hidden->owner : nullptr; o; o = o->owner)
        if (takes(o))
            return o;
    for (Window* top : state().topLevels)
        if (takes(top))
            return top;
    return nullptr;
}

// The screen stacks the shown top-level windows as the list does.
void noteStackingLocked()
{
    // Front to back, the order in which the list is kept.
    std::vector<HWND> order;
    for (const Window* top : state().topLevels)
        if (top->style & WS_VISIBLE)
            order.push_back(top->handle);
    activeBackend().topLevelsStacked(order);
}

// Newly exposed parts of a resized client area need painting; with
// CS_HREDRAW/CS_VREDRAW the whole of it.
void invalidateAfterResize(Window* w, const RECT& oldClient)
{
    const int newWidth = width(w->client);
    const int newHeight = height(w->client);
    pixman_region32_t exposed;
    // Client coordinates, starting at 0, 0. A negative size would turn into a huge unsigned one,
    // so it is held at 0.
    pixman_region32_init_rect(&exposed, 0, 0, static_cast<unsigned>(std::max(newWidth, 0)),
                              static_cast<unsigned>(std::max(newHeight, 0)));
    // Either style redraws the whole area, whichever side changed.
    const bool redrawAll = (w->windowClass->info.style & (CS_HREDRAW | CS_VREDRAW)) != 0;
    if (!redrawAll) {
        pixman_region32_t kept;
        pixman_region32_init_rect(&kept, 0, 0, static_cast<unsigned>(std::max(width(oldClient), 0)),
                                  static_cast<unsigned>(std::max(height(oldClient), 0)));
        // Growing from 100x100 to 150x80 leaves the strip from x 100 to 150, 80 high. Shrinking
        // leaves nothing, and then no painting is asked for.
        pixman_region32_subtract(&exposed, &exposed, &kept);
        pixman_region32_fini(&kept);
    }
    if (pixman_region32_not_empty(&exposed))
        invalidateLocked(w, &exposed, true, false);
    pixman_region32_fini(&exposed);
}

}  // namespace

namespace detail {

// SetWindowPos, MoveWindow, BringWindowToTop and ShowWindow all end here. Sending a message lets
// the lock go, so the window may die meanwhile: after each send it is looked up again by handle,
// and the old pointer must not be used.
BOOL setWindowPosLocked(UserLock& lock, Window* w, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    const HWND hwnd = w->handle;
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = width(w->rect);
        pos.cy = height(w->rect);
    }
    // The procedure may edit pos, so from here on the position, the order and the flags are read
    // from it and not from the arguments.
    sendLocked(lock, w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = findWindow(hwnd)))
        return FALSE;
    const bool topLevel = !w->parent && !(w->style & WS_CHILD);
    const bool wasShown = (w->style & WS_VISIBLE) != 0;
    // Taken after the message above, whose handler may itself have moved the window.
    const RECT oldRect = w->rect;
    const RECT oldClient = w->client;
    const RECT newRect{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    // Compared by rectangle and not by flags, so asking for the present place or size counts as no
    // change.
    const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    const bool sized = width(newRect) != width(oldRect) || height(newRect) != height(oldRect);
    w->rect = newRect;
    if (sized || (pos.flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS params{};
        // The procedure gets the new window rectangle, the old one and the old client rectangle,
        // and leaves the new client rectangle in the first slot.
        params.rgrc[0] = newRect;
        params.rgrc[1] = oldRect;
        params.rgrc[2] = RECT{oldRect.left + oldClient.left, oldRect.top + oldClient.top,
                              oldRect.left + oldClient.right, oldRect.top + oldClient.bottom};
        params.lppos = &pos;
        sendLocked(lock, w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        if (!(w = findWindow(hwnd)))
            return FALSE;
        const RECT& c = params.rgrc[0];
        // Turned back into an offset from the window, so a plain move carries the client area
        // along without asking again: at 100, 50 an answer starting at 108, 81 is stored as 8, 31.
        w->client = RECT{c.left - w->rect.left, c.top - w->rect.top, c.right - w->rect.left, c.bottom - w->rect.top};
    }
    if (!(pos.flags & SWP_NOZORDER))
        restack(w, pos.hwndInsertAfter);
    bool shown = false;
    // Marks a real change from hidden to shown; showing a visible window again causes neither a
    // full repaint nor an activation.
    if ((pos.flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
        w->style |= WS_VISIBLE;
        shown = true;
    }
    if ((pos.flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
        w->style &= ~WS_VISIBLE;
        // A hidden window has nothing left to paint, so its pending region is dropped before the
        // paint count is brought up to date.
        pixman_region32_clear(&w->update);
        updatePaintCount(w);
        // A hidden child uncovers its parent (and the siblings under it):
        // otherwise its last picture stays on the screen.
        if (!topLevel && w->parent && !(pos.flags & SWP_NOREDRAW)) {
            pixman_region32_t uncovered;
            // The old rectangle is used, since that is where the child was last seen, even if this
            // call also moves it.
            pixman_region32_init_rect(&uncovered, oldRect.left, oldRect.top,
                                      static_cast<unsigned>(std::max(width(oldRect), 0)),
                                      static_cast<unsigned>(std::max(height(oldRect), 0)));
            invalidateLocked(w->parent, &uncovered, true, true);
            pixman_region32_fini(&uncovered);
        }
    }
    if (!(pos.flags & SWP_NOREDRAW)) {
        // Showing invalidates everything, which already covers what a resize in the same call
        // exposes.
        if (shown)
            invalidateLocked(w, nullptr, true, true);
        else if (sized)
            invalidateAfterResize(w, oldClient);
    }
    // A frame change that moves the client edges (a menu bar set or taken
    // away) resizes the client area as a size change would.
    const bool clientSized = width(w->client) != width(oldClient) || height(w->client) != height(oldClient);
    // A changed window size was dealt with above; this is for the client area changing inside an
    // unchanged frame.
    if (clientSized && !sized && !(pos.flags & SWP_NOREDRAW))
        invalidateAfterResize(w, oldClient);
    // The flags now have to tell what really happened, as WM_SIZE and WM_MOVE follow from them: a
    // resize at an unchanged place ends with SWP_NOMOVE set and yields WM_SIZE alone.
    if (clientSized)
        pos.flags &= ~SWP_NOSIZE;
    else if (!sized)
        pos.flags |= SWP_NOSIZE;
    if (!moved)
        pos.flags |= SWP_NOMOVE;
    pos.x = w->rect.left;
    pos.y = w->rect.top;
    pos.cx = width(w->rect);
    pos.cy = height(w->rect);
    // Sent once rectangle, client area and style are settled, so the back end gets one consistent
    // state.
    noteTopLevelChangedLocked(w);
    if (topLevel && (!(pos.flags & SWP_NOZORDER) || shown))
        noteStackingLocked();
    placeGLSurfacesLocked(w);
    // A top-level window that left its place shows what it covered there;
    // one that moved shows itself at the new place.
    if (topLevel && wasShown) {
        const bool nowShown = (w->style & WS_VISIBLE) && !w->minimized;
        // The old place is shown afresh when the window left it or changed size there.
        if (!nowShown || moved || sized)
            showScreenAreaLocked(oldRect);
        if (nowShown && moved)
            showScreenAreaLocked(w->rect);
    }
    // The menu bar and the scroll bars are drawn again whenever their strips
    // may have changed.
    const bool frameRedrawn = shown || sized || (pos.flags & SWP_FRAMECHANGED);
    if (frameRedrawn && (w->style & WS_VISIBLE) && (hasMenuBarLocked(w) || hasFrameScrollBarsLocked(w))) {
        // A wParam of 1 stands for the whole frame in place of an update region.
        sendLocked(lock, w, WM_NCPAINT, 1, 0);
        if (!(w = findWindow(hwnd)))
            return FALSE;
    }
    if (shown) {
        paintDescendantScrollBarsLocked(lock, w);
        if (!(w = findWindow(hwnd)))
            return FALSE;
    }
    sendLocked(lock, w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // The change has been made by now, so a window that dies in this last message still counts as
    // a success, unlike the earlier exits.
    if (!(w = findWindow(hwnd)))
        return TRUE;
    // Activation comes last, after the window has heard of its new position, and sends messages of
    // its own.
    if (shown && !w->parent && !(pos.flags & SWP_NOACTIVATE) && !(w->exStyle & WS_EX_NOACTIVATE))
        activateLocked(lock, w, WA_ACTIVE);
    return TRUE;
}

void setRunsModal(HWND dialog, bool modal)
{
    UserLock lock;
    Window* w = findWindow(dialog);
    // Child windows and a repeated setting change nothing.
    if (!w || w->parent || w->modal == modal)
        return;
    w->modal = modal;
    // The end of the modal state leaves the dialog where it stands; a later restacking may then
    // put others above it.
    if (!modal)
        return;
    keepModalAndTopmostAbove(state().topLevels);
    noteStackingLocked();
}

}  // namespace detail

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    const RECT insets = frameInsets(style, exStyle);
    // Grows a wanted client area to the window around it. With insets of 8, and 31 at the top, 0,
    // 0, 384, 261 becomes -8, -31, 392, 269, a window of 400x300.
    rect->left -= insets.left;
    rect->top -= insets.top + (menu ? kMenuBarHeight : 0);
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w || !rect) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = windowRectOnScreen(w);
    return TRUE;
}

// The result starts at 0, 0, so right and bottom are the width and height; the offset within the
// frame is not given.
BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w || !rect) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, width(w->client), height(w->client)};
    return TRUE;
}

namespace {

// Moves a point by the window's client origin, forward (+1) or back (-1).
BOOL shiftByClientOrigin(HWND hwnd, POINT* point, int direction)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w || !point)
        return FALSE;
    const POINT origin = clientOriginOnScreen(w);
    point->x += direction * origin.x;
    point->y += direction * origin.y;
    return TRUE;
}

}  // namespace

BOOL ClientToScreen(HWND hwnd, POINT* point) { return shiftByClientOrigin(hwnd, point, 1); }

BOOL ScreenToClient(HWND hwnd, POINT* point) { return shiftByClientOrigin(hwnd, point, -1); }

// A null window stands for the screen, whose origin is 0, 0. Origins at 113, 87 and 108, 81 give a
// shift of 5, 6 for all the points.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    UserLock lock;
    POINT a{0, 0};
    POINT b{0, 0};
    if (from) {
        Window* w = findWindow(from);
        if (!w)
            return 0;
        a = clientOriginOnScreen(w);
    }
    if (to) {
        Window* w = findWindow(to);
        if (!w)
            return 0;
        b = clientOriginOnScreen(w);
    }
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // Windows sharing an origin map by 0, 0 and return zero, as a failed lookup does; the cleared
    // error marks the success.
    setLastErrorCode(0);
    return static_cast<int>(MAKELPARAM(dx, dy));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return setWindowPosLocked(lock, w, insertAfter, x, y, cx, cy, flags);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // The null insertAfter has no effect, as SWP_NOZORDER skips the restacking.
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Returns whether the window was visible before the call, not whether the call worked. Changes of
// state set the flags and styles first and then go through setWindowPosLocked, so the back end is
// told the new state.
BOOL ShowWindow(HWND hwnd, int command)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool activate = command != SW_SHOWNOACTIVATE && command != SW_SHOWNA && command != SW_SHOWMINNOACTIVE &&
                          command != SW_MINIMIZE && command != SW_HIDE;
    const UINT activation = activate ? 0u : SWP_NOACTIVATE;
    const UINT keep = SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
    if (command == SW_HIDE) {
        if (!wasVisible)
            return FALSE;
        sendLocked(lock, w, WM_SHOWWINDOW, FALSE, 0);
        if (!(w = findWindow(hwnd)))
            return TRUE;
        // Noted before the input is forgotten, as that may clear the active window.
        const bool wasActive = state().active == hwnd;
        if (wasActive || state().focus == hwnd)
            forgetInputOf(lock, w);
        if ((w = findWindow(hwnd)))
            setWindowPosLocked(lock, w, nullptr, 0, 0, 0, 0, keep | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        // Runs once the window is hidden, and just when nothing else became active meanwhile, so a
        // choice made by a message handler stands.
        if (wasActive && !state().active)
            if (Window* next = nextToActivateLocked(findWindow(hwnd)))
                activateLocked(lock, next, WA_ACTIVE);
        return TRUE;
    }
    if (!wasVisible) {
        sendLocked(lock, w, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = findWindow(hwnd)))
            return FALSE;
    }
    const bool minimize = command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE;
    const bool maximize = command == SW_SHOWMAXIMIZED;
    const bool restore = command == SW_RESTORE || command == SW_SHOWNORMAL;
    if (minimize && !w->minimized) {
        // The frame keeps its place; only the state and WM_SIZE change.
        w->minimized = true;
        w->style |= WS_MINIMIZE;
        setWindowPosLocked(lock, w, nullptr, 0, 0, 0, 0, keep | activation | SWP_SHOWWINDOW);
        // No rectangle changed, so setWindowPosLocked reports no new size and WM_SIZE has to be
        // sent by hand.
        if ((w = findWindow(hwnd)))
            sendLocked(lock, w, WM_SIZE, SIZE_MINIMIZED, 0);
        return wasVisible;
    }
    if (maximize && !w->maximized) {
        RECT monitor;
        RECT work;
        const RECT onScreen = windowRectOnScreen(w);
        // Looking up the monitor needs no lock, so it is let go; the window may die in that gap
        // and is found again by handle below.
        lock.unlock();
        monitorNearest(onScreen, &monitor, &work);
        lock.lock();
        // The window says where a maximised window of its goes, relative
        // to the work area; its tracking limits apply as the size is set.
        MINMAXINFO limits;
        if (!askSizeLimitsLocked(lock, hwnd, &limits) || !(w = findWindow(hwnd)))
            return wasVisible;
        // With a work area at 0, 0, an answered place of 10, 20 and size of 500x400 give 10, 20,
        // 510, 420.
        const RECT maximized{work.left + limits.ptMaxPosition.x, work.top + limits.ptMaxPosition.y,
                             work.left + limits.ptMaxPosition.x + limits.ptMaxSize.x,
                             work.top + limits.ptMaxPosition.y + limits.ptMaxSize.y};
        if (!w->minimized)
            w->restoreRect = w->rect;
        w->minimized = false;
        w->maximized = true;
        w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
        // SWP_FRAMECHANGED has the client area worked out anew even if the window already has this
        // size.
        setWindowPosLocked(lock, w, nullptr, maximized.left, maximized.top, width(maximized), height(maximized),
                           SWP_NOZORDER | activation | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        return wasVisible;
    }
    if (restore && (w->minimized || w->maximized)) {
        const bool wasMaximized = w->maximized;
        w->minimized = false;
        w->maximized = false;
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        if (wasMaximized) {
            const RECT r = w->restoreRect;
            // Back to the rectangle saved on maximising; the frame is worked out again for the
            // changed style.
            setWindowPosLocked(lock, w, nullptr, r.left, r.top, width(r), height(r),
                               SWP_NOZORDER | activation | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        } else {
            setWindowPosLocked(lock, w, nullptr, 0, 0, 0, 0, keep | activation | SWP_SHOWWINDOW);
            // A minimised window kept its rectangle, so coming back changes no size and WM_SIZE is
            // again sent by hand, with the present client size.
            if ((w = findWindow(hwnd)))
                sendLocked(lock, w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width(w->client), height(w->client)));
        }
        return wasVisible;
    }
    // Reached when no state changes, as with SW_SHOW or when maximising a maximised window: it is
    // just made visible where it is.
    setWindowPosLocked(lock, w, nullptr, 0, 0, 0, 0, keep | activation | SWP_SHOWWINDOW);
    return wasVisible;
}

BOOL IsIconic(HWND hwnd)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    // An unknown handle counts as not minimised.
    return w && w->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    return w && w->maximized ? TRUE : FALSE;
}

HWND WindowFromPoint(POINT point)
{
    UserLock lock;
    Window* w = windowAtLocked(point);
    return w ? w->handle : nullptr;
}

}  // namespace w32
