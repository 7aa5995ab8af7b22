#pragma once
// Module resources: the pack qm-rc compiled into the program, and language
// packs opened with LoadLibraryExW(LOAD_LIBRARY_AS_DATAFILE). Resources are
// read-only views into the pack; loading and locking copy nothing.

#include "platform/w32/core/types.h"

#include <cstddef>
#include <cstdint>

namespace w32 {

struct HRSRC__;
using HRSRC = HRSRC__*;

// A number passed where a name is expected.
inline LPCWSTR MAKEINTRESOURCEW(unsigned id)
{
    return reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(id & 0xFFFF));
}

inline const LPCWSTR RT_CURSOR = MAKEINTRESOURCEW(1);
inline const LPCWSTR RT_ICON = MAKEINTRESOURCEW(3);
inline const LPCWSTR RT_MENU = MAKEINTRESOURCEW(4);
inline const LPCWSTR RT_DIALOG = MAKEINTRESOURCEW(5);
inline const LPCWSTR RT_STRING = MAKEINTRESOURCEW(6);
inline const LPCWSTR RT_ACCELERATOR = MAKEINTRESOURCEW(9);
inline const LPCWSTR RT_RCDATA = MAKEINTRESOURCEW(10);

// Called by the generated source of a program's resources at start-up; the
// bytes must outlive the program. A pack that does not read is ignored.
void registerProgramResources(const unsigned char* pack, std::size_t size);

constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;
// With LOAD_LIBRARY_AS_DATAFILE, opens a pack file (a UTF-8 path; '\' is a
// separator) whose resources the handle serves; otherwise as LoadLibraryW.
HMODULE LoadLibraryExW(LPCWSTR name, HANDLE file, DWORD flags);
// Closes a pack opened as a data file; false for any other handle.
bool releaseResourcePack(HMODULE module);

// Names are numbers, "#123", or texts compared without regard to case. A
// null module is the program.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// Prefers the language asked for, then takes any.
HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
void* LockResource(HGLOBAL loaded);
BOOL FreeResource(HGLOBAL loaded);

// Copies string `id` cut at size - 1 units with a terminating NUL and returns
// the units copied; with size 0, stores a pointer to the read-only text (not
// terminated) in *buffer and returns its length. 0 when there is no string.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);

namespace detail {
// The bytes from `at` to the end of the loaded resource that holds it, or 0
// when no resource does (memory the program built itself).
std::size_t resourceBytesFrom(const void* at);
}  // namespace detail

}  // namespace w32
