#include "foundation/xml/xml_parser_text.h"

#include "foundation/strings/text_conversion.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace kyXML {

namespace {

constexpr std::uint64_t EveryByteOne = 0x0101010101010101u;
constexpr std::uint64_t EveryByteHigh = 0x8080808080808080u;

// How many of the first count bytes run as plain ASCII (1 to 0x7F), each
// written to units as its own unit. Eight bytes are tested at once: in a
// word of such bytes no byte has its high bit set, before or after one is
// taken from every byte; a NUL or a byte from 0x80 up ends the run.
size_t widenPlainAscii(const unsigned char* text, size_t count, char16_t* units)
{
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, sizeof word);
        if (((word - EveryByteOne) | word) & EveryByteHigh)
            break;
        for (size_t k = 0; k < 8; ++k)
            units[i + k] = static_cast<char16_t>(text[i + k]);
    }
    for (; i < count && text[i] != 0 && text[i] < 0x80; ++i)
        units[i] = static_cast<char16_t>(text[i]);
    return i;
}

}  // namespace

void assignTextFromParser(kyString::IString& out, const unsigned char* text, int byteCount)
{
    if (!text || byteCount == 0) {
        out.assign(u"", 0);
        return;
    }
    const size_t length =
        byteCount < 0 ? std::strlen(reinterpret_cast<const char*>(text)) : static_cast<size_t>(byteCount);
    // Names and values are nearly always short and ASCII, which widens
    // byte for byte, on the stack.
    constexpr size_t ShortText = 256;
    if (length <= ShortText) {
        char16_t shortUnits[ShortText];
        if (widenPlainAscii(text, length, shortUnits) == length) {
            out.assign(shortUnits, static_cast<unsigned>(length));
            return;
        }
    }
    thread_local std::u16string units;
    size_t ascii = 0;
    while (ascii < length && text[ascii] != 0 && text[ascii] < 0x80)
        ++ascii;
    if (ascii == length) {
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
