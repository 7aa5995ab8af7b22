#include "services/shell/message_pump.h"

#include "platform/w32/w32.h"

namespace {

ZnWin32MessagePump* g_installed = nullptr;

}  // namespace

void ZnWin32MessagePump::pump()
{
    w32::MSG message;
    while (w32::PeekMessageW(&message, nullptr, 0, 0, w32::PM_REMOVE)) {
        w32::TranslateMessage(&message);
        w32::DispatchMessageW(&message);
    }
}

ZnWin32MessagePump& ZnWin32MessagePump::instance()
{
    static ZnWin32MessagePump standard;
    return g_installed ? *g_installed : standard;
}

void ZnWin32MessagePump::setInstance(ZnWin32MessagePump* pump) { g_installed = pump; }
