/*
 * Moves single values between a kyDictionary and plain fields. The number readers all go through
 * readWith and differ only in the getter they pass, so they share one rule for a missing number.
 * Resolution units travel as texts and colours as four-number arrays, both built on the same
 * dictionary calls. Nothing is kept between calls.
 */
#include "actions/core/action_properties.h"

#include "services/values/array_value.h"
#include "services/values/string_value.h"

#include <string>

namespace {

// Getter is a pointer to a kyNumberValue member function, so the caller picks the conversion. The
// field is assigned only after a number was found, which lets callers preset a default and ignore
// the result.
template <class Field, class Getter>
bool readWith(const kyDictionary& properties, const char16_t* key, Field& field, Getter getter)
{
    const kyNumberValue* number = properties.numberFor(key);
    if (!number)
        return false;
    field = static_cast<Field>((number->*getter)());
    return true;
}

char16_t asciiLower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit; }

// Only ASCII letters fold: the unit texts are plain ASCII.
bool sameIgnoringCase(const kyString::IString& text, const char16_t* lowerAscii)
{
    // Only this side is folded, so lowerAscii must already be in lower case or it can never match.
    const std::u16string units = text.c_str();
    std::size_t i = 0;
    for (; lowerAscii[i]; ++i)
        if (i >= units.size() || asciiLower(units[i]) != lowerAscii[i])
            return false;
    // The loop has matched all of lowerAscii; the length check rejects longer texts, so
    // "pixels/cmx" does not pass as "pixels/cm".
    return i == units.size();
}

// The index is the unit number, and the bounds in resolutionUnitText and resolutionUnitFromText
// must follow the length of this table. Keep the entries in lower case for sameIgnoringCase.
constexpr const char16_t* kUnitTexts[] = {u"pixels/inch", u"pixels/cm", u"pixels/mm"};

}  // namespace

kyDictionary* newPropertyDictionary()
{
    auto* properties = new kyDictionary;
    // The caller balances this reference with release().
    properties->retain();
    return properties;
}

bool readInt(const kyDictionary& p, const char16_t* key, int& field)
{
    return readWith(p, key, field, &kyNumberValue::asLong);
}
bool readUnsigned(const kyDictionary& p, const char16_t* key, std::uint32_t& field)
{
    return readWith(p, key, field, &kyNumberValue::asULong);
}
bool readFloat(const kyDictionary& p, const char16_t* key, float& field)
{
    return readWith(p, key, field, &kyNumberValue::asFloat);
}
bool readDouble(const kyDictionary& p, const char16_t* key, double& field)
{
    return readWith(p, key, field, &kyNumberValue::asDouble);
}
bool readBool(const kyDictionary& p, const char16_t* key, bool& field)
{
    return readWith(p, key, field, &kyNumberValue::asBool);
}
bool readChar(const kyDictionary& p, const char16_t* key, char& field)
{
    return readWith(p, key, field, &kyNumberValue::asChar);
}
bool readShort(const kyDictionary& p, const char16_t* key, std::int16_t& field)
{
    return readWith(p, key, field, &kyNumberValue::asShort);
}
bool readUShort(const kyDictionary& p, const char16_t* key, std::uint16_t& field)
{
    return readWith(p, key, field, &kyNumberValue::asUShort);
}

void writeText(kyDictionary& properties, const char16_t* key, const kyString::IString& text)
{
    properties.setValue(key, new kyStringValue(text));
}

kyString::IString readText(const kyDictionary& properties, const char16_t* key) { return properties.stringFor(key); }

kyString::IString resolutionUnitText(int unit)
{
    if (unit < 0 || unit > 2)
        return kyString::IString();
    return kyString::IString(kUnitTexts[unit]);
}

int resolutionUnitFromText(const kyString::IString& text)
{
    // "Pixels/CM" fails at unit 0, where 'c' meets 'i', and matches at unit 1. An empty text
    // matches no entry and falls through to -1.
    for (int unit = 0; unit < 3; ++unit)
        if (sameIgnoringCase(text, kUnitTexts[unit]))
            return unit;
    return -1;
}

void writeResolutionUnit(kyDictionary& properties, const char16_t* key, int unit)
{
    writeText(properties, key, resolutionUnitText(unit));
}

int readResolutionUnit(const kyDictionary& properties, const char16_t* key)
{
    return resolutionUnitFromText(readText(properties, key));
}

void writeColour(kyDictionary& properties, const char16_t* key, const kyColorRGBA& colour)
{
    auto* channels = new kyArray;
    for (float channel : {colour.r, colour.g, colour.b, colour.a})
        channels->append(new kyNumberValue(channel));
    properties.setValue(key, channels);
}

bool readColour(const kyDictionary& properties, const char16_t* key, kyColorRGBA& colour)
{
    const kyArray* channels = properties.arrayFor(key);
    if (!channels || channels->size() != 4)
        return false;
    // The channels are gathered here first, so an entry that is not a number leaves the colour
    // whole instead of half overwritten.
    float values[4];
    for (int i = 0; i < 4; ++i) {
        const kyNumberValue* number = channels->numberAt(i);
        if (!number)
            return false;
        values[i] = number->asFloat();
    }
    colour.r = values[0];
    colour.g = values[1];
    colour.b = values[2];
    colour.a = values[3];
    return true;
}
