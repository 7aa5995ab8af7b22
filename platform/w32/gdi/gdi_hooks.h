#pragma once
// What drawing asks of the libraries above it. Each fills its part when the
// program starts (input/lower_hooks.cpp, window/lower_hooks.cpp); a program
// built without one has no caret to show and no screen to draw on.

#include "platform/w32/gdi/gdi_state.h"

namespace w32::detail {

struct GdiHooks {
    // input: inverts the caret's cell on a context of its window when the
    // window owns the caret and it shows now (caret.h).
    void (*drawCaretOn)(HWND hwnd, HDC hdc) = nullptr;
    // window: the virtual screen's image, composed now, with its top-left
    // corner in screen coordinates (composition.h).
    PixelSurface* (*composedScreenLocked)(POINT* origin) = nullptr;
};

inline GdiHooks& gdiHooks()
{
    static GdiHooks hooks;
    return hooks;
}

}  // namespace w32::detail
