#pragma once

// The paint core's colour helpers: HSV, a luma-chroma-hue model, and a grey
// conversion of packed pixels. The HSV pair does not depend on the scale of
// r, g, b and v (0..1 or 0..255).

#include "foundation/maths/color_conversion.h"

#include <cstdint>

namespace paintcore {

using kyLinear::Color3f;

// hsv is (hue in degrees, saturation, value). A hue of 360 and a saturation
// above 1 are rewritten in the caller's triple; a hue outside 0..360 leaves
// rgb untouched.
void HsvToRgb(Color3f& hsv, Color3f& rgb);
// A grey colour gets the hue last computed.
void RgbToHsv(const Color3f& rgb, Color3f& hsv);

// hcy is (hue in degrees or -1 for grey, chroma, luma).
void RgbToLumaChromaHue(const Color3f& rgb, Color3f& hcy);
// The chroma is limited so the colour stays within 0..1.
void LumaChromaHueToRgb(const Color3f& hcy, Color3f& rgb);

// Luma of 32-bit pixels (red in the low byte) into 8-bit greys.
void PixelsToGrey(const uint32_t* pixels, uint8_t* out, int n);

}  // namespace paintcore
