#include "platform/w32/window/gl_surfaces.h"

#include "platform/w32/core/user_state.h"

namespace w32 {

using namespace detail;

namespace {

GLSurfacePlace placeOf(Window* w)
{
    GLSurfacePlace place;
    Window* top = rootOf(w);
    place.topLevel = top->handle;
    const POINT origin = clientOriginOnScreen(w);
    place.client = RECT{origin.x, origin.y, origin.x + (w->client.right - w->client.left),
                        origin.y + (w->client.bottom - w->client.top)};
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
    if (!w->glSurface)
        w->glSurface = activeBackend().createGLSurface(hwnd, placeOf(w));
    return w->glSurface;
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
    w->glSurface = nullptr;
    activeBackend().destroyGLSurface(surface);
}

}  // namespace detail

}  // namespace w32
