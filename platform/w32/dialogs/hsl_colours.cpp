#include "platform/w32/dialogs/hsl_colours.h"

#include <algorithm>
#include <cmath>

namespace w32::detail {

namespace {

constexpr double kScale = 240.0;

// One channel of the colour for a hue offset by a third of the circle.
double channel(double low, double high, double hue)
{
    hue -= std::floor(hue);
    if (hue < 1.0 / 6)
        return low + (high - low) * 6 * hue;
    if (hue < 0.5)
        return high;
    if (hue < 2.0 / 3)
        return low + (high - low) * (2.0 / 3 - hue) * 6;
    return low;
}

BYTE byteOf(double v) { return static_cast<BYTE>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

}  // namespace

HslColour hslOf(COLORREF colour)
{
    const double r = GetRValue(colour) / 255.0, g = GetGValue(colour) / 255.0, b = GetBValue(colour) / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    const double l = (high + low) / 2;
    HslColour hsl;
    hsl.luminance = static_cast<int>(std::lround(l * kScale));
    if (high == low)
        return hsl;  // grey: no hue, no saturation
    const double d = high - low;
    const double s = l <= 0.5 ? d / (high + low) : d / (2 - high - low);
    double h = high == r ? (g - b) / d : high == g ? 2 + (b - r) / d : 4 + (r - g) / d;
    h /= 6;
    if (h < 0)
        h += 1;
    hsl.hue = static_cast<int>(std::lround(h * kScale)) % 240;
    hsl.saturation = static_cast<int>(std::lround(s * kScale));
    return hsl;
}

COLORREF rgbOf(const HslColour& hsl)
{
    const double h = std::clamp(hsl.hue, 0, 240) / kScale;
    const double s = std::clamp(hsl.saturation, 0, 240) / kScale;
    const double l = std::clamp(hsl.luminance, 0, 240) / kScale;
    if (s == 0)
        return RGB(byteOf(l), byteOf(l), byteOf(l));
    const double high = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double low = 2 * l - high;
    return RGB(byteOf(channel(low, high, h + 1.0 / 3)), byteOf(channel(low, high, h)),
               byteOf(channel(low, high, h - 1.0 / 3)));
}

}  // namespace w32::detail
