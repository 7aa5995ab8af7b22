#pragma once

// The stroke record the application hands to the paint core before a
// stroke; the facade keeps a whole copy.

#include <cstdint>

namespace paintcore {

struct StrokeParms {
    // How a stroke joins its samples.
    enum Interpolation : int32_t { kStraight = 0, kSmoothed = 1, kPath = 2, kSmoothedWithPath = 3 };

    float spacing = 1.0f;
    float spacingNoise = 0.0f;
    float rotationJitter = 0.0f;
    float jitterC = 0.0f;
    float jitterE = 0.0f, jitterF = 0.0f, jitterG = 0.0f;
    float jitterD = 0.0f;
    float maxRadius = 32.0f;
    float maxOpacity = 1.0f;
    float viewWidthFactor = 1.0f;
    int32_t timerIntervalMs = 1000;
    int32_t interpolator = kSmoothed;
    // Curve nodes in view coordinates; not owned.
    void* path = nullptr;
    uint8_t markerBlend = 0;
    uint8_t timerStroke = 0;
    uint8_t rotateToStroke = 0;
    uint8_t scaleSaturation = 0;
    int32_t stampBlendStyle = 0;
};

}  // namespace paintcore
