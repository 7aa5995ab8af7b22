// Size limits: what a window answers to WM_GETMINMAXINFO, asked before it
// is made, sized or maximised. Only overlapped windows and sizing frames
// are held to the tracking sizes.
#include "platform/w32/core/constants.h"
#include "platform/w32/core/messages.h"
#include "platform/w32/window/window_calls.h"

#include <algorithm>

namespace w32 {

using namespace detail;

namespace {

// The default tracking sizes limit nothing: only a window's own answer does.
constexpr LONG kLargestSize = 32767;

}  // namespace

namespace detail {

bool hasSizeLimits(DWORD style) { return (style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD)); }

bool askSizeLimitsLocked(UserLock& lock, HWND hwnd, MINMAXINFO* info)
{
    Window* w = findWindow(hwnd);
    if (!w)
        return false;
    const RECT onScreen = windowRectOnScreen(w);
    RECT monitor;
    RECT work;
    lock.unlock();
    monitorNearest(onScreen, &monitor, &work);
    lock.lock();
    *info = MINMAXINFO{};
    info->ptMaxSize = POINT{work.right - work.left, work.bottom - work.top};
    info->ptMaxPosition = POINT{0, 0};
    info->ptMinTrackSize = POINT{0, 0};
    info->ptMaxTrackSize = POINT{kLargestSize, kLargestSize};
    if (!(w = findWindow(hwnd)))
        return false;
    sendLocked(lock, w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(info));
    if (!(w = findWindow(hwnd)))
        return false;
    if (!hasSizeLimits(w->style))
        return true;  // asked only for its maximised place
    w->sizeLimitsKnown = true;
    w->minTrackSize = info->ptMinTrackSize;
    w->maxTrackSize = info->ptMaxTrackSize;
    return true;
}

void clampToTrackSize(const MINMAXINFO& info, bool minimized, int* cx, int* cy)
{
    *cx = std::min<int>(*cx, info.ptMaxTrackSize.x);
    *cy = std::min<int>(*cy, info.ptMaxTrackSize.y);
    if (minimized)
        return;
    *cx = std::max<int>(*cx, info.ptMinTrackSize.x);
    *cy = std::max<int>(*cy, info.ptMinTrackSize.y);
}

}  // namespace detail

}  // namespace w32
