#pragma once
// The pen and touch input of the program's windows, wired to the shell:
// every window made from now on gets the pen input receivers, which read
// the pointer functions the shell loaded, the "Pen Pressure Multiplier" and
// the display scale; a press on the canvas suspends the gesture tracker;
// the touch device list knows its kinds of device; gesture results go to
// the main window.
#include "platform/w32/core/types.h"

void installPenInput();
// The main window the gesture results are sent to (null: none yet).
void setGestureMainWindow(w32::HWND window);
void uninstallPenInput();
