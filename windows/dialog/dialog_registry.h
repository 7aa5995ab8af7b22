#pragma once
// The open dialogs by handle (entered at WM_INITDIALOG, removed at
// WM_NCDESTROY) and the count of modal runs that keep the modeless ones
// disabled. User-interface thread only.

#include "platform/w32/core/types.h"

#include <map>

class ZnWin32Dialog;

std::map<w32::HWND, ZnWin32Dialog*>& openDialogs();
unsigned& modelessDisableCount();
