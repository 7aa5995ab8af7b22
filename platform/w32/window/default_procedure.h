#pragma once
// The default handling of every message a window procedure passes on.

#include "platform/w32/core/types.h"

namespace w32 {

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace w32
