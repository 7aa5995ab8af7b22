#pragma once
// Virtual-key codes for X keysyms. The unshifted keysym of a key decides,
// so punctuation keys get the codes of their US-layout positions.

#include <X11/X.h>

namespace w32::x11 {

// 0 for a key that has no virtual-key code.
int virtualKeyOfKeysym(KeySym keysym);

}  // namespace w32::x11
