/*
 * Builds the packed weight table on the first request and returns the same static array from then
 * on.
 */
#include "paintcore/memory/image/il_bspline_table.h"

namespace {

uint32_t gTable[256];
bool gBuilt = false;

float nearWeight(float t)
{
    const float k = 1.0f / 6.0f;
    return ((3 * t - 6) * t * t + 4) * k;
}

float farWeight(float t)
{
    const float k = 1.0f / 6.0f;
    return (((-t + 6) * t - 12) * t + 8) * k;
}

uint32_t toByte(float w) { return static_cast<uint32_t>(static_cast<int32_t>(w * 256 + 0.5f)) & 0xFF; }

void build()
{
    for (int i = 0; i < 256; ++i) {
        // Samples the middle of each step, (i + 0.5) / 256.
        const float t = static_cast<float>(2 * i + 1) * 0.001953125f;
        uint32_t w0 = toByte(farWeight(t + 1)), w1 = toByte(nearWeight(t)), w2 = toByte(nearWeight(1 - t)),
                 w3 = toByte(farWeight(2 - t));
        // Rounding may leave the four off 256: the smaller middle tap (the
        // second one on a tie) takes the difference.
        const uint32_t rest = (256 - w0 - w1 - w2 - w3) & 0xFF;
        // For i = 128 the bytes are 5, 122, 123 and 5, or 255 together, so the second becomes 123.
        // A sum of 257 gives rest 255, which in byte arithmetic takes one away.
        if (rest != 0) {
            if (w1 < w2)
                w1 = (w1 + rest) & 0xFF;
            else
                w2 = (w2 + rest) & 0xFF;
        }
        gTable[i] = w0 | w1 << 8 | w2 << 16 | w3 << 24;
    }
    gBuilt = true;
}

}  // namespace

const uint32_t* bsplineWeights()
{
    if (!gBuilt)
        build();
    return gTable;
}
