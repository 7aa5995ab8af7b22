#include "foundation/xml/xml_parser_text.h"

#include "foundation/strings/text_conversion.h"

#include <cstdint>
#include <string>

namespace kyXML {

void assignTextFromParser(kyString::IString& out, const unsigned char* text, int byteCount)
{
    if (!text || byteCount == 0) {
        out.assign(u"", 0);
        return;
    }
    // Names and values are nearly always short and ASCII, which widens
    // byte for byte in a single pass, on the stack.
    const size_t limit = byteCount < 0 ? SIZE_MAX : static_cast<size_t>(byteCount);
    constexpr size_t ShortText = 256;
    char16_t shortUnits[ShortText];
    const size_t shortLimit = limit < ShortText ? limit : ShortText;
    size_t ascii = 0;
    // NUL and every byte from 0x80 up end the run: one test as signed bytes.
    for (; ascii < shortLimit; ++ascii) {
        const signed char byte = static_cast<signed char>(text[ascii]);
        if (byte <= 0)
            break;
        shortUnits[ascii] = static_cast<char16_t>(byte);
    }
    if (ascii == limit || (ascii < ShortText && byteCount < 0 && text[ascii] == 0)) {
        out.assign(shortUnits, static_cast<unsigned>(ascii));
        return;
    }
    thread_local std::u16string units;
    while (ascii < limit && text[ascii] != 0 && text[ascii] < 0x80)
        ++ascii;
    if (ascii == limit || (byteCount < 0 && text[ascii] == 0)) {
        units.resize(ascii);
        for (size_t i = 0; i < ascii; ++i)
            units[i] = static_cast<char16_t>(text[i]);
    } else {
        const char* src = reinterpret_cast<const char*>(text);
        const unsigned count = kyString::utf8ToWide(src, byteCount, nullptr, 0, true, nullptr);
        units.resize(count);
        if (count) {
            // The conversion writes a terminator after the count units.
            units.resize(count + 1);
            kyString::utf8ToWide(src, byteCount, &units[0], count + 1, true, nullptr);
            units.resize(count);
        }
    }
    out.assign(units.data(), static_cast<unsigned>(units.size()));
}

kyString::IString textFromParser(const unsigned char* text, int byteCount)
{
    kyString::IString out;
    assignTextFromParser(out, text, byteCount);
    return out;
}

}  // namespace kyXML
