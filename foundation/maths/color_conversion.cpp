/*
 * Converts colours between RGB and the two hue models by finding the largest and smallest channel
 * one way and by piecewise linear ramps around the hue circle the other way. The conversions to
 * HSV and HSL write their hue memory for a coloured input and read it for a grey one, so their
 * result for a grey depends on earlier calls. These memories are plain globals without a lock.
 */
#include "foundation/maths/color_conversion.h"

#include <cmath>

namespace kyLinear {

namespace {
float lastHsvHue = 0;
float lastHslHue = 0;

constexpr float kSame = 1e-6f;
constexpr float kSixtieth = 0.016666668f;
constexpr float kThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;

bool same(float a, float b) { return std::fabs(a - b) <= kSame; }
float largest(float a, float b, float c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }
float smallest(float a, float b, float c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }
}  // namespace

void Color3f::rgbToHsv(const Color3f& rgb, Color3f& hsv)
{
    const float r = rgb.c0, g = rgb.c1, b = rgb.c2;
    const float max = largest(r, g, b), min = smallest(r, g, b);
    const float d = max - min;
    const float s = max > 0 ? d / max : 0;
    float hue;
    // Without a spread between the channels the hue is undefined, and the divisions by d below
    // would fail.
    if (d <= kSame) {
        hue = lastHsvHue;
    } else {
        // Each value is a channel's distance from the maximum, scaled to 0..1. The largest channel
        // picks a third of the circle and the smallest one its half; h counts sextants. Orange (1,
        // 0.5, 0) has gc = 0.5, so h = 1 - 0.5 and the hue is 30.
        const float rc = (max - r) / d, gc = (max - g) / d, bc = (max - b) / d;
        float h;
        if (same(r, max))
            h = same(g, min) ? 5 + bc : 1 - gc;
        else if (same(g, max))
            h = same(b, min) ? 1 + rc : 3 - bc;
        else
            h = same(r, min) ? 3 + gc : 5 - rc;
        // Pure red arrives here as 5 + 1 = 6, a full turn, and is brought back to 0.
        if (same(h, 6))
            h = 0;
        hue = h * 60;
        lastHsvHue = hue;
    }
    hsv.set(hue, s, max);
}

void Color3f::hsvToRgb(const Color3f& hsv, kyColorRGBA& rgba)
{
    float h = hsv.c0;
    const float s = hsv.c1, v = hsv.c2;
    float r, g, b;
    if (std::fabs(s) <= kSame) {
        r = g = b = v;
    } else {
        if (same(h, 360))
            h = 0;
        // The whole part selects the sextant, the fraction the position in it. Hue 90 with s = v =
        // 1 gives 1.5: sextant 1, q = 0.5, p = 0, hence (0.5, 1, 0).
        const float sextant = h * kSixtieth;
        const int i = static_cast<int>(sextant);
        const float f = sextant - i;
        const float p = (1 - s) * v, q = (1 - s * f) * v, t = (1 - (1 - f) * s) * v;
        switch (i) {
        case 0:
            r = v;
            g = t;
            b = p;
            break;
        case 1:
            r = q;
            g = v;
            b = p;
            break;
        case 2:
            r = p;
            g = v;
            b = t;
            break;
        case 3:
            r = p;
            g = q;
            b = v;
            break;
        case 4:
            r = t;
            g = p;
            b = v;
            break;
        case 5:
            r = v;
            g = p;
            b = q;
            break;
        default:
            r = g = b = 0;
            break;  // a hue outside [0, 360)
        }
    }
    rgba.r = r;
    rgba.g = g;
    rgba.b = b;
    rgba.a = 1;
    rgba.snap();
}

void Color3f::rgbToHsl(const Color3f& rgb, Color3f& hsl)
{
    const float r = rgb.c0, g = rgb.c1, b = rgb.c2;
    const float max = largest(r, g, b), min = smallest(r, g, b);
    const float l = (max + min) * 0.5f;
    const float d = max - min;
    float hue, s;
    if (d <= kSame) {
        hue = lastHslHue;
        s = 0;
    } else {
        s = l < 0.500001f ? d / (max + min) : d / (2 - max - min);
        const float half = d * 0.5f;
        const float rp = ((max - r) / 6 + half) / d;
        const float gp = ((max - g) / 6 + half) / d;
        const float bp = ((max - b) / 6 + half) / d;
        float h;
        if (same(r, max))
            h = bp - gp;
        else if (same(g, max))
            h = kThird + rp - bp;
        else
            h = kTwoThirds + gp - rp;
        // Hue is a fraction of a turn here, and negative values wrap up. Pure red gives 0, is
        // raised to 1 and then lowered to 0 again by the second test, so the order of the two
        // matters.
        if (h < kSame)
            h += 1;
        if (h > 0.999999f)
            h -= 1;
        hue = h * 360;
        lastHslHue = hue;
    }
    hsl.set(hue, s, l);
}

void Color3f::hslToRgb(const Color3f& hsl, Color3f& rgb)
{
    const float h = hsl.c0, s = hsl.c1, l = hsl.c2;
    // A hue of −1 marks an undefined hue.
    if (std::fabs(s) <= kSame || same(h, -1)) {
        rgb.set(l, l, l);
        return;
    }
    // q is the highest and p the lowest channel value, with l halfway between them.
    const float q = l < 0.500001f ? l * (1 + s) : l + s - l * s;
    const float p = 2 * l - q;
    const float k = h / 360;
    rgb.set(hueToRgb(p, q, k + kThird), hueToRgb(p, q, k), hueToRgb(p, q, k - kThird));
}

// Follows one channel around the circle: rising from p to q in the first sixth, q up to one half,
// falling until two thirds, then p. For hue 120, s = 1, l = 0.5 the three calls give 0, 1, 0. One
// wrap is enough for hues in 0..360, as callers shift by a third at most.
float Color3f::hueToRgb(float p, float q, float t)
{
    if (t < kSame)
        t += 1;
    else if (t > 0.999999f)
        t -= 1;
    if (6 * t < 1.000001f)
        return p + (q - p) * 6 * t;
    if (2 * t < 1.000001f)
        return q;
    if (3 * t < 2.000001f)
        return p + (q - p) * (kTwoThirds - t) * 6;
    return p;
}

}  // namespace kyLinear
