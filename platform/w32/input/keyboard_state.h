#pragma once
// The whole key state at once.

#include "platform/w32/core/types.h"

namespace w32 {

// 256 bytes, as GetKeyState sees them: bit 7 down, bit 0 toggled.
BOOL GetKeyboardState(BYTE* keys);

}  // namespace w32
