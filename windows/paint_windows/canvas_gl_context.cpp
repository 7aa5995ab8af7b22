/*
 * Brings up a window's OpenGL context step by step: device context, pixel format, context, then
 * making it current. A step that fails hands back what was gained so far through the release
 * function, which nulls the handles and so may be called again.
 */
#include "windows/paint_windows/canvas_gl_context.h"

#include "platform/w32/w32.h"
#include "windows/paint_windows/canvas_pixel_format.h"

w32::HGLRC makeCanvasGLContext(w32::HDC dc, bool* faulted)
{
    *faulted = false;
    return w32::wglCreateContext(dc);
}

ZnCanvasGLSetUp setUpCanvasGL(w32::HWND window, ZnGLContextMaker maker, w32::HDC& dc, w32::HGLRC& context)
{
    // Both handles must come in null: an old device context would be overwritten unreleased, and
    // an old context deleted if the pixel format fails.
    dc = w32::GetDC(window);
    if (!setCanvasPixelFormat(dc)) {
        releaseCanvasGL(window, dc, context);
        return ZnCanvasGLSetUp::NoPixelFormat;
    }
    bool faulted = false;
    context = maker(dc, &faulted);
    if (faulted) {
        releaseCanvasGL(window, dc, context);
        return ZnCanvasGLSetUp::DriverFault;
    }
    if (!context || !w32::wglMakeCurrent(dc, context)) {
        releaseCanvasGL(window, dc, context);
        return ZnCanvasGLSetUp::Failed;
    }
    return ZnCanvasGLSetUp::Ready;
}

void releaseCanvasGL(w32::HWND window, w32::HDC& dc, w32::HGLRC& context)
{
    if (context) {
        if (w32::wglGetCurrentContext() == context)
            w32::wglMakeCurrent(nullptr, nullptr);
        w32::wglDeleteContext(context);
        context = nullptr;
    }
    if (dc) {
        w32::ReleaseDC(window, dc);
        dc = nullptr;
    }
}
