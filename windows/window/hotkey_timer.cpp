#include "windows/window/hotkey_timer.h"

#include "services/shell/timer.h"

namespace {

constexpr unsigned kAltHoldMilliseconds = 20;

HotkeyTimerHandler g_handler = nullptr;

void onHotkeyTimerFired()
{
    if (g_handler)
        g_handler();
}

}  // namespace

kyTimer& hotkeyAltHoldTimer()
{
    // Never deleted: windows may still be linked to it while the process
    // ends.
    static kyTimer* const timer = new kyTimer(kAltHoldMilliseconds, false);
    return *timer;
}

void installHotkeyTimerHandler(HotkeyTimerHandler handler) { g_handler = handler; }

void connectHotkeyTimer()
{
    kyTimer& timer = hotkeyAltHoldTimer();
    if (!timer.fired.findByFunction(reinterpret_cast<const void*>(&onHotkeyTimerFired)))
        timer.fired.connect(kyRTB::bind(&onHotkeyTimerFired));
}
