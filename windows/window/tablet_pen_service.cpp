#include "windows/window/tablet_pen_service.h"

#include "platform/w32/w32.h"
#include "services/shell/windows_version.h"

using namespace w32;

namespace {

constexpr const char16_t* kProperty = u"MicrosoftTabletPenServiceProperty";

void apply(HWND hwnd, bool remove)
{
    if (remove)
        RemovePropW(hwnd, kProperty);
    else
        SetPropW(hwnd, kProperty, reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(1)));
}

BOOL applyToChild(HWND child, LPARAM remove)
{
    apply(child, remove != 0);
    return TRUE;
}

}  // namespace

void setTabletPenServiceProperty(HWND hwnd, bool remove, bool recurse)
{
    if (!isTabletPC())
        return;
    apply(hwnd, remove);
    if (recurse)
        EnumChildWindows(hwnd, applyToChild, remove ? 1 : 0);
}
