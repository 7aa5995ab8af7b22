/*
 * Holds the program's current time source in one atomic pointer, which every read and sleep
 * consults. Null stands for the system clock, whose time is then read directly. A manual clock
 * keeps its time under a mutex; an advance moves that time, wakes the sleepers and then runs the
 * registered listeners. The system clock and the listener registry are allocated once and not
 * freed, so both outlast static destruction.
 */
#include "foundation/core/program_clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include <time.h>

namespace kyOS {

namespace {

SystemClock& systemClock()
{
    // Never destroyed: threads still running while the process exits (a
    // server's endpoint, say) may read the clock after static destruction.
    static SystemClock* clock = new SystemClock;
    return *clock;
}

// Null while the system clock is in use, so that reading it takes no
// virtual call: every recorded pen sample reads the clock.
std::atomic<ClockSource*> currentClock{nullptr};

ClockNanoseconds readMonotonic()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<ClockNanoseconds>(ts.tv_sec) * nanosecondsPerSecond + ts.tv_nsec;
}

struct ListenerRegistry {
    std::mutex mutex;
    std::vector<std::pair<ClockListener, void*>> listeners;
};

ListenerRegistry& listenerRegistry()
{
    static ListenerRegistry* registry = new ListenerRegistry;  // lives until exit
    return *registry;
}

void notifyClockListeners()
{
    ListenerRegistry& registry = listenerRegistry();
    // Held across the calls, so removeClockListener waits for a listener that is still running.
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (const auto& entry : registry.listeners)
        entry.first(entry.second);
}

}  // namespace

ClockNanoseconds SystemClock::now() const { return readMonotonic(); }

void SystemClock::sleepUntil(ClockNanoseconds deadline)
{
    timespec ts;
    ts.tv_sec = static_cast<time_t>(deadline / nanosecondsPerSecond);
    ts.tv_nsec = static_cast<long>(deadline % nanosecondsPerSecond);
    // The deadline is absolute, so a sleep resumed after a signal (EINTR) reuses ts and does not
    // grow longer. For example, 1500000000 becomes 1 s and 500000000 ns.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

struct ManualClock::State {
    mutable std::mutex mutex;
    std::condition_variable advanced;
    ClockNanoseconds now;
    int sleepers = 0;
};

ManualClock::ManualClock(ClockNanoseconds start) : m_state(new State) { m_state->now = start; }

ManualClock::~ManualClock() { delete m_state; }

ClockNanoseconds ManualClock::now() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->now;
}

void ManualClock::sleepUntil(ClockNanoseconds deadline)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    ++m_state->sleepers;
    // The predicate is tested before blocking, so a deadline already reached returns at once, and
    // a step that falls short goes back to waiting. The sleeper is counted under the lock that
    // wait releases, so an advance made after sleeperCount shows it cannot be missed.
    m_state->advanced.wait(lock, [&] { return m_state->now >= deadline; });
    --m_state->sleepers;
}

void ManualClock::advance(ClockNanoseconds step)
{
    if (step <= 0)
        return;
    {
        // The lock ends before the listeners run: one that reads this clock takes the same mutex
        // in now() and would otherwise deadlock.
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->now += step;
    }
    m_state->advanced.notify_all();
    notifyClockListeners();
}

int ManualClock::sleeperCount() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->sleepers;
}

ClockSource& programClock()
{
    ClockSource* source = currentClock.load(std::memory_order_acquire);
    return source ? *source : systemClock();
}

ClockSource* replaceProgramClock(ClockSource* source)
{
    // The system clock put back (as a scope restoring it does) is kept as
    // null, the state clockNow reads without a call through the source.
    if (source == &systemClock())
        source = nullptr;
    ClockSource* previous = currentClock.exchange(source, std::memory_order_acq_rel);
    return previous ? previous : &systemClock();
}

[[gnu::hot]] ClockNanoseconds clockNow()
{
    const ClockSource* source = currentClock.load(std::memory_order_acquire);
    return source ? source->now() : readMonotonic();
}

void clockSleepUntil(ClockNanoseconds deadline) { programClock().sleepUntil(deadline); }

ClockNanoseconds clockDeadlineAfter(std::int64_t milliseconds)
{
    return clockNow() + milliseconds * nanosecondsPerMillisecond;
}

bool programClockIsSystem() { return &programClock() == &systemClock(); }

void addClockListener(ClockListener listener, void* context)
{
    ListenerRegistry& registry = listenerRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.listeners.emplace_back(listener, context);
}

void removeClockListener(ClockListener listener, void* context)
{
    ListenerRegistry& registry = listenerRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto& listeners = registry.listeners;
    // Removes one matching entry; a pair registered twice is called twice per advance and needs
    // two removals. An unknown pair is ignored.
    auto found = std::find(listeners.begin(), listeners.end(), std::make_pair(listener, context));
    if (found != listeners.end())
        listeners.erase(found);
}

// m_clock is declared before m_previous, so it is fully built before it is installed.
ScopedManualClock::ScopedManualClock(ClockNanoseconds start) : m_clock(start), m_previous(replaceProgramClock(&m_clock))
{}

ScopedManualClock::~ScopedManualClock() { replaceProgramClock(m_previous); }

}  // namespace kyOS
