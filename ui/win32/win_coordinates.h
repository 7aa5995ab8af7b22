#pragma once
// The conversions between toolkit coordinates (doubles, y up) and Win32
// pixels (y down) that every Win32 object of the toolkit uses. Only the
// height of the nearest monitor's work area takes part, looked up afresh
// each time.

#include "platform/w32/core/types.h"
#include "ui/geometry.h"

namespace kyUI {

// v + 0.5 truncated toward zero.
int roundPixel(double value);

// The work area of the monitor nearest to the window (any window when null).
w32::RECT workAreaRect(w32::HWND hwnd);
int workAreaHeight(w32::HWND hwnd);
void workAreaSize(w32::HWND hwnd, int& width, int& height);

// y becomes H - y; the same rule both ways.
Point flipScreenPoint(w32::HWND hwnd, const Point& point);
// y becomes H - y - height; the same rule both ways.
Rectangle flipScreenRect(w32::HWND hwnd, const Rectangle& rect);
// A window-local rectangle (y up) as client pixels.
w32::RECT toClientRect(w32::HWND hwnd, const Rectangle& rect);
w32::RECT toRect(const Rectangle& rect);
Rectangle fromRect(const w32::RECT& rect);

// Toolkit button and modifier masks from the MK_ flags of a mouse message.
int mouseButtonsFromKeys(unsigned keys);
int modifiersFromKeys(unsigned keys);

}  // namespace kyUI
