#pragma once
// The scroll bars a window's frame shows (WS_HSCROLL, WS_VSCROLL): where they
// lie, how they are drawn and what a click on them sends. A bar is shown
// while its window has the style and the bar has somewhere to scroll; it
// then takes its thickness from the client area's right or bottom edge.
// Each bar is two arrow buttons at its ends with a trough between them, and
// in the trough a thumb whose length and place follow the page, the range
// and the position.

#include "platform/w32/core/types.h"

namespace w32::detail {

struct Window;
class UserLock;

// The parts of a bar, as a click finds them.
enum class ScrollBarPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// Whether the bar (SB_HORZ or SB_VERT) is shown now.
bool frameScrollBarShownLocked(const Window* w, int bar);
bool hasFrameScrollBarsLocked(const Window* w);
// The room the shown bars take on the client area's right and bottom.
RECT frameScrollBarInsetsLocked(const Window* w);
// Which bar lies under a screen point: SB_HORZ, SB_VERT or -1.
int frameScrollBarAtLocked(const Window* w, POINT screen);

// A window just shown: its descendants' bars are drawn into the frame, as
// the window's own are. The lock is let go while they draw.
void paintDescendantScrollBarsLocked(UserLock& lock, Window* w);

// The bar's rectangle in window coordinates; empty when it is hidden.
RECT frameScrollBarRect(HWND hwnd, int bar);
// The part of the bar under a screen point.
ScrollBarPart frameScrollBarPartAt(HWND hwnd, int bar, POINT screen);
// Draws the shown bars (and the corner between two) into the window's frame.
void paintFrameScrollBars(HWND hwnd);
// A left press on a bar: the scroll message of the part under the point,
// then SB_ENDSCROLL, as WM_HSCROLL or WM_VSCROLL to the window.
void clickFrameScrollBar(HWND hwnd, int bar, POINT screen);

}  // namespace w32::detail
