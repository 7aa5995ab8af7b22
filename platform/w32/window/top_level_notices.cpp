/*
 * Gathers a top-level window's screen rectangles, state, styles, owner, title and tracking sizes
 * into a TopLevelState and passes it to the active back end, reading the window under the lock its
 * caller holds.
 */
#include "platform/w32/window/window_calls.h"

#include "platform/w32/core/backend.h"
#include "platform/w32/core/constants.h"
#include "platform/w32/window/menu_bar_strip.h"

namespace w32::detail {

namespace {

// A missing parent is not enough: a WS_CHILD window without one is still no top-level window.
bool isTopLevel(const Window* w) { return !w->parent && !(w->style & WS_CHILD); }

}  // namespace

void noteTopLevelChangedLocked(const Window* w)
{
    if (!w || !isTopLevel(w) || w->destroying)
        return;
    TopLevelState s;
    s.window = w->rect;
    // The client rectangle is stored relative to the window: at 100, 50 with an offset of 8, 31 it
    // starts at 108, 81 on screen.
    s.client = RECT{w->rect.left + w->client.left, w->rect.top + w->client.top, w->rect.left + w->client.right,
                    w->rect.top + w->client.bottom};
    // A native window shows the menu bar with the client area beneath it.
    if (hasMenuBarLocked(w))
        s.client.top -= kMenuBarHeight;
    s.visible = (w->style & WS_VISIBLE) != 0;
    s.minimized = w->minimized;
    s.maximized = w->maximized;
    s.style = w->style;
    s.exStyle = w->exStyle;
    s.owner = w->owner ? w->owner->handle : nullptr;
    s.title = w->text;
    s.sizeLimited = w->sizeLimitsKnown;
    s.minTrackSize = SIZE{w->minTrackSize.x, w->minTrackSize.y};
    s.maxTrackSize = SIZE{w->maxTrackSize.x, w->maxTrackSize.y};
    activeBackend().topLevelChanged(w->handle, s);
}

}  // namespace w32::detail
