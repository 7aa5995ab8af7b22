/*
 * Holds one number in a union and converts it on demand. The constructors choose the union member
 * and record it in type, and each conversion switches on type to read that same member. The narrow
 * integer getters build on asInt and asUInt, so out-of-range handling for doubles sits in those
 * two.
 */
#include "services/values/number_value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

kyNumberValue::kyNumberValue(bool v) : type(Boolean) { value.boolean = v; }
// Widening a float to double is exact, so no separate float type is kept.
kyNumberValue::kyNumberValue(float v) : type(Double) { value.real = v; }
kyNumberValue::kyNumberValue(double v) : type(Double) { value.real = v; }
kyNumberValue::kyNumberValue(char v) : type(Signed) { value.integer = v; }
kyNumberValue::kyNumberValue(short v) : type(Signed) { value.integer = v; }
kyNumberValue::kyNumberValue(int v) : type(Signed) { value.integer = v; }
kyNumberValue::kyNumberValue(long v) : type(Signed) { value.integer = std::int32_t(v); }
kyNumberValue::kyNumberValue(unsigned char v) : type(Unsigned) { value.natural = v; }
kyNumberValue::kyNumberValue(unsigned short v) : type(Unsigned) { value.natural = v; }
kyNumberValue::kyNumberValue(unsigned int v) : type(Unsigned) { value.natural = v; }
kyNumberValue::kyNumberValue(unsigned long v) : type(Unsigned) { value.natural = std::uint32_t(v); }

namespace {

// What IString::format gives for one number directive: the C library's
// text with each byte widened, made here without parsing a wide format.
template <typename Number>
kyString::IString printedNumber(const char* format, Number number)
{
    char buffer[64];
    // snprintf returns the full length even when the buffer cut the text, hence the limit in the
    // next step and the second, larger print after it.
    const int length = std::snprintf(buffer, sizeof buffer, format, number);
    if (length < 0)
        return kyString::IString();
    std::string text(buffer, std::min<size_t>(static_cast<size_t>(length), sizeof buffer - 1));
    if (static_cast<size_t>(length) >= sizeof buffer) {
        // One extra character makes room for the terminator, which the resize then removes.
        text.assign(static_cast<size_t>(length) + 1, '\0');
        std::snprintf(&text[0], text.size(), format, number);
        text.resize(static_cast<size_t>(length));
    }
    std::u16string wide(text.size(), u' ');
    // Going through unsigned char stops a byte above 127 from being sign-extended where char is
    // signed: 0xC2 would become 0xFFC2.
    for (size_t i = 0; i < text.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    return kyString::IString(wide.c_str(), static_cast<unsigned>(wide.size()));
}

}  // namespace

kyString::IString kyNumberValue::description() const
{
    switch (type) {
    case Boolean:
        return kyString::IString(value.boolean ? u"true" : u"false");
    case Double:
        // Twenty significant digits show the stored binary value, so 0.1 reads
        // "0.10000000000000000555" while 2.0 reads "2".
        return printedNumber("%0.20g", value.real);
    case Signed:
        return printedNumber("%ld", long(value.integer));
    case Unsigned:
        return printedNumber("%lu", (unsigned long)value.natural);
    }
    // Reached only when type, a plain int, holds none of the four values.
    return kyString::IString();
}

bool kyNumberValue::asBool() const
{
    switch (type) {
    case Boolean:
        return value.boolean;
    case Double:
        // NaN counts as true, because it compares unequal to zero.
        return value.real != 0.0;
    case Signed:
        return value.integer != 0;
    case Unsigned:
        return value.natural != 0;
    }
    return false;
}

double kyNumberValue::asDouble() const
{
    switch (type) {
    case Boolean:
        return value.boolean ? 1.0 : 0.0;
    case Double:
        return value.real;
    case Signed:
        return value.integer;
    case Unsigned:
        return value.natural;
    }
    return 0.0;
}

int kyNumberValue::asInt() const
{
    switch (type) {
    case Boolean:
        return value.boolean ? 1 : 0;
    case Double:
        // Limits are tested before the cast, as converting an out-of-range double to int is
        // undefined. NaN passes both tests and gets its own check. Other values are cut toward
        // zero, so -2.9 gives -2.
        if (value.real < -2147483648.0)
            return INT32_MIN;
        if (value.real > 2147483647.0)
            return INT32_MAX;
        return std::isnan(value.real) ? 0 : int(value.real);
    case Signed:
        return value.integer;
    case Unsigned:
        return value.natural > 2147483647u ? INT32_MAX : int(value.natural);
    }
    return 0;
}

unsigned kyNumberValue::asUInt() const
{
    switch (type) {
    case Boolean:
        return value.boolean ? 1 : 0;
    case Double:
        // Written as a negation so that NaN, which fails every ordering test, gives 0 along with
        // the negatives.
        if (!(value.real >= 0.0))
            return 0;
        if (value.real > 4294967295.0)
            return UINT32_MAX;
        return unsigned(value.real);
    case Signed:
        // A negative number becomes 0 instead of wrapping to a large one.
        return value.integer < 0 ? 0 : unsigned(value.integer);
    case Unsigned:
        return value.natural;
    }
    return 0;
}

// Clamped twice: a stored 3000000000 is first cut to 2147483647 by asInt, then to 32767 here.
short kyNumberValue::asShort() const { return short(std::clamp(asInt(), -32768, 32767)); }
char kyNumberValue::asChar() const { return char(std::clamp(asInt(), -128, 127)); }
// Needs only an upper limit, since asUInt has already turned negatives into 0.
unsigned short kyNumberValue::asUShort() const { return (unsigned short)std::min(asUInt(), 65535u); }
unsigned char kyNumberValue::asUChar() const { return (unsigned char)std::min(asUInt(), 255u); }
