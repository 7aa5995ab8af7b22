#pragma once

// Hue, lightness and saturation conversions of the paint core. Channels and
// lightness run 0..255, hue in degrees, saturation 0..1.

#include "foundation/maths/color_conversion.h"

namespace paintcore {

using kyLinear::Color3f;

// hsl is (hue, saturation, lightness). A grey colour gets the hue of the
// last non-grey colour converted (0 before the first), process-wide.
void RgbToHls(const Color3f& rgb, Color3f& hsl);
// hsl as RgbToHls gives it; rgb in 0..255.
void HlsToRgb(const Color3f& hsl, Color3f& rgb);

}  // namespace paintcore
