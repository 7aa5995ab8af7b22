#pragma once
// Timers on the program clock. Intervals below 10 ms are raised to 10 ms;
// a tick is a flag, not a queued message, so overdue ticks come as one
// WM_TIMER and a killed timer's pending tick never arrives.

#include "platform/w32/core/types.h"

namespace w32 {

// With a window: replaces that window's timer of the same id. Without one:
// replaces the caller's thread timer of that id if there is one, else makes
// a timer with a fresh id. Returns the id, 0 on failure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC procedure);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// Milliseconds of the program clock.
DWORD GetTickCount();

}  // namespace w32
