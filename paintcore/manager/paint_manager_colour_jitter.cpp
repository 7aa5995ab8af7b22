// Colour jitter: each stroke paints in a colour drawn at random around the
// chosen one, in hue, saturation and lightness.

#include "foundation/maths/classic_random.h"
#include "paintcore/manager/paint_manager.h"

#include <algorithm>

namespace paintcore {

namespace {

// Hue in degrees, saturation 0..1, lightness 0..255, from channels 0..255.
void RgbToHls(float r, float g, float b, float& h, float& l, float& s)
{
    const float high = std::max(r, std::max(g, b));
    const float low = std::min(r, std::min(g, b));
    l = (high + low) / 2.0f;
    h = s = 0.0f;
    // A grey has no hue, and its range of 0 would be a divisor below; hue and saturation stay 0.
    if (high == low)
        return;
    const float range = high - low;
    // The divisor is the widest range possible at this lightness, so saturation stays within 0..1:
    // (255, 128, 128) has l = 191.5 and 127 / 127 = 1.
    s = l <= 127.5f ? range / (high + low) : range / (510.0f - high - low);
    if (r == high)
        h = (g - b) / range;
    else if (g == high)
        h = 2.0f + (b - r) / range;
    else
        h = 4.0f + (r - g) / range;
    // Until here hue counts sixths of a turn: blue has 4, which makes 240 degrees. A red with more
    // blue than green comes out negative and is moved up a turn.
    h *= 60.0f;
    if (h < 0.0f)
        h += 360.0f;
}

float HueChannel(float low, float high, float hue)
{
    // Callers pass a hue shifted by up to 120 degrees, so one turn is enough: 330 + 120 = 450
    // becomes 90.
    if (hue < 0.0f)
        hue += 360.0f;
    if (hue >= 360.0f)
        hue -= 360.0f;
    if (hue < 60.0f)
        return low + (high - low) * hue / 60.0f;
    if (hue < 180.0f)
        return high;
    if (hue < 240.0f)
        return low + (high - low) * (240.0f - hue) / 60.0f;
    return low;
}

// Channels 0..255 from hue in degrees, lightness 0..255, saturation 0..1.
void HlsToRgb(float h, float l, float s, float& r, float& g, float& b)
{
    const float lightness = l / 255.0f;
    if (s == 0.0f) {
        r = g = b = l;
        return;
    }
    // Full saturation at lightness 0.5 gives high = 1 and low = 0, the widest spread.
    const float high = lightness <= 0.5f ? lightness * (1.0f + s) : lightness + s - lightness * s;
    const float low = 2.0f * lightness - high;
    r = 255.0f * HueChannel(low, high, h + 120.0f);
    g = 255.0f * HueChannel(low, high, h);
    b = 255.0f * HueChannel(low, high, h - 120.0f);
}

}  // namespace

// Saves the chosen colour, then replaces paintParms.color with the drawn one. Unless the saved
// colour is put back first, another call would take the drawn colour as the chosen one.
void PaintManager::ApplyColourJitter()
{
    strokeState.savedColor = paintParms.color;
    float h = 0, l = 0, s = 0;
    RgbToHls(paintParms.color.r * 255.0f, paintParms.color.g * 255.0f, paintParms.color.b * 255.0f, h, l, s);
    float* range = colourJitterRanges;
    // Amounts are percentages: 50 allows 90 degrees either way. The ends may lie outside 0..360,
    // as the drawn hue is wrapped later.
    range[0] = h - colourJitterAmounts[0] * 180.0f / 100.0f;
    range[1] = h + colourJitterAmounts[0] * 180.0f / 100.0f;
    // Scaled by the larger distance to either limit, then clamped: s = 0.2 with amount 50 spans
    // 0.4, giving 0 to 0.6.
    const float saturationSpan = colourJitterAmounts[1] * std::max(s, 1.0f - s) / 100.0f;
    range[2] = std::clamp(s - saturationSpan, 0.0f, 1.0f);
    range[3] = std::clamp(s + saturationSpan, 0.0f, 1.0f);
    const float lightnessSpan = colourJitterAmounts[2] * std::max(l, 255.0f - l) / 100.0f;
    range[4] = std::clamp(l - lightnessSpan, 0.0f, 255.0f);
    range[5] = std::clamp(l + lightnessSpan, 0.0f, 255.0f);

    // A span below one whole unit keeps the value as it is, which also avoids a modulo by zero.
    int n = int(range[1] - range[0]);
    if (n > 0) {
        h = range[0] + float(kyRandom::ClassicRandom() % n);
        // Wraps to whole degrees: 370 becomes 10, and -30 becomes 330.
        h = h > 0.0f ? float(int(h) % 360) : h + 360.0f;
    }
    n = int(range[3] * 100.0f - range[2] * 100.0f);
    if (n > 0)
        s = (float(kyRandom::ClassicRandom() % n) + range[2] * 100.0f) / 100.0f;
    n = int(range[5] - range[4]);
    if (n > 0)
        l = range[4] + float(kyRandom::ClassicRandom() % n);

    float r = 0, g = 0, b = 0;
    HlsToRgb(h, l, s, r, g, b);
    kyColorRGBA jittered(r / 255.0f, g / 255.0f, b / 255.0f, paintParms.color.a);
    jittered.snap();
    paintParms.color = jittered;
}

}  // namespace paintcore
