#pragma once
// The caret: one per thread, owned by a window, a block of the window's
// client area shown inverted. It blinks on a timer of the program clock;
// each phase change repaints its cell, and EndPaint inverts the cell while
// the caret is shown and in its visible phase, so painting and the caret
// never undo each other.

#include "platform/w32/gdi/gdi_types.h"

namespace w32 {

// A bitmap argument is ignored (the caret is always solid); a width or
// height of 0 takes one pixel and 16 pixels. The caret starts hidden.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// Shows are counted against hides; with a window, only its caret counts.
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
// Client coordinates of the owner.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
BOOL SetCaretBlinkTime(UINT milliseconds);
UINT GetCaretBlinkTime();

}  // namespace w32

namespace w32::detail {

// Inverts the caret's cell through a context on the window's client area
// when the window owns the caret and it shows now.
void drawCaretOn(HWND hwnd, HDC hdc);

}  // namespace w32::detail
