#pragma once
// The units in which canvas sizes and resolutions are entered and shown,
// shared by the document and the canvas size and image size dialogs.
//
// Length units: 0 pixels, 1 inches, 2 centimetres, 3 millimetres.
// Resolution units: 0 pixels/inch, 1 pixels/cm, 2 pixels/mm.
// Every intermediate result of a conversion is rounded to single precision.
#include "foundation/strings/istring.h"

// "pixel", "inch", "cm", "mm"; empty for any other index.
kyString::IString lengthUnitKey(int unit);
// The index of the key, compared without case; -1 for none.
int lengthUnitFromKey(const kyString::IString& key);
// "pixels", "inches", "cm", "mm", translated for the user.
kyString::IString lengthUnitDisplayName(int unit);

// "pixels/inch", "pixels/cm", "pixels/mm" (key and display name alike).
kyString::IString resolutionUnitKey(int unit);
int resolutionUnitFromKey(const kyString::IString& key);
kyString::IString resolutionUnitDisplayName(int unit);

// Between the physical units 1..3; from or to unit 0 the value is returned.
float convertLength(float value, int fromUnit, int toUnit);
// Between resolution units 0..2; any other unit on either side gives 0.
float convertResolution(float value, int fromUnit, int toUnit);
// A length conversion that also takes pixels, at the given resolution.
float convertToUnit(float value, int fromUnit, int toUnit, float resolution, int resolutionUnit);

// The number in the unit's format (pixels no decimals; inches 4, cm 3, mm 2
// and resolutions 3, trailing zeros trimmed) in the user's number format,
// a blank and the display name.
kyString::IString formatLength(float value, int unit);
kyString::IString formatResolution(float value, int unit);
