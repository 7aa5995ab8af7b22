#pragma once

#include <cmath>

namespace paintcore {

// Rounds half away from zero, on the single-precision value.
inline int RoundHalfAway(float v)
{
    return v > 0.0f ? static_cast<int>(std::trunc(v + 0.5f)) : -static_cast<int>(std::trunc(0.5f - v));
}

}  // namespace paintcore
