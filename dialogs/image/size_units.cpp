/*
 * Converts lengths between pixels and the unit chosen in a dialog field, and turns values, byte
 * counts and limits into the texts shown to the user. The first four functions pick their branch
 * by the range the unit falls in and leave the ruler units to shared conversion and formatting
 * code. The message helpers build on one another: rangeText looks its sentence up through
 * localized, and showWarningBox joins a title to such a message.
 */
#include "dialogs/image/size_units.h"

#include "canvas/document/document_units.h"
#include "services/resources/resource_manager.h"
#include "services/shell/message_box.h"
#include "services/values/number_formatter.h"

namespace image_dialog_units {

float pixelsToUnit(float pixels, float side, int unit, float resolution, int resolutionUnit)
{
    if (unit >= kPixels && unit <= kMillimetres)
        return convertToUnit(pixels, kPixels, unit, resolution, resolutionUnit);
    // 512 pixels of a 1024 pixel side give 50. The side is tested first because a zero side would
    // divide by zero.
    if (unit == kPercent)
        return side > 0.0f ? pixels / side * 100.0f : 0.0f;
    return 0.0f;
}

// Takes the unit before the side, the other way round from pixelsToUnit; both are numbers, so a
// swapped call still compiles.
float unitToPixels(float value, int unit, float side, float resolution, int resolutionUnit)
{
    if (unit >= kPixels && unit <= kMillimetres)
        return convertToUnit(value, unit, kPixels, resolution, resolutionUnit);
    if (unit == kPercent)
        return value * side / 100.0f;
    return 0.0f;
}

kyString::IString formatValue(float value, int unit)
{
    if (unit >= kPixels && unit <= kMillimetres)
        return formatLength(value, unit);
    if (unit == kPercent)
        return kyNumberFormatter(kyNumberFormatter::Percent, 2, true).format(double(value));
    if (unit >= kPixelsPerInch && unit <= kPixelsPerInch + 2)
        return formatResolution(value, unit - kPixelsPerInch);
    return kyString::IString();
}

kyString::IString fieldText(float value, int unit)
{
    // Indexed by the unit, with entries for 0 to 3 alone, so the range test has to come before the
    // lookup.
    static const unsigned kDecimals[] = {0, 4, 3, 2};
    if (unit >= kPixels && unit <= kMillimetres)
        return kyNumberFormatter(kyNumberFormatter::Plain, kDecimals[unit], unit != kPixels).format(double(value));
    if (unit >= kPixelsPerInch && unit <= kPixelsPerInch + 2)
        return kyNumberFormatter(kyNumberFormatter::Plain, 3, true).format(double(value));
    return kyNumberFormatter(kyNumberFormatter::Plain, 2, true).format(double(value));
}

kyString::IString memoryText(double bytes)
{
    return kyNumberFormatter(kyNumberFormatter::ByteSize, 0, false).format(bytes);
}

kyString::IString localized(const char16_t* text)
{
    const kyString::IString key(text);
    kyResourceManager* resources = kyResourceManager::instance();
    // With no resource manager the key itself is shown, which is the English text.
    return resources ? resources->localizedString(key) : key;
}

kyString::IString rangeText(const kyString::IString& lower, const kyString::IString& upper)
{
    const kyString::IString format =
        localized(u"A value between %S and %S is required. The nearest value was substituted.");
    kyString::IString text;
    text.format(format.c_str(), lower.c_str(), upper.c_str());
    return text;
}

void showWarningBox(const kyString::IString& title, const kyString::IString& message)
{
    kyString::IString text(title);
    text.append(u"\n\n");
    text.append(message);
    showMessageBox(text, kyString::IString(), 1, kyAnswerOK, kyAnswerOK, kyString::IString());
}

}  // namespace image_dialog_units
