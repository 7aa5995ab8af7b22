#pragma once
// Accelerator tables: keys (virtual keys with Ctrl, Alt and Shift, or
// characters) that a message loop turns into WM_COMMAND before dispatch.

#include "platform/w32/core/types.h"

namespace w32 {

struct HACCEL__;
using HACCEL = HACCEL__*;

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// A table from the module's resources; null when there is none.
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// With a null `entries`, the number of entries; else the number copied.
int CopyAcceleratorTableW(HACCEL table, ACCEL* entries, int count);

// For a key-down (virtual keys, the modifiers matching exactly) or a
// character message that the table names, sends WM_COMMAND with HIWORD 1 to
// the window and answers TRUE: the loop then neither translates nor
// dispatches the message.
int TranslateAcceleratorW(HWND hwnd, HACCEL table, const MSG* message);

}  // namespace w32
