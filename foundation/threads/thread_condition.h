#pragma once
// kyThread::Condition: a condition variable with its own re-entrant mutex.
// Callers lock mutexOf() around every test of the guarded state and around
// wait, and re-test their state in a loop: a signal, a time-out and a
// spurious wake-up look alike.
//
// Time-outs run on the program clock: on the system clock a timed wait on
// the monotonic clock; on a replaced clock an untimed wait that the clock's
// advances wake, so a test moves time instead of waiting for it. An advance
// takes each condition's mutex in turn, so a thread must not create or
// destroy a condition while it holds another condition's mutex when a
// replaced clock may move.

#include "foundation/core/time_value.h"
#include "foundation/threads/thread_mutex.h"

namespace kyThread {

class Condition {
public:
    // Throws kyUtil::Error code 1 when the condition cannot be created.
    Condition();
    // Never throws: a failure to tear the condition down is written to the
    // standard error stream. The mutex must not be held by anyone.
    ~Condition();
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    Mutex& mutexOf();

    // The caller holds mutexOf() exactly once; it holds it again on return.
    // 0 seconds and 0 microseconds wait without limit; otherwise the limit
    // is seconds * 1000 + microseconds / 1000 milliseconds (rounded toward
    // zero), so a limit below one millisecond gives up and retakes the mutex
    // at once.
    void wait(const kyUtil::TimeValue& timeout);
    // Wake one waiter, or every current waiter. Callable with or without
    // the mutex held.
    void signal();
    void broadcast();

private:
    struct Record;
    // Wakes the waiters when a replaced clock moves.
    static void wakeForClock(void* context);

    Record* m_record;
};

}  // namespace kyThread
