#pragma once
// Small helpers the preferences pages share for their controls.
#include "foundation/strings/istring.h"
#include "platform/w32/w32.h"

namespace pref_controls {

void setCheck(w32::HWND page, int id, bool on);
bool isChecked(w32::HWND page, int id);
bool hasControl(w32::HWND page, int id);
// Checks one button of the range and clears the others.
void checkOne(w32::HWND page, int first, int last, int id);
// Fills a drop list with the localized texts and selects `selected`
// (nothing when outside the list).
void fillList(w32::HWND page, int id, const char16_t* const* texts, int count, int selected);
void selectListItem(w32::HWND page, int id, int index);
// -1 without a selection.
int listSelection(w32::HWND page, int id);
// A rejected number: the substitute is already in the field; the message
// shows as a balloon on it (a message box where there are none), and the
// field takes the focus.
void showFieldError(w32::HWND page, int id, const kyString::IString& title, const kyString::IString& message);
// A field's number read with the user's decimal separator; 0 when it is
// empty or does not start with a number.
float readFloat(w32::HWND page, int id);

}  // namespace pref_controls
