/*
 * Fills in the record that tells an image which adjustment to run. Each setter selects its own
 * mode together with its values, so the last setter called decides what runs. Brightness, contrast
 * and balance calls build on the stored values, while hue, saturation and lightness are
 * overwritten.
 */
#include "paintcore/layers/color_adjust/color_adjust_parm.h"

namespace paintcore {

void ColorAdjustParm::Reset(int32_t newMode)
{
    mode = newMode;
    subMode = 2;
    hue[0] = hue[1] = 180.0f;
    saturation[0] = saturation[1] = 0.0f;
    lightness[0] = lightness[1] = 0.0f;
    for (int k = 0; k < 3; ++k) {
        brightness[k] = 1.0f;
        contrast[k] = 1.0f;
        for (float& weight : balance[k])
            weight = 0.0f;
    }
    keepSaturation = 0;
}

void ColorAdjustParm::SetBrightnessContrast(int range, float brightnessDelta, float contrastDelta)
{
    mode = kAdjustBrightnessContrast;
    for (int k = 0; k < 3; ++k)
        if (range == kAllRanges || range == k) {
            brightness[k] += brightnessDelta;
            contrast[k] += contrastDelta;
        }
}

void ColorAdjustParm::SetHueSaturationLightness(const float huePair[2], const float saturationPair[2],
                                                const float lightnessPair[2])
{
    mode = kAdjustHueSaturationLightness;
    for (int i = 0; i < 2; ++i) {
        hue[i] = huePair[i];
        saturation[i] = saturationPair[i];
        lightness[i] = lightnessPair[i];
    }
}

void ColorAdjustParm::SetColorBalance(int range, int primary, float amount)
{
    mode = kAdjustColorBalance;
    // An unknown primary leaves the weights alone, but the mode has already changed by then.
    if (primary < 0 || primary > 5)
        return;
    for (int k = 0; k < 3; ++k)
        if (range == kAllRanges || range == k) {
            // Red at 0.5 followed by green at 0.5 leaves 0.25 and 0.5; an amount of 1 clears the
            // earlier weights.
            for (float& weight : balance[k])
                weight *= 1.0f - amount;
            balance[k][primary] += amount;
        }
}

}  // namespace paintcore
