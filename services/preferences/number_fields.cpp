#include "services/preferences/number_fields.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <string>
#include <system_error>

namespace {

constexpr int MaxFields = 4;
// Room for four fields of the plain shape below, their commas and a NUL.
constexpr size_t PlainRoom = 4 * 48;

// Fields in the shape the preferences file writes them: an optional minus,
// digits, for reals an optional point and digits, one comma between fields
// and nothing else. Texts of that shape are what from_chars reads exactly as
// sscanf does (an int field is kept to nine digits, so it cannot overflow);
// any other text, and every non-ASCII one, goes to sscanf itself.
bool isPlainField(const char* begin, const char* end, bool real)
{
    const char* at = begin;
    if (at < end && *at == '-')
        ++at;
    const char* digits = at;
    while (at < end && *at >= '0' && *at <= '9')
        ++at;
    if (at == digits || (!real && at - digits > 9))
        return false;
    if (real && at < end && *at == '.') {
        const char* fraction = ++at;
        while (at < end && *at >= '0' && *at <= '9')
            ++at;
        if (at == fraction)
            return false;
    }
    return at == end && end - begin <= 47;
}

// The text as bytes in buffer when every unit is ASCII and it fits.
bool copyASCII(const kyString::IString& text, char (&buffer)[PlainRoom], size_t& length)
{
    const std::u16string& units = text.text();
    if (units.size() >= PlainRoom)
        return false;
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] == 0 || units[i] >= 0x80)
            return false;
        buffer[i] = static_cast<char>(units[i]);
    }
    length = units.size();
    buffer[length] = '\0';
    return true;
}

// The plain fields read into values; false (nothing stored) when the text
// is not exactly count plain fields.
template <typename Number>
bool readPlainFields(const kyString::IString& text, Number* values, int count, bool real)
{
    char buffer[PlainRoom];
    size_t length = 0;
    if (count < 1 || count > MaxFields || !copyASCII(text, buffer, length))
        return false;
    Number read[MaxFields];
    const char* at = buffer;
    const char* const end = buffer + length;
    for (int field = 0; field < count; ++field) {
        const char* fieldEnd = at;
        while (fieldEnd < end && *fieldEnd != ',')
            ++fieldEnd;
        if (!isPlainField(at, fieldEnd, real) || (field + 1 < count) != (fieldEnd < end))
            return false;
        const std::from_chars_result result = std::from_chars(at, fieldEnd, read[field]);
        if (result.ec != std::errc() || result.ptr != fieldEnd)
            return false;
        at = fieldEnd + 1;
    }
    for (int field = 0; field < count; ++field)
        values[field] = read[field];
    return true;
}

std::string utf8(const kyString::IString& text) { return text.isEmpty() ? std::string() : std::string(text.asUTF8()); }

// sscanf reads a real with the locale's decimal point; the plain road
// reads '.' only.
bool decimalPointIsDot()
{
    const char* point = std::localeconv()->decimal_point;
    return point[0] == '.' && point[1] == '\0';
}

}  // namespace

bool isEmptyNumberText(const kyString::IString& text) { return text.isEmpty() || text.text()[0] == u'\0'; }

int scanIntFields(const kyString::IString& text, int* values, int count)
{
    if (readPlainFields(text, values, count, false))
        return count;
    if (count != 2 && count != 4)
        return 0;
    const std::string narrow = utf8(text);
    return count == 4 ? std::sscanf(narrow.c_str(), "%d,%d,%d,%d", &values[0], &values[1], &values[2], &values[3])
                      : std::sscanf(narrow.c_str(), "%d,%d", &values[0], &values[1]);
}

int scanFloatFields(const kyString::IString& text, float (&values)[4])
{
    if (decimalPointIsDot() && readPlainFields(text, values, 4, true))
        return 4;
    const std::string narrow = utf8(text);
    return std::sscanf(narrow.c_str(), "%f,%f,%f,%f", &values[0], &values[1], &values[2], &values[3]);
}

int scanDateFields(const kyString::IString& text, int (&fields)[6])
{
    const std::string narrow = utf8(text);
    return std::sscanf(narrow.c_str(), "%4d-%2d-%2d:%2d:%2d:%2d", &fields[0], &fields[1], &fields[2], &fields[3],
                       &fields[4], &fields[5]);
}
