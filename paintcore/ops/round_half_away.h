#pragma once

#include <cmath>
#include <cstdint>

namespace paintcore {

// Rounds half away from zero, on the single-precision value.
inline int RoundHalfAway(float v)
{
    return v > 0.0f ? static_cast<int>(std::trunc(v + 0.5f)) : -static_cast<int>(std::trunc(0.5f - v));
}

// std::round on a float, without the library call it compiles to: a stamp
// rounds its size and opacity at every dab. The part below the whole number
// is exact in single precision, and a float of 2^23 or more is whole.
inline float RoundedHalfAway(float v)
{
    if (!(std::fabs(v) < 8388608.0f))
        return v;
    const float whole = static_cast<float>(static_cast<int32_t>(v));
    const float rest = v - whole;
    if (rest >= 0.5f)
        return whole + 1.0f;
    if (rest <= -0.5f)
        return whole - 1.0f;
    // A zero keeps the sign of what was rounded, as std::round's does.
    return std::copysign(whole, v);
}

}  // namespace paintcore
