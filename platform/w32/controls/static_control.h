#pragma once
// Labels ("STATIC").

#include "platform/w32/types.h"

namespace w32 {

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr WORD STN_CLICKED = 0;

}  // namespace w32
