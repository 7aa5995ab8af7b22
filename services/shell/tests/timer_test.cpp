/*
 * Checks the life of a timer on a manual clock: starting, stopping, ticking and being destroyed
 * while it runs. A listener connected to the timer's signals counts ticks and can stop the timer
 * from inside one. Some tests call the timer callback directly with an id, which stands for a tick
 * arriving late; the others advance the clock and let messages run. The last test runs in a child
 * process, because it is about what happens at exit.
 */
#include "services/shell/timer.h"

#include "platform/w32/testing/w32test.h"

#include "foundation/core/program_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Listener {
    kyTimer* timer = nullptr;
    int fired = 0;
    int stopAfter = 0;  // stop the timer on this tick (0: never)
    bool tableEntryGoneAtDestroy = false;
    w32::UINT_PTR idAtDestroy = 0;

    void onFired()
    {
        ++fired;
        // The count is at least 1 here, so a stopAfter of 0 matches no tick.
        if (fired == stopAfter)
            timer->stop();
    }
    // Runs while the timer is being destroyed and sends a tick for its last id. If the id could
    // still be looked up, the count would rise.
    void onDestroyed(kyTimer* t)
    {
        // The entry is gone already: a tick for the old id does nothing.
        const int before = fired;
        kyTimer::handleTimerCallback(idAtDestroy);
        tableEntryGoneAtDestroy = fired == before && !t->isRunning();
    }
};

struct TimerTest : ::testing::Test {
    kyOS::ScopedManualClock clock;
    Listener listener;

    // The timers hold pointers to the fixture's listener, which is safe to refer to because it
    // outlives the test body and the timers made there.
    void connect(kyTimer& timer)
    {
        listener.timer = &timer;
        timer.fired.connect(kyRTB::bind(&listener, &Listener::onFired));
        timer.destroyed.connect(kyRTB::bind(&listener, &Listener::onDestroyed));
    }
    void advanceAndPump(int milliseconds) { w32test::advanceAndRun(clock.clock(), milliseconds); }
};

}  // namespace

TEST_F(TimerTest, StopWhenNotRunningReturnsFalse)
{
    kyTimer timer(10, true);
    EXPECT_FALSE(timer.stop());
    EXPECT_FALSE(timer.isRunning());
    timer.start();
    EXPECT_TRUE(timer.isRunning());
    EXPECT_TRUE(timer.stop());
    EXPECT_FALSE(timer.stop());
}

TEST_F(TimerTest, RestartChangesTheIdAndTheOldIdsTickIsIgnored)
{
    kyTimer timer(50, false);
    connect(timer);
    timer.start();
    const w32::UINT_PTR old = timer.identifier();
    timer.start();
    EXPECT_NE(timer.identifier(), old);
    // Stands for a tick of the first run that is delivered after the restart: the old id leads
    // nowhere, while the new one fires.
    kyTimer::handleTimerCallback(old);
    EXPECT_EQ(listener.fired, 0);
    kyTimer::handleTimerCallback(timer.identifier());
    EXPECT_EQ(listener.fired, 1);
}

TEST_F(TimerTest, RepeatingTimerRestartsOnEveryTickUntilAListenerStopsIt)
{
    kyTimer timer(20, true);
    connect(timer);
    listener.stopAfter = 3;
    timer.start();
    w32::UINT_PTR previous = timer.identifier();
    // Two ticks are looped over and the third stands apart: on that one the listener stops the
    // timer, so there is no new id to compare.
    for (int tick = 1; tick <= 2; ++tick) {
        advanceAndPump(20);
        EXPECT_EQ(listener.fired, tick);
        EXPECT_NE(timer.identifier(), previous);  // a new thread timer each tick
        previous = timer.identifier();
    }
    advanceAndPump(20);
    EXPECT_EQ(listener.fired, 3);
    EXPECT_FALSE(timer.isRunning());
    // Five intervals pass without a tick: stopping inside the signal also prevented the restart.
    advanceAndPump(100);
    EXPECT_EQ(listener.fired, 3);
}

TEST_F(TimerTest, NonRepeatingTimerNobodyStopsFiresEveryInterval)
{
    // The false does not make it a one-shot timer: it ticks until stopped, five times here, and
    // keeps its id because it is not restarted on each tick.
    kyTimer timer(10, false);
    connect(timer);
    timer.start();
    const w32::UINT_PTR id = timer.identifier();
    for (int tick = 1; tick <= 5; ++tick) {
        advanceAndPump(10);
        EXPECT_EQ(listener.fired, tick);
    }
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.identifier(), id);
}

TEST_F(TimerTest, DestructorRemovesTheEntryBeforeDestroyedAndDisconnects)
{
    auto* timer = new kyTimer(10, true);
    connect(*timer);
    timer->start();
    // Has to be noted before the deletion, as the listener needs the id during the destroyed
    // signal.
    listener.idAtDestroy = timer->identifier();
    delete timer;
    EXPECT_TRUE(listener.tableEntryGoneAtDestroy);
    advanceAndPump(50);
    EXPECT_EQ(listener.fired, 0);
}

namespace {

// A static owner of a timer, as the program's long-lived objects are.
kyTimer& timerHeldUntilExit()
{
    static kyTimer timer(1000, true);
    return timer;
}

}  // namespace

TEST(TimerAtExit, ATimerOwnedByAStaticStillRunningAtExitStopsCleanly)
{
    // The statement runs in a child process, so std::exit destroys the statics there and not in
    // the test program. Code 0 needs both a running timer and a clean end of those destructors; 2
    // means that it was not running.
    EXPECT_EXIT(
        {
            // Made before the first timer starts, so destroyed at exit
            // after everything that starting it made.
            kyTimer& timer = timerHeldUntilExit();
            timer.start();
            std::exit(timer.isRunning() ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}
