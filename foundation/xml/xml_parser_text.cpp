#include "foundation/xml/xml_parser_text.h"

#include "foundation/strings/text_conversion.h"

#include <cstdint>

namespace kyXML {

kyString::IString textFromParser(const unsigned char* text, int byteCount)
{
    using kyString::IString;
    if (!text || byteCount == 0)
        return IString();
    // Names and values are nearly always ASCII, which widens byte for byte
    // in a single pass.
    const size_t limit = byteCount < 0 ? SIZE_MAX : static_cast<size_t>(byteCount);
    size_t ascii = 0;
    while (ascii < limit && text[ascii] != 0 && text[ascii] < 0x80)
        ++ascii;
    if (ascii == limit || (byteCount < 0 && text[ascii] == 0)) {
        IString out(static_cast<unsigned>(ascii), u' ');
        for (size_t i = 0; i < ascii; ++i)
            out[static_cast<unsigned>(i)] = static_cast<char16_t>(text[i]);
        return out;
    }
    const char* src = reinterpret_cast<const char*>(text);
    unsigned units = kyString::utf8ToWide(src, byteCount, nullptr, 0, true, nullptr);
    IString out(units, u' ');
    if (units)
        kyString::utf8ToWide(src, byteCount, out.at(0), units + 1, true, nullptr);
    return out;
}

}  // namespace kyXML
