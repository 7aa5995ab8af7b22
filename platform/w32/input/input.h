#pragma once
// Focus, activation, capture, enabled state, key state, mouse tracking and
// the cursor; and the entry point of raw input (injected by tests or pumped
// from a native back end).

#include "platform/w32/core/types.h"

namespace w32 {

HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// Returns whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// The key state as of the last input message removed from a queue: the
// high bit (negative value) while down, the low bit toggled by each press.
SHORT GetKeyState(int virtualKey);
// The state as of the latest input: 0x8000 while down.
SHORT GetAsyncKeyState(int virtualKey);
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
UINT GetDoubleClickTime();
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);

// Raw input, in screen coordinates; it becomes messages on the thread that
// owns the target window when that thread retrieves messages.
enum class InjectedMouse { Move, Down, Up, Wheel };
void injectMouseInput(InjectedMouse kind, int button, POINT screen, int wheelDelta);
void injectKeyInput(int virtualKey, bool down, const char16_t* text);

}  // namespace w32
