#pragma once
// The process calls start-up makes: the system version (6.3 unless
// QM_W32_VERSION gives "major.minor[.build]"), libraries loaded by name from
// a table of our own, the program's file name, the last error, and movable
// global memory.

#include "platform/w32/core/types.h"

namespace w32 {

DWORD GetLastError();
void SetLastError(DWORD code);
DWORD GetCurrentProcessId();

BOOL GetVersionExW(OSVERSIONINFOW* info);  // OSVERSIONINFOW or OSVERSIONINFOEXW by size
constexpr DWORD VER_MINORVERSION = 0x0000001;
constexpr DWORD VER_MAJORVERSION = 0x0000002;
constexpr DWORD VER_BUILDNUMBER = 0x0000004;
constexpr DWORD VER_PLATFORMID = 0x0000008;
constexpr DWORD VER_SERVICEPACKMINOR = 0x0000010;
constexpr DWORD VER_SERVICEPACKMAJOR = 0x0000020;
constexpr BYTE VER_EQUAL = 1;
constexpr BYTE VER_GREATER = 2;
constexpr BYTE VER_GREATER_EQUAL = 3;
constexpr BYTE VER_LESS = 4;
constexpr BYTE VER_LESS_EQUAL = 5;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
ULONGLONG VerSetConditionMask(ULONGLONG conditionMask, DWORD typeMask, BYTE condition);
// False with ERROR_OLD_WIN_VERSION when the emulated version does not match.
BOOL VerifyVersionInfoW(OSVERSIONINFOEXW* info, DWORD typeMask, ULONGLONG conditionMask);

// "User32.dll" (the pointer functions) and "Dwmapi.dll"
// (DwmGetWindowAttribute), matched without regard to case. GetProcAddress:
// window/loaded_libraries.h.
HMODULE LoadLibraryW(LPCWSTR name);
HMODULE GetModuleHandleW(LPCWSTR name);  // null: the program itself
BOOL FreeLibrary(HMODULE module);
// The program's path (null or the program's module) or a table library's name.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr DWORD DWMWA_EXTENDED_FRAME_BOUNDS = 9;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
SIZE_T GlobalSize(HGLOBAL memory);
// Null on success, the handle on failure.
HGLOBAL GlobalFree(HGLOBAL memory);

}  // namespace w32

namespace w32::detail {

// A module handle's place among the libraries LoadLibraryW knows: 1 for the
// first, 0 for the program itself, -1 for a handle that is no module.
long moduleIndex(HMODULE module);
// The name of the library at such a place (1 and up).
const char16_t* libraryName(long index);

}  // namespace w32::detail
