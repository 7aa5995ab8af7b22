#pragma once
// The screen as the user sees it: every visible top-level window's backing
// store composed bottom to top, layered windows by their attributes.
// Guarded by the layer's lock.

#include "platform/w32/gdi/gdi_state.h"

namespace w32::detail {

// The virtual screen's image, composed now; origin is its top-left corner
// in screen coordinates.
PixelSurface* composedScreenLocked(POINT* origin);

// Shows a screen area again as the top-level windows make it up now: each
// visible one there presents its backing store over the area, bottom to
// top. For an area a top-level window has left (hidden, minimised, moved
// or destroyed), so that what it covered is on the screen again.
void showScreenAreaLocked(const RECT& area);

}  // namespace w32::detail
