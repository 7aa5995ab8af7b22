#pragma once
// OpenGL in windows, the way the program asks for it: a pixel format chosen
// and set on a window's context, a rendering context made current on it,
// and SwapBuffers to show the frame. Contexts are desktop OpenGL over EGL.
// Where the back end gives the window a native surface (a child window on
// an X server), the context draws into it and SwapBuffers shows it there,
// keeping a copy on the GPU that reads of the screen read back; otherwise
// each context draws into its own framebuffer of the window's client size,
// which SwapBuffers copies into the window's pixels, so GL windows compose
// like any other window.

#include "platform/w32/gdi/gdi_types.h"
#include "platform/w32/gdi/pixel_formats.h"

namespace w32 {

struct HGLRC__;
using HGLRC = HGLRC__*;

constexpr DWORD ERROR_INVALID_PIXEL_FORMAT = 2000;

// Offers OpenGL windows one format when a context can be made here: RGBA,
// 8 bits a channel, 24 depth and 8 stencil bits, double-buffered, described
// as accelerated unless the environment variable QM_W32_GL is "generic".
// Without OpenGL the window layer keeps offering its generic format, on
// which no context can be made. Call at start-up, before windows choose.
bool installOpenGLPixelFormats();
// Starts loading and opening the OpenGL implementation on a thread of its
// own and, where the back end offers no native surfaces, making there the
// context of the first window that draws with OpenGL, so that both overlap
// the start-up work before them; the calls that need them wait for them.
// Early, once: later calls do nothing.
void beginOpeningOpenGL();

// A context for windows of the DC's pixel format; null without one.
HGLRC wglCreateContext(HDC hdc);
// Null for both releases this thread's current context.
BOOL wglMakeCurrent(HDC hdc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
HGLRC wglGetCurrentContext();
HDC wglGetCurrentDC();
// Shows the frame drawn so far in the window of the DC.
BOOL SwapBuffers(HDC hdc);

}  // namespace w32
