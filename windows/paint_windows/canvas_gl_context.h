#pragma once
// The OpenGL context of a window that shows a canvas: the window's own
// device context with the canvas pixel format, and a context made on it and
// made current.
#include "platform/w32/core/types.h"
#include "platform/wgl/wgl.h"

// What setting the context up came to.
enum class ZnCanvasGLSetUp { Ready, NoPixelFormat, DriverFault, Failed };

// Makes the context on the device context; faulted tells that the driver
// failed in a way that rules OpenGL out for the rest of the run.
using ZnGLContextMaker = w32::HGLRC (*)(w32::HDC dc, bool* faulted);
// wglCreateContext, which never reports a fault.
w32::HGLRC makeCanvasGLContext(w32::HDC dc, bool* faulted);

// Anything but Ready leaves both handles released and null.
ZnCanvasGLSetUp setUpCanvasGL(w32::HWND window, ZnGLContextMaker maker, w32::HDC& dc, w32::HGLRC& context);
// Deletes the context (first making it no longer current) and releases the
// device context; either may be null already.
void releaseCanvasGL(w32::HWND window, w32::HDC& dc, w32::HGLRC& context);
