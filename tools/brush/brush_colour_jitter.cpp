// The per-stroke colour jitter of a brush: hue, saturation and lightness
// each moved at random within the stroke record's spans.
#include "tools/brush/brush_tool.h"

#include "paintcore/layers/color_adjust/hls_conversions.h"
#include "paintcore/manager/stroke_parms.h"

#include <algorithm>

// Each channel draws its own random number, in the order hue, saturation, lightness. A channel
// whose range is under one whole step keeps its value and draws nothing, which also keeps the
// modulo from dividing by zero. Alpha passes through unchanged.
kyColorRGBA ZnBrush::jitterColor(const kyColorRGBA& colour, const paintcore::StrokeParms& stroke,
                                 const std::function<int()>& random)
{
    kyLinear::Color3f hsl;
    paintcore::RgbToHls(kyLinear::Color3f(colour.r * 255.0f, colour.g * 255.0f, colour.b * 255.0f), hsl);
    float hue = hsl.c0, saturation = hsl.c1, lightness = hsl.c2;
    const float H = stroke.jitterE, S = stroke.jitterF, L = stroke.jitterG;
    const float hueLow = hue - H, hueHigh = hue + H;
    // The span is a percentage of the longer way to either end: saturation 0.8 with S = 50 gives
    // 0.4, so the range is 0.4 to 1.2, cut to 1.0.
    const float satSpan = std::max(saturation, 1.0f - saturation) * S / 100.0f;
    const float satLow = std::max(0.0f, saturation - satSpan), satHigh = std::min(1.0f, saturation + satSpan);
    const float lightSpan = std::max(lightness, 255.0f - lightness) * L / 100.0f;
    const float lightLow = std::max(0.0f, lightness - lightSpan), lightHigh = std::min(255.0f, lightness + lightSpan);

    int n = int(hueHigh - hueLow);
    if (n > 0) {
        const float h = float(random() % n) + hueLow;
        // Hue wraps round the circle: hue 5 with H = 10 starts at -5, and a draw of 2 gives -3,
        // which becomes 357.
        hue = h > 0.0f ? float(int(h) % 360) : h + 360.0f;
    }
    n = int(satHigh * 100.0f - satLow * 100.0f);
    if (n > 0)
        saturation = (float(random() % n) + satLow * 100.0f) / 100.0f;
    n = int(lightHigh - lightLow);
    if (n > 0)
        lightness = float(random() % n) + lightLow;
    kyLinear::Color3f rgb;
    paintcore::HlsToRgb(kyLinear::Color3f(hue, saturation, lightness), rgb);
    kyColorRGBA jittered(rgb.c0 / 255.0f, rgb.c1 / 255.0f, rgb.c2 / 255.0f, colour.a);
    jittered.snap();
    return jittered;
}
