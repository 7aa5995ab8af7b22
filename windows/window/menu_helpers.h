#pragma once
// Small edits of the main window's menus, by position unless named
// otherwise.

#include "platform/w32/menus/menus.h"

// A new pop-up menu inserted at the position, or null (and nothing made)
// when the insertion fails.
w32::HMENU insertSubmenu(const char16_t* text, w32::HMENU menu, unsigned position);
void insertMenuItem(w32::HMENU menu, unsigned position, unsigned commandId, const char16_t* text);
void insertMenuSeparator(w32::HMENU menu, unsigned position);
void removeMenuCommand(w32::HMENU menu, unsigned commandId);
// Removes the item after the first one with the command id; nothing when
// that item is the last.
void removeMenuItemAfter(w32::HMENU menu, unsigned commandId);
