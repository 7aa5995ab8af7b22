// Creation, destruction and the window trees.
#include "platform/w32/window/windows.h"

#include "platform/w32/core/backend.h"
#include "platform/w32/core/class_names.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/gdi/backend_notices.h"
#include "platform/w32/gdi/invalidation.h"
#include "platform/w32/input/input_calls.h"
#include "platform/w32/window/composition.h"
#include "platform/w32/window/frame_scroll_bars.h"
#include "platform/w32/window/gl_surfaces.h"
#include "platform/w32/window/menu_bar_strip.h"
#include "platform/w32/window/screen.h"
#include "platform/w32/window/window_calls.h"
#include "platform/w32/window/window_hooks.h"

#include <algorithm>

#include <unistd.h>

namespace w32 {

using namespace detail;

namespace {

// The list is chosen by the current parent, so this must run before w->parent is changed.
void removeFromSiblings(Window* w)
{
    auto& list = w->parent ? w->parent->children : state().topLevels;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

// The last step of a window: its handle dies and the record goes as soon as
// no call of its procedure is running.
void finishWindow(Window* w)
{
    killTimersOf(w);
    // Children that outlive this record must not keep a pointer to it. The same goes for the
    // windows it owns, cleared below.
    for (Window* child : std::vector<Window*>(w->children))
        child->parent = nullptr;
    removeFromSiblings(w);
    for (Window* top : state().topLevels)
        if (top->owner == w)
            top->owner = nullptr;
    pixman_region32_clear(&w->update);
    w->internalPaint = false;
    updatePaintCount(w);
    releaseGLSurfaceLocked(w);
    // A child whose parent was finished first has a null parent by now, so WS_CHILD is tested too.
    // Without that the backend would be told of the end of a top-level window it never heard of.
    if (!w->parent && !(w->style & WS_CHILD)) {
        activeBackend().topLevelDestroyed(w->handle);
        // What the window covered is on the screen again.
        if (w->style & WS_VISIBLE)
            showScreenAreaLocked(w->rect);
    }
    state().windows.remove(fromHandle(w->handle));
    w->dead = true;
    releaseIfUnused(w);
}

// Handles, not records: a procedure may destroy a child meanwhile.
std::vector<HWND> childHandles(const Window* w)
{
    std::vector<HWND> handles;
    for (Window* child : w->children)
        handles.push_back(child->handle);
    return handles;
}

// The parent hears WM_DESTROY while its children still exist. Their handles are gathered before
// the send, and one destroyed during it is skipped by the lookup at the top of the recursive call.
void sendDestroyParentFirst(UserLock& lock, HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    const std::vector<HWND> children = childHandles(w);
    sendLocked(lock, w, WM_DESTROY, 0, 0);
    for (HWND child : children)
        sendDestroyParentFirst(lock, child);
}

// Second pass, from the leaves up: a window gets WM_NCDESTROY, its last message here, after its
// children have been finished. Its own record is finished right after that.
void sendNcDestroyChildrenFirst(UserLock& lock, HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    const std::vector<HWND> children = childHandles(w);
    for (HWND child : children)
        sendNcDestroyChildrenFirst(lock, child);
    w = findWindow(hwnd);
    if (!w)
        return;
    sendLocked(lock, w, WM_NCDESTROY, 0, 0);
    if ((w = findWindow(hwnd)))
        finishWindow(w);
}

// Flags the whole subtree before any message goes out. A procedure that calls DestroyWindow on
// itself or a child from WM_DESTROY then returns early from destroyWindowLocked instead of
// starting a second teardown.
void markDestroying(Window* w)
{
    w->destroying = true;
    for (Window* child : w->children)
        markDestroying(child);
}

// Only x and width are tested for CW_USEDEFAULT, and each decides for its partner: a default x
// replaces y, a default width replaces height. On a work area of 1920 by 1040 at 0,0 a fully
// default window is 1440 by 780 at the corner.
RECT defaultTopLevelRect(int x, int y, int width, int height)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    const RECT work = GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)
                          ? info.rcWork
                          : RECT{0, 0, 1920, 1040};
    if (x == CW_USEDEFAULT) {
        x = work.left;
        y = work.top;
    }
    if (width == CW_USEDEFAULT) {
        width = (work.right - work.left) * 3 / 4;
        height = (work.bottom - work.top) * 3 / 4;
    }
    return RECT{x, y, x + width, y + height};
}

}  // namespace

namespace detail {

// Drops the windows of one queue without sending them any message. They are collected first,
// because finishWindow removes entries from the table being walked. Input state that names a
// window is cleared before its handle dies.
void discardWindowsOf(ThreadQueue* queue)
{
    std::vector<Window*> owned;
    state().windows.forEach([&](void* w) {
        if (static_cast<Window*>(w)->queue == queue)
            owned.push_back(static_cast<Window*>(w));
    });
    UserState& s = state();
    for (Window* w : owned) {
        for (HWND* h : {&s.focus, &s.active, &s.capture, &s.leaveTracked, &s.cursorWindow, &s.lastClickWindow})
            if (*h == w->handle)
                *h = nullptr;
        finishWindow(w);
    }
}

void destroyWindowLocked(UserLock& lock, Window* w)
{
    if (w->destroying)
        return;
    // The handle and menu are copied now, since the record may be gone by the time they are
    // needed. For a child, menu is not a menu bar: its creation argument was stored as the id.
    const HWND hwnd = w->handle;
    // A top-level window's menu bar goes with it.
    const HMENU menuBar = w->parent || (w->style & WS_CHILD) ? nullptr : w->menu;
    markDestroying(w);
    // Owned windows go first.
    std::vector<HWND> owned;
    for (Window* top : state().topLevels)
        if (top->owner == w)
            owned.push_back(top->handle);
    // Windows are looked up again one by one, as destroying the first may take others with it.
    // Those of another queue are left alive and lose their owner when this window is finished.
    for (HWND h : owned)
        if (Window* o = findWindow(h))
            if (o->queue == w->queue)
                destroyWindowLocked(lock, o);
    if (!(w = findWindow(hwnd)))
        return;
    forgetInputOf(lock, w);
    sendDestroyParentFirst(lock, hwnd);
    sendNcDestroyChildrenFirst(lock, hwnd);
    // Done last, so the menu still exists while the procedures handle their final messages.
    if (menuBar && windowHooks().destroyMenu)
        windowHooks().destroyMenu(menuBar);
}

}  // namespace detail

// The record enters the handle table and the window tree before the first message, so the
// procedure can already use its handle. Any message may destroy the window, which is why the
// record is looked up after each send and creation gives up with null if it has gone. The messages
// run in order: WM_GETMINMAXINFO where size limits apply, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
// WM_SIZE, WM_MOVE.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    if (detail::windowHooks().registerStandardControls)
        detail::windowHooks().registerStandardControls();
    RECT placement{};
    const bool child = (style & WS_CHILD) != 0;
    if (!child)
        placement = defaultTopLevelRect(x, y, width, height);  // reads the monitors: before the lock
    UserLock lock;
    WindowClass* windowClass = findClass(className);
    if (!windowClass) {
        setLastErrorCode(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parentWindow = parent ? findWindow(parent) : nullptr;
    // A child cannot do without a parent. For other windows the parent is optional and supplies
    // the owner, but a dead handle is refused either way.
    if ((parent && !parentWindow) || (child && !parentWindow)) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto* w = new Window;
    pixman_region32_init(&w->update);
    w->handle = toHandle<HWND>(state().windows.add(w));
    w->windowClass = windowClass;
    w->queue = currentQueue();
    w->style = style;
    w->exStyle = exStyle;
    if (windowName)
        w->text = windowName;
    w->procedure = windowClass->info.lpfnWndProc;
    w->instance = instance;
    w->extra.assign(static_cast<std::size_t>(windowClass->info.cbWndExtra), 0);
    if (child) {
        w->parent = parentWindow;
        // For a child the menu argument carries its numeric id.
        w->id = reinterpret_cast<LONG_PTR>(menu);
        // The front of the list is the top of the stacking order, so a new window starts above its
        // siblings.
        parentWindow->children.insert(parentWindow->children.begin(), w);
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
        placement = RECT{x, y, x + width, y + height};
    } else {
        w->owner = rootOf(parentWindow);
        w->menu = menu;
        state().topLevels.insert(state().topLevels.begin(), w);
        activeBackend().topLevelCreated(w->handle);
    }
    w->rect = placement;
    const HWND hwnd = w->handle;
    // Clamped before WM_NCCREATE, so the create struct already carries the final size. A width of
    // 50 against a minimum of 200 moves the right edge to left + 200; the top left corner stays.
    if (hasSizeLimits(style)) {
        MINMAXINFO limits;
        if (!askSizeLimitsLocked(lock, hwnd, &limits) || !(w = findWindow(hwnd)))
            return nullptr;
        int cx = placement.right - placement.left;
        int cy = placement.bottom - placement.top;
        clampToTrackSize(limits, false, &cx, &cy);
        placement.right = placement.left + cx;
        placement.bottom = placement.top + cy;
        w->rect = placement;
    }

    // The struct takes height before width and y before x.
    CREATESTRUCTW cs{param,
                     instance,
                     menu,
                     parent,
                     placement.bottom - placement.top,
                     placement.right - placement.left,
                     placement.top,
                     placement.left,
                     static_cast<LONG>(style),
                     windowName,
                     className,
                     exStyle};
    // A refusal here is answered with WM_NCDESTROY alone; WM_DESTROY is not sent, as WM_CREATE
    // never was.
    if (!sendLocked(lock, w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if ((w = findWindow(hwnd))) {
            sendLocked(lock, w, WM_NCDESTROY, 0, 0);
            if ((w = findWindow(hwnd)))
                finishWindow(w);
        }
        return nullptr;
    }
    if (!(w = findWindow(hwnd)))
        return nullptr;
    // The procedure gets the window rectangle and shrinks it to the client area in the same
    // coordinates. It is then stored relative to the window's corner: a window at 100 with its
    // client area starting at 108 keeps 8.
    RECT clientArea = w->rect;
    sendLocked(lock, w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&clientArea));
    if (!(w = findWindow(hwnd)))
        return nullptr;
    w->client = RECT{clientArea.left - w->rect.left, clientArea.top - w->rect.top, clientArea.right - w->rect.left,
                     clientArea.bottom - w->rect.top};
    // By now WM_NCCREATE has succeeded, so a refusal takes the full path of destruction,
    // WM_DESTROY included.
    if (sendLocked(lock, w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if ((w = findWindow(hwnd)))
            destroyWindowLocked(lock, w);
        return nullptr;
    }
    if (!(w = findWindow(hwnd)))
        return nullptr;
    const int clientWidth = w->client.right - w->client.left;
    const int clientHeight = w->client.bottom - w->client.top;
    sendLocked(lock, w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(clientWidth, clientHeight));
    if (!(w = findWindow(hwnd)))
        return nullptr;
    sendLocked(lock, w, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
    if (!(w = findWindow(hwnd)))
        return nullptr;
    noteTopLevelChangedLocked(w);
    if (w->style & WS_VISIBLE) {
        invalidateLocked(w, nullptr, true, true);
        // A window made visible draws its menu bar at once; the client area waits for WM_PAINT.
        if (hasMenuBarLocked(w) || hasFrameScrollBarsLocked(w)) {
            sendLocked(lock, w, WM_NCPAINT, 1, 0);
            if (!(w = findWindow(hwnd)))
                return nullptr;
        }
        if (!child && !(exStyle & WS_EX_NOACTIVATE))
            activateLocked(lock, w, WA_ACTIVE);
    }
    // Painting or activation may have destroyed the window, so the handle is checked once more.
    return findWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A window can be destroyed only from the thread whose queue it was created on.
    if (w->queue != currentQueue()) {
        setLastErrorCode(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    destroyWindowLocked(lock, w);
    return TRUE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    return w && isVisible(w) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    UserLock lock;
    Window* p = findWindow(parent);
    Window* w = findWindow(hwnd);
    if (!p || !w)
        return FALSE;
    // Starts at the parent, so a window is not its own child; descendants at any depth count.
    for (w = w->parent; w; w = w->parent)
        if (w == p)
            return TRUE;
    return FALSE;
}

HWND GetParent(HWND hwnd)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (w->style & WS_CHILD)
        return w->parent ? w->parent->handle : nullptr;
    // An owner is reported for popups alone: an owned overlapped window gives null.
    return (w->style & WS_POPUP) && w->owner ? w->owner->handle : nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    Window* p = newParent ? findWindow(newParent) : nullptr;
    if (!w || (newParent && !p)) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const HWND old = w->parent ? w->parent->handle : nullptr;
    // Measured while the old parent is still linked, because the position on screen depends on it.
    // The window keeps that place: at 300 on screen, under a parent whose client area starts at
    // 250, its new left is 50.
    const RECT onScreen = windowRectOnScreen(w);
    removeFromSiblings(w);
    w->parent = p;
    RECT r = onScreen;
    if (p) {
        const POINT origin = clientOriginOnScreen(p);
        r = RECT{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
        p->children.insert(p->children.begin(), w);
    } else {
        state().topLevels.insert(state().topLevels.begin(), w);
    }
    w->rect = r;
    placeGLSurfacesLocked(w);
    return old;
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w)
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return w->parent ? w->parent->handle : nullptr;
    case GA_ROOT:
        return rootOf(w)->handle;
    case GA_ROOTOWNER: {
        Window* r = rootOf(w);
        // Climbs by turns from root to owner and from owner to its root, until a root has no
        // owner.
        while (r->owner)
            r = rootOf(r->owner);
        return r->handle;
    }
    default:
        return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT command)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w)
        return nullptr;
    // Front to back is top to bottom, so GW_HWNDNEXT goes to the window just below.
    const auto& siblings = w->parent ? w->parent->children : state().topLevels;
    const auto at = std::find(siblings.begin(), siblings.end(), w);
    switch (command) {
    case GW_HWNDFIRST:
        return siblings.front()->handle;
    case GW_HWNDLAST:
        return siblings.back()->handle;
    case GW_HWNDNEXT:
        return at + 1 != siblings.end() ? (*(at + 1))->handle : nullptr;
    case GW_HWNDPREV:
        return at != siblings.begin() ? (*(at - 1))->handle : nullptr;
    case GW_OWNER:
        return w->owner ? w->owner->handle : nullptr;
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front()->handle;
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    UserLock lock;
    // A null handle asks for the topmost top-level window instead of a first child.
    if (!hwnd)
        return state().topLevels.empty() ? nullptr : state().topLevels.front()->handle;
    Window* w = findWindow(hwnd);
    return w && !w->children.empty() ? w->children.front()->handle : nullptr;
}

HWND GetDesktopWindow()
{
    // The desktop is not a window of ours; a fixed value that no table hands
    // out stands for it.
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10010));
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    // For an unknown handle the function has already returned 0, leaving processId unwritten.
    if (processId)
        *processId = static_cast<DWORD>(::getpid());
    return w->queue->threadId;
}

// Walks the top-level windows from the top and returns the first match; children are not searched.
// A null class or title matches anything. Class names are compared without regard to case, titles
// exactly, against the text kept in the record and without sending WM_GETTEXT.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    UserLock lock;
    const std::u16string classKey = nameKey(className);
    for (Window* w : state().topLevels) {
        if (className) {
            // A class may be given as an atom, a small number in place of a pointer, which is
            // compared as a number.
            const bool byAtom = IS_INTRESOURCE(className);
            if (byAtom ? w->windowClass->atom != reinterpret_cast<std::uintptr_t>(className)
                       : !sameNameIgnoringCase(w->windowClass->name, classKey))
                continue;
        }
        if (windowName && w->text != windowName)
            continue;
        return w->handle;
    }
    return nullptr;
}

}  // namespace w32
