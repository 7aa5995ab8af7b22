#pragma once
// The registry of the Win32-shaped layer over the file-backed store. Three
// roots: HKEY_CURRENT_USER (the user's store), HKEY_LOCAL_MACHINE (the
// machine store, read-only unless a program maps it to a writable one, as a
// per-user installer does) and HKEY_CLASSES_ROOT (Software\Classes of the
// user over that of the machine; changes go to the user's). Errors are the
// Windows codes: 2 for a missing key or value, 5 for a store that may not be
// changed.
#include "platform/w32/core/constants.h"
#include "platform/w32/core/types.h"

#include <cstdint>

#include <string>

namespace w32 {

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000u});
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001u});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002u});

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;

LONG RegOpenKeyExW(HKEY key, const WCHAR* subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCreateKeyExW(HKEY key, const WCHAR* subKey, DWORD reserved, WCHAR* keyClass, DWORD options, REGSAM access,
                     void* security, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY key);
// With data null only the type and size are answered; a buffer too small
// gives ERROR_MORE_DATA and the size needed.
LONG RegQueryValueExW(HKEY key, const WCHAR* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueExW(HKEY key, const WCHAR* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueW(HKEY key, const WCHAR* name);
// Only a key without sub keys can be deleted (else ERROR_ACCESS_DENIED).
LONG RegDeleteKeyW(HKEY key, const WCHAR* subKey);
// Names in sorted (case-folded) order; nameLength in characters, without
// and then with room for the terminator as on Windows.
LONG RegEnumKeyExW(HKEY key, DWORD index, WCHAR* name, DWORD* nameLength, DWORD* reserved, WCHAR* keyClass,
                   DWORD* classLength, void* lastWrite);
LONG RegEnumValueW(HKEY key, DWORD index, WCHAR* name, DWORD* nameLength, DWORD* reserved, DWORD* type, BYTE* data,
                   DWORD* dataLength);

namespace registry {

// The folder of the store files: QM_REGISTRY_DIR, else
// $XDG_CONFIG_HOME/Quillmarch/registry (~/.config when unset); created 0700.
std::string storeFolder();
// Points HKEY_LOCAL_MACHINE at another store file, writable or not; an
// empty file restores the default (the machine store in the folder,
// read-only).
void mapMachineStore(const std::string& file, bool writable);

}  // namespace registry
}  // namespace w32
