#pragma once

// The chosen colour adjustment and its parameters: brightness and contrast
// by tonal range (mode 0), colour balance (2), hue, saturation and lightness
// (5), inversion (6) or nothing (7).

#include <cstdint>

namespace paintcore {

enum ColorAdjustMode : int32_t {
    kAdjustBrightnessContrast = 0,
    kAdjustColorBalance = 2,
    kAdjustHueSaturationLightness = 5,
    kAdjustInvert = 6,
    kAdjustNothing = 7,
};

// Tonal ranges; kAllRanges addresses all three at once.
enum ToneRange : int { kHighlights = 0, kMidtones = 1, kShadows = 2, kAllRanges = 3 };

// The six primaries whose weights make a colour balance.
enum BalancePrimary : int { kRed = 0, kYellow = 1, kGreen = 2, kCyan = 3, kBlue = 4, kMagenta = 5 };

class ColorAdjustParm {
public:
    ColorAdjustParm() { Reset(kAdjustNothing); }
    virtual ~ColorAdjustParm() = default;

    // Every value back to neutral, with the given mode.
    void Reset(int32_t newMode);
    void SetMode(int32_t value) { mode = value; }
    void SetSubMode(int32_t value) { subMode = value; }
    void SetKeepSaturation(uint8_t value) { keepSaturation = value; }
    // Mode 0; the deltas add to the factors already stored.
    void SetBrightnessContrast(int range, float brightnessDelta, float contrastDelta);
    // Mode 5; the second float of each pair is the one that acts.
    void SetHueSaturationLightness(const float huePair[2], const float saturationPair[2], const float lightnessPair[2]);
    // Mode 2: scales the range's weights by (1 - amount) and adds amount to
    // the primary, so the order of calls matters.
    void SetColorBalance(int range, int primary, float amount);

    int32_t mode;
    int32_t subMode;
    float hue[2];
    float saturation[2];
    float lightness[2];
    float brightness[3];
    float contrast[3];
    float balance[3][6];
    uint8_t keepSaturation;
};

}  // namespace paintcore
