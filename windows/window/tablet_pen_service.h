#pragma once
// Press-and-hold of the Tablet PC pen service, switched per window through
// the window property "MicrosoftTabletPenServiceProperty" (1 turns it off).
// Does nothing on a system without a tablet.

#include "platform/w32/core/types.h"

// Sets the property, or removes it when remove is true; with recurse, on
// every descendant as well.
void setTabletPenServiceProperty(w32::HWND hwnd, bool remove, bool recurse);
