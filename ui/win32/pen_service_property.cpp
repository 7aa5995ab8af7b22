/*
 * Marks a window and the descendants it has at the time of the call; children made later are not
 * covered.
 */
#include "ui/win32/pen_service_property.h"

#include "platform/w32/w32.h"
#include "services/shell/windows_version.h"

#include <cstdint>

namespace kyUI {

namespace {

w32::BOOL markWindow(w32::HWND hwnd, w32::LPARAM)
{
    w32::SetPropW(hwnd, u"MicrosoftTabletPenServiceProperty", reinterpret_cast<w32::HANDLE>(std::uintptr_t{1}));
    // A non-zero result keeps EnumChildWindows going; 0 would end it at the first child.
    return 1;
}

}  // namespace

void setPenServiceProperty(w32::HWND hwnd)
{
    if (!isTabletPC())
        return;
    markWindow(hwnd, 0);
    w32::EnumChildWindows(hwnd, markWindow, 0);
}

}  // namespace kyUI
