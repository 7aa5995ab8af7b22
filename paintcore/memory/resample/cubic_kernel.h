#pragma once

// Keys' cubic convolution kernel with parameter -0.75, and the conversion of
// a weighted sum to a byte.

#include <cmath>
#include <cstdint>

namespace paintcore {

inline double cubicKernel(double t)
{
    const double a = std::fabs(t);
    if (a <= 1)
        return 1.25 * a * a * a - 2.25 * a * a + 1;
    if (a < 2)
        return -0.75 * (a * a * a - 5 * a * a + 8 * a - 4);
    return 0;
}

// Truncated towards zero, then clamped.
inline uint8_t clampToByte(double value)
{
    const double t = std::trunc(value);
    return static_cast<uint8_t>(t < 0 ? 0 : (t > 255 ? 255 : t));
}

}  // namespace paintcore
