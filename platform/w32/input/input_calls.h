#pragma once
// Calls into focus, activation, capture, timers and raw input that other
// parts of the layer make with the lock held; those taking the lock may run
// window procedures (releasing it meanwhile).

#include "platform/w32/core/user_state.h"

namespace w32::detail {

void activateLocked(UserLock& lock, Window* window, WORD how);
void setFocusLocked(UserLock& lock, HWND hwnd);
void setCaptureLocked(UserLock& lock, HWND hwnd);
// Clears focus, activation, capture and tracking that point at a window that goes.
void forgetInputOf(UserLock& lock, Window* window);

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
