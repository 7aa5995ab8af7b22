// The paint core's 256 timers: their numbers, reuse of the slot freed last,
// stops that are ignored, and callbacks that stop their own timer.
#include "canvas/host/host_timers.h"

#include "foundation/core/program_clock.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

namespace {

void count(void* data) { ++*static_cast<int*>(data); }

// The timer table outlives each test, so a test must stop what it started. A leftover would hold a
// slot and tick into a local variable that no longer exists.
class HostTimers : public ::testing::Test {
protected:
    kyOS::ScopedManualClock clock;
    ZnHostTimers& timers = ZnHostTimers::instance();
};

TEST_F(HostTimers, NumbersRunFromOneTo256ThenNoneIsFreeAndTheSlotFreedLastComesBack)
{
    int ticks = 0;
    // This needs an empty table: with one timer left running, only 255 slots would be free and the
    // last start would get -1.
    for (int i = 1; i <= 256; ++i)
        ASSERT_EQ(timers.start(100, count, &ticks), i);
    EXPECT_EQ(timers.start(100, count, &ticks), -1);
    timers.stop(5);
    EXPECT_EQ(timers.start(100, count, &ticks), 5);
    for (int i = 1; i <= 256; ++i)
        timers.stop(i);
    EXPECT_EQ(timers.runningCount(), 0);
}

TEST_F(HostTimers, StopsOfNothingChangeNothing)
{
    int ticks = 0;
    const int number = timers.start(50, count, &ticks);
    // 0, -1 and -300 lie below the range, 257 and 1000 above it, and number + 1 is not running
    // because only one timer was started.
    for (int ignored : {0, -1, -300, number + 1, 257, 1000})
        timers.stop(ignored);
    EXPECT_EQ(timers.runningCount(), 1);
    w32test::advanceAndRun(clock.clock(), 50);
    EXPECT_EQ(ticks, 1);
    timers.stop(number);
    // The second stop meets a slot that is already free.
    timers.stop(number);
    EXPECT_EQ(timers.runningCount(), 0);
}

struct SelfStopping {
    ZnHostTimers* timers;
    int number = 0;
    int ticks = 0;
};

TEST_F(HostTimers, ACallbackMayStopItsOwnTimerAndLaterTicksFindNothing)
{
    SelfStopping state{&timers};
    // The number is stored after start returns, which is early enough because ticks arrive only
    // when the message loop runs.
    state.number = timers.start(
        20,
        [](void* data) {
            auto* self = static_cast<SelfStopping*>(data);
            ++self->ticks;
            self->timers->stop(self->number);
        },
        &state);
    ASSERT_GT(state.number, 0);
    // The first step ticks and stops the timer; without that stop the three steps would count 3.
    w32test::advanceAndRun(clock.clock(), 20);
    w32test::advanceAndRun(clock.clock(), 20);
    w32test::advanceAndRun(clock.clock(), 20);
    EXPECT_EQ(state.ticks, 1);
    EXPECT_EQ(timers.runningCount(), 0);
}

TEST_F(HostTimers, TimersTickOnTheMessageLoopAtTheirInterval)
{
    int fast = 0, slow = 0;
    const int a = timers.start(10, count, &fast);
    const int b = timers.start(30, count, &slow);
    // Six steps of 10 ms make 60 ms: 60 / 10 = 6 fast ticks and 60 / 30 = 2 slow ones.
    for (int i = 0; i < 6; ++i)
        w32test::advanceAndRun(clock.clock(), 10);
    EXPECT_EQ(fast, 6);
    EXPECT_EQ(slow, 2);
    timers.stop(a);
    timers.stop(b);
}

}  // namespace
