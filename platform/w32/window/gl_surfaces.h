#pragma once
// Native OpenGL surfaces of windows: made by the back end on request, kept
// at the window's client area as it and its ancestors move, resize, show
// and hide, and given back when the window goes.

#include "platform/w32/core/backend.h"

#include <cstdint>
#include <vector>

namespace w32 {

// The window's surface, made on the first call; null when the window is
// gone or the back end has no surfaces.
GLSurface* windowGLSurface(HWND hwnd);
// Gives the window's surface (if any) back to the back end.
void releaseWindowGLSurface(HWND hwnd);
// Keeps the frame the window's native surface shows now, 32-bit words with
// rows bottom-up as OpenGL reads them back: the surface is not part of the
// window's pixels, so reads of the screen take what it shows from here.
// The window's previous frame comes back in pixels, for reuse. Nothing is
// kept for a window without a native surface.
void keepGLSurfaceFrame(HWND hwnd, int width, int height, std::vector<std::uint32_t>& pixels);

}  // namespace w32

namespace w32::detail {

struct Window;
struct PixelSurface;
// Tells the back end where the surfaces of the window and its descendants are now.
void placeGLSurfacesLocked(Window* window);
void releaseGLSurfaceLocked(Window* window);
// Puts the frames kept for the native surfaces of a shown top-level's
// windows on the screen's image (origin: its top-left corner on the
// screen) where those surfaces show: over the top-level's own pixels,
// inside its window rectangle.
void composeGLSurfaceFramesLocked(Window* topLevel, PixelSurface& screen, POINT origin);

}  // namespace w32::detail
