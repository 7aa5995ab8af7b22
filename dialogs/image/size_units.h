#pragma once
// The units of the canvas size and image size dialogs' fields: 0 pixels,
// 1 inches, 2 cm, 3 mm and 4 percent of the current side of the same axis;
// the image size dialog's resolution field uses 5 pixels/inch, 6 pixels/cm
// and 7 pixels/mm (the resolution unit plus 5). Lengths 1..3 convert through
// a resolution given with its resolution unit (0..2).
#include "foundation/strings/istring.h"

namespace image_dialog_units {

enum { kPixels = 0, kInches = 1, kCentimetres = 2, kMillimetres = 3, kPercent = 4, kPixelsPerInch = 5 };

// The pixel count in the unit; 0 for any other unit, a non-positive side
// with percent, or a resolution that cannot convert.
float pixelsToUnit(float pixels, float side, int unit, float resolution, int resolutionUnit);
// The reverse; 0 in the same cases.
float unitToPixels(float value, int unit, float side, float resolution, int resolutionUnit);

// A length as the messages show it: units 0..3 the number, a blank and the
// unit's name; percent with 2 trimmed decimals and "%"; resolutions 5..7
// with 3 trimmed decimals and the unit's name; empty otherwise.
kyString::IString formatValue(float value, int unit);
// A field's text: pixels without decimals, inches 4, cm 3, mm 2 and
// resolutions 3 decimals, trimmed; percent and any other unit 2 trimmed.
kyString::IString fieldText(float value, int unit);
// The memory of that many bytes in the system's byte-size text.
kyString::IString memoryText(double bytes);

// The paint core's image limits.
constexpr int kMinimumSide = 16;
constexpr int kMaximumSide = 30000;
constexpr long long kMaximumPixels = 40960000;

// The localized text.
kyString::IString localized(const char16_t* text);
// The range text with the two limits, lower first.
kyString::IString rangeText(const kyString::IString& lower, const kyString::IString& upper);

// A warning box: the title, a blank line and the message.
void showWarningBox(const kyString::IString& title, const kyString::IString& message);

}  // namespace image_dialog_units
