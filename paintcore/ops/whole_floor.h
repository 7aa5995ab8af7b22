#pragma once

#include <cmath>

namespace paintcore {

// std::floor of v as a float, without the library call's emulated rounding
// where SSE4.1 is not assumed. For finite v strictly inside (-2^31, 2^31) the
// truncation t = int(v) is exact, floor(v) is t or t - 1 (the latter only when
// v is not whole, so |v| < 2^24 and t - 1 is a float exactly), and both are
// floats exactly: the result equals what std::floor gives (-0 comes back as
// +0, equal to it). Everything else (NaN, infinities, values beyond int) goes
// to std::floor.
inline float WholeFloor(float v)
{
    if (v > -2147483648.0f && v < 2147483648.0f) {
        const int t = static_cast<int>(v);
        return static_cast<float>(static_cast<float>(t) > v ? t - 1 : t);
    }
    return std::floor(v);
}

}  // namespace paintcore
