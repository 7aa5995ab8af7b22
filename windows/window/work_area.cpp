#include "windows/window/work_area.h"

#include "platform/w32/w32.h"

#include <algorithm>

using namespace w32;

void fitRectToWorkArea(RECT& rect)
{
    const LONG w = rect.right - rect.left;
    const LONG h = rect.bottom - rect.top;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info);
    const RECT& work = info.rcWork;
    rect.left = std::max(work.left, std::min(rect.left, work.right - w));
    rect.top = std::max(work.top, std::min(rect.top, work.bottom - h));
    rect.right = rect.left + w;
    rect.bottom = rect.top + h;
}
