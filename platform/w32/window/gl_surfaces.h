#pragma once
// Native OpenGL surfaces of windows: made by the back end on request, kept
// at the window's client area as it and its ancestors move, resize, show
// and hide, and given back when the window goes.

#include "platform/w32/core/backend.h"

namespace w32 {

// The window's surface, made on the first call; null when the window is
// gone or the back end has no surfaces.
GLSurface* windowGLSurface(HWND hwnd);
// Gives the window's surface (if any) back to the back end.
void releaseWindowGLSurface(HWND hwnd);

}  // namespace w32

namespace w32::detail {

struct Window;
// Tells the back end where the surfaces of the window and its descendants are now.
void placeGLSurfacesLocked(Window* window);
void releaseGLSurfaceLocked(Window* window);

}  // namespace w32::detail
