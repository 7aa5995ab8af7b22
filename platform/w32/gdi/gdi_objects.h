#pragma once
// Pens, brushes and stock objects (fonts: text.h). DeleteObject (painting.h) frees them.

#include "platform/w32/gdi/gdi_types.h"

namespace w32 {

HBRUSH CreateSolidBrush(COLORREF color);
// Fills with the bitmap repeated from the context's device origin.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HPEN CreatePen(int style, int width, COLORREF color);
HGDIOBJ GetStockObject(int which);
// Fills a BITMAP (or a DIBSECTION for a DIB section) for a bitmap handle, a
// LOGFONTW for a font; returns the bytes written, or the size needed when
// buffer is null.
int GetObjectW(HGDIOBJ object, int size, void* buffer);

}  // namespace w32
