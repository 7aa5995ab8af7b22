/*
 * Converts colours between RGB, HSV and a hue, chroma and luma form, and reduces packed pixels to
 * grey bytes. Both hue forms keep the hue in c0, in degrees; the luma form marks greys with hue
 * -1, which its inverse recognises. Both conversions to RGB split the hue into six sextants and
 * blend linearly inside each.
 */
#include "paintcore/stamps/colour_conversions.h"

#include <algorithm>
#include <cmath>

namespace paintcore {

namespace {

// The three sum to 1, so a grey's luma equals its channel value.
constexpr float kRedLuma = 0.299f;
constexpr float kGreenLuma = 0.587f;
constexpr float kBlueLuma = 0.114f;

}  // namespace

// Writes to its input too: a hue of 360 becomes 0 and a saturation above 1 becomes 1. Hue 90 with
// full saturation and value gives sextant 1, f = 0.5 and the colour (0.5, 1, 0).
void HsvToRgb(Color3f& hsv, Color3f& rgb)
{
    const float v = hsv.c2;
    if (hsv.c1 == 0) {
        rgb.set(v, v, v);
        return;
    }
    if (hsv.c0 == 360)
        hsv.c0 = 0;
    if (hsv.c1 > 1)
        hsv.c1 = 1;
    const float s = hsv.c1;
    const float q = hsv.c0 / 60;
    const float sextant = std::floor(q);
    const float f = q - sextant;
    const float p = v * (1 - s);
    const float t1 = v * (1 - f * s);
    const float t2 = v * (1 - (1 - f) * s);
    // Written as a negation so that NaN is refused as well, before the cast to int; rgb then keeps
    // its old value.
    if (!(sextant >= 0 && sextant < 6))
        return;
    switch (static_cast<int>(sextant)) {
    case 0:
        rgb.set(v, t2, p);
        break;
    case 1:
        rgb.set(t1, v, p);
        break;
    case 2:
        rgb.set(p, v, t2);
        break;
    case 3:
        rgb.set(p, t1, v);
        break;
    case 4:
        rgb.set(t2, p, v);
        break;
    default:
        rgb.set(v, p, t1);
        break;
    }
}

void RgbToHsv(const Color3f& rgb, Color3f& hsv)
{
    // The foundation's conversion, whose remembered hue is the process-wide
    // one that greys take.
    Color3f::rgbToHsv(rgb, hsv);
}

void RgbToLumaChromaHue(const Color3f& rgb, Color3f& hcy)
{
    const float r = rgb.c0, g = rgb.c1, b = rgb.c2;
    const float luma = kRedLuma * r + kGreenLuma * g + kBlueLuma * b;
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    if (max == min) {
        hcy.set(-1, 0, luma);
        return;
    }
    const float chroma = max - min;
    float h;
    if (max == r)
        h = (g - b) / chroma;
    else if (max == g)
        h = (b - r) / chroma + 2;
    else
        h = (r - g) / chroma + 4;
    float turn = h / 6;
    // Only the red branch can go negative: (1, 0, 0.5) has h = -0.5 and ends at 330 degrees.
    if (turn < 0)
        turn += 1;
    hcy.set(360 * turn, chroma, luma);
}

void LumaChromaHueToRgb(const Color3f& hcy, Color3f& rgb)
{
    const float hue = hcy.c0, y = hcy.c2;
    float c = hcy.c1;
    if (std::fabs(c) <= 1e-6f || hue == -1) {
        rgb.set(y, y, y);
        return;
    }
    const float q = hue / 360 * 6;
    const float sextantF = std::trunc(q);
    if (!(sextantF >= 0 && sextantF < 6))
        return;
    const int sextant = static_cast<int>(sextantF);
    const float f = q - sextantF;
    const float e = f - 1;
    // The luma of the fully saturated colour of this hue.
    const float shares[6] = {kRedLuma + kGreenLuma * f,  kGreenLuma - kRedLuma * e, kGreenLuma + kBlueLuma * f,
                             kBlueLuma - kGreenLuma * e, kBlueLuma + kRedLuma * f,  kRedLuma - kBlueLuma * e};
    const float share = shares[sextant];
    // Limits chroma so that the channels fit 0 to 1 at the requested luma: the first bound brings
    // the lowest to 0, the second the highest to 1. Blue has share 0.114, so at y = 0.5 chroma 1
    // drops to 0.5 / 0.886 = 0.564. The share stays within 0.114 to 0.886, so neither divisor is
    // zero.
    c = std::min(c, y < share ? y / share : (1 - y) / (1 - share));
    const float m = y - share * c;
    switch (sextant) {
    case 0:
        rgb.set(c + m, f * c + m, m);
        break;
    case 1:
        rgb.set(m - e * c, c + m, m);
        break;
    case 2:
        rgb.set(m, c + m, f * c + m);
        break;
    case 3:
        rgb.set(m, m - e * c, c + m);
        break;
    case 4:
        rgb.set(f * c + m, m, c + m);
        break;
    default:
        rgb.set(c + m, m, m - e * c);
        break;
    }
}

void PixelsToGrey(const uint32_t* pixels, uint8_t* out, int n)
{
    // 77, 151 and 28 are the luma weights in 1/256; each product is
    // truncated on its own.
    for (int i = 0; i < n; ++i) {
        const uint32_t p = pixels[i];
        // The truncated products of white add up to 76 + 150 + 27 = 253, so opaque white is set to
        // 255 directly. Otherwise the top byte has no effect.
        if (p == 0xFFFFFFFFu) {
            out[i] = 255;
            continue;
        }
        out[i] =
            static_cast<uint8_t>((77 * (p & 0xFF) >> 8) + (151 * (p >> 8 & 0xFF) >> 8) + (28 * (p >> 16 & 0xFF) >> 8));
    }
}

}  // namespace paintcore
