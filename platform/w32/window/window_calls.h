#pragma once
// Calls between the parts of the window library and from the libraries
// above it, all made with the lock held; those taking the lock may run
// window procedures (releasing it meanwhile).

#include "platform/w32/core/user_state.h"

namespace w32::detail {

WindowClass* findClass(LPCWSTR name);

void destroyWindowLocked(UserLock& lock, Window* window);
// A thread that ends takes its windows along, without messages.
void discardWindowsOf(ThreadQueue* queue);
BOOL setWindowPosLocked(UserLock& lock, Window* window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Whether a window of this style is asked for its size limits (overlapped
// top-levels and sizing frames).
bool hasSizeLimits(DWORD style);
// Sends WM_GETMINMAXINFO with the defaults filled in and keeps the answer's
// sizes on the window; the lock is let go meanwhile. False when the window
// went.
bool askSizeLimitsLocked(UserLock& lock, HWND hwnd, MINMAXINFO* info);
// A size brought within the tracking limits (the lower ones unless minimised).
void clampToTrackSize(const MINMAXINFO& info, bool minimized, int* cx, int* cy);
// Borders and title bar a style adds around the client area.
RECT frameInsets(DWORD style, DWORD exStyle);

// The monitor and work area nearest a screen rectangle (no lock taken).
void monitorNearest(const RECT& rect, RECT* monitor, RECT* work);

// Tells the back end a top-level window's new place, state and title; does
// nothing for child windows.
void noteTopLevelChangedLocked(const Window* window);

}  // namespace w32::detail
