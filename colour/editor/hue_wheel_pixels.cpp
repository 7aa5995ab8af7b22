#include "colour/editor/hue_wheel_pixels.h"

#include "foundation/maths/color_conversion.h"
#include "platform/w32/gdi/system_colors.h"

#include <cmath>

using namespace w32;

namespace {

COLORREF hueColor(float angle)
{
    kyColorRGBA rgb;
    kyLinear::Color3f::hsvToRgb(kyLinear::Color3f(angle, 1.0f, 1.0f), rgb);
    return RGB(int(rgb.r * 255.0f + 0.5f), int(rgb.g * 255.0f + 0.5f), int(rgb.b * 255.0f + 0.5f));
}

COLORREF sectorColor(float l)
{
    if (l < 60.0f || l > 360.0f)
        return RGB(255, 0, 0);
    if (l < 120.0f)
        return RGB(255, 255, 0);
    if (l < 180.0f)
        return RGB(0, 255, 0);
    if (l < 240.0f)
        return RGB(0, 255, 255);
    if (l < 300.0f)
        return RGB(0, 0, 255);
    return RGB(255, 0, 255);
}

// One sample in quarter-pixel units from the centre.
COLORREF sample(int px, int py, int outer2, int inner2, COLORREF face)
{
    const int f = px * px + py * py;
    if (f >= outer2)
        return face;
    float angle = std::atan2(float(py), float(px)) * 57.29578f;
    if (py < 0)
        angle += 360.0f;
    if (f >= inner2)
        return hueColor(angle);
    // A thin line of the face colour just inside the disc's edge.
    if (f + 800 > inner2)
        return face;
    // The spokes between the sectors: three degrees wide inside half the
    // disc's radius, two outside it.
    const int m = int(angle + 30.0f) % 60;
    if (m > 2 || (m == 2 && f >= (inner2 >> 2)))
        return sectorColor(angle + 30.0f);
    return face;
}

}  // namespace

void renderHueWheelPixels(COLORREF* buffer, int width, int height, COLORREF face)
{
    const int hw = width / 2, hh = height / 2;
    const int outer2 = (4 * hw) * (4 * hw), inner2 = (2 * hw) * (2 * hw);
    COLORREF* out = buffer;
    for (int j = -hh; j < hh; ++j)
        for (int k = -hw; k < hw; ++k) {
            unsigned r = 0, g = 0, b = 0;
            for (int py = 4 * j; py < 4 * j + 4; ++py)
                for (int px = 4 * k; px < 4 * k + 4; ++px) {
                    const COLORREF c = sample(px, py, outer2, inner2, face);
                    r += GetRValue(c);
                    g += GetGValue(c);
                    b += GetBValue(c);
                }
            *out++ = RGB(int(r / 16), int(g / 16), int(b / 16));
        }
}

void renderHueWheelPixels(COLORREF* buffer, int width, int height)
{
    renderHueWheelPixels(buffer, width, height, GetSysColor(COLOR_BTNFACE));
}
