#pragma once
// The pixel formats a device context offers for OpenGL drawing, chosen and
// set per window. The layer renders no OpenGL itself: it offers one generic
// (software) format unless a back end or a test sets the list.

#include "platform/w32/core/types.h"

#include <vector>

namespace w32 {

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

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr DWORD PFD_GENERIC_FORMAT = 0x00000040;
constexpr DWORD PFD_GENERIC_ACCELERATED = 0x00001000;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

// The 1-based index of the first offered format that has every flag asked
// for, the pixel type, and at least the colour and depth bits; 0 for none.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* wanted);
// A window's format is set once; FALSE for a bad index or a second setting.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
// The window's format, 0 before one is set (the screen has none).
int GetPixelFormat(HDC dc);
// Fills the descriptor and answers the number of formats; 0 for a bad index.
int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* descriptor);

namespace detail {
// Replaces the offered formats (the generic one when never set).
void setOfferedPixelFormats(const std::vector<PIXELFORMATDESCRIPTOR>& formats);
}  // namespace detail

}  // namespace w32
