#pragma once
// What a combo box and the list window that drops down from it tell each
// other, beyond the list box messages the combo box forwards. The list
// ("ComboLBox") is a list box that, while shown, holds the mouse: hovering
// moves its highlight, a click in it chooses, a click elsewhere closes it.

#include "platform/w32/core/types.h"
#include "platform/w32/gdi/gdi_types.h"

namespace w32::detail {

// To the list: the combo box it belongs to (wParam).
constexpr UINT kListJoinCombo = 0x0170;
// To the list: it has just dropped and holds the mouse; the button is still
// down from the press that opened it.
constexpr UINT kListDropped = 0x0171;
// To the combo box: the user chose the list's highlighted item (wParam TRUE)
// or closed the list without choosing (FALSE).
constexpr UINT kComboListClosed = 0x0172;

// The height of one item in the font; at least 1.
int listItemHeight(HWND hwnd, HFONT font);

}  // namespace w32::detail
