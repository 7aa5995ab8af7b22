#pragma once
// What the layer tells the back end as it goes: a top-level window's new
// place, state and title, and the pixels a window context has drawn.

#include "platform/w32/gdi_state.h"

namespace w32::detail {

// Does nothing for child windows.
void noteTopLevelChangedLocked(const Window* window);
// Shows what a window context could have drawn (its visible area in the
// backing store) at the top-level window's place on the screen.
void presentWindowDcLocked(const DeviceContext& dc);
// Shows an area of a top-level window's backing store (window coordinates).
void presentTopLevelLocked(Window* top, const RECT& area);

}  // namespace w32::detail
