#include "windows/window/hotkey_timer.h"
#include "platform/w32/w32.h"
#include "recording_window.h"
#include "services/shell/timer.h"
#include "windows/window/win32_window.h"

#include <gtest/gtest.h>

namespace {

int g_ticks = 0;
void countTick() { ++g_ticks; }

TEST(HotkeyTimer, WindowsLinkTheAltHoldTimerToTheFilterOnce)
{
    installHotkeyTimerHandler(countTick);
    RecordingWindow first;
    RecordingWindow second;
    kyTimer& timer = hotkeyAltHoldTimer();
    timer.start();
    ASSERT_TRUE(timer.isRunning());
    kyTimer::handleTimerCallback(timer.identifier());
    EXPECT_EQ(g_ticks, 1) << "one tick runs the handler once, however many windows exist";
    timer.stop();

    installHotkeyTimerHandler(nullptr);
    timer.start();
    kyTimer::handleTimerCallback(timer.identifier());
    timer.stop();
    EXPECT_EQ(g_ticks, 1);
}

}  // namespace
