/*
 * Both weights are fixed point with 4096 as one; the cast drops the fraction, so 0.8 gives 79 and
 * 819.
 */
#include "paintcore/ops/wet_blend_weights.h"

#include <algorithm>
#include <cmath>

namespace paintcore {

int WetBlendWeight(float b)
{
    float base = float(b * 0.64f + 0.01f);
    float rate = float(1.0f - std::pow(base, 0.03f));
    return int(double(rate) * 4096.0);
}

int BlenderBlendWeight(float b)
{
    double rest = std::max(double(float(1.0f - b)), 0.05);
    return int(rest * 4096.0);
}

}  // namespace paintcore
