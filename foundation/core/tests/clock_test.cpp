/*
 * Tests the program clock and the stopwatch, mostly on a manual clock, where elapsed times are
 * exact and no test waits for real time to pass. Scoped clocks put the previous source back at the
 * end of each test, so the tests do not affect one another. Where the system clock itself is read,
 * results are checked against readings taken before and after.
 */
#include "foundation/core/program_clock.h"
#include "foundation/core/stopwatch.h"

#include <gtest/gtest.h>

#include <thread>

using kyOS::ScopedManualClock;
using kyOS::Stopwatch;

TEST(ProgramClock, StopwatchFollowsAnAdvancedClock)
{
    // A start other than zero shows that the stopwatch depends on differences, not on the clock's
    // value.
    ScopedManualClock clock(5 * kyOS::nanosecondsPerSecond);
    Stopwatch watch;
    EXPECT_EQ(watch.elapsed(), 0.0);
    EXPECT_EQ(watch.stop(), 0.0);  // not running: nothing changes

    EXPECT_EQ(watch.start(), 0.0);
    clock.advanceMilliseconds(250);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.25);
    EXPECT_DOUBLE_EQ(watch.stop(), 0.25);
    clock.advanceMilliseconds(1000);  // stopped: not counted
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.25);

    // A second start drops the part of the span already run.
    watch.start();
    clock.advanceMilliseconds(500);
    // Returns 0.25, not 0.75: the 500 ms run since the last start are dropped. The 125 ms that
    // follow make the total 0.375.
    EXPECT_DOUBLE_EQ(watch.start(), 0.25);
    clock.advanceMilliseconds(125);
    EXPECT_TRUE(watch.isRunning());
    EXPECT_DOUBLE_EQ(watch.reset(), 0.375);
    EXPECT_FALSE(watch.isRunning());
    EXPECT_EQ(watch.elapsed(), 0.0);
}

TEST(ProgramClock, LongSpansKeepTheirFraction)
{
    const std::int64_t day = 86400 * kyOS::nanosecondsPerSecond;
    // One nanosecond past a day: the whole part gives 86400 and the remainder 1e-9, the same sum
    // as the expected value, so exact equality holds.
    EXPECT_EQ(kyOS::counterSpanSeconds(0, day + 1), 86400.0 + 1e-9);
    EXPECT_EQ(kyOS::counterSpanSeconds(day, 0), -86400.0);
}

TEST(ProgramClock, SleepersWakeWhenTimeReachesTheirDeadline)
{
    ScopedManualClock clock;
    kyOS::ClockNanoseconds wokeAt = -1;
    std::thread sleeper([&] {
        kyOS::sleep(100);
        wokeAt = kyOS::clockNow();
    });
    // Time must not move before the sleeper has fixed its deadline. Had it started after the first
    // step, the deadline would be 160 ms, the clock would stop at 120 and join would hang.
    while (clock.clock().sleeperCount() == 0)
        std::this_thread::yield();
    clock.advanceMilliseconds(60);
    // The first step reaches 60 ms, short of the 100 ms deadline; this one reaches 120, the time
    // the sleeper reads on waking.
    clock.advanceMilliseconds(60);
    sleeper.join();
    EXPECT_EQ(wokeAt, 120 * kyOS::nanosecondsPerMillisecond);
}

namespace {
void countAdvance(void* context) { ++*static_cast<int*>(context); }
}  // namespace

TEST(ProgramClock, ListenersHearAdvancesAndTheClockIsRestored)
{
    kyOS::ClockSource* before = &kyOS::programClock();
    EXPECT_TRUE(kyOS::programClockIsSystem());
    int advances = 0;
    {
        ScopedManualClock clock;
        EXPECT_NE(&kyOS::programClock(), before);
        EXPECT_FALSE(kyOS::programClockIsSystem());
        EXPECT_EQ(kyOS::clockDeadlineAfter(3), 3 * kyOS::nanosecondsPerMillisecond);
        kyOS::addClockListener(&countAdvance, &advances);
        clock.advanceMilliseconds(1);
        // Ignored entirely: the time stays at 1 ms and the listener is not called, so its count
        // remains 1.
        clock.advanceMilliseconds(-5);  // time never runs backwards
        kyOS::removeClockListener(&countAdvance, &advances);
        clock.advanceMilliseconds(1);
        EXPECT_EQ(kyOS::clockNow(), 2 * kyOS::nanosecondsPerMillisecond);
    }
    EXPECT_EQ(advances, 1);
    EXPECT_EQ(&kyOS::programClock(), before);
    EXPECT_TRUE(kyOS::programClockIsSystem());
}

// clockNow reads the system clock without going through its source; it must
// give what the source gives, before a clock is replaced, under a replaced
// clock and after the system clock is put back.
TEST(ProgramClock, ClockNowReadsWhatTheSourceInPlaceReads)
{
    // Real time moves between two readings, so equality cannot be demanded; the middle reading
    // must lie between its neighbours.
    const auto bracketedBySource = [] {
        const kyOS::ClockNanoseconds before = kyOS::programClock().now();
        const kyOS::ClockNanoseconds now = kyOS::clockNow();
        const kyOS::ClockNanoseconds after = kyOS::programClock().now();
        return before <= now && now <= after;
    };
    EXPECT_TRUE(bracketedBySource());
    {
        ScopedManualClock clock(7);
        clock.advanceMilliseconds(2);
        EXPECT_EQ(kyOS::clockNow(), kyOS::programClock().now());
        EXPECT_EQ(kyOS::clockNow(), 7 + 2 * kyOS::nanosecondsPerMillisecond);
    }
    EXPECT_TRUE(kyOS::programClockIsSystem());
    EXPECT_TRUE(bracketedBySource());
    // The system clock put in place by hand is the system clock as before.
    kyOS::SystemClock& system = static_cast<kyOS::SystemClock&>(kyOS::programClock());
    kyOS::ManualClock manual(11);
    EXPECT_EQ(kyOS::replaceProgramClock(&manual), &system);
    EXPECT_EQ(kyOS::clockNow(), 11);
    // Also takes the local manual clock out of use before it is destroyed at the end of the test.
    EXPECT_EQ(kyOS::replaceProgramClock(&system), &manual);
    EXPECT_TRUE(kyOS::programClockIsSystem());
    EXPECT_TRUE(bracketedBySource());
}
