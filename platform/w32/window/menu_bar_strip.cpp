/*
 * Decides whether a window has a menu bar and places the bar just inside the frame, under the
 * caption.
 */
#include "platform/w32/window/menu_bar_strip.h"

#include "platform/w32/core/constants.h"
#include "platform/w32/core/user_state.h"
#include "platform/w32/window/window_calls.h"
#include "platform/w32/window/window_hooks.h"

#include <algorithm>

namespace w32::detail {

bool hasMenuBarLocked(const Window* w)
{
    return w && !w->parent && !(w->style & WS_CHILD) && w->menu && windowHooks().isMenu &&
           windowHooks().isMenu(w->menu);
}

RECT menuBarRectLocked(const Window* w)
{
    const RECT insets = frameInsets(w->style, w->exStyle);
    const int width = w->rect.right - w->rect.left;
    // The maximum keeps the strip from turning inside out: width 10 with insets of 8 gives right
    // 8, not 2.
    return RECT{insets.left, insets.top, std::max<LONG>(insets.left, width - insets.right),
                insets.top + kMenuBarHeight};
}

}  // namespace w32::detail
