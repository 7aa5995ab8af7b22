#include "platform/w32/core/process.h"
#include "platform/w32/gdi/dc.h"
#include "platform/w32/gdi/dib_section.h"
#include "platform/w32/window/gl_surfaces.h"
#include "platform/w32/window/windows.h"
#include "platform/wgl/egl_display.h"
#include "platform/wgl/wgl.h"

#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

namespace w32 {

namespace {

// A rendering context. It is made on the EGL display of its window's
// native surface when the back end gives one, and then draws into that
// surface (framebuffer 0 is the window). Otherwise it draws into a
// framebuffer of the window's client size, which SwapBuffers copies into
// the window's pixels.
struct Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext egl = EGL_NO_CONTEXT;
    HWND window = nullptr;  // the window it was made for
    // The native surface it is bound to, and its window; none on the
    // framebuffer road.
    EGLSurface surface = EGL_NO_SURFACE;
    HWND surfaceWindow = nullptr;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depthStencil = 0;
    int width = 0;
    int height = 0;
    // The frame read back at SwapBuffers, kept for the next one.
    std::vector<std::uint32_t> pixels;
    // On the native road, a copy of the last frame shown, made on the GPU
    // at SwapBuffers and read back only when the screen is read; and the
    // window it was shown in.
    GLuint shownFramebuffer = 0;
    GLuint shownColour = 0;
    int shownWidth = 0;
    int shownHeight = 0;
    HWND shownWindow = nullptr;
    // Instead of that copy: the native surface whose back buffer kept the
    // frame after the swap.
    EGLSurface shownSurface = EGL_NO_SURFACE;
};

struct Contexts {
    std::mutex mutex;
    std::set<Context*> live;
};

Contexts& contexts()
{
    static Contexts* instance = new Contexts;
    return *instance;
}

bool isLive(Context* context)
{
    Contexts& c = contexts();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.live.count(context) != 0;
}

bool otherContextFor(HWND window)
{
    Contexts& c = contexts();
    std::lock_guard<std::mutex> lock(c.mutex);
    return std::any_of(c.live.begin(), c.live.end(), [window](Context* k) { return k->window == window; });
}

thread_local Context* t_current = nullptr;
thread_local HDC t_currentDc = nullptr;

// The framebuffer sized to the window's client area (at least 1 x 1) and
// bound; the context must be current.
void fitFramebuffer(Context& c, HWND hwnd)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const int width = std::max<int>(1, client.right - client.left);
    const int height = std::max<int>(1, client.bottom - client.top);
    if (!c.framebuffer) {
        glGenFramebuffers(1, &c.framebuffer);
        glGenRenderbuffers(1, &c.colour);
        glGenRenderbuffers(1, &c.depthStencil);
    }
    if (width != c.width || height != c.height) {
        glBindRenderbuffer(GL_RENDERBUFFER, c.colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, c.depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c.colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, c.depthStencil);
        c.width = width;
        c.height = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
}

// The window's native surface when the context can bind it.
GLSurface* nativeSurfaceFor(const Context& c, HWND hwnd)
{
    if (c.display == wgl::glDisplay())
        return nullptr;
    GLSurface* surface = windowGLSurface(hwnd);
    return surface && surface->eglDisplay == c.display ? surface : nullptr;
}

// What is current on this thread, to be put back after a detour.
struct CurrentBinding {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface draw = eglGetCurrentSurface(EGL_DRAW);
    EGLSurface read = eglGetCurrentSurface(EGL_READ);
    EGLContext context = eglGetCurrentContext();

    void restore() const
    {
        if (display != EGL_NO_DISPLAY)
            eglMakeCurrent(display, draw, read, context);
        else
            eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
};

// The state a copy or read of the frame changes, put back afterwards.
struct ReadState {
    GLint readFramebuffer = 0, drawFramebuffer = 0, packBuffer = 0, alignment = 4, rowLength = 0, skipRows = 0,
          skipPixels = 0;
    GLboolean scissor = GL_FALSE;
    GLboolean colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};

    ReadState()
    {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
        glGetIntegerv(GL_PACK_SKIP_ROWS, &skipRows);
        glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    }
    ~ReadState()
    {
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
        glPixelStorei(GL_PACK_SKIP_ROWS, skipRows);
        glPixelStorei(GL_PACK_SKIP_PIXELS, skipPixels);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
        glColorMask(colourMask[0], colourMask[1], colourMask[2], colourMask[3]);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    }
};

// Whether the surface's back buffer still holds the frame after a swap
// (asked for when the context is bound to it; not every config allows it).
bool keepsFrameAfterSwap(EGLDisplay display, EGLSurface surface)
{
    EGLint behaviour = 0;
    return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
}

// The frame about to be shown stays in the surface's back buffer: what was
// shown is read from there. A copy on the GPU would cost a blit each frame,
// and the first blit compiles its shader, which delays the first frame.
void keepShownSurface(Context& c, HWND hwnd)
{
    EGLint width = 0, height = 0;
    if (!eglQuerySurface(c.display, c.surface, EGL_WIDTH, &width) ||
        !eglQuerySurface(c.display, c.surface, EGL_HEIGHT, &height) || width <= 0 || height <= 0)
        return;
    c.shownSurface = c.surface;
    c.shownWidth = width;
    c.shownHeight = height;
    c.shownWindow = hwnd;
}

// Copies the frame about to be shown on the native surface into the
// context's own framebuffer, where the surface does not keep it. The copy
// stays on the GPU: the frame is read back only when the screen is read, so
// presenting never waits for it.
void keepShownFrame(Context& c, HWND hwnd)
{
    EGLint width = 0, height = 0;
    if (!eglQuerySurface(c.display, c.surface, EGL_WIDTH, &width) ||
        !eglQuerySurface(c.display, c.surface, EGL_HEIGHT, &height) || width <= 0 || height <= 0)
        return;
    const ReadState state;
    if (!c.shownFramebuffer) {
        glGenFramebuffers(1, &c.shownFramebuffer);
        glGenRenderbuffers(1, &c.shownColour);
    }
    if (width != c.shownWidth || height != c.shownHeight) {
        glBindRenderbuffer(GL_RENDERBUFFER, c.shownColour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c.shownFramebuffer);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c.shownColour);
        c.shownWidth = width;
        c.shownHeight = height;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c.shownFramebuffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    c.shownWindow = hwnd;
    c.shownSurface = EGL_NO_SURFACE;
}

// Reads the frame the context last showed, from its copy or from the
// surface that kept it (which must be current).
void readShownFrame(const Context& c, GLSurfaceFrame* frame)
{
    const ReadState state;
    GLint readBuffer = GL_BACK;
    if (c.shownSurface != EGL_NO_SURFACE) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        glReadBuffer(GL_BACK);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, c.shownFramebuffer);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    frame->width = c.shownWidth;
    frame->height = c.shownHeight;
    frame->pixels.resize(static_cast<std::size_t>(c.shownWidth) * static_cast<std::size_t>(c.shownHeight));
    glReadPixels(0, 0, c.shownWidth, c.shownHeight, GL_BGRA, GL_UNSIGNED_BYTE, frame->pixels.data());
    if (c.shownSurface != EGL_NO_SURFACE)
        glReadBuffer(static_cast<GLenum>(readBuffer));
}

// Whether the current surface is the one that kept the frame, at the size
// it was shown: a resized surface lost it.
bool shownSurfaceIsCurrent(const Context& c)
{
    EGLint width = 0, height = 0;
    return eglGetCurrentSurface(EGL_READ) == c.shownSurface &&
           eglQuerySurface(c.display, c.shownSurface, EGL_WIDTH, &width) &&
           eglQuerySurface(c.display, c.shownSurface, EGL_HEIGHT, &height) && width == c.shownWidth &&
           height == c.shownHeight;
}

// What the window's native surface shows, for reads of the screen: read
// with the context that drew it, when it is current on this thread or can
// be made current here without a surface; not while another thread draws
// with it.
bool readWindowFrame(HWND hwnd, GLSurfaceFrame* frame)
{
    Contexts& all = contexts();
    std::lock_guard<std::mutex> lock(all.mutex);
    const auto it = std::find_if(all.live.begin(), all.live.end(), [hwnd](const Context* k) {
        return k->shownWindow == hwnd && (k->shownSurface != EGL_NO_SURFACE || k->shownFramebuffer);
    });
    if (it == all.live.end())
        return false;
    const Context& c = **it;
    if (eglGetCurrentContext() == c.egl && (c.shownSurface == EGL_NO_SURFACE || shownSurfaceIsCurrent(c))) {
        readShownFrame(c, frame);
        return true;
    }
    const CurrentBinding before;
    const EGLSurface surface = c.shownSurface;
    if (!eglMakeCurrent(c.display, surface, surface, c.egl))
        return false;
    const bool kept = surface == EGL_NO_SURFACE || shownSurfaceIsCurrent(c);
    if (kept)
        readShownFrame(c, frame);
    before.restore();
    return kept;
}

}  // namespace

HGLRC wglCreateContext(HDC hdc)
{
    const HWND hwnd = WindowFromDC(hdc);
    if (!hwnd || !wgl::glDisplay() || !wgl::formatsInstalled() || GetPixelFormat(hdc) == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    // The API is bound per thread; contexts here are desktop OpenGL.
    eglBindAPI(EGL_OPENGL_API);
    EGLDisplay display = wgl::glDisplay();
    EGLContext egl = EGL_NO_CONTEXT;
    if (GLSurface* surface = windowGLSurface(hwnd)) {
        display = surface->eglDisplay;
        egl = eglCreateContext(display, surface->eglConfig, EGL_NO_CONTEXT, nullptr);
        if (egl == EGL_NO_CONTEXT) {
            if (!otherContextFor(hwnd))
                releaseWindowGLSurface(hwnd);
            display = wgl::glDisplay();
        }
    }
    if (egl == EGL_NO_CONTEXT)
        egl = wgl::takePreparedContext();
    if (egl == EGL_NO_CONTEXT)
        egl = wgl::makeFramebufferContext();
    if (egl == EGL_NO_CONTEXT)
        return nullptr;
    setGLSurfaceFrameReader(&readWindowFrame);
    auto* context = new Context;
    context->display = display;
    context->egl = egl;
    context->window = hwnd;
    Contexts& c = contexts();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.live.insert(context);
    return reinterpret_cast<HGLRC>(context);
}

BOOL wglMakeCurrent(HDC hdc, HGLRC handle)
{
    auto* context = reinterpret_cast<Context*>(handle);
    if (!context) {
        const EGLDisplay display = eglGetCurrentDisplay();
        if (display != EGL_NO_DISPLAY)
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (t_current)
            t_current->surface = EGL_NO_SURFACE;
        t_current = nullptr;
        t_currentDc = nullptr;
        return TRUE;
    }
    const HWND hwnd = WindowFromDC(hdc);
    if (!isLive(context) || !hwnd || GetPixelFormat(hdc) == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    GLSurface* native = nativeSurfaceFor(*context, hwnd);
    const EGLSurface surface = native ? static_cast<EGLSurface>(native->eglSurface) : EGL_NO_SURFACE;
    if (!eglMakeCurrent(context->display, surface, surface, context->egl))
        return FALSE;
    if (t_current && t_current != context)
        t_current->surface = EGL_NO_SURFACE;
    t_current = context;
    t_currentDc = hdc;
    context->surface = surface;
    context->surfaceWindow = native ? hwnd : nullptr;
    if (native) {
        // Kept frames are read from the surface. A config that does not
        // allow it refuses (EGL_BAD_MATCH, cleared here): its frames are
        // copied at each swap instead.
        if (!keepsFrameAfterSwap(context->display, surface) &&
            !eglSurfaceAttrib(context->display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED))
            eglGetError();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        fitFramebuffer(*context, hwnd);
    }
    return TRUE;
}

BOOL wglDeleteContext(HGLRC handle)
{
    auto* context = reinterpret_cast<Context*>(handle);
    {
        Contexts& c = contexts();
        std::lock_guard<std::mutex> lock(c.mutex);
        if (!c.live.erase(context))
            return FALSE;
    }
    if (t_current == context) {
        eglMakeCurrent(context->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        t_current = nullptr;
        t_currentDc = nullptr;
    }
    if (context->framebuffer || context->shownFramebuffer) {
        // The objects belong to the context: make it current to free them.
        const CurrentBinding before;
        if (eglMakeCurrent(context->display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->egl)) {
            const GLuint framebuffers[] = {context->framebuffer, context->shownFramebuffer};
            const GLuint renderbuffers[] = {context->colour, context->depthStencil, context->shownColour};
            glDeleteFramebuffers(2, framebuffers);
            glDeleteRenderbuffers(3, renderbuffers);
        }
        before.restore();
    }
    eglDestroyContext(context->display, context->egl);
    // The window's native surface goes with the last context made for it.
    if (context->display != wgl::glDisplay() && !otherContextFor(context->window))
        releaseWindowGLSurface(context->window);
    delete context;
    return TRUE;
}

HGLRC wglGetCurrentContext() { return reinterpret_cast<HGLRC>(t_current); }

HDC wglGetCurrentDC() { return t_currentDc; }

BOOL SwapBuffers(HDC hdc)
{
    const HWND hwnd = WindowFromDC(hdc);
    Context* context = t_current;
    if (!hwnd || !context)
        return FALSE;
    if (context->surface != EGL_NO_SURFACE && context->surfaceWindow == hwnd) {
        if (keepsFrameAfterSwap(context->display, context->surface))
            keepShownSurface(*context, hwnd);
        else
            keepShownFrame(*context, hwnd);
        return eglSwapBuffers(context->display, context->surface) ? TRUE : FALSE;
    }
    if (!context->framebuffer || context->surface != EGL_NO_SURFACE)
        return FALSE;
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, context->framebuffer);
    std::vector<std::uint32_t>& pixels = context->pixels;
    pixels.resize(static_cast<std::size_t>(context->width) * context->height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, context->width, context->height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom up, as a DIB with a positive height does.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = context->width;
    info.bmiHeader.biHeight = context->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int rows = SetDIBitsToDevice(hdc, 0, 0, DWORD(context->width), DWORD(context->height), 0, 0, 0,
                                       UINT(context->height), pixels.data(), &info, DIB_RGB_COLORS);
    // A window resized since the frame began gets a framebuffer of its new
    // size for the next one.
    fitFramebuffer(*context, hwnd);
    return rows > 0 ? TRUE : FALSE;
}

}  // namespace w32
