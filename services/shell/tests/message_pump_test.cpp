// The playback pump: due timers run, the named dialog window's messages are
// served, and everything else (input and posted messages of other windows)
// stays queued in order.
#include "services/shell/message_pump.h"

#include "platform/w32/testing/w32test.h"

#include "foundation/core/program_clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// A timer procedure gets no pointer of the caller's, so the count is global. It is not reset, so
// another test that uses it would have to count from its own starting value.
int g_ticks = 0;
void tick(w32::HWND, w32::UINT, w32::UINT_PTR, w32::DWORD) { ++g_ticks; }

// The source is a plain function pointer and cannot capture a test's window, hence this global.
w32::HWND g_dialog = nullptr;
w32::HWND dialogWindow() { return g_dialog; }

struct MessagePump : ::testing::Test {
    // The source is shared by the whole process; left installed, it would hand the next test a
    // window that is gone.
    ~MessagePump() override { ZnWin32MessagePump::setDialogWindowSource(nullptr); }
    // Declared before the spy, so the program's clock is already manual when the spy is made, and
    // stays so until the spy is destroyed.
    kyOS::ScopedManualClock clock;
    w32test::Spy spy;
};

TEST_F(MessagePump, RunsDueTimersAndLeavesOtherMessagesQueued)
{
    const w32::HWND canvas = spy.create(w32::WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    w32::SetTimer(nullptr, 0, 10, tick);
    w32::PostMessageW(canvas, w32::WM_USER + 1, 0, 0);
    w32::PostMessageW(canvas, w32::WM_USER + 2, 0, 0);
    // The clock still stands where the timer was set, so this pump has nothing due; after 10 ms
    // the next one fires it once.
    ZnWin32MessagePump::instance().pump();
    EXPECT_EQ(g_ticks, 0) << "not due yet";
    clock.advanceMilliseconds(10);
    ZnWin32MessagePump::instance().pump();
    EXPECT_EQ(g_ticks, 1);
    EXPECT_EQ(spy.count(w32::WM_USER + 1), 0);
    w32::MSG message;
    // Taking the messages out by hand shows that both are still there and in the order they were
    // posted. The range keeps unrelated window messages out of the way.
    ASSERT_TRUE(w32::PeekMessageW(&message, nullptr, w32::WM_USER, w32::WM_USER + 10, w32::PM_REMOVE));
    EXPECT_EQ(message.message, w32::WM_USER + 1u);
    ASSERT_TRUE(w32::PeekMessageW(&message, nullptr, w32::WM_USER, w32::WM_USER + 10, w32::PM_REMOVE));
    EXPECT_EQ(message.message, w32::WM_USER + 2u);
}

TEST_F(MessagePump, ServesTheDialogWindowOnly)
{
    const w32::HWND canvas = spy.create(w32::WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    g_dialog = spy.create(w32::WS_OVERLAPPEDWINDOW, 0, 0, 50, 50);
    ZnWin32MessagePump::setDialogWindowSource(dialogWindow);
    // Posted ahead of the dialog's messages: the pump has to reach past it, not stop at the head
    // of the queue.
    w32::PostMessageW(canvas, w32::WM_USER + 1, 0, 0);
    w32::PostMessageW(g_dialog, w32::WM_USER + 2, 0, 0);
    w32::PostMessageW(g_dialog, w32::WM_USER + 3, 0, 0);
    ZnWin32MessagePump::instance().pump();
    EXPECT_EQ(spy.messagesAmong({w32::WM_USER + 1, w32::WM_USER + 2, w32::WM_USER + 3}),
              (std::vector<w32::UINT>{w32::WM_USER + 2, w32::WM_USER + 3}));
    w32::MSG message;
    // Looks without removing. An empty result means that the served messages were taken out and
    // not merely dispatched.
    EXPECT_FALSE(w32::PeekMessageW(&message, g_dialog, 0, 0, w32::PM_NOREMOVE)) << "served messages left the queue";
    ASSERT_TRUE(w32::PeekMessageW(&message, canvas, w32::WM_USER, w32::WM_USER + 10, w32::PM_REMOVE));
    EXPECT_EQ(message.message, w32::WM_USER + 1u);
}

TEST(SleepWhilePumping, SleepsAtMostOneSliceOnTheProgramClock)
{
    kyOS::ScopedManualClock clock;
    const kyOS::ClockNanoseconds start = kyOS::clockNow();
    std::thread sleeper([] { sleepWhilePumping(5.0); });
    // Advancing before the thread sleeps would leave it waiting for a later time, and join() would
    // hang. The five seconds asked for shrink to one slice of 10 ms.
    while (clock.clock().sleeperCount() == 0)
        std::this_thread::yield();
    clock.advanceMilliseconds(10);
    sleeper.join();
    EXPECT_EQ(kyOS::clockNow() - start, 10 * kyOS::nanosecondsPerMillisecond);
    // Nothing moves the manual clock any more, so these calls must return without sleeping or the
    // test would hang.
    sleepWhilePumping(0.0);
    sleepWhilePumping(-1.0);
}

}  // namespace
