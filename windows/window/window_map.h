#pragma once
// From window handle to program window: filled by creation and attachment,
// emptied at WM_NCDESTROY. Every message of every program window looks its
// window up here, so the last window found is kept at hand. User-interface
// thread only.

#include "platform/w32/core/types.h"

class ZnWin32Window;

void enterProgramWindow(w32::HWND hwnd, ZnWin32Window* window);
void removeProgramWindow(w32::HWND hwnd);
// Null for a handle that is not in the map.
ZnWin32Window* findProgramWindow(w32::HWND hwnd);
