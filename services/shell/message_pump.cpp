#include "services/shell/message_pump.h"

#include "foundation/core/program_clock.h"
#include "platform/w32/w32.h"

#include <algorithm>
#include <cmath>

namespace {

ZnWin32MessagePump* g_installed = nullptr;
ZnWin32MessagePump::DialogWindowSource g_dialogWindow = nullptr;

constexpr double kSliceSeconds = 0.010;

void serveDialogMessages(w32::HWND dialog)
{
    w32::MSG message;
    while (w32::IsWindow(dialog) && w32::PeekMessageW(&message, dialog, 0, 0, w32::PM_NOREMOVE)) {
        if (!w32::IsDialogMessageW(dialog, &message))
            return;
        // Taken: now it leaves the queue (the first of its kind for the window).
        w32::PeekMessageW(&message, dialog, message.message, message.message, w32::PM_REMOVE);
    }
}

}  // namespace

void ZnWin32MessagePump::pump()
{
    w32::MSG message;
    while (w32::PeekMessageW(&message, nullptr, w32::WM_TIMER, w32::WM_TIMER, w32::PM_REMOVE)) {
        w32::TranslateMessage(&message);
        w32::DispatchMessageW(&message);
    }
    if (g_dialogWindow)
        if (w32::HWND dialog = g_dialogWindow())
            serveDialogMessages(dialog);
}

ZnWin32MessagePump& ZnWin32MessagePump::instance()
{
    static ZnWin32MessagePump standard;
    return g_installed ? *g_installed : standard;
}

void ZnWin32MessagePump::setInstance(ZnWin32MessagePump* pump) { g_installed = pump; }

void ZnWin32MessagePump::setDialogWindowSource(DialogWindowSource source) { g_dialogWindow = source; }

void sleepWhilePumping(double seconds)
{
    if (!(seconds > 0.0))
        return;
    const double slice = std::min(seconds, kSliceSeconds);
    const auto nanoseconds = static_cast<kyOS::ClockNanoseconds>(std::ceil(slice * 1e9));
    kyOS::clockSleepUntil(kyOS::clockNow() + nanoseconds);
}
