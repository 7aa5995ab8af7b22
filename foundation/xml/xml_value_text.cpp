#include "foundation/xml/xml_value_text.h"

#include "foundation/strings/case_blind_compare.h"
#include "foundation/strings/char_class.h"

#include <locale.h>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace kyXML {

namespace {

// Switches this thread to the "C" conventions for the life of the object,
// leaving the process-wide locale alone (other threads parse numbers too).
class CNumbers {
public:
    CNumbers() : m_previous(cLocale() ? uselocale(cLocale()) : nullptr) {}
    ~CNumbers()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    static locale_t cLocale()
    {
        static locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return locale;
    }
    locale_t m_previous;
};

// Numbers, signs and date marks are ASCII; any other unit becomes a byte
// that no number parser accepts, so it ends the number as it would in the
// UTF-16 text.
std::string asciiForm(const IString& text)
{
    std::string out;
    out.reserve(text.length());
    for (char16_t unit : text.text())
        out += unit < 0x80 ? static_cast<char>(unit) : '\x7f';
    return out;
}

IString printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
IString printed(const char* format, ...)
{
    CNumbers numbers;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    char small[64];
    int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (length >= static_cast<int>(sizeof small)) {
        // Never cut: a long number is written whole.
        out.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(&out[0], out.size(), format, again);
        out.resize(static_cast<size_t>(length));
    } else if (length > 0) {
        out.assign(small, static_cast<size_t>(length));
    }
    va_end(again);
    return IString(out.c_str(), kyString::UTF8Encoding);
}

// Reads a decimal integer as scanf's %d would: leading white space, a sign,
// digits; trailing text is ignored. False when no number is there or it
// does not fit a long.
bool scanDecimal(const IString& text, long& value)
{
    std::string ascii = asciiForm(text);
    const char* start = ascii.c_str();
    char* end = nullptr;
    errno = 0;
    value = std::strtol(start, &end, 10);
    return end != start && errno != ERANGE;
}

}  // namespace

bool equalsNoCase(const IString& text, const char16_t* other)
{
    // Compared in place: no text is made of other.
    const std::u16string& own = text.text();
    const size_t otherLength = other ? std::char_traits<char16_t>::length(other) : 0;
    return kyString::equalTextsNoCase(own.data(), own.size(), other, otherLength);
}

IString normalizeDecimalText(const IString& text)
{
    const std::u16string& in = text.text();
    std::u16string reversed;
    bool pointPlaced = false;
    for (size_t i = in.size(); i-- > 0;) {
        char16_t unit = in[i];
        if ((unit >= u'0' && unit <= u'9') || unit == u'+' || unit == u'-' || unit == u'E' || unit == u'e') {
            reversed += unit;
        } else if (kyString::isSpace(unit)) {
            continue;
        } else if (!pointPlaced) {
            reversed += u'.';
            pointPlaced = true;
        }
    }
    std::u16string out(reversed.rbegin(), reversed.rend());
    return IString(out.c_str(), static_cast<unsigned>(out.size()));
}

bool parseBool(const IString& text, bool defaultValue)
{
    if (defaultValue)
        return !(equalsNoCase(text, u"false") || equalsNoCase(text, u"no"));
    return equalsNoCase(text, u"true") || equalsNoCase(text, u"yes");
}

int parseInt(const IString& text, int defaultValue)
{
    long value = 0;
    if (!scanDecimal(text, value) || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return static_cast<int>(value);
}

unsigned parseUInt(const IString& text, unsigned defaultValue)
{
    long value = 0;
    if (!scanDecimal(text, value) || value < 0 || value > static_cast<long>(UINT_MAX))
        return defaultValue;
    return static_cast<unsigned>(value);
}

long parseLong(const IString& text, long defaultValue)
{
    std::string ascii = asciiForm(text);
    const char* start = ascii.c_str();
    char* end = nullptr;
    long value = std::strtol(start, &end, 10);
    return value == 0 && end == start ? defaultValue : value;
}

unsigned long parseULong(const IString& text, unsigned long defaultValue)
{
    std::string ascii = asciiForm(text);
    int base = ascii.find("0x") != std::string::npos || ascii.find("0X") != std::string::npos ? 16 : 10;
    const char* start = ascii.c_str();
    char* end = nullptr;
    unsigned long value = std::strtoul(start, &end, base);
    return value == 0 && end == start ? defaultValue : value;
}

unsigned char parseByte(const IString& text, unsigned char defaultValue)
{
    unsigned long value = parseULong(text, defaultValue);
    return value >= 256 ? defaultValue : static_cast<unsigned char>(value);
}

namespace {

// A text of digits, signs, exponent letters and at most one '.' is its own
// normalised form; such a short text is copied to buffer as it is, and any
// other is left to the general road.
bool copyPlainDecimal(const IString& text, char (&buffer)[64])
{
    const std::u16string& in = text.text();
    if (in.size() >= sizeof buffer)
        return false;
    bool pointSeen = false;
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t unit = in[i];
        if (unit == u'.') {
            if (pointSeen)
                return false;
            pointSeen = true;
        } else if (!((unit >= u'0' && unit <= u'9') || unit == u'+' || unit == u'-' || unit == u'E' || unit == u'e')) {
            return false;
        }
        buffer[i] = static_cast<char>(unit);
    }
    buffer[in.size()] = '\0';
    return true;
}

// A decimal number read in the "C" conventions; the default where the text
// does not start with one.
template <typename Real>
Real parseReal(const IString& text, Real defaultValue, Real (*convert)(const char*, char**))
{
    char plain[64];
    std::string ascii;
    const char* start = plain;
    if (!copyPlainDecimal(text, plain)) {
        ascii = asciiForm(normalizeDecimalText(text));
        start = ascii.c_str();
    }
    char* end = nullptr;
    CNumbers numbers;
    Real value = convert(start, &end);
    return end == start ? defaultValue : value;
}

}  // namespace

float parseFloat(const IString& text, float defaultValue)
{
    return parseReal<float>(text, defaultValue, [](const char* s, char** end) { return std::strtof(s, end); });
}

double parseDouble(const IString& text, double defaultValue)
{
    return parseReal<double>(text, defaultValue, [](const char* s, char** end) { return std::strtod(s, end); });
}

int64_t parseDateTime(const IString& text, int64_t defaultValue)
{
    std::string ascii = asciiForm(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char zone = 0;
    int offsetHours = 0, offsetMinutes = 0;
    int fields = std::sscanf(ascii.c_str(), "%d-%d-%dT%d:%d:%d%c%d:%d", &year, &month, &day, &hour, &minute, &second,
                             &zone, &offsetHours, &offsetMinutes);
    if (fields < 6 || fields == 8)
        return defaultValue;
    if (fields == 7 && zone != 'Z')
        return defaultValue;
    if (fields == 9) {
        if (zone == '+') {
            hour -= offsetHours;
            minute -= offsetMinutes;
        } else if (zone == '-') {
            hour += offsetHours;
            minute += offsetMinutes;
        } else {
            return defaultValue;
        }
    }
    std::tm fieldsUTC = {};
    fieldsUTC.tm_year = year - 1900;
    fieldsUTC.tm_mon = month - 1;
    fieldsUTC.tm_mday = day;
    fieldsUTC.tm_hour = hour;
    fieldsUTC.tm_min = minute;
    fieldsUTC.tm_sec = second;
    fieldsUTC.tm_isdst = 0;
    // timegm reads the fields as UTC and normalises those pushed out of
    // range by the zone offset.
    time_t time = ::timegm(&fieldsUTC);
    return time == static_cast<time_t>(-1) ? defaultValue : static_cast<int64_t>(time);
}

IString boolToString(bool value) { return IString(value ? u"true" : u"false"); }

IString byteToString(unsigned char value, bool hex) { return hex ? printed("0x%02x", value) : printed("%d", value); }

IString intToString(int value) { return printed("%d", value); }
IString uintToString(unsigned value) { return printed("%u", value); }
IString longToString(long value) { return printed("%ld", value); }

IString ulongToString(unsigned long value, bool hex) { return hex ? printed("0x%lx", value) : printed("%lu", value); }

IString doubleToString(double value, int precision) { return printed("%.*f", precision, value); }

IString floatToString(float value, int precision) { return printed("%.*f", precision, static_cast<double>(value)); }

IString dateTimeToString(int64_t time)
{
    time_t seconds = static_cast<time_t>(time);
    std::tm fields;
    if (!::gmtime_r(&seconds, &fields))
        return IString();
    return printed("%d-%02d-%02dT%02d:%02d:%02dZ", fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                   fields.tm_hour, fields.tm_min, fields.tm_sec);
}

}  // namespace kyXML
