#pragma once
// Labels ("STATIC"): text, or with SS_ICON an icon drawn at its own size,
// or with SS_OWNERDRAW whatever the parent draws on WM_DRAWITEM.

#include "platform/w32/core/types.h"

namespace w32 {

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_OWNERDRAW = 0x000D;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr WORD STN_CLICKED = 0;
// wParam: the icon (not owned by the control); answers the previous one.
constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
// WM_DRAWITEM for owner-drawn labels.
constexpr UINT ODT_STATIC = 5;

}  // namespace w32
