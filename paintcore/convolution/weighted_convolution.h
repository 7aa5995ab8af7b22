#pragma once

// The n x n weighted passes of sharpening and explicit kernels. Only pixels
// whose whole window lies inside the image are computed; the weight at kernel
// row r and column c multiplies the source pixel (x - h + c, y - h + r), the
// kernel not mirrored, each channel alone. Pixels of the band of h along the
// edges are left as `result` held them.

#include "paintcore/convolution/pixel_plane.h"

#include <cstdint>

namespace paintcore {

// Single-precision sums, truncated and clamped to 0..255.
void ConvolveFloat(const PixelPlane& plane, const uint8_t* source, uint8_t* result, const float* weights, int n);

// 16-bit fixed point (weights x 2048). Four channels: every term is
// ((p x 128) x w) >> 16 added into a signed 16-bit accumulator that saturates
// at each addition, the total shifted right by 2; one channel: the same terms
// in a 32-bit sum.
void ConvolveFixed(const PixelPlane& plane, const uint8_t* source, uint8_t* result, const int16_t* weights, int n);

// The saturating 16-bit addition of the four-channel fixed-point pass.
inline int16_t AddSaturated16(int16_t a, int32_t b)
{
    const int32_t sum = a + b;
    return static_cast<int16_t>(sum > 32767 ? 32767 : sum < -32768 ? -32768 : sum);
}

// One fixed-point term: the high 16 bits of the signed product of the byte
// scaled by 128 and the weight.
inline int32_t FixedTerm(uint8_t p, int16_t w) { return (static_cast<int32_t>(p) * 128 * w) >> 16; }

}  // namespace paintcore
