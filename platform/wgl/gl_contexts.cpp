#include "platform/w32/dc.h"
#include "platform/w32/dib_section.h"
#include "platform/w32/process.h"
#include "platform/w32/windows.h"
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

// A rendering context and the framebuffer standing in for its window's
// back buffer.
struct Context {
    EGLContext egl = EGL_NO_CONTEXT;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depthStencil = 0;
    int width = 0;
    int height = 0;
    // The frame read back at SwapBuffers, kept for the next one.
    std::vector<std::uint32_t> pixels;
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

}  // namespace

HGLRC wglCreateContext(HDC hdc)
{
    const HWND hwnd = WindowFromDC(hdc);
    EGLDisplay display = wgl::glDisplay();
    if (!hwnd || !display || !wgl::formatsInstalled() || GetPixelFormat(hdc) == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    EGLContext egl = eglCreateContext(display, wgl::glConfig(), EGL_NO_CONTEXT, nullptr);
    if (egl == EGL_NO_CONTEXT)
        return nullptr;
    auto* context = new Context;
    context->egl = egl;
    Contexts& c = contexts();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.live.insert(context);
    return reinterpret_cast<HGLRC>(context);
}

BOOL wglMakeCurrent(HDC hdc, HGLRC handle)
{
    EGLDisplay display = wgl::glDisplay();
    auto* context = reinterpret_cast<Context*>(handle);
    if (!context) {
        if (display)
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        t_current = nullptr;
        t_currentDc = nullptr;
        return TRUE;
    }
    const HWND hwnd = WindowFromDC(hdc);
    if (!display || !isLive(context) || !hwnd || GetPixelFormat(hdc) == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->egl))
        return FALSE;
    t_current = context;
    t_currentDc = hdc;
    fitFramebuffer(*context, hwnd);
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
    EGLDisplay display = wgl::glDisplay();
    if (context->framebuffer) {
        // The objects belong to the context: make it current to free them.
        const bool wasCurrent = t_current == context;
        if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->egl)) {
            glDeleteFramebuffers(1, &context->framebuffer);
            glDeleteRenderbuffers(1, &context->colour);
            glDeleteRenderbuffers(1, &context->depthStencil);
        }
        if (!wasCurrent && t_current)
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, t_current->egl);
        else
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (t_current == context) {
        t_current = nullptr;
        t_currentDc = nullptr;
    }
    eglDestroyContext(display, context->egl);
    delete context;
    return TRUE;
}

HGLRC wglGetCurrentContext() { return reinterpret_cast<HGLRC>(t_current); }

HDC wglGetCurrentDC() { return t_currentDc; }

BOOL SwapBuffers(HDC hdc)
{
    const HWND hwnd = WindowFromDC(hdc);
    Context* context = t_current;
    if (!hwnd || !context || !context->framebuffer)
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
