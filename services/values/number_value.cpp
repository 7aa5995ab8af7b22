#include "services/values/number_value.h"

#include <algorithm>
#include <cmath>

kyNumberValue::kyNumberValue(bool v) : type(Boolean) { value.boolean = v; }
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

kyString::IString kyNumberValue::description() const
{
    kyString::IString text;
    switch (type) {
    case Boolean:
        text = value.boolean ? u"true" : u"false";
        break;
    case Double:
        text.format(u"%0.20g", value.real);
        break;
    case Signed:
        text.format(u"%ld", long(value.integer));
        break;
    case Unsigned:
        text.format(u"%lu", (unsigned long)value.natural);
        break;
    }
    return text;
}

bool kyNumberValue::asBool() const
{
    switch (type) {
    case Boolean:
        return value.boolean;
    case Double:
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
        if (!(value.real >= 0.0))
            return 0;
        if (value.real > 4294967295.0)
            return UINT32_MAX;
        return unsigned(value.real);
    case Signed:
        return value.integer < 0 ? 0 : unsigned(value.integer);
    case Unsigned:
        return value.natural;
    }
    return 0;
}

short kyNumberValue::asShort() const { return short(std::clamp(asInt(), -32768, 32767)); }
char kyNumberValue::asChar() const { return char(std::clamp(asInt(), -128, 127)); }
unsigned short kyNumberValue::asUShort() const { return (unsigned short)std::min(asUInt(), 65535u); }
unsigned char kyNumberValue::asUChar() const { return (unsigned char)std::min(asUInt(), 255u); }
