#include "services/resources/resource_text.h"

#include <string>

kyString::IString decodeResourceText(const unsigned char* bytes, std::size_t size)
{
    if (!bytes || size == 0)
        return kyString::IString();
    if (size >= 4 && ((bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0) ||
                      (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF)))
        return kyString::IString();
    if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        const bool bigEndian = bytes[0] == 0xFE;
        const std::size_t units = (size - 2) / 2;
        std::u16string text(units, u'\0');
        for (std::size_t i = 0; i < units; ++i) {
            const unsigned char first = bytes[2 + 2 * i], second = bytes[3 + 2 * i];
            text[i] = bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
        }
        return kyString::IString(text.c_str(), static_cast<unsigned>(units));
    }
    std::size_t start = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        start = 3;
    const std::string utf8(reinterpret_cast<const char*>(bytes) + start, size - start);
    return kyString::IString(utf8.c_str(), kyString::UTF8Encoding);
}
