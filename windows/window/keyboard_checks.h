#pragma once
// Keyboard questions of the hotkey filter.

#include "platform/w32/core/types.h"

// True when a key other than Alt (letters, digits, punctuation, the
// keypad, function keys, navigation, Shift, Ctrl ...) is held.
bool isNonAltKeyDown();
// The focused window when it is a text field ("Edit" in any case, or a class named
// "<something>.EDIT"); else null.
w32::HWND focusedEditWindow();
