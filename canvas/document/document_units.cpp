/*
 * Converts lengths and resolutions between pixels and physical units and formats them for display.
 * Units are passed as small indices into the tables below; the key lookups turn stored text back
 * into such an index. A conversion to or from pixels goes through convertToUnit, which takes the
 * pixels per unit from convertResolution and divides or multiplies by them. An index outside the
 * tables raises no error: it gives an empty string, 0 or the unchanged value, depending on the
 * function.
 */
#include "canvas/document/document_units.h"

#include "services/resources/resource_manager.h"
#include "services/values/number_formatter.h"

namespace {

constexpr float kCentimetresPerInch = 2.54f;
constexpr float kMillimetresPerInch = 25.4f;

// The key is compared and returned as it stands; the display text goes through translated() first.
struct LengthUnit {
    const char16_t* key;
    const char16_t* display;
    unsigned decimals;
    bool trimmed;
};

// The row number is the unit index. The conversions below hard-code the same numbering, so rows
// cannot be reordered alone.
const LengthUnit kLengthUnits[] = {
    {u"pixel", u"pixels", 0, false},
    {u"inch", u"inches", 4, true},
    {u"cm", u"cm", 3, true},
    {u"mm", u"mm", 2, true},
};
constexpr int kLengthUnitCount = 4;

// Each index is one less than that of the length unit it counts per; pixelsPerLengthUnit relies on
// this offset.
const char16_t* const kResolutionUnits[] = {u"pixels/inch", u"pixels/cm", u"pixels/mm"};
constexpr int kResolutionUnitCount = 3;
constexpr unsigned kResolutionDecimals = 3;

// Without a resource manager the untranslated text is returned, so a label is not lost.
kyString::IString translated(const char16_t* text)
{
    const kyString::IString key(text);
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedString(key) : key;
}

int indexOfKey(const kyString::IString& key, const char16_t* const* keys, int count)
{
    for (int i = 0; i < count; ++i)
        if (key.compareNoCase(kyString::IString(keys[i])) == 0)
            return i;
    return -1;
}

kyString::IString withUnit(float value, unsigned decimals, bool trimmed, const kyString::IString& name)
{
    kyString::IString text = kyNumberFormatter(kyNumberFormatter::Plain, decimals, trimmed).format(double(value));
    text.append(u" ");
    text.append(name);
    return text;
}

// Pixels per one of the length unit at the resolution; 0 for no such unit.
float pixelsPerLengthUnit(int lengthUnit, float resolution, int resolutionUnit)
{
    if (lengthUnit < 1 || lengthUnit > 3)
        return 0.0f;
    // At 100 pixels/inch, centimetres (length unit 2) become resolution unit 1: 100 / 2.54 gives
    // about 39.37 pixels per cm.
    return convertResolution(resolution, resolutionUnit, lengthUnit - 1);
}

}  // namespace

kyString::IString lengthUnitKey(int unit)
{
    return unit >= 0 && unit < kLengthUnitCount ? kyString::IString(kLengthUnits[unit].key) : kyString::IString();
}

int lengthUnitFromKey(const kyString::IString& key)
{
    const char16_t* keys[kLengthUnitCount];
    for (int i = 0; i < kLengthUnitCount; ++i)
        keys[i] = kLengthUnits[i].key;
    return indexOfKey(key, keys, kLengthUnitCount);
}

kyString::IString lengthUnitDisplayName(int unit)
{
    return unit >= 0 && unit < kLengthUnitCount ? translated(kLengthUnits[unit].display) : kyString::IString();
}

kyString::IString resolutionUnitKey(int unit)
{
    return unit >= 0 && unit < kResolutionUnitCount ? kyString::IString(kResolutionUnits[unit]) : kyString::IString();
}

int resolutionUnitFromKey(const kyString::IString& key)
{
    return indexOfKey(key, kResolutionUnits, kResolutionUnitCount);
}

kyString::IString resolutionUnitDisplayName(int unit)
{
    return unit >= 0 && unit < kResolutionUnitCount ? translated(kResolutionUnits[unit]) : kyString::IString();
}

float convertLength(float value, int fromUnit, int toUnit)
{
    if (fromUnit == toUnit || fromUnit < 1 || fromUnit > 3 || toUnit < 1 || toUnit > 3)
        return value;
    // Through inches: 1 inch, 2 cm, 3 mm.
    const float perInch[] = {0.0f, 1.0f, kCentimetresPerInch, kMillimetresPerInch};
    if (fromUnit == 1)
        return value * perInch[toUnit];
    if (toUnit == 1)
        return value / perInch[fromUnit];
    // Between cm and mm.
    return fromUnit == 2 ? value * 10.0f : value / 10.0f;
}

float convertResolution(float value, int fromUnit, int toUnit)
{
    if (fromUnit < 0 || fromUnit > 2 || toUnit < 0 || toUnit > 2)
        return 0.0f;
    if (fromUnit == toUnit)
        return value;
    // Per inch, per cm, per mm: a resolution converts inversely to a length.
    const float perInch[] = {1.0f, kCentimetresPerInch, kMillimetresPerInch};
    // There are fewer pixels in a cm than in an inch, hence the division: 254 pixels/inch is 100
    // pixels/cm.
    if (fromUnit == 0)
        return value / perInch[toUnit];
    if (toUnit == 0)
        return value * perInch[fromUnit];
    return fromUnit == 1 ? value / 10.0f : value * 10.0f;
}

float convertToUnit(float value, int fromUnit, int toUnit, float resolution, int resolutionUnit)
{
    if (fromUnit != 0 && toUnit != 0)
        return convertLength(value, fromUnit, toUnit);
    if (fromUnit == 0) {
        if (toUnit == 0)
            return value;
        const float perUnit = pixelsPerLengthUnit(toUnit, resolution, resolutionUnit);
        // An unknown unit or a zero resolution leaves no pixels per unit; 0 is returned instead of
        // dividing by it.
        return perUnit != 0.0f ? value / perUnit : 0.0f;
    }
    // 2 inches at 100 pixels/inch give 200. The result is not rounded to whole pixels, and an
    // unknown source unit such as -1 gives 0.
    return value * pixelsPerLengthUnit(fromUnit, resolution, resolutionUnit);
}

kyString::IString formatLength(float value, int unit)
{
    // An unknown unit still shows the number, without decimals and with an empty name after the
    // blank.
    if (unit < 0 || unit >= kLengthUnitCount)
        return withUnit(value, 0, false, kyString::IString());
    const LengthUnit& u = kLengthUnits[unit];
    return withUnit(value, u.decimals, u.trimmed, lengthUnitDisplayName(unit));
}

kyString::IString formatResolution(float value, int unit)
{
    return withUnit(value, kResolutionDecimals, true, resolutionUnitDisplayName(unit));
}
