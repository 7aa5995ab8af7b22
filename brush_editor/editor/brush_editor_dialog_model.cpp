/*
 * Holds the brush window's arithmetic and text rules as free functions that touch no control. One
 * static table ties each brush field to its page, its three control ids and its scaling, and the
 * row lookups hand out pointers or references into that table. A caller finds the row for a
 * control id, then passes the row's perUnit or places to the conversion functions. Apart from the
 * constant table no state is kept, so calls may come in any order.
 */
#include "brush_editor/editor/brush_editor_dialog_model.h"

#include "services/values/number_formatter.h"

#include <charconv>
#include <cstdio>
#include <string>

using kyString::IString;

namespace {

using F = ZnBrushValueField;

// Row order must equal the order of ZnBrushValueField, because rowOf indexes this table with the
// enum value. An id may recur in another column: 1095 is the slider of RadiusJitter and also the
// up-down of Squish. Within one column each id must stay unique, since findRow returns the first
// match.
const ZnBrushValueRow kRows[] = {
    {F::MaxRadius, 2016, 1072, 1082, 1090, 10, 1, 0.1f, u"Size with Heavy Pen Pressure:"},
    {F::MinRadius, 2016, 1074, 1083, 1091, 10, 1, 0.1f, u"Size with Light Pen Pressure:"},
    {F::RadiusJitter, 2016, 1095, 1108, 1109, 10, 1, 0.1f, u"Size Randomize:"},
    {F::MaxOpacity, 2016, 1075, 1084, 1092, 100, 2, 0.01f, u"Opacity with Heavy Pen Pressure:"},
    {F::MinOpacity, 2016, 1076, 1093, 1094, 100, 2, 0.01f, u"Opacity with Light Pen Pressure:"},
    {F::OpacityJitter, 2016, 1096, 1097, 1107, 10, 1, 0.1f, u"Opacity Randomize:"},
    {F::Squish, 2017, 1077, 1085, 1095, 100, 2, 0.01f, u"Roundness:"},
    {F::Angle, 2017, 1078, 1096, 1097, 1, 1, 1, u"Rotation:"},
    {F::RotationJitter, 2017, 1088, 1102, 1103, 10, 1, 0.1f, u"Rotation Randomize:"},
    {F::Spacing, 2017, 1086, 1098, 1099, 10, 1, 0.1f, u"Spacing:"},
    {F::SpacingNoise, 2017, 1087, 1100, 1101, 10, 1, 0.1f, u"Space Randomize:"},
    {F::Wetness, 2017, 1089, 1104, 1105, 100, 2, 0.01f, u"Wetness:"},
    {F::HueJitter, 2019, 2020, 2022, 2021, 10, 1, 0.1f, u"Hue Randomize:"},
    {F::SaturationJitter, 2019, 2023, 2025, 2024, 10, 1, 0.1f, u"Saturation Randomize:"},
    {F::LightnessJitter, 2019, 2026, 2028, 2027, 10, 1, 0.1f, u"Brightness Randomize :"},
};

template <typename Pick>
const ZnBrushValueRow* findRow(Pick pick)
{
    for (const ZnBrushValueRow& row : kRows)
        if (pick(row))
            return &row;
    return nullptr;
}

// These nine characters are also spelled out in exportNameReplacedText, so a change to one needs
// the same change in the other.
bool isForbiddenInFileName(char16_t c)
{
    return c == u'\\' || c == u'/' || c == u':' || c == u'?' || c == u'*' || c == u'"' || c == u'<' || c == u'>' ||
           c == u'|';
}

}  // namespace

const ZnBrushValueRow* brushValueRows(std::size_t& count)
{
    count = std::size(kRows);
    return kRows;
}

const ZnBrushValueRow* rowOfSlider(int id)
{
    return findRow([id](const ZnBrushValueRow& r) { return r.slider == id; });
}
const ZnBrushValueRow* rowOfEdit(int id)
{
    return findRow([id](const ZnBrushValueRow& r) { return r.edit == id; });
}
const ZnBrushValueRow* rowOfUpDown(int id)
{
    return findRow([id](const ZnBrushValueRow& r) { return r.upDown == id; });
}
// The field is not range-checked; it must be one of the enumerators.
const ZnBrushValueRow& rowOf(ZnBrushValueField field) { return kRows[static_cast<int>(field)]; }

// The conversion to int truncates, so the small addend rescues products that land just under a
// whole number: 28.99999 becomes 29.00009 and gives 29, not 28.
int sliderPosition(float value, float perUnit) { return int(value * perUnit + 0.0001f); }

float sliderValue(int position, float perUnit) { return float(position) * (1.0f / perUnit); }

// For 1 to 100 the range starts at 0 and the marks are 25, 50 and 75; for 10 to 50 they are 20, 30
// and 40. The last mark multiplies before dividing to lose less: a span of 10 gives 7, where 3 *
// (10 / 4) would give 6.
std::vector<int> sliderTicks(int low, int high)
{
    const int from = low < 2 ? 0 : low;
    const int span = high - from;
    return {from + span / 4, from + span / 2, from + span * 3 / 4};
}

// A zero or negative step falls back to 1, which keeps the division defined. A step of 0.25 gives
// a scale of 4, so the value 0.75 sits at position 3.
ZnMetaSliderScale::ZnMetaSliderScale(float stepValue)
    : step(stepValue > 0 ? stepValue : 1), scale(1.0f / (stepValue > 0 ? stepValue : 1))
{}

int ZnMetaSliderScale::position(float value) const { return int(value * scale + 0.0001f); }

char16_t userDecimalSeparator()
{
    // The separator the user's number format puts into one half.
    const IString half = kyNumberFormatter(kyNumberFormatter::Plain, 1, false).format(0.5);
    // Three characters mean digit, separator, digit, as in "0,5". Any other shape, such as ".5",
    // falls back to a point.
    return half.length() == 3 ? half.charAt(1) : u'.';
}

IString valueText(float value, int places, char16_t separator)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, double(value));
    // snprintf follows the process locale and may write a point or a comma, so both are exchanged
    // for the wanted separator: 0.5 with two places and a comma gives "0,50".
    IString shown;
    for (const char* c = text; *c; ++c)
        shown.append(*c == '.' || *c == ',' ? separator : char16_t(*c));
    return shown;
}

float parseValueText(const IString& text, char16_t separator)
{
    std::string narrow;
    for (unsigned i = 0; i < text.length(); ++i) {
        // The separator is tested before the ASCII check, so one outside ASCII still works. A
        // plain point is kept too: with a comma as separator, "12,5" and "12.5" both read as 12.5.
        const char16_t c = text.charAt(i);
        if (c == separator)
            narrow += '.';
        else if (c < 0x80)
            narrow += char(c);
        else
            break;
    }
    // Read up to the first character that is no part of a number, by the
    // same rules whatever the process locale.
    float value = 0;
    // from_chars leaves value untouched when no number matches, so the 0 set above is then the
    // result.
    std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return value;
}

IString withLanguagePercent(const IString& text, int languageId)
{
    if (languageId != 1036)
        return text;
    // Counting down with the test before the decrement ends cleanly at index 0 and skips an empty
    // text, although i is unsigned.
    for (unsigned i = text.length(); i-- > 0;)
        if (text.charAt(i) == u'%') {
            IString spaced = text;
            return spaced.insert(i, u" ");
        }
    return text;
}

IString cleanExportName(const IString& name, bool& replaced)
{
    replaced = false;
    IString clean;
    // The limit applies to the input, before runs shrink, so the result can be shorter than 255. A
    // forbidden character beyond the limit does not set replaced.
    const unsigned length = name.length() < 255 ? name.length() : 255;
    bool inRun = false;
    for (unsigned i = 0; i < length; ++i) {
        const char16_t c = name.charAt(i);
        if (isForbiddenInFileName(c)) {
            replaced = true;
            // Only the first character of a run adds a blank: "a:*b" becomes "a b". Blanks already
            // in the name are kept, so "a :b" gets two.
            if (!inRun)
                clean.append(u' ');
            inRun = true;
        } else {
            clean.append(c);
            inRun = false;
        }
    }
    return clean;
}

IString exportNameReplacedText()
{
    return IString(
        u"There are some characters such as / \\ : ? | < > * \" replaced by a empty space which are "
        u"forbidden in the file name in Windows.");
}

void fallbackEditorPosition(int clientLeft, int clientTop, int clientRight, int dialogWidth, bool leftHanded, int& x,
                            int& y)
{
    y = clientTop + 16;
    // For the left-handed the dialog's right edge ends 188 pixels inside the client area: a right
    // edge of 1000 and a width of 400 give x = 412.
    x = leftHanded ? clientRight - dialogWidth - 188 : clientLeft + 188;
}
