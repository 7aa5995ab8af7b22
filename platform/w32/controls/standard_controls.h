#pragma once
// The control classes every program finds registered: BUTTON, STATIC, EDIT,
// LISTBOX, COMBOBOX, msctls_trackbar32, msctls_progress32, SysTabControl32 and
// tooltips_class32.

#include "platform/w32/types.h"

#include <vector>

namespace w32::detail {

// Registers them once per process; windows.cpp calls it before any window
// is made.
void registerStandardControls();
void registerButtonClass();
void registerStaticClass();
void registerEditClass();
void registerListClasses();
void registerTrackbarClass();
void registerProgressClass();
void registerTabClass();
void registerTooltipClass();

// The controls of the group that holds `control` (from a WS_GROUP control up
// to the next), in creation order.
std::vector<HWND> dialogGroupOf(HWND control);

}  // namespace w32::detail
