#pragma once
// Walks every descendant of a window, depth first in z-order.

#include "platform/w32/core/types.h"

namespace w32 {

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// Stops when the callback answers FALSE; answers whether the walk ran.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam);

}  // namespace w32
