/*
 * Keeps the window layer's shared tables under one mutex and moves messages between threads. A
 * thread gets a queue on its first currentQueue call; others append to it and call wakeQueue,
 * while the owner sleeps in waitQueue. A sent message is a record on the sender's stack:
 * sendLocked queues its address, and serveSentMessages on the target thread fills in the result
 * and wakes the sender. callProcedure drops the lock around the window's own code, so what was
 * read before it may have changed after it.
 */
#include "platform/w32/core/user_state.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/core_hooks.h"
#include "platform/w32/core/window_handles.h"

#include "foundation/core/program_clock.h"

#include <algorithm>
#include <ctime>

namespace w32::detail {

namespace {

pthread_mutex_t g_mutex = PTHREAD_MUTEX_INITIALIZER;

// A replaced clock wakes every queue when it moves, so waits with a deadline
// look at the time again.
void wakeAllForClock(void*)
{
    pthread_mutex_lock(&g_mutex);
    // Broadcasts directly instead of calling wakeQueue, so a clock move leaves arrivals alone:
    // waiters look at their deadlines, but nothing new has come in.
    for (ThreadQueue* queue : state().queues)
        pthread_cond_broadcast(&queue->wake);
    pthread_mutex_unlock(&g_mutex);
}

// Registered before the first lock is taken: registering while holding the
// lock could deadlock against an advance that runs the listener.
bool registerClockListener()
{
    kyOS::addClockListener(&wakeAllForClock, nullptr);
    return true;
}

thread_local DWORD t_lastError = 0;

// Ends the thread's queue when the thread ends: senders waiting for it get 0.
struct QueueOwner {
    ThreadQueue* queue = nullptr;
    ~QueueOwner()
    {
        if (!queue)
            return;
        pthread_mutex_lock(&g_mutex);
        queue->alive = false;
        // Each record sits on its sender's stack and may vanish once the sender sees done, so the
        // pointers are dropped before the lock is released.
        for (SentMessage* message : queue->sent) {
            message->result = 0;
            message->done = true;
            wakeQueue(message->sender);
        }
        queue->sent.clear();
        queue->posted.clear();
        queue->input.clear();
        queue->timers.clear();
        // The hook runs with the lock held and must not take a UserLock, which would deadlock.
        if (coreHooks().discardWindowsOf)
            coreHooks().discardWindowsOf(queue);
        pthread_mutex_unlock(&g_mutex);
    }
};
thread_local QueueOwner t_queueOwner;

bool containsPoint(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

Window* deepestAt(Window* w, POINT screen)
{
    for (Window* child : w->children)
        if ((child->style & WS_VISIBLE) && containsPoint(windowRectOnScreen(child), screen))
            return deepestAt(child, screen);
    return w;
}

}  // namespace

pthread_mutex_t* userMutex() { return &g_mutex; }

UserLock::UserLock() { lock(); }
UserLock::~UserLock()
{
    if (m_locked)
        unlock();
}
void UserLock::lock()
{
    static const bool listening = registerClockListener();
    (void)listening;
    pthread_mutex_lock(&g_mutex);
    m_locked = true;
}
void UserLock::unlock()
{
    m_locked = false;
    pthread_mutex_unlock(&g_mutex);
}

UserState& state()
{
    static UserState* s = new UserState;  // lives until exit: threads may outlive statics
    return *s;
}

Window* findWindow(HWND hwnd) { return static_cast<Window*>(state().windows.find(fromHandle(hwnd))); }

// Call with the lock held: the first use in a thread takes the next id, counting up from 1000, and
// adds to the shared list.
ThreadQueue* currentQueue()
{
    if (!t_queueOwner.queue) {
        auto* queue = new ThreadQueue;
        pthread_condattr_t attributes;
        pthread_condattr_init(&attributes);
        // waitQueue passes absolute deadlines, which the condition variable then measures on the
        // monotonic clock, unmoved by changes to the wall clock.
        pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
        pthread_cond_init(&queue->wake, &attributes);
        pthread_condattr_destroy(&attributes);
        queue->threadId = state().nextThreadId++;
        state().queues.push_back(queue);
        t_queueOwner.queue = queue;
    }
    return t_queueOwner.queue;
}

ThreadQueue* queueOfThread(DWORD threadId)
{
    for (ThreadQueue* queue : state().queues)
        if (queue->threadId == threadId && queue->alive)
            return queue;
    return nullptr;
}

void wakeQueue(ThreadQueue* queue)
{
    ++queue->arrivals;
    pthread_cond_broadcast(&queue->wake);
}

// May return early, on any wake, so callers test their condition again in a loop. The mutex is
// released during the wait and held again on return.
void waitQueue(ThreadQueue* queue, std::int64_t deadline)
{
    if (deadline < 0) {
        pthread_cond_wait(&queue->wake, &g_mutex);
        return;
    }
    if (kyOS::programClockIsSystem()) {
        timespec ts;
        ts.tv_sec = static_cast<time_t>(deadline / kyOS::nanosecondsPerSecond);
        ts.tv_nsec = static_cast<long>(deadline % kyOS::nanosecondsPerSecond);
        pthread_cond_timedwait(&queue->wake, &g_mutex, &ts);
        return;
    }
    // A replaced clock: its advances wake us (wakeAllForClock needs the lock
    // we hold until the wait has begun, so no advance is missed).
    if (kyOS::clockNow() < deadline)
        pthread_cond_wait(&queue->wake, &g_mutex);
}

void releaseIfUnused(Window* window)
{
    if (window->dead && window->busy == 0) {
        pixman_region32_fini(&window->update);
        delete window;
    }
}

LRESULT callProcedure(UserLock& lock, Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = window->procedure;
    if (!procedure || window->dead)
        return 0;
    HWND hwnd = window->handle;
    // busy counts nested calls. If a window dies inside an inner call, that return lowers busy
    // from 2 to 1 and the record stays for the outer call, whose return brings 0 and frees it.
    ++window->busy;
    lock.unlock();
    const LRESULT result = procedure(hwnd, message, wParam, lParam);
    lock.lock();
    --window->busy;
    releaseIfUnused(window);
    return result;
}

bool serveSentMessages(UserLock& lock, ThreadQueue* queue)
{
    bool served = false;
    while (!queue->sent.empty()) {
        SentMessage* message = queue->sent.front();
        // Taken off before the call: the procedure may send in turn and serve this same queue
        // again, and would otherwise meet the message twice.
        queue->sent.pop_front();
        Window* window = findWindow(message->hwnd);
        LRESULT result = 0;
        if (window)
            result = callProcedure(lock, window, message->message, message->wParam, message->lParam);
        message->result = result;
        message->done = true;
        wakeQueue(message->sender);
        served = true;
    }
    return served;
}

LRESULT sendLocked(UserLock& lock, Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ThreadQueue* self = currentQueue();
    // Read once here, as the window may be freed during the wait while its queue is not.
    ThreadQueue* target = window->queue;
    if (target == self)
        return callProcedure(lock, window, message, wParam, lParam);
    if (!target->alive)
        return 0;
    SentMessage sent{window->handle, message, wParam, lParam, self};
    target->sent.push_back(&sent);
    wakeQueue(target);
    // While waiting, serve what others send to us: two threads sending to
    // each other at once both complete.
    while (!sent.done) {
        // Serving released the lock, so the answer may have come meanwhile. Testing done again
        // before the wait avoids sleeping through a wake already given.
        if (serveSentMessages(lock, self))
            continue;
        if (!target->alive) {
            // The record ends with this stack frame, so its address must leave the queue first.
            auto it = std::find(target->sent.begin(), target->sent.end(), &sent);
            if (it != target->sent.end())
                target->sent.erase(it);
            return 0;
        }
        waitQueue(self, -1);
    }
    return sent.result;
}

bool postLocked(ThreadQueue* queue, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!queue || !queue->alive)
        return false;
    MSG msg{hwnd, message, wParam, lParam, tickCountNow(), state().cursorPos, 0};
    queue->posted.push_back(msg);
    wakeQueue(queue);
    return true;
}

// Calls windowRectOnScreen, which calls back for the parent, up to a top-level window whose rect
// is already in screen coordinates. A child at left 10, in a parent at 100 whose client area
// starts at 8, is at 10 + 108 = 118.
POINT clientOriginOnScreen(const Window* window)
{
    const RECT r = windowRectOnScreen(window);
    return POINT{r.left + window->client.left, r.top + window->client.top};
}

RECT windowRectOnScreen(const Window* window)
{
    RECT r = window->rect;
    if (window->parent) {
        const POINT origin = clientOriginOnScreen(window->parent);
        r.left += origin.x;
        r.right += origin.x;
        r.top += origin.y;
        r.bottom += origin.y;
    }
    return r;
}

bool isVisible(const Window* window)
{
    for (; window; window = window->parent)
        if (!(window->style & 0x10000000u))  // WS_VISIBLE
            return false;
    return true;
}

Window* rootOf(Window* window)
{
    while (window && window->parent)
        window = window->parent;
    return window;
}

bool ownedBy(const Window* window, const Window* owner)
{
    for (const Window* o = window->owner; o; o = o->owner)
        if (o == owner)
            return true;
    return false;
}

Window* modalInFront(const Window* top)
{
    // Of two dialogs modal over one owner, the upper one stands in front.
    bool below = false;  // past `top` in the list, which runs topmost first
    for (Window* modal : state().topLevels) {
        if (modal == top) {
            below = true;
            continue;
        }
        // With A above B, both modal over M: M and B are each blocked by A, while A is not blocked
        // by B, which comes after it in the list. A window that the dialog itself owns is not
        // blocked by it either.
        if (modal->modal && modal->owner && (modal->style & WS_VISIBLE) && !(below && top->modal) &&
            !ownedBy(top, modal) && (top == modal->owner || ownedBy(top, modal->owner)))
            return modal;
    }
    return nullptr;
}

Window* windowAtLocked(POINT screen)
{
    for (Window* top : state().topLevels)
        if ((top->style & WS_VISIBLE) && !top->minimized && containsPoint(top->rect, screen))
            return deepestAt(top, screen);
    return nullptr;
}

void setLastErrorCode(DWORD code) { t_lastError = code; }
DWORD lastErrorCode() { return t_lastError; }

// Wraps to 0 after 2^32 ms, about 49.7 days, so measure a span by unsigned subtraction.
DWORD tickCountNow() { return static_cast<DWORD>(kyOS::clockNow() / kyOS::nanosecondsPerMillisecond); }

}  // namespace w32::detail

namespace w32 {

BOOL IsWindow(HWND hwnd)
{
    detail::UserLock lock;
    return detail::findWindow(hwnd) ? TRUE : FALSE;
}

}  // namespace w32
