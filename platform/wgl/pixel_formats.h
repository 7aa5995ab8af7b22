#pragma once
// The pixel format each window was given.

#include "platform/w32/types.h"

namespace w32::wgl {

int windowPixelFormat(HWND hwnd);
void forgetWindow(HWND hwnd);

}  // namespace w32::wgl
