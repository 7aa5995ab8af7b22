#pragma once
// What the window library asks of the libraries above it. Each fills its part
// when the program starts (menus/lower_hooks.cpp, controls/lower_hooks.cpp);
// a program built without one behaves as if that part had nothing to offer:
// no handle is a live menu and no control class is registered.

#include "platform/w32/core/types.h"

namespace w32::detail {

struct WindowHooks {
    // menus: whether a handle is a live menu (IsMenu), a top-level window's
    // menu (GetMenu), and a menu bar destroyed with its window (DestroyMenu).
    BOOL (*isMenu)(HMENU menu) = nullptr;
    HMENU (*getMenu)(HWND hwnd) = nullptr;
    BOOL (*destroyMenu)(HMENU menu) = nullptr;
    // menus: a top-level window's menu bar drawn with `hot` highlighted (-1:
    // none), the item under a screen point or with a mnemonic (-1: none), and
    // the bar's loop (menu_tracking.h).
    void (*paintMenuBar)(HWND hwnd, int hot) = nullptr;
    int (*menuBarItemAt)(HWND hwnd, POINT screen) = nullptr;
    int (*menuBarItemForLetter)(HWND hwnd, char16_t letter) = nullptr;
    void (*trackMenuBar)(HWND hwnd, int item, bool keyboard, bool open) = nullptr;
    // controls: registers the standard control classes, once, before any
    // window is made (controls/standard_controls.h).
    void (*registerStandardControls)() = nullptr;
};

inline WindowHooks& windowHooks()
{
    static WindowHooks hooks;
    return hooks;
}

}  // namespace w32::detail
