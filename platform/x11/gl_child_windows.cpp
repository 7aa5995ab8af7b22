/*
 * Gives OpenGL windows a child X window of their own with an EGL surface on it. ready sets up EGL
 * on the first create and picks a config whose visual suits the screen; create, place and destroy
 * then manage one child per surface. m_surfaces owns the surfaces, and callers hold plain pointers
 * into it that stay good until destroy. When a parent goes, its surfaces lose their X and EGL
 * objects but keep their entries, so those pointers can still be passed in.
 */
#include "platform/x11/gl_child_windows.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

namespace w32::x11 {

// window and eglSurface are reset by release, and a zero window marks an entry whose X side is
// gone. shown, parent and mapped mirror what was last requested from the server, so that place can
// skip requests that change nothing.
struct GLChildWindows::Surface : GLSurface {
    HWND hwnd = nullptr;
    Window window = 0;
    Window parent = 0;
    RECT shown{};  // relative to the parent
    bool mapped = false;
};

namespace {

bool hasExtension(const char* list, const char* name)
{
    const std::size_t length = std::strlen(name);
    // Matches whole words in the space-separated list: looking for EGL_KHR_image must not succeed
    // on EGL_KHR_image_base. A null list, as a failed eglQueryString returns, gives false.
    for (const char* at = list; at && (at = std::strstr(at, name)); at += length)
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

// The child's rectangle in its parent; X windows are at least 1 x 1.
RECT inParent(const GLSurfacePlace& place, POINT parentOrigin)
{
    // With the parent's origin at (100, 100), a client area starting at (140, 130) lands at (40,
    // 30).
    const LONG left = place.client.left - parentOrigin.x;
    const LONG top = place.client.top - parentOrigin.y;
    const LONG width = std::max<LONG>(1, place.client.right - place.client.left);
    const LONG height = std::max<LONG>(1, place.client.bottom - place.client.top);
    return RECT{left, top, left + width, top + height};
}

bool empty(const GLSurfacePlace& place)
{
    // Asked of the original rectangle, since inParent has already stretched an empty one to 1 x 1.
    return place.client.right <= place.client.left || place.client.bottom <= place.client.top;
}

}  // namespace

GLChildWindows::GLChildWindows(Display* display) : m_display(display) {}

GLChildWindows::~GLChildWindows()
{
    // Surfaces go while the EGL display is still initialised, and the colormap goes after the
    // windows that use it. m_display must still be open here.
    for (auto& surface : m_surfaces)
        release(*surface);
    m_surfaces.clear();
    if (m_egl) {
        // EGL puts off freeing a context that is current, so this thread lets go of its own before
        // the display is terminated.
        if (eglGetCurrentDisplay() == m_egl)
            eglMakeCurrent(m_egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglTerminate(m_egl);
    }
    if (m_colormap)
        XFreeColormap(m_display, m_colormap);
}

bool GLChildWindows::ready()
{
    if (m_tried)
        return m_egl != nullptr;
    // Set before the first attempt, so a failure is final for this object and later calls return
    // at once.
    m_tried = true;
    // Asked without a display, this lists the client extensions, which must be known before a
    // platform display is requested.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay || !hasExtension(clientExtensions, "EGL_EXT_platform_x11"))
        return false;
    EGLDisplay egl = getPlatformDisplay(EGL_PLATFORM_X11_KHR, m_display, nullptr);
    EGLint major = 0, minor = 0;
    if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, &major, &minor))
        return false;
    // The contexts drawing here bind without a surface too, to free their
    // objects after the window has gone.
    if (!eglBindAPI(EGL_OPENGL_API) ||
        !hasExtension(eglQueryString(egl, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        eglTerminate(egl);
        return false;
    }
    // The offered pixel format: 8 bits a colour channel, 24 depth and 8
    // stencil bits. Of the configs that have it, the first whose visual has
    // the screen's depth, so the child composes with its parent as is.
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_WINDOW_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_DEPTH_SIZE,
                             24,
                             EGL_STENCIL_SIZE,
                             8,
                             EGL_NONE};
    EGLint count = 0;
    EGLConfig configs[64];
    if (!eglChooseConfig(egl, wanted, configs, 64, &count))
        count = 0;
    const int screenDepth = DefaultDepth(m_display, DefaultScreen(m_display));
    for (EGLint i = 0; i < count && !m_config; ++i) {
        EGLint visualId = 0;
        // A visual id of 0 means the config has no X visual, so no window could be created for it.
        if (!eglGetConfigAttrib(egl, configs[i], EGL_NATIVE_VISUAL_ID, &visualId) || !visualId)
            continue;
        XVisualInfo pattern{};
        pattern.visualid = static_cast<VisualID>(visualId);
        int found = 0;
        XVisualInfo* info = XGetVisualInfo(m_display, VisualIDMask, &pattern, &found);
        // EGL may list configs with a 32-bit visual; on a 24-bit screen those are passed over. The
        // loop ends at the first match because m_config is then set.
        if (info && found > 0 && info->depth == screenDepth) {
            m_config = configs[i];
            m_visual = info->visual;
            m_depth = info->depth;
        }
        if (info)
            XFree(info);
    }
    if (!m_config) {
        eglTerminate(egl);
        return false;
    }
    m_colormap = XCreateColormap(m_display, DefaultRootWindow(m_display), static_cast<Visual*>(m_visual), AllocNone);
    // Assigned last: a non-null m_egl tells the rest of the class that the config, visual, depth
    // and colormap are ready too.
    m_egl = egl;
    return true;
}

GLSurface* GLChildWindows::create(HWND hwnd, unsigned long parent, POINT parentOrigin, const GLSurfacePlace& place)
{
    if (!parent || !ready())
        return nullptr;
    auto surface = std::make_unique<Surface>();
    surface->hwnd = hwnd;
    const RECT r = inParent(place, parentOrigin);
    XSetWindowAttributes attributes{};
    // A window whose visual differs from its parent's needs its own colormap and border pixel, or
    // the server refuses it with BadMatch.
    attributes.colormap = m_colormap;
    attributes.border_pixel = 0;
    // With no background the server does not paint over the area before a frame arrives, and the
    // gravity keeps the old contents at the top left during a resize.
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = ExposureMask;
    surface->window =
        XCreateWindow(m_display, parent, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                      static_cast<unsigned>(r.bottom - r.top), 0, m_depth, InputOutput, static_cast<Visual*>(m_visual),
                      CWColormap | CWBorderPixel | CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
    surface->parent = parent;
    surface->shown = r;
    // Mesa's X11 platform speaks to the server on its own: the window must
    // exist there before the surface is made.
    XSync(m_display, False);
    EGLSurface egl =
        eglCreateWindowSurface(m_egl, m_config, static_cast<EGLNativeWindowType>(surface->window), nullptr);
    if (egl == EGL_NO_SURFACE) {
        // The local unique_ptr still owns the surface here, so returning frees it; just the X
        // window needs explicit removal.
        XDestroyWindow(m_display, surface->window);
        XFlush(m_display);
        return nullptr;
    }
    surface->eglDisplay = m_egl;
    surface->eglConfig = m_config;
    surface->eglSurface = egl;
    if (place.visible && !empty(place)) {
        XMapWindow(m_display, surface->window);
        surface->mapped = true;
    }
    XFlush(m_display);
    m_surfaces.push_back(std::move(surface));
    // The pointer is to the surface's own allocation, so it stays valid when m_surfaces grows or
    // other entries are erased.
    return m_surfaces.back().get();
}

GLChildWindows::Surface* GLChildWindows::find(GLSurface* wanted)
{
    for (auto& surface : m_surfaces)
        if (surface.get() == wanted)
            return surface.get();
    return nullptr;
}

void GLChildWindows::place(GLSurface* which, unsigned long parent, POINT parentOrigin, const GLSurfacePlace& place)
{
    Surface* s = find(which);
    if (!s || !s->window)
        return;
    const RECT r = inParent(place, parentOrigin);
    // A parent of 0 keeps the present one. The reparent request sets the position but not the
    // size, which is left to the comparison below.
    if (parent && parent != s->parent) {
        XReparentWindow(m_display, s->window, parent, r.left, r.top);
        s->parent = parent;
        s->mapped = false;  // reparenting a mapped window unmaps it first
    }
    if (r.left != s->shown.left || r.top != s->shown.top || r.right != s->shown.right || r.bottom != s->shown.bottom) {
        XMoveResizeWindow(m_display, s->window, r.left, r.top, static_cast<unsigned>(r.right - r.left),
                          static_cast<unsigned>(r.bottom - r.top));
        s->shown = r;
    }
    const bool wantMapped = place.visible && !empty(place);
    if (wantMapped && !s->mapped)
        XMapWindow(m_display, s->window);
    else if (!wantMapped && s->mapped)
        XUnmapWindow(m_display, s->window);
    s->mapped = wantMapped;
    XFlush(m_display);
}

void GLChildWindows::release(Surface& s)
{
    if (s.eglSurface) {
        // A context drawing into the surface on this thread keeps its
        // place as current, without a surface.
        if (eglGetCurrentDisplay() == m_egl && eglGetCurrentSurface(EGL_DRAW) == s.eglSurface)
            eglMakeCurrent(m_egl, EGL_NO_SURFACE, EGL_NO_SURFACE, eglGetCurrentContext());
        // The EGL surface goes before the X window it draws into. Clearing both handles makes a
        // second release do nothing, as happens when destroy follows parentDestroyed.
        eglDestroySurface(m_egl, s.eglSurface);
        s.eglSurface = nullptr;
    }
    if (s.window) {
        XDestroyWindow(m_display, s.window);
        s.window = 0;
        XFlush(m_display);
    }
}

void GLChildWindows::destroy(GLSurface* which)
{
    auto it = std::find_if(m_surfaces.begin(), m_surfaces.end(),
                           [which](const std::unique_ptr<Surface>& s) { return s.get() == which; });
    if (it == m_surfaces.end())
        return;
    release(**it);
    m_surfaces.erase(it);
}

HWND GLChildWindows::windowOf(unsigned long xid) const
{
    for (const auto& surface : m_surfaces)
        if (xid && surface->window == xid)
            return surface->hwnd;
    return nullptr;
}

void GLChildWindows::parentDestroyed(unsigned long parent)
{
    for (auto& surface : m_surfaces)
        if (surface->parent == parent)
            release(*surface);
}

}  // namespace w32::x11
