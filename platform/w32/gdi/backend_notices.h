#pragma once
// What drawing tells the back end: the pixels a window context has drawn and
// areas of a top-level window's backing store. (A top-level window's new
// place, state and title: noteTopLevelChangedLocked in window/window_calls.h.)

#include "platform/w32/gdi/gdi_state.h"

namespace w32::detail {

// Shows what a window context could have drawn (its visible area in the
// backing store) at the top-level window's place on the screen.
void presentWindowDcLocked(const DeviceContext& dc);
// Shows an area of a top-level window's backing store (window coordinates).
void presentTopLevelLocked(Window* top, const RECT& area);

}  // namespace w32::detail
