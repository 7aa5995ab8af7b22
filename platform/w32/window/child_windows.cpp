#include "platform/w32/window/child_windows.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/window/windows.h"

#include <vector>

namespace w32 {

namespace {

// The descendants are listed before any callback runs, so that a callback
// that makes or destroys windows does not disturb the walk.
void collect(HWND parent, std::vector<HWND>& out)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        out.push_back(child);
        collect(child, out);
    }
}

}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam)
{
    if (!callback || !IsWindow(parent))
        return FALSE;
    std::vector<HWND> all;
    collect(parent, all);
    for (HWND child : all)
        if (IsWindow(child) && !callback(child, lParam))
            break;
    return TRUE;
}

}  // namespace w32
