#pragma once
// Fonts and text: font handles from a LOGFONTW, the text colours and
// background mode of a context, metrics, measuring and drawing. Text pixels
// get 0 in their alpha byte, as every GDI primitive's do.

#include "platform/w32/gdi/gdi_types.h"

namespace w32 {

HFONT CreateFontIndirectW(const LOGFONTW* description);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR faceName);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
// OPAQUE fills each text cell with the background colour first; TRANSPARENT
// leaves what is under the glyphs.
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics);
// The advance width of the text and the font's cell height.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size);
// (x, y) is the top-left corner of the text's cell.
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
// ETO_OPAQUE fills rect with the background colour, ETO_CLIPPED keeps the
// glyphs inside it; advances, when given, place each UTF-16 unit.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* advances);
// Formats text in a rectangle (count -1: up to the terminator). Returns the
// height of the text drawn; DT_CALCRECT measures instead, setting the
// rectangle's right and bottom edges to the text's extent.
int DrawTextW(HDC hdc, LPCWSTR text, int count, RECT* rect, UINT format);

}  // namespace w32
