#pragma once
// The one clock of the program. Stopwatches, sleeps, timers, condition
// time-outs and the message queue all read time here, so a test can put a
// clock of its own in place and move time by hand instead of waiting.
//
// Time is a count of nanoseconds on a monotonic scale with an arbitrary
// origin; only differences mean anything.

#include <cstdint>

namespace kyOS {

using ClockNanoseconds = std::int64_t;

constexpr ClockNanoseconds nanosecondsPerSecond = 1000000000;
constexpr ClockNanoseconds nanosecondsPerMillisecond = 1000000;

// A source of program time. Both operations may be called from any thread.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual ClockNanoseconds now() const = 0;
    // Blocks the calling thread until now() has reached deadline.
    virtual void sleepUntil(ClockNanoseconds deadline) = 0;
};

// The real clock: CLOCK_MONOTONIC.
class SystemClock : public ClockSource {
public:
    ClockNanoseconds now() const override;
    void sleepUntil(ClockNanoseconds deadline) override;
};

// A clock that stands still until it is advanced. Threads sleeping on it
// wake when an advance reaches their deadline; nothing waits for real time.
class ManualClock : public ClockSource {
public:
    explicit ManualClock(ClockNanoseconds start = 0);
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;
    ClockNanoseconds now() const override;
    void sleepUntil(ClockNanoseconds deadline) override;

    // Moves time forward (a negative step is ignored: the clock is
    // monotonic) and wakes sleepers and clock listeners.
    void advance(ClockNanoseconds step);
    void advanceMilliseconds(std::int64_t milliseconds) { advance(milliseconds * nanosecondsPerMillisecond); }
    // Sleepers currently blocked in sleepUntil; lets a test wait until a
    // thread has gone to sleep before it moves time.
    int sleeperCount() const;

private:
    struct State;
    State* m_state;
};

// The program clock now, and a sleep on it.
ClockNanoseconds clockNow();
void clockSleepUntil(ClockNanoseconds deadline);
// The program-clock time a number of milliseconds from now.
ClockNanoseconds clockDeadlineAfter(std::int64_t milliseconds);

// True while the system clock is in use: its times are CLOCK_MONOTONIC
// nanoseconds, so a deadline can go straight to a timed wait on that clock.
// A replaced clock's waiters instead wait untimed and are woken through the
// clock listeners below.
bool programClockIsSystem();

// The source in use; the system clock unless replaced.
ClockSource& programClock();
// Puts source in place (null restores the system clock) and returns the
// previous one. Replace the clock before the threads that read it start and
// keep the source alive while it is in place.
ClockSource* replaceProgramClock(ClockSource* source);

// Code that waits on a condition with a deadline on the program clock
// registers here to be told when a replaced clock jumps, so it can wake its
// waiters to look at the time again. The system clock never calls these.
// Listeners run on the advancing thread under the registry's lock: once
// removeClockListener has returned, the listener is not running and will not
// run again. A listener must not add or remove listeners, and code must not
// remove one while holding a lock that the listener takes.
using ClockListener = void (*)(void* context);
void addClockListener(ClockListener listener, void* context);
void removeClockListener(ClockListener listener, void* context);

// Installs a ManualClock for one scope (a test) and restores the previous
// clock on leaving it.
class ScopedManualClock {
public:
    explicit ScopedManualClock(ClockNanoseconds start = 0);
    ~ScopedManualClock();
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;

    ManualClock& clock() { return m_clock; }
    void advanceMilliseconds(std::int64_t milliseconds) { m_clock.advanceMilliseconds(milliseconds); }

private:
    ManualClock m_clock;
    ClockSource* m_previous;
};

}  // namespace kyOS
