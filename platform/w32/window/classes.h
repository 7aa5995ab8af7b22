#pragma once
// Window classes: registration by name, lookup, superclassing (register a
// copy of a class's information under a new name) and class longs.

#include "platform/w32/core/types.h"

namespace w32 {

// 0 when the name is taken or the record is incomplete.
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
// Fills info (keeping its cbSize) for a registered class, or one named by atom.
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* info);
int GetClassNameW(HWND hwnd, LPWSTR buffer, int size);
}  // namespace w32

namespace w32 {
LONG_PTR GetClassLongPtrW(HWND hwnd, int index);
LONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value);
}  // namespace w32
