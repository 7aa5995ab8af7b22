/*
 * Answers questions about monitors, system metrics and window frames from the back end's monitor
 * list and a few fixed sizes. The MonitorFrom calls come down to monitorForRect, which picks a
 * list index; the handle is that index packed with a type tag, so nothing is allocated or freed.
 * frameInsets and GetSystemMetrics use the same size constants, so the frames laid out and the
 * sizes reported agree.
 */
#include "platform/w32/window/screen.h"

#include <cstdlib>
#include "platform/w32/window/scroll_bar_metrics.h"

#include "platform/w32/core/backend.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/core/handles.h"
#include "platform/w32/window/menu_bar_strip.h"
#include "platform/w32/window/window_calls.h"
#include "platform/w32/window/windows.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>

namespace w32 {

using namespace detail;

namespace {

constexpr int captionHeight = 23;
constexpr int sizingFrame = 8;
constexpr int dialogFrame = 3;
constexpr int thinBorder = 1;
constexpr int clientEdge = 2;

// Monitors are numbered from 1 in the handle; the back end's list is fixed
// for the run.
HMONITOR monitorHandle(std::size_t index)
{
    // The type tag fills the low byte and the number sits above it: index 0 gives 0x100 plus the
    // tag, index 1 gives 0x200 plus the tag.
    return toHandle<HMONITOR>(static_cast<HandleValue>(HandleType::Monitor) | ((index + 1) << 8));
}

long monitorIndex(HMONITOR monitor, std::size_t count)
{
    const HandleValue v = fromHandle(monitor);
    if ((v & 0xFF) != static_cast<HandleValue>(HandleType::Monitor))
        return -1;
    // A bare tag has number 0; taking 1 off wraps to a huge value, which the count test refuses.
    const HandleValue index = (v >> 8) - 1;
    return index < count ? static_cast<long>(index) : -1;
}

long overlap(const RECT& a, const RECT& b)
{
    const long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both sides must be positive, or two negative ones would multiply to a false overlap.
    // Rectangles that merely touch give 0.
    return w > 0 && h > 0 ? w * h : 0;
}

long distance(const RECT& a, const RECT& b)
{
    // The gap on each axis, 0 where the ranges overlap. Gaps of 3 and 4 give 9 + 16 = 25; the
    // square is enough, as distances are just compared with each other.
    const long dx = std::max<long>({0, b.left - a.right, a.left - b.right});
    const long dy = std::max<long>({0, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

HMONITOR monitorForRect(const RECT& rect, DWORD flags)
{
    const auto monitors = activeBackend().monitors();
    long best = -1;
    long bestOverlap = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const long o = overlap(rect, monitors[i].monitor);
        // Strictly greater, so on a tie the earlier monitor wins. A rectangle without area
        // overlaps nothing and is left to the flags below.
        if (o > bestOverlap) {
            bestOverlap = o;
            best = static_cast<long>(i);
        }
    }
    if (best >= 0)
        return monitorHandle(static_cast<std::size_t>(best));
    // The first monitor in the list stands for the primary one, as it does for SM_CXSCREEN and the
    // work area.
    if (flags == MONITOR_DEFAULTTOPRIMARY)
        return monitorHandle(0);
    if (flags == MONITOR_DEFAULTTONEAREST) {
        long nearest = 0;
        long bestDistance = LONG_MAX;
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const long d = distance(rect, monitors[i].monitor);
            if (d < bestDistance) {
                bestDistance = d;
                nearest = static_cast<long>(i);
            }
        }
        return monitorHandle(static_cast<std::size_t>(nearest));
    }
    return nullptr;
}

}  // namespace

namespace detail {

// Returns the frame's thickness on each side, not a rectangle. A sizing frame with caption and
// client edge gives a border of 8 + 2 = 10 and a top of 10 + 23 = 33. The first matching style
// sets the border, so the sizing frame wins over the others.
RECT frameInsets(DWORD style, DWORD exStyle)
{
    int border = 0;
    if (style & WS_THICKFRAME)
        border = sizingFrame;
    else if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME))
        border = dialogFrame;
    else if (style & WS_BORDER)
        border = thinBorder;
    if (exStyle & WS_EX_CLIENTEDGE)
        border += clientEdge;
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so it must be compared whole or a
    // plain border would gain a caption.
    const int caption = (style & WS_CAPTION) == WS_CAPTION ? captionHeight : 0;
    return RECT{border, border + caption, border, border};
}

void monitorNearest(const RECT& rect, RECT* monitor, RECT* work)
{
    const auto monitors = activeBackend().monitors();
    const long index = monitorIndex(monitorForRect(rect, MONITOR_DEFAULTTONEAREST), monitors.size());
    // Needs at least one monitor in the list; the maximum turns a failed lookup into the first
    // one.
    const MonitorDescription& m = monitors[static_cast<std::size_t>(std::max(index, 0L))];
    *monitor = m.monitor;
    *work = m.work;
}

}  // namespace detail

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags)
{
    RECT r;
    // A window that is gone still gets the first monitor, unless the caller asked for null.
    if (!GetWindowRect(hwnd, &r))
        return flags == MONITOR_DEFAULTTONULL ? nullptr : monitorHandle(0);
    return monitorForRect(r, flags);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags)
{
    // One pixel wide and high, because an empty rectangle would not overlap the monitor it lies
    // on.
    return monitorForRect(RECT{point.x, point.y, point.x + 1, point.y + 1}, flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) { return rect ? monitorForRect(*rect, flags) : nullptr; }

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info)
{
    // The caller must set cbSize beforehand: it tells which of the two structures was passed, and
    // so whether the cast below is valid.
    if (!info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW)))
        return FALSE;
    const auto monitors = activeBackend().monitors();
    const long index = monitorIndex(monitor, monitors.size());
    if (index < 0)
        return FALSE;
    const MonitorDescription& m = monitors[static_cast<std::size_t>(index)];
    info->rcMonitor = m.monitor;
    info->rcWork = m.work;
    info->dwFlags = m.primary ? MONITORINFOF_PRIMARY : 0;
    if (info->cbSize == sizeof(MONITORINFOEXW)) {
        auto* extended = static_cast<MONITORINFOEXW*>(info);
        // Longer device names are cut to 31 characters to leave room for the terminator.
        const std::size_t n = std::min<std::size_t>(m.device.size(), 31);
        std::copy_n(m.device.begin(), n, extended->szDevice);
        extended->szDevice[n] = 0;
    }
    return TRUE;
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: {
        const RECT r = activeBackend().monitors().front().monitor;
        return r.right - r.left;
    }
    case SM_CYSCREEN: {
        const RECT r = activeBackend().monitors().front().monitor;
        return r.bottom - r.top;
    }
    case SM_XVIRTUALSCREEN:
        return activeBackend().virtualScreen().left;
    case SM_YVIRTUALSCREEN:
        return activeBackend().virtualScreen().top;
    case SM_CXVIRTUALSCREEN: {
        const RECT r = activeBackend().virtualScreen();
        return r.right - r.left;
    }
    case SM_CYVIRTUALSCREEN: {
        const RECT r = activeBackend().virtualScreen();
        return r.bottom - r.top;
    }
    case SM_CMONITORS:
        return static_cast<int>(activeBackend().monitors().size());
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return captionHeight;
    case SM_CYMENU:
        return kMenuBarHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return thinBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return dialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return sizingFrame;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return clientEdge;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_TABLETPC:
        // A Tablet PC only when a test asks for one (the ink collector's
        // stand-in serves it).
        return std::getenv("QM_W32_TABLET_PC") ? 1 : 0;
    case SM_DIGITIZER:
        // Touches arrive as pointer frames (XInput 2 touches, injected
        // frames) whenever a device sends them.
        return NID_READY | NID_MULTI_INPUT | NID_INTEGRATED_TOUCH;
    default:
        // An unknown index looks the same as a metric that is really 0; no error is set.
        return 0;
    }
}

BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* pvParam, UINT)
{
    // Atomic because this function takes no lock. The setting starts at 3 lines and lasts for the
    // run.
    static std::atomic<UINT> wheelScrollLines{3};
    if (action == SPI_SETWHEELSCROLLLINES) {
        wheelScrollLines = uiParam;
        return TRUE;
    }
    if (action == SPI_GETWHEELSCROLLLINES && pvParam) {
        *static_cast<UINT*>(pvParam) = wheelScrollLines;
        return TRUE;
    }
    // Reached by unknown actions and also by the wheel query when it has no pointer to write to.
    if (action != SPI_GETWORKAREA || !pvParam)
        return FALSE;
    *static_cast<RECT*>(pvParam) = activeBackend().monitors().front().work;
    return TRUE;
}

BOOL GetTitleBarInfo(HWND hwnd, TITLEBARINFO* info)
{
    if (!info || info->cbSize != sizeof(TITLEBARINFO))
        return FALSE;
    // Held to the end, since the window's fields are read throughout.
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w) {
        setLastErrorCode(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const RECT r = windowRectOnScreen(w);
    const RECT insets = frameInsets(w->style, w->exStyle);
    const bool caption = (w->style & WS_CAPTION) == WS_CAPTION;
    // The left inset is the border without the caption, so the bar runs from below the top border
    // to the top inset. A captioned dialog frame gives 3 to 26, 23 high; without a caption the
    // height is 0.
    const int border = insets.left;
    info->rcTitleBar = RECT{r.left + border, r.top + border, r.right - border, r.top + insets.top};
    std::fill(std::begin(info->rgstate), std::end(info->rgstate), 0u);
    info->rgstate[0] = caption ? STATE_SYSTEM_FOCUSABLE : STATE_SYSTEM_INVISIBLE;
    // Added to the state already there, so a hidden window with a caption is reported as both
    // focusable and invisible.
    if (!isVisible(w))
        info->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
    return TRUE;
}

}  // namespace w32
