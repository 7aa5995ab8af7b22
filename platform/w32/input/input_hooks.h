#pragma once
// What input asks of the window library above it. The window library fills
// this when the program starts (window/lower_hooks.cpp); a program built
// without it has no windows to activate.

#include "platform/w32/core/user_state.h"

namespace w32::detail {

struct InputHooks {
    using PlaceWindowLocked = BOOL (*)(UserLock& lock, Window* window, HWND insertAfter, int x, int y, int cx, int cy,
                                       UINT flags);
    // window: moves, sizes and reorders a window (window_calls.h); activation
    // brings a top-level window to the top with it.
    PlaceWindowLocked setWindowPosLocked = nullptr;
};

inline InputHooks& inputHooks()
{
    static InputHooks hooks;
    return hooks;
}

}  // namespace w32::detail
