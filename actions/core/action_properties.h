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
