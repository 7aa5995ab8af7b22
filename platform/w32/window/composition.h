#pragma once
// The screen as the user sees it: every visible top-level window's backing
// store composed bottom to top, layered windows by their attributes.
// Guarded by the layer's lock.

#include "platform/w32/gdi/gdi_state.h"

namespace w32::detail {

// The virtual screen's image, composed now; origin is its top-left corner
// in screen coordinates.
PixelSurface* composedScreenLocked(POINT* origin);

}  // namespace w32::detail
