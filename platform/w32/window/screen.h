#pragma once
// The screen model: monitors and work areas from the back end, virtual
// screen metrics, and fixed non-client metrics (a 23-pixel caption, 8-pixel
// sizing frames, 3-pixel dialog frames, 1-pixel borders), so a framed
// window's rectangle is larger than its client area.

#include "platform/w32/core/types.h"

namespace w32 {

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
// Accepts MONITORINFO or MONITORINFOEXW, told apart by cbSize.
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);
int GetSystemMetrics(int index);
// SPI_GETWORKAREA: the primary monitor's work area; SPI_GETWHEELSCROLLLINES
// (a UINT, 3 until SPI_SETWHEELSCROLLLINES sets uiParam) the lines a wheel
// notch scrolls.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* pvParam, UINT winIni);
BOOL GetTitleBarInfo(HWND hwnd, TITLEBARINFO* info);

}  // namespace w32
