/*
 * Supplies the editor texts for a brush: the type's name, its slider labels and its formatted
 * slider values. A caller gets a label and a key from metaSliderLabel, looks up that key's value
 * in the brush record and passes key and value to formatMetaValue. The key links the steps, so its
 * spelling here has to agree with the names in the record's meta map. The tables are constant, and
 * names and labels are looked up in the resources on each request.
 */
#include "brushes/brush_type_tables.h"

#include "brushes/brush_preset_parameters.h"
#include "foundation/xml/xml_value_text.h"
#include "services/resources/c_locale_scope.h"
#include "services/resources/resource_manager.h"
#include "services/values/number_formatter.h"

#include <cstdio>

using kyString::IString;

namespace {

// Without a resource manager the English text itself is the result, so the editor still has
// something to show.
IString localized(const char16_t* english)
{
    kyResourceManager* resources = kyResourceManager::instance();
    return resources ? resources->localizedString(IString(english)) : IString(english);
}

struct Slider {
    const char16_t* label;
    const char16_t* key;
};

struct TypeSliders {
    int mediaType;
    Slider sliders[3];
};

// Rows are found by their media type, so their order is free. Slots left out of a row are
// zero-initialised, and the null key marks them as absent.
const TypeSliders kSliders[] = {
    {PencilMedia, {{u"Hardness/Size:", u"size"}}},
    {PenMedia, {{u"Size:", u"size"}, {u"Ink Opacity:", u"opacity"}}},
    {BrushMedia, {{u"Size:", u"size"}, {u"Paint Opacity:", u"opacity"}}},
    {AirbrushMedia, {{u"Size:", u"size"}, {u"Flow:", u"flow"}}},
    {MarkerMedia, {{u"Size:", u"size"}, {u"Slant:", u"slant"}}},
    {SmearMedia, {{u"Size of Smear:", u"size"}, {u"Amount of Smear:", u"smear_amount"}}},
    {EraserMedia, {{u"Size:", u"size"}, {u"Amount Erased:", u"flow"}}},
    {SoftEraserMedia, {{u"Size:", u"size"}, {u"Amount Erased:", u"flow"}}},
    {ChiselTipMedia, {{u"Size:", u"size"}, {u"Slant:", u"slant"}}},
    {FeltPenMedia, {{u"Size:", u"size"}, {u"Tip Hardness:", u"hardness"}}},
    {FloodFillMedia, {{u"Tolerance:", u"tolerance"}}},
    {FloodFillAllMedia, {{u"Tolerance:", u"tolerance"}}},
    {BlurMedia, {{u"Size:", u"size"}, {u"Strength:", u"strength"}}},
    {SharpenMedia, {{u"Size:", u"size"}, {u"Strength:", u"strength"}, {u"Sharpness:", u"sharpness"}}},
    {MarloOvalMedia, {{u"Size:", u"size"}, {u"Density:", u"wetness"}}},
    {MarloSquareFineMedia, {{u"Size:", u"size"}, {u"Density:", u"wetness"}}},
    {MarloPenlineMedia, {{u"Size:", u"size"}, {u"Density:", u"wetness"}}},
    {MarloInkpointMedia, {{u"Size:", u"size"}, {u"Density:", u"wetness"}}},
    {MarloSquareMediumMedia, {{u"Size:", u"size"}, {u"Density:", u"wetness"}, {u"Slant:", u"slant"}}},
    {MarloWideMedia, {{u"Size:", u"size"}, {u"Density:", u"wetness"}, {u"Slant:", u"slant"}}},
    {SmudgeMedia, {{u"Size:", u"size"}, {u"Opacity:", u"smudge_blending"}, {u"Strength:", u"smudge_strength"}}},
    {SyntheticPaintMedia,
     {{u"Size:", u"size"}, {u"Opacity:", u"smudge_blending"}, {u"Paint Load:", u"smudge_strength"}}},
    {ClearmixMedia, {{u"Size:", u"size"}, {u"Opacity:", u"smudge_blending"}, {u"Strength:", u"smudge_strength"}}},
    {CustomMedia, {{u"Size:", u"size"}}},
};

IString cFormatted(const char* format, float value)
{
    // Keeps the decimal separator a period whatever the numeric locale is. The buffer suffices for
    // both formats used: the largest float with two decimals takes 43 characters, sign included.
    kyCLocaleScope cNumbers(LC_NUMERIC);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(value));
    return IString(buffer, kyString::UTF8Encoding);
}

bool isOneOf(const IString& key, std::initializer_list<const char16_t*> names)
{
    for (const char16_t* name : names)
        if (kyXML::equalsNoCase(key, name))
            return true;
    return false;
}

}  // namespace

IString brushTypeDisplayName(int mediaType)
{
    // The position is the enum value, so entries must stay in enum order. Values 14 to 22 fall
    // past the end and get an empty name; 23 is handled separately below.
    static const char16_t* const kNames[] = {
        u"Pencil",       u"Ballpoint Pen", u"Paintbrush",  u"Airbrush",
        u"Marker",       u"Smear",         u"Hard Eraser", u"Chisel Tip Pen",
        u"Felt Tip Pen", u"Soft Eraser",   u"Flood Fill",  u"Flood Fill All Visible Layers",
        u"Blur",         u"Sharpen",
    };
    if (mediaType >= 0 && mediaType < int(sizeof kNames / sizeof kNames[0]))
        return localized(kNames[mediaType]);
    if (mediaType == CustomMedia)
        return localized(u"Do-It-Yourself Brush");
    return IString();
}

const char16_t* metaSliderLabel(int mediaType, int slider, IString& label)
{
    if (slider < 0 || slider > 2)
        return nullptr;
    for (const TypeSliders& type : kSliders) {
        if (type.mediaType != mediaType)
            continue;
        const Slider& entry = type.sliders[slider];
        // Checked before label is written, so the caller's text survives a miss: slider 1 of
        // PencilMedia ends here.
        if (!entry.key)
            return nullptr;
        label = localized(entry.label);
        return entry.key;
    }
    return nullptr;
}

const char16_t* pencilGradeName(float size)
{
    struct Grade {
        float below;
        const char16_t* name;
    };
    // Midpoints between the keys of the pencil size curve.
    static const Grade kGrades[] = {
        {(0.1f + 1.2f) / 2, u"4H"},  {(1.2f + 1.8f) / 2, u"2H"},    {(1.8f + 2.3f) / 2, u"HB"},
        {(2.3f + 4.0f) / 2, u"2B"},  {(4.0f + 6.0f) / 2, u"4B"},    {(6.0f + 8.0f) / 2, u"6B"},
        {(8.0f + 10.0f) / 2, u"8B"}, {(10.0f + 12.0f) / 2, u"10B"}, {(12.51f + 14.0f) / 2, u"12B"},
    };
    // The bounds rise and are exclusive: 2.1 is not below 2.05 but is below 3.15, giving 2B, while
    // exactly 5 already gives 6B. From about 13.255 upwards no bound matches.
    for (const Grade& grade : kGrades)
        if (size < grade.below)
            return grade.name;
    return u"14B";
}

IString formatMetaValue(int mediaType, const IString& key, float value)
{
    if (key.isEmpty())
        return IString();
    // Only the pencil gets its grade in front of the number: for 2.1 the text starts with 2B and a
    // slash.
    if (kyXML::equalsNoCase(key, u"size")) {
        IString text;
        if (mediaType == PencilMedia) {
            text = IString(pencilGradeName(value));
            text.append(u"/");
        }
        text.append(kyNumberFormatter(kyNumberFormatter::Plain, 1, false).format(value).c_str());
        return text;
    }
    // These are stored as fractions, so 0.35 is passed on as 35. Slant is passed on unscaled.
    if (isOneOf(key, {u"flow", u"opacity", u"smear_amount", u"smudge_strength", u"smudge_blending", u"hardness"}))
        return kyNumberFormatter(kyNumberFormatter::Percent, 0, false).format(value * 100.0f);
    if (kyXML::equalsNoCase(key, u"slant"))
        return kyNumberFormatter(kyNumberFormatter::Degrees, 0, false).format(value);
    if (kyXML::equalsNoCase(key, u"wetness"))
        return cFormatted("%.2f", value);
    // Takes the remaining keys, such as tolerance, strength and sharpness: 20 becomes 20.0.
    return cFormatted("%.1f", value);
}
