#pragma once
// How actions and events keep their parameters in a kyDictionary. Keys are
// compared exactly. Numbers are kyNumberValues made from the field's own
// type, so the stored kind (signed, unsigned, real, boolean) follows it, and
// are read back through the saturating getter of the field's type; a
// missing number leaves the field as it was. A missing text reads as empty.
#include "foundation/maths/color_rgba.h"
#include "services/values/dictionary_value.h"
#include "services/values/number_value.h"

#include <cstdint>
#include <type_traits>

// A new dictionary retained once: that reference is the caller's.
kyDictionary* newPropertyDictionary();

template <class Number>
void writeNumber(kyDictionary& properties, const char16_t* key, Number value)
{
    properties.setValue(key, new kyNumberValue(value));
}

// Each stores the number under the key (converted by the getter that its
// type names) and answers true; false, the field untouched, without one.
bool readInt(const kyDictionary& properties, const char16_t* key, int& field);                 // asLong
bool readUnsigned(const kyDictionary& properties, const char16_t* key, std::uint32_t& field);  // asULong
bool readFloat(const kyDictionary& properties, const char16_t* key, float& field);
bool readDouble(const kyDictionary& properties, const char16_t* key, double& field);
bool readBool(const kyDictionary& properties, const char16_t* key, bool& field);
bool readChar(const kyDictionary& properties, const char16_t* key, char& field);
bool readShort(const kyDictionary& properties, const char16_t* key, std::int16_t& field);
bool readUShort(const kyDictionary& properties, const char16_t* key, std::uint16_t& field);

void writeText(kyDictionary& properties, const char16_t* key, const kyString::IString& text);
// The text under the key; empty when it is missing.
kyString::IString readText(const kyDictionary& properties, const char16_t* key);

// Resolution units: 0 "pixels/inch", 1 "pixels/cm", 2 "pixels/mm"; any other
// unit is written as the empty text. Reading ignores case; any other text,
// a missing one included, gives -1.
kyString::IString resolutionUnitText(int unit);
int resolutionUnitFromText(const kyString::IString& text);
void writeResolutionUnit(kyDictionary& properties, const char16_t* key, int unit);
int readResolutionUnit(const kyDictionary& properties, const char16_t* key);

// A colour: an array of four numbers, red, green, blue, alpha. Reading
// keeps the colour unless the key holds an array of four numbers.
void writeColour(kyDictionary& properties, const char16_t* key, const kyColorRGBA& colour);
bool readColour(const kyDictionary& properties, const char16_t* key, kyColorRGBA& colour);

// An action's or event's recorded fields, listed once: a listing is a
// function (owner, visit) that calls visit(key, field) for each field, and
// serves writing and reading alike, so the two never disagree. A field's own
// type picks how it is kept, as the functions above keep it: numbers by
// their kind, colours, texts, and through the small records below a
// resolution unit or an event's time stamp.
struct ResolutionUnitField {
    int& unit;
};
struct ConstResolutionUnitField {
    const int& unit;
};
inline ResolutionUnitField resolutionUnitField(int& unit) { return {unit}; }
inline ConstResolutionUnitField resolutionUnitField(const int& unit) { return {unit}; }

// The event's time in seconds (a double); reading sets it only when the key
// holds a number.
template <class Event>
struct TimeStampField {
    Event& event;
};
template <class Event>
TimeStampField<Event> timeStampField(Event& event)
{
    return {event};
}

template <class Number>
void writeField(kyDictionary& properties, const char16_t* key, Number value)
{
    static_assert(std::is_arithmetic_v<Number>, "a field of a kind the properties do not keep");
    writeNumber(properties, key, value);
}
inline void writeField(kyDictionary& properties, const char16_t* key, const kyColorRGBA& colour)
{
    writeColour(properties, key, colour);
}
inline void writeField(kyDictionary& properties, const char16_t* key, const kyString::IString& text)
{
    writeText(properties, key, text);
}
inline void writeField(kyDictionary& properties, const char16_t* key, ConstResolutionUnitField field)
{
    writeResolutionUnit(properties, key, field.unit);
}
template <class Event>
void writeField(kyDictionary& properties, const char16_t* key, TimeStampField<Event> field)
{
    writeNumber(properties, key, field.event.time());
}

inline void readField(const kyDictionary& p, const char16_t* key, int& field) { readInt(p, key, field); }
inline void readField(const kyDictionary& p, const char16_t* key, std::uint32_t& field) { readUnsigned(p, key, field); }
inline void readField(const kyDictionary& p, const char16_t* key, float& field) { readFloat(p, key, field); }
inline void readField(const kyDictionary& p, const char16_t* key, double& field) { readDouble(p, key, field); }
inline void readField(const kyDictionary& p, const char16_t* key, bool& field) { readBool(p, key, field); }
inline void readField(const kyDictionary& p, const char16_t* key, char& field) { readChar(p, key, field); }
inline void readField(const kyDictionary& p, const char16_t* key, std::int16_t& field) { readShort(p, key, field); }
inline void readField(const kyDictionary& p, const char16_t* key, std::uint16_t& field) { readUShort(p, key, field); }
inline void readField(const kyDictionary& p, const char16_t* key, kyColorRGBA& colour) { readColour(p, key, colour); }
inline void readField(const kyDictionary& p, const char16_t* key, kyString::IString& text) { text = readText(p, key); }
// A missing or unknown unit reads as -1, as readResolutionUnit gives it.
inline void readField(const kyDictionary& p, const char16_t* key, ResolutionUnitField field)
{
    field.unit = readResolutionUnit(p, key);
}
template <class Event>
void readField(const kyDictionary& p, const char16_t* key, TimeStampField<Event> field)
{
    double seconds = 0.0;
    if (readDouble(p, key, seconds))
        field.event.setTime(seconds);
}

// The fields of a listing in a new dictionary retained once (the caller's
// reference), and read back from one.
template <class Owner, class Listing>
kyDictionary* writeFields(const Owner& owner, Listing listing)
{
    kyDictionary* properties = newPropertyDictionary();
    listing(owner, [properties](const char16_t* key, const auto& field) { writeField(*properties, key, field); });
    return properties;
}
template <class Owner, class Listing>
void readFields(const kyDictionary& properties, Owner& owner, Listing listing)
{
    listing(owner, [&properties](const char16_t* key, auto&& field) { readField(properties, key, field); });
}
