#pragma once
// On Tablet PC systems, the window property that tells the pen service to
// leave a window and all its descendants alone (no press-and-hold, no
// flicks): toolkit windows handle their pen input themselves.

#include "platform/w32/core/types.h"

namespace kyUI {

void setPenServiceProperty(w32::HWND hwnd);

}  // namespace kyUI
