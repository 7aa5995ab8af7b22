/*
 * Ties a GL surface of the active backend to a window and copies surface frames into an image of
 * the screen. windowGLSurface creates the surface on first request, placeGLSurfacesLocked passes
 * on its place and visibility, and releaseGLSurfaceLocked destroys it. Composing goes through the
 * frame reader set with setGLSurfaceFrameReader and does nothing without one. The Window holds the
 * surface pointer, which is read and changed under the user lock.
 */
#include "platform/w32/window/gl_surfaces.h"

#include "platform/w32/core/user_state.h"
#include "platform/w32/gdi/pixel_surface.h"

#include <algorithm>
#include <cstring>

namespace w32 {

using namespace detail;

namespace {

// Null until a reader is set. composeGLSurfaceFramesLocked tests it, and composeFramesBelow then
// calls it without a further check.
GLSurfaceFrameReader& frameReader()
{
    static GLSurfaceFrameReader reader = nullptr;
    return reader;
}

// The frame of the window, where its surface shows, over the screen's
// image inside bounds (screen coordinates).
void composeFrame(Window* w, const GLSurfaceFrame& frame, PixelSurface& screen, POINT origin, const RECT& bounds)
{
    const POINT client = clientOriginOnScreen(w);
    // The smaller of frame and client area counts, so a frame whose size differs from the window's
    // is neither read past its end nor drawn outside the client area.
    const LONG width = std::min<LONG>(frame.width, w->client.right - w->client.left);
    const LONG height = std::min<LONG>(frame.height, w->client.bottom - w->client.top);
    const LONG left = std::max({client.x, bounds.left, origin.x});
    const LONG top = std::max({client.y, bounds.top, origin.y});
    const LONG right = std::min({client.x + width, bounds.right, origin.x + screen.width});
    const LONG bottom = std::min({client.y + height, bounds.bottom, origin.y + screen.height});
    for (LONG y = top; y < bottom; ++y) {
        // Frame rows are stored bottom up: in a frame 100 high, the client's top row is read from
        // row 99.
        const std::uint32_t* from =
            frame.pixels.data() + static_cast<std::size_t>(frame.height - 1 - (y - client.y)) * frame.width;
        unsigned char* to = screen.row(static_cast<int>(y - origin.y));
        for (LONG x = left; x < right; ++x) {
            // The native surface is opaque, whatever alpha the frame drew.
            const std::uint32_t word = from[x - client.x] | 0xFF000000u;
            std::memcpy(to + 4 * (x - origin.x), &word, 4);
        }
    }
}

void composeFramesBelow(Window* w, PixelSurface& screen, POINT origin, const RECT& bounds)
{
    // A hidden window leaves out its whole subtree.
    if (!isVisible(w))
        return;
    // One buffer for every read: screens are read often, surfaces are few.
    static GLSurfaceFrame* frame = new GLSurfaceFrame;
    // The shared buffer is composed before the recursion, which may overwrite it with a child's
    // frame. A frame with fewer pixels than its size calls for is skipped.
    if (w->glSurface && frameReader()(w->handle, frame) &&
        frame->pixels.size() >= static_cast<std::size_t>(frame->width) * static_cast<std::size_t>(frame->height))
        composeFrame(w, *frame, screen, origin, bounds);
    // Bottom to top: the children are kept topmost first.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        composeFramesBelow(*it, screen, origin, bounds);
}

GLSurfacePlace placeOf(Window* w)
{
    GLSurfacePlace place;
    Window* top = rootOf(w);
    place.topLevel = top->handle;
    const POINT origin = clientOriginOnScreen(w);
    place.client = RECT{origin.x, origin.y, origin.x + (w->client.right - w->client.left),
                        origin.y + (w->client.bottom - w->client.top)};
    // A minimized top-level makes the surfaces of all its descendants invisible too.
    place.visible = isVisible(w) && !top->minimized;
    return place;
}

}  // namespace

GLSurface* windowGLSurface(HWND hwnd)
{
    UserLock lock;
    Window* w = findWindow(hwnd);
    if (!w || w->destroying)
        return nullptr;
    // Later calls return this same surface until it is released.
    if (!w->glSurface)
        w->glSurface = activeBackend().createGLSurface(hwnd, placeOf(w));
    return w->glSurface;
}

void setGLSurfaceFrameReader(GLSurfaceFrameReader reader)
{
    UserLock lock;
    frameReader() = reader;
}

void releaseWindowGLSurface(HWND hwnd)
{
    UserLock lock;
    if (Window* w = findWindow(hwnd))
        releaseGLSurfaceLocked(w);
}

namespace detail {

void placeGLSurfacesLocked(Window* w)
{
    if (w->glSurface)
        activeBackend().placeGLSurface(w->glSurface, placeOf(w));
    for (Window* child : w->children)
        placeGLSurfacesLocked(child);
}

void releaseGLSurfaceLocked(Window* w)
{
    if (!w->glSurface)
        return;
    GLSurface* surface = w->glSurface;
    // The window lets go of the pointer before the surface is destroyed, so it never refers to a
    // dead one.
    w->glSurface = nullptr;
    activeBackend().destroyGLSurface(surface);
}

void composeGLSurfaceFramesLocked(Window* top, PixelSurface& screen, POINT origin)
{
    if (!frameReader())
        return;
    // A native surface is clipped by its top-level's native window only.
    composeFramesBelow(top, screen, origin, windowRectOnScreen(top));
}

}  // namespace detail

}  // namespace w32
