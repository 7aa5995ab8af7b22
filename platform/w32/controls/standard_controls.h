#pragma once
// The control classes every program finds registered: BUTTON, STATIC, EDIT,
// LISTBOX (and ComboLBox, the list a combo box drops), COMBOBOX, msctls_trackbar32, msctls_progress32, SysTabControl32,
// tooltips_class32 and the rich edit classes.

#include "platform/w32/core/types.h"

namespace w32::detail {

// Registers them once per process; CreateWindowExW calls it, through the
// window library's hook (controls/lower_hooks.cpp), before any window is
// made.
void registerStandardControls();
void registerButtonClass();
void registerStaticClass();
void registerEditClass();
void registerListBoxClasses();
void registerComboBoxClass();
void registerTrackbarClass();
void registerProgressClass();
void registerTabClass();
void registerTooltipClass();
void registerRichEditClasses();

}  // namespace w32::detail
