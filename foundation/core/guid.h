#pragma once
// kyOS::Guid: a 16-byte unique identifier with a fixed text form of four
// eight-digit hexadecimal words. All zero means "no identifier".

#include "foundation/strings/cstring.h"

#include <cstdint>

namespace kyOS {

class Guid {
public:
    Guid() = default;

    void clear();
    // A fresh random (version 4) identifier from the kernel's generator.
    // When no random bytes can be had the identifier is cleared and false
    // returned.
    bool create();
    bool isSet() const;
    // Copies other only when this identifier is not set.
    bool assignIfUnset(const Guid& other);

    // "%08x-%08x-%08x-%08x" of the four words, 35 characters.
    kyString::CString toCString() const;
    // Reads the form toCString writes; any other text leaves the identifier
    // cleared. Returns whether it was read.
    bool fromCString(const kyString::CString& text);

    // The 16 bytes in memory order, as unsigned bytes: -1, 0 or 1.
    static int compare(const Guid& a, const Guid& b);

    std::uint32_t words[4] = {0, 0, 0, 0};
};

}  // namespace kyOS
