#pragma once
// OpenGL in windows, the way the program asks for it: a pixel format chosen
// and set on a window's context, a rendering context made current on it,
// and SwapBuffers to show the frame. Contexts are desktop OpenGL over EGL
// without a window-system surface; each draws into its own framebuffer of
// the window's client size, which SwapBuffers copies into the window's
// pixels, so GL windows compose like any other window.

#include "platform/w32/gdi_types.h"

namespace w32 {

struct HGLRC__;
using HGLRC = HGLRC__*;

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};

static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the size programs pass in nSize");

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_DRAW_TO_BITMAP = 0x00000008;
constexpr DWORD PFD_SUPPORT_GDI = 0x00000010;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr DWORD PFD_GENERIC_FORMAT = 0x00000040;
constexpr DWORD PFD_GENERIC_ACCELERATED = 0x00001000;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;
constexpr DWORD ERROR_INVALID_PIXEL_FORMAT = 2000;

// The one format offered (number 1): RGBA, 8 bits a channel, 24 depth and 8
// stencil bits, double-buffered, for windows. 0 when the request cannot be
// met (no OpenGL, or GDI drawing into the same buffer asked for).
int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* wanted);
// Once per window; a second, different format is refused.
BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* wanted);
// The window's format, 0 when none was set (always 0 for the screen).
int GetPixelFormat(HDC hdc);
// The number of formats (1); fills the descriptor of a valid number.
// The format is accelerated whenever a context can be made, unless the
// environment variable QM_W32_GL is "generic".
int DescribePixelFormat(HDC hdc, int format, UINT size, PIXELFORMATDESCRIPTOR* out);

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
