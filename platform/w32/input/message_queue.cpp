/*
 * Sends, posts, retrieves, translates and dispatches messages. Retrieval pumps the back end, then
 * peekLocked serves sent messages and tries posted messages, input, quit, painting and timers in
 * that order; GetMessageW repeats this and sleeps between tries. Input becomes messages only at
 * this point, while paint, timer and quit messages are made on the spot from flags and deadlines.
 * TranslateMessage has to run right after the key message was removed, because it reads the key
 * state and puts characters at the front of the posted messages.
 */
#include "platform/w32/input/message_queue.h"
#include "platform/w32/gdi/invalidation.h"

#include "platform/w32/core/backend.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/input/input_calls.h"

#include "foundation/core/program_clock.h"

namespace w32 {

using namespace detail;

namespace {

bool inRange(UINT message, UINT low, UINT high)
{
    // The pair 0, 0 means no filter; otherwise both ends belong to the range.
    return (low == 0 && high == 0) || (message >= low && message <= high);
}

// A null filter takes everything, HWND_THREAD_ONLY takes messages without a window, and another
// filter takes its own messages and those of its descendants at any depth.
bool matchesWindow(HWND messageWindow, HWND filter)
{
    if (!filter)
        return true;
    if (filter == HWND_THREAD_ONLY)
        return messageWindow == nullptr;
    if (messageWindow == filter)
        return true;
    Window* w = findWindow(messageWindow);
    for (w = w ? w->parent : nullptr; w; w = w->parent)
        if (w->handle == filter)
            return true;
    return false;
}

bool needsPaint(const Window* w) { return pixman_region32_not_empty(&w->update) || w->internalPaint; }

// Searches depth first, parent before children. A hidden window ends the search of its whole
// subtree, but one of another thread does not, since its children may belong to this queue.
Window* windowToPaint(ThreadQueue* queue, Window* w, HWND filter)
{
    if (!(w->style & WS_VISIBLE))
        return nullptr;
    if (w->queue == queue && needsPaint(w) && matchesWindow(w->handle, filter))
        return w;
    for (Window* child : w->children)
        if (Window* found = windowToPaint(queue, child, filter))
            return found;
    return nullptr;
}

MSG made(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MSG{hwnd, message, wParam, lParam, tickCountNow(), state().cursorPos, 0};
}

bool takeInput(UserLock& lock, ThreadQueue* queue, MSG* msg, HWND hwnd, UINT low, UINT high, bool remove)
{
    for (std::size_t i = 0; i < queue->input.size();) {
        if (!queue->input[i].converted) {
            // Taken out before the conversion, because that may run window procedures, which may
            // retrieve messages and change the queue. For the same reason the index is clamped
            // before the entry goes back in.
            QueuedInput entry = queue->input[i];
            queue->input.erase(queue->input.begin() + static_cast<std::ptrdiff_t>(i));
            if (!convertInput(lock, queue, entry))
                continue;  // dropped, or handed to another thread
            i = std::min(i, queue->input.size());
            queue->input.insert(queue->input.begin() + static_cast<std::ptrdiff_t>(i), entry);
        }
        const QueuedInput& entry = queue->input[i];
        // An entry the filter refuses stays in place, already converted, so a later call uses the
        // same message without a second hit test.
        if (matchesWindow(entry.message.hwnd, hwnd) && inRange(entry.message.message, low, high)) {
            *msg = entry.message;
            if (remove) {
                const InputEvent event = entry.event;
                queue->input.erase(queue->input.begin() + static_cast<std::ptrdiff_t>(i));
                applyKeyStateOfRemoved(*msg);
                if (event.kind == InputEvent::Pointer)
                    notePointerMessageRemoved(event);
            }
            return true;
        }
        ++i;
    }
    return false;
}

bool takeTimer(ThreadQueue* queue, MSG* msg, HWND hwnd, UINT low, UINT high, bool remove)
{
    // One reading serves the whole call. A 100 ms timer due at 1000 and removed at 1350 gives one
    // WM_TIMER and is next due at 1450.
    const std::int64_t now = kyOS::clockNow();
    Timer* due = nullptr;
    for (Timer& timer : queue->timers) {
        const UINT message = timer.hover ? WM_MOUSEHOVER : WM_TIMER;
        // Of the due timers that pass the filter the longest overdue wins, so a short interval
        // does not crowd out a longer one.
        if (timer.due <= now && matchesWindow(timer.hwnd, hwnd) && inRange(message, low, high) &&
            (!due || timer.due < due->due))
            due = &timer;
    }
    if (!due)
        return false;
    if (due->hover) {
        POINT p = due->hoverPoint;
        if (Window* w = findWindow(due->hwnd)) {
            const POINT origin = clientOriginOnScreen(w);
            p = POINT{p.x - origin.x, p.y - origin.y};
        }
        *msg = made(due->hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(p.x, p.y));
        // A hover fires once per request, so its timer goes with the message.
        if (remove)
            queue->timers.erase(queue->timers.begin() + (due - queue->timers.data()));
        return true;
    }
    *msg = made(due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->procedure));
    // Overdue ticks come as one: the next is a full interval from now.
    if (remove)
        due->due = now + due->interval;
    return true;
}

bool peekLocked(UserLock& lock, ThreadQueue* queue, MSG* msg, HWND hwnd, UINT low, UINT high, UINT flags)
{
    serveSentMessages(lock, queue);
    // Recorded before the search, so that WaitMessage does not return for arrivals this call has
    // already looked at.
    queue->seenArrivals = queue->arrivals;
    const bool remove = (flags & PM_REMOVE) != 0;
    // The high word of the flags may pick kinds of messages by QS_ bits; zero there means all
    // kinds.
    const UINT kinds = (flags >> 16) ? (flags >> 16) : 0xFFFFu;
    if (kinds & QS_POSTMESSAGE) {
        for (auto it = queue->posted.begin(); it != queue->posted.end();) {
            if (it->hwnd && !findWindow(it->hwnd)) {
                it = queue->posted.erase(it);  // its window is gone
                continue;
            }
            if (matchesWindow(it->hwnd, hwnd) && inRange(it->message, low, high)) {
                *msg = *it;
                if (remove)
                    queue->posted.erase(it);
                return true;
            }
            ++it;
        }
    }
    if ((kinds & QS_INPUT) && takeInput(lock, queue, msg, hwnd, low, high, remove))
        return true;
    // Quit waits until no matching posted message or input is left, and ignores the window and
    // range filters. A peek without PM_REMOVE leaves it pending.
    if ((kinds & QS_POSTMESSAGE) && queue->quitPosted) {
        *msg = made(nullptr, WM_QUIT, static_cast<WPARAM>(queue->quitCode), 0);
        if (remove)
            queue->quitPosted = false;
        return true;
    }
    if ((kinds & QS_PAINT) && queue->windowsNeedingPaint > 0 && inRange(WM_PAINT, low, high)) {
        for (Window* top : state().topLevels)
            if (Window* w = windowToPaint(queue, top, hwnd)) {
                *msg = made(w->handle, WM_PAINT, 0, 0);
                // WM_PAINT keeps coming while the update region is not empty, for removal does not
                // empty it. A paint asked for without a region is settled by the removal itself,
                // or it would repeat without end.
                if (remove && !pixman_region32_not_empty(&w->update)) {
                    w->internalPaint = false;
                    updatePaintCount(w);
                }
                return true;
            }
    }
    if ((kinds & QS_TIMER) && takeTimer(queue, msg, hwnd, low, high, remove))
        return true;
    return false;
}

void noteRetrieved(ThreadQueue* queue, const MSG& msg)
{
    queue->lastMessageTime = msg.time;
    queue->lastMessagePoint = msg.pt;
}

bool validFilter(HWND hwnd) { return !hwnd || hwnd == HWND_THREAD_ONLY || findWindow(hwnd); }

// The control character a key types when the back end attached no text to
// it (back ends leave control characters to the key): the editing keys, and
// Ctrl with a letter. 0 for a key that types nothing.
char16_t controlCharacterOf(WPARAM key, bool control)
{
    switch (key) {
    case VK_BACK:
        return control ? 0x7F : 0x08;
    case VK_TAB:
        return control ? 0 : 0x09;
    case VK_RETURN:
        return control ? 0x0A : 0x0D;
    case VK_ESCAPE:
        return 0x1B;
    default:
        // Letter key codes equal the capital letters, so Ctrl+C gives 67 - 65 + 1 = 3.
        if (control && key >= 'A' && key <= 'Z')
            return static_cast<char16_t>(key - 'A' + 1);
        return 0;
    }
}

}  // namespace

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    // 0 may also be the window's own answer; the error code is what marks a missing window.
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return sendLocked(lock, w, message, wParam, lParam);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    UserLock lock;
    if (!hwnd)
        return postLocked(currentQueue(), nullptr, message, wParam, lParam) ? TRUE : FALSE;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return postLocked(w->queue, hwnd, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    UserLock lock;
    ThreadQueue* queue = queueOfThread(threadId);
    if (!queue) {
        setLastErrorCode(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    // A quit asked of another thread is its queue's quit, as PostQuitMessage
    // on that thread would make it: every loop there sees it, also one that
    // takes only a window's messages, and ends handing it outward.
    if (message == WM_QUIT) {
        queue->quitPosted = true;
        queue->quitCode = static_cast<int>(wParam);
        wakeQueue(queue);
        return TRUE;
    }
    return postLocked(queue, nullptr, message, wParam, lParam) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode)
{
    UserLock lock;
    ThreadQueue* queue = currentQueue();
    // A flag and not a queued entry, so messages already posted still come first, and a second
    // call before retrieval merely replaces the exit code.
    queue->quitPosted = true;
    queue->quitCode = exitCode;
    wakeQueue(queue);
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    // Runs ahead of the lock: raw input enters through the inject calls, which take UserLock
    // themselves.
    activeBackend().pumpNativeEvents();
    UserLock lock;
    ThreadQueue* queue = currentQueue();
    if (!validFilter(hwnd)) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!peekLocked(lock, queue, msg, hwnd, filterMin, filterMax, removeFlags))
        return FALSE;
    if (removeFlags & PM_REMOVE)
        noteRetrieved(queue, *msg);
    return TRUE;
}

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    activeBackend().pumpNativeEvents();
    UserLock lock;
    ThreadQueue* queue = currentQueue();
    if (!validFilter(hwnd)) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        // -1 is nonzero, so a loop that tests only for zero would go on after a bad handle;
        // callers have to check for it.
        return -1;
    }
    // The wait is given the next timer deadline, so a timer is served even if nothing arrives.
    while (!peekLocked(lock, queue, msg, hwnd, filterMin, filterMax, PM_REMOVE))
        waitQueue(queue, nextTimerDeadline(queue));
    noteRetrieved(queue, *msg);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage()
{
    UserLock lock;
    ThreadQueue* queue = currentQueue();
    for (;;) {
        serveSentMessages(lock, queue);
        // Arrivals not yet looked at end the wait at once. They are marked seen below, so a second
        // WaitMessage sleeps even if nobody retrieved the first message.
        if (queue->arrivals != queue->seenArrivals)
            break;
        const std::int64_t deadline = nextTimerDeadline(queue);
        if (deadline >= 0 && deadline <= kyOS::clockNow())
            break;
        waitQueue(queue, deadline);
    }
    queue->seenArrivals = queue->arrivals;
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg)
        return FALSE;
    const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const bool key = keyDown || msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
    // The result says whether this was a key message, not whether it produced a character.
    if (!keyDown)
        return key ? TRUE : FALSE;
    const UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    UserLock lock;
    // A character beyond 16 bits comes as two units, low half first: 0xDE00D83D gives D83D and
    // then DE00.
    char16_t units[2] = {static_cast<char16_t>(msg->lPrivate & 0xFFFF), static_cast<char16_t>(msg->lPrivate >> 16)};
    if (!units[0] && msg->message == WM_KEYDOWN) {
        // The key state is the one of this message: it was just removed.
        const BYTE* keys = state().keyState;
        if (!(keys[VK_MENU] & 0x80))
            units[0] = controlCharacterOf(msg->wParam, (keys[VK_CONTROL] & 0x80) != 0);
    }
    if (!units[0])
        return TRUE;
    ThreadQueue* queue = currentQueue();
    // The characters come next, before anything posted earlier.
    auto at = queue->posted.begin();
    for (char16_t unit : units)
        if (unit) {
            // The insertion returns the new element; stepping past it keeps the second unit behind
            // the first.
            at = queue->posted.insert(at, made(msg->hwnd, charMessage, unit, msg->lParam));
            ++at;
        }
    wakeQueue(queue);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg)
        return 0;
    // The timer procedure runs before the lock is taken and ahead of the window test, so a timer
    // without a window is served too.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto procedure = reinterpret_cast<TIMERPROC>(msg->lParam);
        procedure(msg->hwnd, WM_TIMER, msg->wParam, tickCountNow());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    UserLock lock;
    Window* w = findWindow(msg->hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return callProcedure(lock, w, msg->message, msg->wParam, msg->lParam);
}

LONG GetMessageTime()
{
    UserLock lock;
    return static_cast<LONG>(currentQueue()->lastMessageTime);
}

DWORD GetMessagePos()
{
    UserLock lock;
    const POINT p = currentQueue()->lastMessagePoint;
    // The halves are signed 16-bit values with y on top: (-5, 10) gives 0x000AFFFB, so callers
    // have to sign-extend both.
    return static_cast<DWORD>(MAKELPARAM(p.x, p.y));
}

DWORD GetCurrentThreadId()
{
    UserLock lock;
    // The id stored in the queue, the same one WM_ACTIVATEAPP carries for the other thread.
    return currentQueue()->threadId;
}

}  // namespace w32
