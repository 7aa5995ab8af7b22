/*
 * Holds the jitter settings shared by all strokes and draws the random numbers for them.
 * SetStampJitter leaves the spacing scale, the smear flag and the last draw untouched.
 */
#include "paintcore/stamps/stroke_jitter.h"

#include "foundation/maths/classic_random.h"

#include <cstdlib>

namespace paintcore {

StrokeJitter& GetStrokeJitter()
{
    static StrokeJitter jitter;
    return jitter;
}

void SetStampJitter(float spacingJitter, float rotationJitter, float opacityJitter, float radiusJitter,
                    unsigned char rotateAlongStroke)
{
    StrokeJitter& j = GetStrokeJitter();
    j.spacingJitter = spacingJitter;
    j.rotationJitter = rotationJitter;
    j.opacityJitter = opacityJitter;
    j.radiusJitter = radiusJitter;
    j.rotateAlongStroke = rotateAlongStroke;
}

int JitterRandom()
{
    StrokeJitter& j = GetStrokeJitter();
    int value = kyRandom::ClassicRandom();
    // Redraws until the value is far enough from the last: after 10000, anything from 1810 to
    // 18190 is rejected.
    while (std::abs(value - j.lastJitterRandom) < 0x1FFF)
        value = kyRandom::ClassicRandom();
    j.lastJitterRandom = value;
    return value;
}

int JitterRandom16()
{
    // Separate statements fix which draw becomes the high byte, keeping sequences repeatable.
    const int high = kyRandom::ClassicRandom() & 0xFF;
    const int low = kyRandom::ClassicRandom() & 0xFF;
    return (high << 8) | low;
}

}  // namespace paintcore
