#pragma once
// Per-thread message queues. Retrieval order: messages sent from other
// threads (served on the spot), posted messages, input, WM_QUIT, WM_PAINT
// (made on demand, one per window needing paint), WM_TIMER.

#include "platform/w32/core/types.h"

namespace w32 {

// Direct call in the window's own thread; from another thread the message
// waits until the window's thread retrieves messages, and the sender serves
// messages sent to it meanwhile. 0 when the window's thread has ended.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Thread-safe; wakes the receiving thread. A null window posts to the caller's thread.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// 0 for WM_QUIT, -1 for an invalid window filter, else 1.
BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Returns when something arrived that no retrieval has seen yet.
BOOL WaitMessage();
// Posts WM_CHAR (WM_SYSCHAR) for the text a key-down message carries; a
// WM_KEYDOWN without text posts the control character of an editing key
// (BackSpace, Tab, Return, Escape) or of Ctrl with a letter, if any.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);

LONG GetMessageTime();
DWORD GetMessagePos();
DWORD GetCurrentThreadId();

}  // namespace w32
