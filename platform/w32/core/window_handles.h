#pragma once
// Whether a handle names a live window. Every part of the layer asks this,
// so it sits at the bottom beside the window table; the other window calls
// are in window/windows.h.

#include "platform/w32/core/types.h"

namespace w32 {

BOOL IsWindow(HWND hwnd);

}  // namespace w32
