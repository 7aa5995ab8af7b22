#pragma once
// What the libraries LoadLibraryW knows by name export: the pointer functions
// of "User32.dll" and DwmGetWindowAttribute of "Dwmapi.dll". They live here,
// above the functions they hand out; the module handles themselves are in
// core/process.h.

#include "platform/w32/core/process.h"

namespace w32 {

FARPROC GetProcAddress(HMODULE module, const char* name);
// The extended frame bounds are the window rectangle here.
HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value, DWORD size);

}  // namespace w32
