#include "foundation/core/guid.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/random.h>

namespace kyOS {

namespace {

bool randomBytes(void* buffer, std::size_t size)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = getrandom(bytes + done, size - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

void Guid::clear()
{
    for (std::uint32_t& word : words)
        word = 0;
}

bool Guid::create()
{
    unsigned char bytes[16];
    if (!randomBytes(bytes, sizeof bytes)) {
        clear();
        return false;
    }
    // RFC 4122 version 4: the version nibble in byte 6, the variant bits
    // 10 in byte 8 (the bytes as the standard text form orders them).
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    for (int i = 0; i < 4; ++i)
        words[i] = static_cast<std::uint32_t>(bytes[4 * i]) << 24 | static_cast<std::uint32_t>(bytes[4 * i + 1]) << 16 |
                   static_cast<std::uint32_t>(bytes[4 * i + 2]) << 8 | bytes[4 * i + 3];
    return true;
}

bool Guid::isSet() const { return words[0] != 0 || words[1] != 0 || words[2] != 0 || words[3] != 0; }

bool Guid::assignIfUnset(const Guid& other)
{
    if (isSet())
        return false;
    *this = other;
    return true;
}

kyString::CString Guid::toCString() const
{
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%08x-%08x-%08x", static_cast<unsigned>(words[0]),
                  static_cast<unsigned>(words[1]), static_cast<unsigned>(words[2]), static_cast<unsigned>(words[3]));
    return kyString::CString(text);
}

bool Guid::fromCString(const kyString::CString& text)
{
    clear();
    if (text.length() != 35)
        return false;
    const char* s = text.asChar();
    if (s[8] != '-' || s[17] != '-' || s[26] != '-')
        return false;
    std::uint32_t read[4];
    for (int i = 0; i < 4; ++i) {
        const char* first = s + 9 * i;
        // strtoul would accept a sign, spaces and "0x": the word must be
        // exactly eight hexadecimal digits.
        for (int k = 0; k < 8; ++k)
            if (!std::isxdigit(static_cast<unsigned char>(first[k])))
                return false;
        char* end = nullptr;
        read[i] = static_cast<std::uint32_t>(std::strtoul(first, &end, 16));
        if (end != first + 8)
            return false;
    }
    for (int i = 0; i < 4; ++i)
        words[i] = read[i];
    return true;
}

int Guid::compare(const Guid& a, const Guid& b)
{
    const int order = std::memcmp(a.words, b.words, sizeof a.words);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace kyOS
