/*
 * Turns raw mouse, key and pointer events into window messages, and keeps the focus, active
 * window, capture, key states and cursor those messages depend on. An injected event updates the
 * asynchronous state at once and is put, still raw, on a thread's queue; convertInput picks the
 * target and builds the message when that thread retrieves, and applyKeyStateOfRemoved then brings
 * the synchronous key state up to it. The shared state lives in state() under UserLock. Sending a
 * message can run a window procedure that destroys windows, so a Window pointer has to be looked
 * up again by handle after a send.
 */
#include "platform/w32/input/input.h"

#include "platform/w32/core/backend.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/input/input_calls.h"
#include "platform/w32/input/input_hooks.h"

#include "foundation/core/program_clock.h"

#include <cstdlib>

namespace w32 {

using namespace detail;

namespace {

// Both double-click limits are inclusive: a second press 500 ms later and 4 pixels off on each
// axis still pairs with the first.
constexpr DWORD doubleClickMilliseconds = 500;
constexpr int doubleClickDistance = 4;
constexpr DWORD defaultHoverMilliseconds = 400;
constexpr int hoverDistance = 4;

// Walks up from hwnd through the parents, so a window counts as inside itself. Owners are not
// followed, and a handle that no longer names a window gives false.
bool isSelfOrDescendant(const Window* root, HWND hwnd)
{
    for (Window* w = findWindow(hwnd); w; w = w->parent)
        if (w == root)
            return true;
    return false;
}

// The window that takes the input aimed at `w`: a disabled child hands it to
// its parent, and nothing inside a disabled window takes any. A modal dialog
// disables its owner, and with it every control and canvas the owner holds.
Window* enabledTarget(Window* w)
{
    Window* target = w;
    // The walk goes on to the top after a match, so the outermost disabled window decides. A
    // disabled button in an enabled panel gives the panel; if the frame around both is disabled
    // too, the result is the frame's parent, or null when it has none.
    for (Window* a = w; a; a = a->parent)
        if (a->style & WS_DISABLED)
            target = a->parent;
    return target;
}

// The focus leaves a window (or its descendants) for nowhere.
void dropFocusWithin(UserLock& lock, Window* window)
{
    UserState& s = state();
    if (!s.focus || !isSelfOrDescendant(window, s.focus))
        return;
    const HWND lost = s.focus;
    // Cleared before the send, so a WM_KILLFOCUS handler that asks for the focus already gets
    // null, and a focus it sets itself is not overwritten afterwards.
    s.focus = nullptr;
    if (Window* f = findWindow(lost))
        sendLocked(lock, f, WM_KILLFOCUS, 0, 0);
}

// Builds the MK_ flags from the asynchronous key table, so they tell what is held now;
// noteAsyncState stores the result in the event to keep it for a later conversion.
WPARAM mouseKeys()
{
    const BYTE* keys = state().asyncKeyState;
    WPARAM flags = 0;
    if (keys[VK_LBUTTON] & 0x80)
        flags |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80)
        flags |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80)
        flags |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80)
        flags |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80)
        flags |= MK_CONTROL;
    return flags;
}

int buttonKey(int button) { return button == 1 ? VK_RBUTTON : button == 2 ? VK_MBUTTON : VK_LBUTTON; }

UINT clientMouseMessage(const InputEvent& e, bool doubleClick)
{
    // The button number indexes these tables directly, so it has to be 0, 1 or 2 for left, right
    // and middle; injectMouseInput maps other numbers to 0.
    static const UINT downs[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static const UINT ups[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    static const UINT doubles[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    switch (e.kind) {
    case InputEvent::MouseDown:
        return doubleClick ? doubles[e.button] : downs[e.button];
    case InputEvent::MouseUp:
        return ups[e.button];
    case InputEvent::MouseWheel:
        return WM_MOUSEWHEEL;
    default:
        return WM_MOUSEMOVE;
    }
}

// Hands an entry to the queue of the thread that owns its target now.
void handOver(ThreadQueue* queue, const QueuedInput& entry)
{
    // Still unconverted: the receiving thread does its own target search and hit test when it
    // retrieves, and may hand the entry on again if the target has changed by then.
    queue->input.push_back(entry);
    wakeQueue(queue);
}

// Posts WM_MOUSELEAVE to the tracked window, if it still exists, and ends the tracking: one
// TME_LEAVE request yields one message, and the window has to ask again.
void leaveTrackedWindow()
{
    UserState& s = state();
    if (Window* tracked = findWindow(s.leaveTracked))
        postLocked(tracked->queue, s.leaveTracked, WM_MOUSELEAVE, 0, 0);
    s.leaveTracked = nullptr;
}

void trackLeaveAndHover(Window* target, LRESULT hit, POINT screen)
{
    UserState& s = state();
    // Moving from the client area onto the frame of the same window counts as leaving, hence the
    // hit test beside the handle.
    if (s.leaveTracked && (s.leaveTracked != target->handle || hit != HTCLIENT))
        leaveTrackedWindow();
    // Hover timers are searched in every queue, since the window left behind may belong to another
    // thread than the new target.
    for (ThreadQueue* queue : s.queues)
        for (auto it = queue->timers.begin(); it != queue->timers.end();) {
            if (!it->hover) {
                ++it;
                continue;
            }
            if (it->hwnd != target->handle) {
                it = queue->timers.erase(it);  // left the window: no hover
                continue;
            }
            // A move beyond the limit restarts the full wait from the new point. With a hover
            // begun at (100, 100), going to (104, 100) leaves the deadline alone and (105, 100)
            // resets it.
            if (std::abs(screen.x - it->hoverPoint.x) > hoverDistance ||
                std::abs(screen.y - it->hoverPoint.y) > hoverDistance) {
                it->hoverPoint = screen;
                it->due = kyOS::clockNow() + it->interval;
            }
            ++it;
        }
}

// Compares this press with the remembered one and, when they do not pair, remembers this one
// instead. It changes state on each call, so it has to run once per press.
bool isDoubleClick(Window* target, const InputEvent& e)
{
    UserState& s = state();
    const bool same = s.lastClickWindow == target->handle && s.lastClickButton == e.button &&
                      e.time - s.lastClickTime <= doubleClickMilliseconds &&
                      std::abs(e.pt.x - s.lastClickPoint.x) <= doubleClickDistance &&
                      std::abs(e.pt.y - s.lastClickPoint.y) <= doubleClickDistance;
    if (same) {
        s.lastClickWindow = nullptr;  // a third click starts over
        // The pair is used up even if the class lacks CS_DBLCLKS; the second press then goes out
        // as a plain button-down.
        return (target->windowClass->info.style & CS_DBLCLKS) != 0;
    }
    s.lastClickWindow = target->handle;
    s.lastClickButton = e.button;
    s.lastClickTime = e.time;
    s.lastClickPoint = e.pt;
    return false;
}

// Chooses the window, asks it which part was hit, activates it if needed, sets the cursor and
// fills in entry.message. False means no message here: the event was dropped, eaten by the
// activation or handed to another thread. Captured input skips the hit test, activation and
// WM_SETCURSOR and counts as client input wherever the pointer is.
bool convertMouse(UserLock& lock, ThreadQueue* queue, QueuedInput& entry)
{
    UserState& s = state();
    const InputEvent& e = entry.event;
    Window* w = findWindow(s.capture);
    const bool captured = w != nullptr;
    if (!w) {
        w = enabledTarget(windowAtLocked(e.pt));
        if (!w) {
            // Over no window that takes input: a tracked window has been left.
            leaveTrackedWindow();
            s.cursorWindow = nullptr;
            return false;  // a disabled window gets no input
        }
    }
    // Checked before the sends below, so that the owner's thread and not this one goes through hit
    // testing and activation.
    if (w->queue != queue) {
        handOver(w->queue, entry);
        return false;
    }
    HWND hwnd = w->handle;
    LRESULT hit = HTCLIENT;
    if (!captured) {
        for (;;) {
            hit = sendLocked(lock, w, WM_NCHITTEST, 0, MAKELPARAM(e.pt.x, e.pt.y));
            // The handle outlives the pointer: the procedure just run may have destroyed the
            // window, and then the event is dropped.
            if (!(w = findWindow(hwnd)))
                return false;
            if (hit != HTTRANSPARENT || !w->parent)
                break;
            w = w->parent;  // see-through: the window beneath takes it
            hwnd = w->handle;
        }
        if (hit == HTERROR || hit == HTTRANSPARENT || hit == HTNOWHERE)
            return false;
    }
    // The order of the tests matters: isDoubleClick records the press, so moves, releases and
    // presses on the frame must not reach it.
    const bool doubleClick = e.kind == InputEvent::MouseDown && hit == HTCLIENT && isDoubleClick(w, e);
    UINT message = clientMouseMessage(e, doubleClick);
    const bool client = hit == HTCLIENT || message == WM_MOUSEWHEEL;
    // The non-client messages follow WM_NCMOUSEMOVE in the same order, so the offset carries over:
    // WM_LBUTTONDOWN, 0x0201 - 0x0200 + 0x00A0, becomes WM_NCLBUTTONDOWN, 0x00A1.
    if (!client)
        message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    bool eat = false;
    if (!captured) {
        Window* top = rootOf(w);
        // A press in a window whose root is not active first asks with WM_MOUSEACTIVATE. The
        // answer settles two separate things: whether to activate, and whether the press itself is
        // swallowed. MA_NOACTIVATEANDEAT does only the second.
        if (e.kind == InputEvent::MouseDown && top->handle != s.active) {
            const LRESULT answer = sendLocked(lock, w, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                                              MAKELPARAM(static_cast<int>(hit), static_cast<int>(message)));
            if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && (top = findWindow(top->handle)))
                activateLocked(lock, top, WA_CLICKACTIVE);
            eat = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
            if (!(w = findWindow(hwnd)))
                return false;
        }
        if (e.kind != InputEvent::MouseWheel) {
            sendLocked(lock, w, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                       MAKELPARAM(static_cast<int>(hit), static_cast<int>(message)));
            if (!(w = findWindow(hwnd)))
                return false;
        }
    }
    trackLeaveAndHover(w, hit, e.pt);
    s.cursorWindow = hwnd;
    // An eaten press has still updated the tracking and cursorWindow, for the pointer really is
    // there; only its message is withheld.
    if (eat)
        return false;
    MSG msg{hwnd, message, 0, 0, e.time, e.pt, 0};
    if (message == WM_MOUSEWHEEL) {
        // The keys noted when the event came in win over those held now, since the queue may be
        // read much later. Wheel messages keep screen coordinates, unlike the client messages
        // below.
        msg.wParam = MAKEWPARAM(static_cast<int>(e.keysNoted ? e.mouseKeys : mouseKeys()), e.wheelDelta);
        msg.lParam = MAKELPARAM(e.pt.x, e.pt.y);
    } else if (client) {
        // Under capture the pointer may be left of or above the client area, so coordinates can be
        // negative: origin (200, 150) and pointer (190, 160) give (-10, 10).
        const POINT origin = clientOriginOnScreen(w);
        msg.wParam = e.keysNoted ? e.mouseKeys : mouseKeys();
        msg.lParam = MAKELPARAM(e.pt.x - origin.x, e.pt.y - origin.y);
    } else {
        msg.wParam = static_cast<WPARAM>(hit);
        msg.lParam = MAKELPARAM(e.pt.x, e.pt.y);
    }
    entry.message = msg;
    entry.converted = true;
    return true;
}

// Keys go to the focus, or to the active window when there is no focus. If the target or a window
// around it is disabled the key is lost; unlike mouse input it is not passed to the parent.
bool convertKey(ThreadQueue* queue, QueuedInput& entry)
{
    UserState& s = state();
    const InputEvent& e = entry.event;
    const HWND target = s.focus ? s.focus : s.active;
    Window* w = findWindow(target);
    if (!w || enabledTarget(w) != w)
        return false;
    if (w->queue != queue) {
        handOver(w->queue, entry);
        return false;
    }
    const bool alt = e.keysNoted ? e.altDown : (s.asyncKeyState[VK_MENU] & 0x80) != 0;
    // Without a focus the active window gets system keys even when Alt is up. VK_MENU is tested by
    // itself because on its release the noted Alt state is already up.
    const bool system = alt || e.vk == VK_MENU || e.vk == VK_F10 || !s.focus;
    UINT message = e.down ? WM_KEYDOWN : WM_KEYUP;
    if (system)
        message = e.down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    // Bit 29 tells that Alt is held, bit 30 that the key was down before, bit 31 that it is being
    // released. Without Alt, a first press gives 0x00000001, an auto-repeat 0x40000001 and a
    // release 0xC0000001.
    DWORD bits = 1;  // repeat count
    if (alt && system)
        bits |= 1u << 29;
    if (!e.down || e.repeat)
        bits |= 1u << 30;  // the key was down before
    if (!e.down)
        bits |= 1u << 31;
    MSG msg{target, message, static_cast<WPARAM>(e.vk), static_cast<LPARAM>(bits), e.time, s.cursorPos, 0};
    // The typed text travels in lPrivate, first unit in the low half, for TranslateMessage to turn
    // into character messages.
    if (e.down)
        msg.lPrivate = static_cast<DWORD>(e.text[0]) | (static_cast<DWORD>(e.text[1]) << 16);
    entry.message = msg;
    entry.converted = true;
    return true;
}

// Message and wParam come ready in the event; only the target is found here. Capture applies as
// for the mouse, but a disabled target drops the event instead of giving it to the parent.
bool convertPointer(ThreadQueue* queue, QueuedInput& entry)
{
    const InputEvent& e = entry.event;
    Window* w = findWindow(state().capture);
    if (!w)
        w = windowAtLocked(e.pt);
    if (!w || enabledTarget(w) != w)
        return false;
    if (w->queue != queue) {
        handOver(w->queue, entry);
        return false;
    }
    entry.message = MSG{w->handle, e.pointerMessage, e.pointerWParam, MAKELPARAM(e.pt.x, e.pt.y), e.time, e.pt, 0};
    entry.converted = true;
    return true;
}

// A first guess at the receiving thread, made without sending anything. The converters decide
// afresh at retrieval and hand the entry over if the target then belongs to another thread.
ThreadQueue* queueForRawInput(const InputEvent& e)
{
    UserState& s = state();
    Window* w = nullptr;
    if (e.kind == InputEvent::Key) {
        w = findWindow(s.focus ? s.focus : s.active);
    } else {
        w = findWindow(s.capture);
        if (!w)
            w = windowAtLocked(e.pt);
        // Over no window: the thread the pointer was with learns that it left.
        if (!w)
            w = findWindow(s.cursorWindow);
        if (!w)
            w = findWindow(s.leaveTracked);
    }
    return w ? w->queue : nullptr;
}

// Runs as input arrives, ahead of the messages, so GetAsyncKeyState can already show a key whose
// WM_KEYDOWN is still queued.
void noteAsyncState(InputEvent& e)
{
    BYTE* keys = state().asyncKeyState;
    switch (e.kind) {
    case InputEvent::MouseDown:
        keys[buttonKey(e.button)] |= 0x80;
        break;
    case InputEvent::MouseUp:
        keys[buttonKey(e.button)] &= 0x7F;
        break;
    case InputEvent::Key:
        if (e.down)
            keys[e.vk & 0xFF] |= 0x80;
        else
            keys[e.vk & 0xFF] &= 0x7F;
        break;
    default:
        break;
    }
    if (e.kind != InputEvent::Key)
        state().cursorPos = e.pt;
    // Noted after the table has changed, so a button-down carries its own MK_ flag and a button-up
    // no longer does.
    e.keysNoted = true;
    e.mouseKeys = mouseKeys();
    e.altDown = (keys[VK_MENU] & 0x80) != 0;
}

void deactivate(UserLock& lock, Window* w, HWND next)
{
    const HWND hwnd = w->handle;
    sendLocked(lock, w, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(next));
    if ((w = findWindow(hwnd)))
        sendLocked(lock, w, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, w->minimized), reinterpret_cast<LPARAM>(next));
}

void sendActivateApp(UserLock& lock, ThreadQueue* queue, BOOL active, DWORD otherThread)
{
    // Handles are collected first because a WM_ACTIVATEAPP handler may create or destroy top-level
    // windows, which would upset a loop over topLevels itself.
    std::vector<HWND> tops;
    for (Window* top : state().topLevels)
        if (top->queue == queue)
            tops.push_back(top->handle);
    for (HWND h : tops)
        if (Window* w = findWindow(h))
            sendLocked(lock, w, WM_ACTIVATEAPP, static_cast<WPARAM>(active), otherThread);
}

}  // namespace

namespace detail {

// The entry is filled in only when the result is true. On false the caller must not put it back:
// it was dropped or already sits in another queue.
bool convertInput(UserLock& lock, ThreadQueue* queue, QueuedInput& entry)
{
    switch (entry.event.kind) {
    case InputEvent::Key:
        return convertKey(queue, entry);
    case InputEvent::Pointer:
        return convertPointer(queue, entry);
    default:
        return convertMouse(lock, queue, entry);
    }
}

void applyKeyStateOfRemoved(const MSG& msg)
{
    BYTE* keys = state().keyState;
    // The low bit flips only when the key was up, so auto-repeat does not toggle it. From 0x00 a
    // press gives 0x81, repeats keep 0x81, the release leaves 0x01, and the next press gives 0x80.
    auto press = [keys](int vk) {
        if (!(keys[vk] & 0x80))
            keys[vk] ^= 0x01;
        keys[vk] |= 0x80;
    };
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        press(static_cast<int>(msg.wParam & 0xFF));
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        keys[msg.wParam & 0xFF] &= 0x7F;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        press(VK_LBUTTON);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
        press(VK_RBUTTON);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        press(VK_MBUTTON);
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        keys[VK_LBUTTON] &= 0x7F;
        break;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
        keys[VK_RBUTTON] &= 0x7F;
        break;
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP:
        keys[VK_MBUTTON] &= 0x7F;
        break;
    default:
        break;
    }
}

void queueRawInput(const InputEvent& event, bool atFront)
{
    ThreadQueue* queue = queueForRawInput(event);
    if (!queue && event.kind != InputEvent::Key && event.kind != InputEvent::Pointer) {
        // The pointer is over no window at all: whatever it was over is left.
        leaveTrackedWindow();
        state().cursorWindow = nullptr;
    }
    // With no focus and no active window a key has nowhere to go and is lost here; it is not kept
    // for a window that appears later.
    if (!queue || !queue->alive)
        return;
    QueuedInput entry;
    entry.event = event;
    if (atFront)
        queue->input.push_front(entry);
    else
        queue->input.push_back(entry);
    wakeQueue(queue);
}

// Moves activation to the root of the window, or to the modal dialog in front of it. The old side
// is told first, then WM_ACTIVATEAPP goes out if the thread changes, then the new window is raised
// and told. Handlers run on the way may destroy windows or activate another.
void activateLocked(UserLock& lock, Window* window, WORD how)
{
    UserState& s = state();
    Window* top = rootOf(window);
    // A dialog running modal keeps the keyboard from the windows it stands
    // in front of, however they are shown or chosen.
    for (Window* modal = modalInFront(top); modal; modal = modalInFront(top))
        top = modal;
    const HWND hwnd = top->handle;
    const HWND old = s.active;
    if (old == hwnd)
        return;
    Window* oldWindow = findWindow(old);
    ThreadQueue* oldQueue = oldWindow ? oldWindow->queue : nullptr;
    const DWORD oldThread = oldQueue ? oldQueue->threadId : 0;
    if (oldWindow)
        dropFocusWithin(lock, oldWindow);
    // Set after the old focus is dropped and before the old window hears of its deactivation, so
    // its handlers already see the new active window.
    s.active = hwnd;
    if ((oldWindow = findWindow(old)))
        deactivate(lock, oldWindow, hwnd);
    if (!(top = findWindow(hwnd)))
        return;
    if (oldQueue != top->queue) {
        if (oldQueue)
            sendActivateApp(lock, oldQueue, FALSE, top->queue->threadId);
        if ((top = findWindow(hwnd)))
            sendActivateApp(lock, top->queue, TRUE, oldThread);
    }
    // A handler may have activated something else meanwhile; going on would raise and announce a
    // window that is no longer active.
    if (!(top = findWindow(hwnd)) || s.active != hwnd)
        return;
    if (inputHooks().setWindowPosLocked)
        inputHooks().setWindowPosLocked(lock, top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if ((top = findWindow(hwnd)))
        sendLocked(lock, top, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
    if ((top = findWindow(hwnd)))
        sendLocked(lock, top, WM_ACTIVATE, MAKEWPARAM(how, top->minimized), reinterpret_cast<LPARAM>(old));
}

void setFocusLocked(UserLock& lock, HWND hwnd)
{
    UserState& s = state();
    Window* w = findWindow(hwnd);
    if (hwnd && !w)
        return;
    // A focus in a window that is not active first activates its root, or the modal dialog in
    // front of it. The handlers this runs may destroy the window, hence the second lookup.
    if (w && rootOf(w)->handle != s.active) {
        activateLocked(lock, w, WA_ACTIVE);
        if (!findWindow(hwnd))
            return;
    }
    const HWND old = s.focus;
    if (old == hwnd)
        return;
    s.focus = hwnd;
    if (Window* oldWindow = findWindow(old))
        sendLocked(lock, oldWindow, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // If the WM_KILLFOCUS handler moved the focus again, that later choice stands and WM_SETFOCUS
    // is not sent for this one.
    if (s.focus == hwnd && (w = findWindow(hwnd)))
        sendLocked(lock, w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

// Stores the new holder before telling the old one, so GetCapture inside WM_CAPTURECHANGED gives
// the new window. Null releases the capture; setting the same window again sends nothing.
void setCaptureLocked(UserLock& lock, HWND hwnd)
{
    UserState& s = state();
    const HWND old = s.capture;
    s.capture = hwnd;
    if (old && old != hwnd)
        if (Window* w = findWindow(old))
            sendLocked(lock, w, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
}

// Has to run while the window's handle still resolves. Capture goes first, then focus, then
// activation, with their messages; the remembered handles are cleared last, since handlers run
// before that may set them again.
void forgetInputOf(UserLock& lock, Window* window)
{
    UserState& s = state();
    const HWND hwnd = window->handle;
    if (s.capture && isSelfOrDescendant(window, s.capture))
        setCaptureLocked(lock, nullptr);
    if (!(window = findWindow(hwnd)))
        return;
    dropFocusWithin(lock, window);
    if (!(window = findWindow(hwnd)))
        return;
    if (s.active == hwnd) {
        s.active = nullptr;
        Window* owner = window->owner;
        deactivate(lock, window, nullptr);
        if (owner && findWindow(owner->handle) && (owner->style & WS_VISIBLE))
            activateLocked(lock, owner, WA_ACTIVE);
    }
    if ((window = findWindow(hwnd))) {
        for (HWND* h : {&s.leaveTracked, &s.cursorWindow, &s.lastClickWindow})
            if (*h && isSelfOrDescendant(window, *h))
                *h = nullptr;
    }
}

}  // namespace detail

HWND SetFocus(HWND hwnd)
{
    UserLock lock;
    const HWND old = state().focus;
    // Null is a valid argument and clears the focus. A null result means a bad handle or no
    // earlier focus; the error code is set only for the first.
    if (hwnd && !findWindow(hwnd)) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    setFocusLocked(lock, hwnd);
    return old;
}

HWND GetFocus()
{
    UserLock lock;
    return state().focus;
}

HWND SetActiveWindow(HWND hwnd)
{
    UserLock lock;
    const HWND old = state().active;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    activateLocked(lock, w, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow()
{
    UserLock lock;
    return state().active;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    // SetActiveWindow returns null also when nothing was active before, so null counts as failure
    // only if the window is not active now.
    if (!SetActiveWindow(hwnd) && GetActiveWindow() != hwnd)
        return FALSE;
    activeBackend().topLevelBroughtForward(hwnd);
    return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetCapture(HWND hwnd)
{
    UserLock lock;
    const HWND old = state().capture;
    if (findWindow(hwnd))
        setCaptureLocked(lock, hwnd);
    return old;
}

BOOL ReleaseCapture()
{
    UserLock lock;
    setCaptureLocked(lock, nullptr);
    return TRUE;
}

HWND GetCapture()
{
    UserLock lock;
    return state().capture;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // The window is already in the state asked for, so no WM_ENABLE goes out.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        dropFocusWithin(lock, w);
        // A drag inside the window ends with it: nothing inside takes input now.
        if ((w = findWindow(hwnd)) && state().capture && isSelfOrDescendant(w, state().capture))
            setCaptureLocked(lock, nullptr);
    }
    if ((w = findWindow(hwnd)))
        sendLocked(lock, w, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    // Looks at the window's own style alone: a child of a disabled window still counts as enabled
    // here, though enabledTarget gives it no input.
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

SHORT GetKeyState(int virtualKey)
{
    UserLock lock;
    const BYTE v = state().keyState[virtualKey & 0xFF];
    // The sign bit of the SHORT carries the down state: 0x81 becomes 0xFF81, or -127, and 0x01
    // stays 1.
    return static_cast<SHORT>(((v & 0x80) ? 0xFF80 : 0) | (v & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey)
{
    UserLock lock;
    return (state().asyncKeyState[virtualKey & 0xFF] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    UserLock lock;
    UserState& s = state();
    Window* w = findWindow(track->hwndTrack);
    // A query is answered before the handle is checked, so hwndTrack need not name a window.
    if (track->dwFlags & TME_QUERY) {
        track->dwFlags = 0;
        if (s.leaveTracked) {
            track->dwFlags |= TME_LEAVE;
            track->hwndTrack = s.leaveTracked;
        }
        return TRUE;
    }
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    auto& timers = w->queue->timers;
    auto hoverOf = [&]() {
        for (auto it = timers.begin(); it != timers.end(); ++it)
            if (it->hover && it->hwnd == w->handle)
                return it;
        return timers.end();
    };
    if (track->dwFlags & TME_CANCEL) {
        if ((track->dwFlags & TME_LEAVE) && s.leaveTracked == w->handle)
            s.leaveTracked = nullptr;
        if (track->dwFlags & TME_HOVER) {
            auto it = hoverOf();
            if (it != timers.end())
                timers.erase(it);
        }
        return TRUE;
    }
    if (track->dwFlags & TME_LEAVE) {
        // Asked while the pointer is elsewhere: the leave is due at once.
        if (s.cursorWindow != w->handle)
            postLocked(w->queue, w->handle, WM_MOUSELEAVE, 0, 0);
        else
            s.leaveTracked = w->handle;
    }
    if (track->dwFlags & TME_HOVER) {
        const DWORD ms = track->dwHoverTime == HOVER_DEFAULT ? defaultHoverMilliseconds : track->dwHoverTime;
        auto it = hoverOf();
        // A window has one hover timer, and a second request restarts it with the new time. After
        // push_back the iterator is taken anew, since growth invalidates the old one.
        if (it == timers.end()) {
            Timer hover;
            hover.hover = true;
            hover.hwnd = w->handle;
            timers.push_back(hover);
            it = timers.end() - 1;
        }
        it->interval = static_cast<std::int64_t>(ms) * kyOS::nanosecondsPerMillisecond;
        it->due = kyOS::clockNow() + it->interval;
        it->hoverPoint = s.cursorPos;
        // A sleeping thread must work out its wait again, because this deadline may come before
        // the one it sleeps on.
        wakeQueue(w->queue);
    }
    return TRUE;
}

UINT GetDoubleClickTime() { return doubleClickMilliseconds; }

HCURSOR SetCursor(HCURSOR cursor)
{
    UserLock lock;
    const HCURSOR old = state().cursor;
    state().cursor = cursor;
    activeBackend().setCursor(cursor);
    return old;
}

HCURSOR GetCursor()
{
    UserLock lock;
    return state().cursor;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    UserLock lock;
    *point = state().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    // Goes in as a mouse move, so GetCursorPos follows at once and the window under the new point
    // is found and told as for a real move.
    injectMouseInput(InjectedMouse::Move, 0, POINT{x, y}, 0);
    return TRUE;
}

void injectMouseInput(InjectedMouse kind, int button, POINT screen, int wheelDelta)
{
    UserLock lock;
    InputEvent e{};
    e.kind = kind == InjectedMouse::Down    ? InputEvent::MouseDown
             : kind == InjectedMouse::Up    ? InputEvent::MouseUp
             : kind == InjectedMouse::Wheel ? InputEvent::MouseWheel
                                            : InputEvent::MouseMove;
    e.button = button < 0 || button > 2 ? 0 : button;
    e.pt = screen;
    e.wheelDelta = wheelDelta;
    e.time = tickCountNow();
    noteAsyncState(e);
    queueRawInput(e, false);
}

void injectKeyInput(int virtualKey, bool down, const char16_t* text)
{
    UserLock lock;
    InputEvent e{};
    e.kind = InputEvent::Key;
    e.vk = virtualKey & 0xFF;
    e.down = down;
    // Read before noteAsyncState sets the down bit; afterwards a first press would look like a
    // repeat.
    e.repeat = down && (state().asyncKeyState[e.vk] & 0x80);
    if (down && text) {
        e.text[0] = text[0];
        // The second unit is read only after a nonzero first, so a string holding just its
        // terminator is not read past the end.
        if (text[0])
            e.text[1] = text[1];
    }
    e.time = tickCountNow();
    noteAsyncState(e);
    queueRawInput(e, false);
}

}  // namespace w32
