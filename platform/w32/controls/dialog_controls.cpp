#include "platform/w32/controls/dialog_controls.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/window/windows.h"

#include <algorithm>

namespace w32 {

namespace {

LONG_PTR styleOf(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWL_STYLE); }

}  // namespace

std::vector<HWND> detail::controlsOf(HWND dialog)
{
    std::vector<HWND> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    std::reverse(controls.begin(), controls.end());
    return controls;
}

std::vector<HWND> detail::dialogGroupOf(HWND control)
{
    const std::vector<HWND> controls = controlsOf(GetParent(control));
    const auto at = std::find(controls.begin(), controls.end(), control);
    if (at == controls.end())
        return {};
    std::size_t first = static_cast<std::size_t>(at - controls.begin());
    while (first > 0 && !(styleOf(controls[first]) & WS_GROUP))
        --first;
    std::size_t end = first + 1;
    while (end < controls.size() && !(styleOf(controls[end]) & WS_GROUP))
        ++end;
    return std::vector<HWND>(controls.begin() + static_cast<std::ptrdiff_t>(first),
                             controls.begin() + static_cast<std::ptrdiff_t>(end));
}

int GetDlgCtrlID(HWND control) { return static_cast<int>(GetWindowLongPtrW(control, GWLP_ID)); }

}  // namespace w32
