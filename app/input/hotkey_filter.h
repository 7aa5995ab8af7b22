#pragma once
// The keyboard filter of the main loop: before a key message is translated
// and dispatched, single keys become the held modes and one-shot commands
// of the hotkey handler, the registered accelerator tables are applied, and
// text entry in an edit control is left alone. Alt becomes a held mode only
// when it stays down alone for 20 ms.
#include "platform/w32/core/types.h"

// True when the message is consumed and must not be dispatched.
bool translateHotkeyMessage(w32::MSG* message);
// True for BackSpace or Delete pressed while an edit control has the focus:
// keys the edit keeps, which no accelerator table may turn into a command.
bool isEditKeptKey(const w32::MSG* message);
// The Alt-hold timer's callback.
void onHotkeyTimer();

// Held-mode type of a virtual key, or -1.
int heldKeyType(int virtualKey);
