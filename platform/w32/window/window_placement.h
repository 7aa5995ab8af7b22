#pragma once
// A top-level window's show state and its normal (restored) rectangle, saved
// and put back as one record; the rectangle is in screen coordinates.

#include "platform/w32/core/types.h"

namespace w32 {

struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

// FALSE unless length is sizeof(WINDOWPLACEMENT).
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
// Restores the window, moves it to the normal rectangle, then shows it as
// showCmd says (SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED or shown normally; SW_HIDE
// hides it).
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);

}  // namespace w32
