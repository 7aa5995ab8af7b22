#pragma once
// Device contexts: memory contexts over bitmaps, window contexts over the
// top-level window's backing store, their selected objects, saved states,
// viewport origin and clip region.

#include "platform/w32/gdi/gdi_types.h"

namespace w32 {

HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// A context on the window's client area (the whole client, not only what
// needs painting); give it back with ReleaseDC. A null window gives the
// screen: it reads the windows composed as they are shown, and what is
// drawn on it lasts until the screen is composed again.
HDC GetDC(HWND hwnd);
// A context over the whole window, its non-client area included.
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
// The window a window context draws on; null for memory, screen and
// printer contexts.
HWND WindowFromDC(HDC hdc);

// Pens, brushes, fonts, bitmaps (memory contexts) and regions (as the clip region).
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
int SaveDC(HDC hdc);
// A positive level goes back to that SaveDC; a negative one counts back.
BOOL RestoreDC(HDC hdc, int level);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL GetViewportOrgEx(HDC hdc, POINT* origin);
// The region is copied; null removes the clip region.
int SelectClipRgn(HDC hdc, HRGN region);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
// The drawable area in logical coordinates.
int GetClipBox(HDC hdc, RECT* box);
int GetDeviceCaps(HDC hdc, int index);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);

}  // namespace w32
