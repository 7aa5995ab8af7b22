/*
 * Recolours a picture pixel by pixel. Each adjustment with parameters first checks whether they
 * have an effect, works out what is constant for the whole picture, and hands ForEachPixel a
 * lambda that maps one colour to another. ForEachPixel removes the alpha premultiplication before
 * the lambda and packs its answer with the original alpha. ToneWeights lets brightness, contrast
 * and colour balance act differently on dark, middle and light pixels.
 */
#include "paintcore/layers/color_adjust/color_adjust_kernels.h"

#include "paintcore/layers/color_adjust/color_analysis_cache.h"
#include "paintcore/layers/color_adjust/hls_conversions.h"
#include "paintcore/memory/smart/smart_page_directory.h"
#include "paintcore/stamps/colour_conversions.h"

namespace paintcore {
namespace {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

Color3f ClampChannels(const Color3f& c)
{
    return Color3f(Clamp(c.c0, 0.0f, 255.0f), Clamp(c.c1, 0.0f, 255.0f), Clamp(c.c2, 0.0f, 255.0f));
}

int TruncateToByte(float v)
{
    const int i = int(v);
    return i < 0 ? 0 : (i > 255 ? 255 : i);
}

// Premultiplies an adjusted colour by the pixel's alpha and packs it.
uint32_t PackPixel(const Color3f& c, uint32_t alpha)
{
    const float a = float(alpha) * (1.0f / 255.0f);
    return uint32_t(TruncateToByte(c.c0 * a)) | uint32_t(TruncateToByte(c.c1 * a)) << 8 |
           uint32_t(TruncateToByte(c.c2 * a)) << 16 | alpha << 24;
}

// The alpha must not be 0, which ForEachPixel ensures. A stored channel of 64 at alpha 128 becomes
// 127.5; one larger than its alpha comes out above 255.
Color3f Unpremultiplied(uint32_t p)
{
    const float f = 255.0f / float(p >> 24);
    return Color3f(float(p & 0xff) * f, float((p >> 8) & 0xff) * f, float((p >> 16) & 0xff) * f);
}

// Visits every pixel in buffer order; transparent ones are stored as they
// are, the others get `adjust`'s colour.
template <typename Adjust>
void ForEachPixel(const ColorAdjustJob& job, Adjust adjust)
{
    for (int y = 0; y < job.height; ++y)
        for (int x = 0; x < job.width; ++x) {
            const uint32_t p = job.pixels[int64_t(y) * job.width + x];
            const uint32_t alpha = p >> 24;
            job.result->SetPixel(x, y, alpha == 0 ? p : PackPixel(adjust(Unpremultiplied(p), x, y), alpha));
        }
}

const Color3f kPrimaries[6] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255}, {255, 0, 255}};

}  // namespace

// A grey of 191.25 has d = 0.75 and weighs half highlight, half midtone; at d = 0.5 the midtone
// weight is 1. Highlight and shadow are never both non-zero.
void ToneWeights(float r, float g, float b, float& highlight, float& midtone, float& shadow)
{
    const float d = (0.299f * r + 0.587f * g + 0.114f * b) * (1.0f / 255.0f);
    highlight = d < 0.5f ? 0.0f : 2.0f * d - 1.0f;
    shadow = d > 0.5f ? 0.0f : 1.0f - 2.0f * d;
    midtone = 1.0f - highlight - shadow;
}

bool AdjustBrightnessContrast(const ColorAdjustJob& job, const ColorAdjustParm& parm)
{
    bool neutral = true;
    for (int k = 0; k < 3; ++k)
        neutral = neutral && parm.brightness[k] == 1.0f && parm.contrast[k] == 1.0f;
    if (neutral)
        return false;
    float offsets[3];
    for (int k = 0; k < 3; ++k) {
        // Squaring makes small changes gentle but drops the sign, which is put back below: 1.5
        // gives +31.875 and 0.5 gives -31.875.
        const float d = parm.brightness[k] - 1.0f;
        offsets[k] = d * d * 127.5f;
        if (parm.brightness[k] < 1.0f)
            offsets[k] = -offsets[k];
    }
    // The value line turns about 128. With all contrasts at 0.5, f is 127.5 and g is 64, so a
    // value of 200 becomes 164 while 128 stays put; with all at 1, f is 255 and g is 0.
    const float f =
        (0.25f * parm.contrast[kHighlights] + 0.5f * parm.contrast[kMidtones] + 0.25f * parm.contrast[kShadows]) *
        255.0f;
    const float g = 128.0f - (128.0f / 255.0f) * f;
    ForEachPixel(job, [&](const Color3f& rgb, int, int) {
        float h, m, s;
        ToneWeights(rgb.c0, rgb.c1, rgb.c2, h, m, s);
        Color3f hsv;
        RgbToHsv(rgb, hsv);
        hsv.c1 *= h * parm.contrast[kHighlights] + m * parm.contrast[kMidtones] + s * parm.contrast[kShadows];
        hsv.c2 = f * hsv.c2 / 255.0f + g;
        hsv = Color3f(Clamp(hsv.c0, 0.0f, 360.0f), Clamp(hsv.c1, 0.0f, 1.0f), Clamp(hsv.c2, 0.0f, 255.0f));
        Color3f out;
        HsvToRgb(hsv, out);
        out = ClampChannels(out);
        const float w = h * offsets[kHighlights] + m * offsets[kMidtones] + s * offsets[kShadows];
        return ClampChannels(Color3f(out.c0 + w, out.c1 + w, out.c2 + w));
    });
    return true;
}

bool AdjustColorBalance(const ColorAdjustJob& job, const ColorAdjustParm& parm, const ColorAnalysisCache& cache)
{
    float sum = 0.0f;
    for (const auto& range : parm.balance)
        for (float weight : range)
            sum += weight;
    if (sum == 0.0f)
        return false;
    float amounts[3], hues[3];
    for (int c = 0; c < 3; ++c) {
        amounts[c] = 0.0f;
        Color3f target;
        for (int p = 0; p < 6; ++p) {
            const float weight = parm.balance[c][p];
            // The weights add up to the strength of the tint, while the mixed primaries supply
            // only its hue: red and yellow at 0.5 each give amount 1 and a hue of 30 degrees.
            amounts[c] += weight;
            target = Color3f(target.c0 + weight * kPrimaries[p].c0, target.c1 + weight * kPrimaries[p].c1,
                             target.c2 + weight * kPrimaries[p].c2);
        }
        Color3f hsv;
        RgbToHsv(ClampChannels(target), hsv);
        hues[c] = Clamp(hsv.c0, 0.0f, 360.0f);
    }
    ForEachPixel(job, [&](const Color3f& rgb, int x, int y) {
        float h, m, s;
        ToneWeights(rgb.c0, rgb.c1, rgb.c2, h, m, s);
        Color3f hsv = cache.HsvAt(x, y);
        hsv.c0 = h * hues[kHighlights] + m * hues[kMidtones] + s * hues[kShadows];
        // A grey pixel would show no hue at saturation 0, so weak colours are lifted: saturation
        // 0.2 and value 40 become 0.5 and 75. At saturation 0.5 or more, both are left alone.
        if (parm.keepSaturation && hsv.c1 < 0.5f) {
            hsv.c1 = 0.5f;
            if (hsv.c2 < 75.0f)
                hsv.c2 = 75.0f;
        }
        hsv = Color3f(Clamp(hsv.c0, 0.0f, 360.0f), Clamp(hsv.c1, 0.0f, 1.0f), Clamp(hsv.c2, 0.0f, 255.0f));
        Color3f tinted;
        HsvToRgb(hsv, tinted);
        tinted = ClampChannels(tinted);
        // l is how far the pixel moves towards its tint: 0 keeps it, and 0.25 takes a channel from
        // 100 to 125 when the tint has 200.
        const float l = h * amounts[kHighlights] + m * amounts[kMidtones] + s * amounts[kShadows];
        return Color3f(rgb.c0 + (tinted.c0 - rgb.c0) * l, rgb.c1 + (tinted.c1 - rgb.c1) * l,
                       rgb.c2 + (tinted.c2 - rgb.c2) * l);
    });
    return true;
}

bool AdjustHueSaturationLightness(const ColorAdjustJob& job, const ColorAdjustParm& parm)
{
    const float hueShift = parm.hue[1];
    const float satChange = parm.saturation[1];
    const float lightChange = parm.lightness[1];
    if (parm.subMode != 2 || (hueShift == 0.0f && satChange == 0.0f && lightChange == 0.0f))
        return false;
    ForEachPixel(job, [&](const Color3f& rgb, int, int) {
        Color3f hsl;
        RgbToHls(rgb, hsl);
        hsl = Color3f(Clamp(hsl.c0, 0.0f, 360.0f), Clamp(hsl.c1, 0.0f, 1.0f), Clamp(hsl.c2, 0.0f, 255.0f));
        Color3f out = rgb;
        if (hueShift != 0.0f || satChange != 0.0f) {
            // One correction is enough for shifts of less than 360 degrees either way: 350 + 30
            // wraps to 20.
            float hue = hsl.c0 + hueShift;
            if (hue >= 360.0f)
                hue -= 360.0f;
            else if (hue < 0.0f)
                hue += 360.0f;
            hsl = Color3f(hue, Clamp((1.0f + satChange) * hsl.c1, 0.0f, 1.0f), hsl.c2);
            HlsToRgb(hsl, out);
            out = ClampChannels(out);
        }
        // Lightness is a blend towards black or white in RGB: -0.5 takes 200 to 100, and +0.5
        // takes it to 227.5.
        if (lightChange < 0.0f)
            out = Color3f(out.c0 * (1.0f + lightChange), out.c1 * (1.0f + lightChange), out.c2 * (1.0f + lightChange));
        else
            out = Color3f(out.c0 + (255.0f - out.c0) * lightChange, out.c1 + (255.0f - out.c1) * lightChange,
                          out.c2 + (255.0f - out.c2) * lightChange);
        return out;
    });
    return true;
}

// Working on the unpremultiplied colour matters: at alpha 128 a stored 64 stays near 64, whereas
// inverting the byte itself would give 191, more than its alpha.
bool InvertColors(const ColorAdjustJob& job)
{
    ForEachPixel(
        job, [](const Color3f& rgb, int, int) { return Color3f(255.0f - rgb.c0, 255.0f - rgb.c1, 255.0f - rgb.c2); });
    return true;
}

}  // namespace paintcore
