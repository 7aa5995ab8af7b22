#pragma once
// Layered windows: a whole-window alpha or colour key over the window's own
// drawing, or an image the caller supplies with per-pixel premultiplied
// alpha. The screen shows top-level windows composed in z-order.

#include "platform/w32/gdi/gdi_types.h"

namespace w32 {

constexpr DWORD LWA_COLORKEY = 0x1;
constexpr DWORD LWA_ALPHA = 0x2;
constexpr DWORD ULW_COLORKEY = 0x1;
constexpr DWORD ULW_ALPHA = 0x2;
constexpr DWORD ULW_OPAQUE = 0x4;

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);
// Moves and sizes the window when position or size is given, and shows the
// source context's pixels from sourcePoint as its image.
BOOL UpdateLayeredWindow(HWND hwnd, HDC screen, const POINT* position, const SIZE* size, HDC source,
                         const POINT* sourcePoint, COLORREF key, const BLENDFUNCTION* blend, DWORD flags);

}  // namespace w32
