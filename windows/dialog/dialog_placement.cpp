// Where a dialog sits: centred on its monitor, and whether its title bar
// can be reached on the work area.
#include "platform/w32/w32.h"
#include "windows/dialog/win32_dialog.h"

#include <algorithm>

using namespace w32;

void ZnWin32Dialog::setClientSizeCentred(int width, int height)
{
    RECT window{};
    RECT client{};
    GetWindowRect(m_hwnd, &window);
    GetClientRect(m_hwnd, &client);
    // The frame is the window size less the client size, and it is added to the requested client
    // size. A 406-wide window with a 400-wide client, asked for 500, becomes 506 wide.
    const int windowWidth = (window.right - window.left) + width - (client.right - client.left);
    const int windowHeight = (window.bottom - window.top) + height - (client.bottom - client.top);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // Without a parent this falls back to the primary monitor.
    GetMonitorInfoW(MonitorFromWindow(GetParent(m_hwnd), MONITOR_DEFAULTTOPRIMARY), &info);
    const RECT& m = info.rcMonitor;
    // Centres on the whole monitor, not its work area: 506 pixels on a monitor spanning 0 to 1920
    // start at 707.
    const int x = (m.left + m.right - windowWidth) >> 1;
    const int y = (m.top + m.bottom - windowHeight) >> 1;
    MoveWindow(m_hwnd, x, y, windowWidth, windowHeight, TRUE);
}

bool ZnWin32Dialog::isTitleBarOnScreen(const RECT* proposed)
{
    if (!m_hwnd)
        return false;
    HWND owner = GetParent(m_hwnd);
    // The owner's monitor takes precedence over the proposed rectangle's. A window or rectangle on
    // no monitor gives null, and the answer is false.
    HMONITOR monitor = owner      ? MonitorFromWindow(owner, MONITOR_DEFAULTTONULL)
                       : proposed ? MonitorFromRect(proposed, MONITOR_DEFAULTTONULL)
                                  : MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTONULL);
    if (!monitor)
        return false;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    TITLEBARINFO title{};
    title.cbSize = sizeof title;
    if (!GetMonitorInfoW(monitor, &info) || !GetTitleBarInfo(m_hwnd, &title))
        return false;
    const LONG h = title.rcTitleBar.bottom - title.rcTitleBar.top;
    RECT candidate = title.rcTitleBar;
    // A proposed window rectangle is cut to its top strip, as high as the present title bar.
    if (proposed) {
        candidate = *proposed;
        candidate.bottom = candidate.top + h;
    }
    const RECT& work = info.rcWork;
    const LONG left = std::max(candidate.left, work.left);
    const LONG right = std::min(candidate.right, work.right);
    const LONG top = std::max(candidate.top, work.top);
    const LONG bottom = std::min(candidate.bottom, work.bottom);
    if (left >= right || top >= bottom)
        return false;
    // The bar has to be visible in its full height, and across at least twice that height: 46
    // pixels for a bar of 23.
    if (bottom - top != h)
        return false;
    return right - left >= 2 * h;
}
