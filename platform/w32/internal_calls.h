#pragma once
// Calls between the parts of the layer, all made with the lock held; those
// taking the lock may run window procedures (releasing it meanwhile).

#include "platform/w32/user_state.h"

namespace w32::detail {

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

void activateLocked(UserLock& lock, Window* window, WORD how);
void setFocusLocked(UserLock& lock, HWND hwnd);
void setCaptureLocked(UserLock& lock, HWND hwnd);
// Clears focus, activation, capture and tracking that point at a window that goes.
void forgetInputOf(UserLock& lock, Window* window);

void invalidateLocked(Window* window, const pixman_region32_t* clientRegion, bool erase, bool withChildren);
void validateLocked(Window* window, const pixman_region32_t* clientRegion);
void updatePaintCount(Window* window);

void killTimersOf(Window* window);
// Earliest timer deadline of a queue, or -1.
std::int64_t nextTimerDeadline(const ThreadQueue* queue);

// Turns raw input into messages on the calling thread, or hands it to the
// thread that owns the target now.
bool convertInput(UserLock& lock, ThreadQueue* queue, QueuedInput& entry);
void applyKeyStateOfRemoved(const MSG& message);
void queueRawInput(const InputEvent& event, bool atFront);

// The pointer frame a removed pointer message refers to becomes current.
void notePointerMessageRemoved(const InputEvent& event);

}  // namespace w32::detail

namespace w32::detail {
// The monitor and work area nearest a screen rectangle (no lock taken).
void monitorNearest(const RECT& rect, RECT* monitor, RECT* work);
}  // namespace w32::detail

namespace w32::detail {
// The deepest visible window under a screen point, or null.
Window* windowAtLocked(POINT screen);
}  // namespace w32::detail
