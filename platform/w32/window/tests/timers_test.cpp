/*
 * Exercises timers against a clock that moves only when a test advances it, so no result depends
 * on real time. Each test installs the manual clock before setting a timer, because the deadline
 * is reckoned from the clock's time at that moment. Most then advance the clock and count the
 * ticks by emptying the thread's queue; the last one blocks in GetMessageW while another thread
 * moves the clock.
 */
#include "platform/w32/testing/w32test.h"

#include "foundation/core/program_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace w32;
using w32test::Spy;

namespace {

int drainTimers()
{
    int ticks = 0;
    MSG msg;
    // Ends because the clock stands still during the loop: a timer that has just ticked cannot
    // fall due again. Dispatching is also what calls a timer's own procedure.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_TIMER)
            ++ticks;
        DispatchMessageW(&msg);
    }
    return ticks;
}

std::vector<UINT_PTR> g_procIds;
// Any message other than WM_TIMER is recorded as 0, which is no valid timer id and so fails the
// comparison.
void timerProc(HWND, UINT message, UINT_PTR id, DWORD) { g_procIds.push_back(message == WM_TIMER ? id : 0); }

}  // namespace

TEST(Timers, OverdueTicksComeAsOne)
{
    kyOS::ScopedManualClock clock;
    Spy spy;
    const HWND w = spy.create(0, 0, 0, 10, 10);
    SetTimer(w, 5, 100, nullptr);
    // 350 ms passes the deadlines at 100, 200 and 300, yet one tick comes. The next is counted
    // from 350, so 449 gives nothing and 450 gives one.
    clock.advanceMilliseconds(350);
    EXPECT_EQ(drainTimers(), 1);
    clock.advanceMilliseconds(99);
    EXPECT_EQ(drainTimers(), 0);  // the next is a full interval after the tick
    clock.advanceMilliseconds(1);
    EXPECT_EQ(drainTimers(), 1);
}

TEST(Timers, KilledTimersPendingTickNeverArrives)
{
    kyOS::ScopedManualClock clock;
    Spy spy;
    const HWND w = spy.create(0, 0, 0, 10, 10);
    SetTimer(w, 1, 50, nullptr);
    clock.advanceMilliseconds(60);
    MSG msg;
    // Peeking without removal shows that the tick is already due, so the kill has something to
    // withdraw.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(KillTimer(w, 1));
    EXPECT_FALSE(KillTimer(w, 1));
    EXPECT_EQ(drainTimers(), 0);
}

TEST(Timers, IntervalsBelowTheMinimumAreRaised)
{
    kyOS::ScopedManualClock clock;
    Spy spy;
    const HWND w = spy.create(0, 0, 0, 10, 10);
    SetTimer(w, 1, 1, nullptr);
    // The interval of 1 ms is raised to 10: nothing at 9 ms, one tick at 10.
    clock.advanceMilliseconds(9);
    EXPECT_EQ(drainTimers(), 0);
    clock.advanceMilliseconds(1);
    EXPECT_EQ(drainTimers(), 1);
}

TEST(Timers, ThreadTimersGetFreshIdsAndCallTheirProcedure)
{
    kyOS::ScopedManualClock clock;
    const UINT_PTR a = SetTimer(nullptr, 1, 10, &timerProc);
    // Without a window the requested id 1 is not honoured, so asking for it twice yields two
    // different timers.
    const UINT_PTR b = SetTimer(nullptr, 1, 10, &timerProc);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(SetTimer(nullptr, a, 20, &timerProc), a);  // replaces its own id
    KillTimer(nullptr, b);
    // Timer a now runs at 20 ms and falls due once here; b was killed before the clock moved, so
    // only a is recorded.
    clock.advanceMilliseconds(20);
    drainTimers();
    EXPECT_EQ(g_procIds, std::vector<UINT_PTR>{a});
    KillTimer(nullptr, a);
}

TEST(Timers, DeadlinesAtTheLongestIntervalDoNotOverflow)
{
    kyOS::ScopedManualClock clock(std::int64_t{1} << 40);
    Spy spy;
    const HWND w = spy.create(0, 0, 0, 10, 10);
    SetTimer(w, 1, 0xFFFFFFFFu, nullptr);  // raised no further than the maximum
    // The longest interval, 2147483647 ms, is about 2.1e15 ns, far beyond 32 bits, and it is added
    // to a clock that does not start at zero.
    clock.advanceMilliseconds(std::int64_t{USER_TIMER_MAXIMUM} - 1);
    EXPECT_EQ(drainTimers(), 0);
    clock.advanceMilliseconds(1);
    EXPECT_EQ(drainTimers(), 1);
}

TEST(Timers, DestroyingAWindowKillsItsTimers)
{
    kyOS::ScopedManualClock clock;
    Spy spy;
    const HWND w = spy.create(0, 0, 0, 10, 10);
    SetTimer(w, 1, 10, nullptr);
    DestroyWindow(w);
    // Ten times the interval, so a timer that outlived its window would show up.
    clock.advanceMilliseconds(100);
    EXPECT_EQ(drainTimers(), 0);
}

TEST(Timers, GetMessageWakesWhenAnotherThreadAdvancesTheClock)
{
    kyOS::ScopedManualClock clock;
    Spy spy;
    const HWND w = spy.create(0, 0, 0, 10, 10);
    SetTimer(w, 1, 100, nullptr);
    std::atomic<bool> done{false};
    std::thread advancer([&] {
        while (!done.load()) {
            clock.advanceMilliseconds(10);
            std::this_thread::yield();
        }
    });
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    done = true;
    advancer.join();
    EXPECT_EQ(msg.message, WM_TIMER);
    // A lower bound only, as the advancing thread may take further steps before it sees the flag.
    EXPECT_GE(kyOS::clockNow(), (std::int64_t{100}) * kyOS::nanosecondsPerMillisecond);
}
