#pragma once
// Hue, saturation and luminance on the colour chooser's scale (each 0..240,
// a hue of 240 the same as 0) and the RGB colours they stand for.

#include "platform/w32/gdi/gdi_types.h"

namespace w32::detail {

struct HslColour {
    int hue = 0;
    int saturation = 0;
    int luminance = 0;
};

HslColour hslOf(COLORREF colour);
COLORREF rgbOf(const HslColour& hsl);

}  // namespace w32::detail
