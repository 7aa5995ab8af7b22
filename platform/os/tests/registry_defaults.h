#pragma once
// The default values of keys under HKEY_CLASSES_ROOT in the test's registry
// store, set and read as the shell's association code sees them.
#include "platform/os/registry.h"

#include <gtest/gtest.h>

#include <string>

namespace registry_test {

inline void setDefault(const char16_t* keyName, const std::u16string& text)
{
    w32::HKEY key = nullptr;
    ASSERT_EQ(w32::RegCreateKeyExW(w32::HKEY_CLASSES_ROOT, keyName, 0, nullptr, 0, w32::KEY_ALL_ACCESS, nullptr, &key,
                                   nullptr),
              0);
    ASSERT_EQ(w32::RegSetValueExW(key, nullptr, 0, w32::REG_SZ, reinterpret_cast<const w32::BYTE*>(text.c_str()),
                                  w32::DWORD(text.size() * 2 + 2)),
              0);
    w32::RegCloseKey(key);
}

// "<no key>" or "<no value>" when there is none.
inline std::u16string defaultOf(const char16_t* keyName)
{
    w32::HKEY key = nullptr;
    if (w32::RegOpenKeyExW(w32::HKEY_CLASSES_ROOT, keyName, 0, w32::KEY_READ, &key) != 0)
        return u"<no key>";
    char16_t text[512] = {};
    w32::DWORD size = sizeof text;
    const w32::LONG result =
        w32::RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<w32::BYTE*>(text), &size);
    w32::RegCloseKey(key);
    return result == 0 ? std::u16string(text) : u"<no value>";
}

}  // namespace registry_test
