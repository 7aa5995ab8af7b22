#include "platform/w32/input/timers.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/input/input_calls.h"

#include "foundation/core/program_clock.h"

#include <algorithm>

namespace w32 {

using namespace detail;

namespace {

bool threadTimerIdInUse(UINT_PTR id)
{
    for (ThreadQueue* queue : state().queues)
        for (const Timer& timer : queue->timers)
            if (!timer.hover && !timer.hwnd && timer.id == id)
                return true;
    return false;
}

Timer* findTimer(ThreadQueue* queue, HWND hwnd, UINT_PTR id)
{
    for (Timer& timer : queue->timers)
        if (!timer.hover && timer.hwnd == hwnd && timer.id == id)
            return &timer;
    return nullptr;
}

// A window's timers live in its thread's queue, thread timers in the caller's.
ThreadQueue* queueOfTimer(HWND hwnd)
{
    if (!hwnd)
        return currentQueue();
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return w->queue;
}

}  // namespace

namespace detail {

void killTimersOf(Window* window)
{
    auto& timers = window->queue->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == window->handle; }),
                 timers.end());
}

std::int64_t nextTimerDeadline(const ThreadQueue* queue)
{
    std::int64_t earliest = -1;
    for (const Timer& timer : queue->timers)
        if (earliest < 0 || timer.due < earliest)
            earliest = timer.due;
    return earliest;
}

}  // namespace detail

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC procedure)
{
    const UINT milliseconds = std::min(std::max(elapse, USER_TIMER_MINIMUM), USER_TIMER_MAXIMUM);
    const std::int64_t interval = static_cast<std::int64_t>(milliseconds) * kyOS::nanosecondsPerMillisecond;
    UserLock lock;
    ThreadQueue* queue = queueOfTimer(hwnd);
    if (!queue)
        return 0;
    if (!hwnd && !findTimer(queue, nullptr, id)) {
        // A thread timer that replaces nothing gets an id of its own.
        do {
            id = ++state().nextThreadTimerId;
        } while (id == 0 || threadTimerIdInUse(id));
    }
    const std::int64_t due = kyOS::clockNow() + interval;
    if (Timer* existing = findTimer(queue, hwnd, id)) {
        existing->interval = interval;
        existing->due = due;
        existing->procedure = procedure;
    } else {
        Timer timer;
        timer.hwnd = hwnd;
        timer.id = id;
        timer.interval = interval;
        timer.due = due;
        timer.procedure = procedure;
        queue->timers.push_back(timer);
    }
    wakeQueue(queue);  // a waiting thread must look at the new deadline
    return hwnd && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    UserLock lock;
    ThreadQueue* queue = queueOfTimer(hwnd);
    if (!queue)
        return FALSE;
    Timer* timer = findTimer(queue, hwnd, id);
    if (!timer) {
        setLastErrorCode(ERROR_TIMER_NOT_FOUND);
        return FALSE;
    }
    queue->timers.erase(queue->timers.begin() + (timer - queue->timers.data()));
    return TRUE;
}

DWORD GetTickCount() { return tickCountNow(); }

}  // namespace w32
