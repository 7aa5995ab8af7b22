/*
 * Converts colours to hue, saturation and lightness and back. RgbToHls updates the shared
 * remembered hue on each non-grey colour, so its hue for a grey depends on the calls before it;
 * HlsToRgb keeps no state.
 */
#include "paintcore/layers/color_adjust/hls_conversions.h"

namespace paintcore {
namespace {

// Greys have no hue of their own; they keep the one last seen.
float rememberedHue = 0.0f;

}  // namespace

// The arithmetic runs in double so that near-greys keep an accurate hue;
// results are stored as floats.
void RgbToHls(const Color3f& rgb, Color3f& hsl)
{
    const double r = rgb.c0 / 255.0;
    const double g = rgb.c1 / 255.0;
    const double b = rgb.c2 / 255.0;
    const double max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const double min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const double l = (max + min) / 2.0;
    double s = 0.0;
    if (max != min) {
        const double delta = max - min;
        // The divisor is the widest spread possible at this lightness, which keeps s within 0..1.
        s = l <= 0.5 ? delta / (max + min) : delta / (2.0 - max - min);
        double h;
        if (r == max)
            h = (g - b) / delta;
        else if (g == max)
            h = 2.0 + (b - r) / delta;
        else
            h = 4.0 + (r - g) / delta;
        // Sixths of a turn become a fraction. Pure blue gives 4 / 6, or 240 degrees; (255, 0,
        // 127.5) gives -0.5 / 6, which wraps to 330.
        h = h / 6.0;
        if (h < 0.0)
            h += 1.0;
        rememberedHue = float(h * 360.0);
    }
    hsl = Color3f(rememberedHue, float(s), float(l * 255.0));
}

void HlsToRgb(const Color3f& hsl, Color3f& rgb)
{
    const double s = hsl.c1;
    if (s == 0.0) {
        rgb = Color3f(hsl.c2, hsl.c2, hsl.c2);
        return;
    }
    const double l = hsl.c2 * (1.0 / 255.0);
    const double h = hsl.c0 / 360.0;
    const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    if (m2 <= 0.0) {
        rgb = Color3f(0.0f, 0.0f, 0.0f);
        return;
    }
    // m2 is the largest channel and m1 the smallest; their mean is l.
    const double m1 = 2.0 * l - m2;
    const int sextant = int(6.0 * h);
    const double f = 6.0 * h - sextant;
    const double v = (m2 - m1) * f;
    const double rising = m1 + v;
    const double falling = m2 - v;
    double r, g, b;
    // Hue 360 gives sextant 6, which the remainder folds back to 0.
    switch (sextant % 6) {
    case 0:
        r = m2, g = rising, b = m1;
        break;
    case 1:
        r = falling, g = m2, b = m1;
        break;
    case 2:
        r = m1, g = m2, b = rising;
        break;
    case 3:
        r = m1, g = falling, b = m2;
        break;
    case 4:
        r = rising, g = m1, b = m2;
        break;
    default:
        r = m2, g = m1, b = falling;
        break;
    }
    rgb = Color3f(float(r * 255.0), float(g * 255.0), float(b * 255.0));
}

}  // namespace paintcore
