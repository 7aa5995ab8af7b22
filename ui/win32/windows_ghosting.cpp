/*
 * Looks the function up at run time in the loaded USER32, and does nothing where it is absent.
 */
#include "ui/win32/windows_ghosting.h"

#include "platform/w32/w32.h"

namespace kyUI {

void disableWindowsGhosting()
{
    const w32::HMODULE user = w32::GetModuleHandleW(u"USER32");
    if (!user)
        return;
    if (const w32::FARPROC disable = w32::GetProcAddress(user, "DisableProcessWindowsGhosting"))
        disable();
}

}  // namespace kyUI
