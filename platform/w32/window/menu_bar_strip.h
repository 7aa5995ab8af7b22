#pragma once
// The menu bar's strip above a top-level window's client area, as the window
// calls see it: its height, whether a window shows one, where it lies, and
// the system commands and hit-test answer that lead to it.
// What the bar holds and how it is drawn and tracked: menus/menu_tracking.h.

#include "platform/w32/core/types.h"

namespace w32 {

// The menu bar's WM_SYSCOMMAND requests: from the keyboard (lParam the
// mnemonic typed, or 0) and from a press on the bar.
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr WPARAM SC_KEYMENU = 0xF100;
// WM_NCHITTEST's answer over the menu bar.
constexpr LRESULT HTMENU = 5;
constexpr int SM_CYMENU = 15;

}  // namespace w32

namespace w32::detail {

struct Window;

// Height of the menu bar strip, one row.
constexpr int kMenuBarHeight = 20;

// Whether the window shows a menu bar: a top-level window with a live menu.
bool hasMenuBarLocked(const Window* w);
// The strip in window coordinates (relative to the window rectangle's corner).
RECT menuBarRectLocked(const Window* w);

}  // namespace w32::detail
