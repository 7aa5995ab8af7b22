#pragma once
// A control's side of a dialog: the styles that place it in the tab order
// and groups, what it answers WM_GETDLGCODE (the keys it wants and the kind
// of control it is), its id, and the controls it is grouped with. The dialog manager asks these and the controls answer and
// use them, so they sit here, beneath the dialogs.

#include "platform/w32/core/messages.h"
#include "platform/w32/core/types.h"

#include <vector>

namespace w32 {

// The styles that put a control in a dialog's tab order and start a group.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;

// WM_GETDLGCODE answers.
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

int GetDlgCtrlID(HWND control);

}  // namespace w32

namespace w32::detail {

// The children of a dialog in creation order (new children go to the top of
// the z-order).
std::vector<HWND> controlsOf(HWND dialog);
// The controls of the group that holds `control` (from a WS_GROUP control up
// to the next), in creation order.
std::vector<HWND> dialogGroupOf(HWND control);

}  // namespace w32::detail
