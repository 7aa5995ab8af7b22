#pragma once
// Whether a toolkit window is layered, and the layered attributes of a
// native window. Black is the key colour of every layered window.

#include "platform/w32/gdi/gdi_types.h"

namespace kyUI {

class Window;

constexpr w32::COLORREF colorKey = 0;

// On at program start.
void setLayeredWindowsEnabled(bool enabled);
bool layeredWindowsEnabled();
// A panel that forces it, else the process-wide switch.
bool isLayeredWindow(Window* window);
// 255 drops the layered style; a negative alpha keys black only.
void applyLayeredAlpha(w32::HWND hwnd, int alpha);

}  // namespace kyUI
