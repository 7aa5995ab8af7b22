#pragma once
// From window handle to program window: filled by creation and attachment,
// emptied at WM_NCDESTROY. User-interface thread only.

#include "platform/w32/types.h"

#include <map>

class ZnWin32Window;

std::map<w32::HWND, ZnWin32Window*>& programWindowMap();
