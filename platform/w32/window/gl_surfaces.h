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

// A frame read back from a native surface: 32-bit words, rows bottom-up as
// OpenGL reads them.
struct GLSurfaceFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
// Reads back the frame a window's native surface shows; false when none can
// be read. Called with the layer's lock held.
using GLSurfaceFrameReader = bool (*)(HWND hwnd, GLSurfaceFrame* frame);
// The native surface is no part of the window's pixels: reads of the screen
// ask the code drawing into it for what it shows. Installed by that code.
void setGLSurfaceFrameReader(GLSurfaceFrameReader reader);

}  // namespace w32

namespace w32::detail {

struct Window;
struct PixelSurface;
// Tells the back end where the surfaces of the window and its descendants are now.
void placeGLSurfacesLocked(Window* window);
void releaseGLSurfaceLocked(Window* window);
// Puts the frames the native surfaces of a shown top-level's windows show
// on the screen's image (origin: its top-left corner on the
// screen) where those surfaces show: over the top-level's own pixels,
// inside its window rectangle.
void composeGLSurfaceFramesLocked(Window* topLevel, PixelSurface& screen, POINT origin);

}  // namespace w32::detail
