#pragma once

// The cubic B-spline weights of the resampling kernels: one packed word per
// 8-bit fraction, four byte weights (taps at -1, 0, +1, +2) summing to 256.

#include "paintcore/memory/image/il_pixel_blend.h"

#include <cstdint>

// The table, built on first use; building it twice gives the same values.
const uint32_t* bsplineWeights();

// Per byte: ((p0 w0 + p1 w1) + (p2 w2 + p3 w3)) >> 8 with the byte weights
// of `weights`, each sum saturating at 65535. Weights summing to 256 or less
// (every entry of the table) keep each sum below 65536, so they are weighed
// in 16-bit lanes at once; any other word takes the byte-by-byte path.
inline uint32_t combine4(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t weights)
{
    const uint32_t w0 = weights & 0xFF, w1 = (weights >> 8) & 0xFF, w2 = (weights >> 16) & 0xFF, w3 = weights >> 24;
    if (w0 + w1 + w2 + w3 <= 256) {
        const uint64_t sum = spreadBytes(p0) * w0 + spreadBytes(p1) * w1 + spreadBytes(p2) * w2 + spreadBytes(p3) * w3;
        return packLanes((sum >> 8) & 0x00FF00FF00FF00FFull);
    }
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t s = ((p0 >> shift) & 0xFF) * w0 + ((p1 >> shift) & 0xFF) * w1 + ((p2 >> shift) & 0xFF) * w2 +
                     ((p3 >> shift) & 0xFF) * w3;
        if (s > 65535)
            s = 65535;
        out |= (s >> 8) << shift;
    }
    return out;
}

inline uint8_t combine4Byte(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t weights)
{
    uint32_t s =
        p0 * (weights & 0xFF) + p1 * ((weights >> 8) & 0xFF) + p2 * ((weights >> 16) & 0xFF) + p3 * (weights >> 24);
    if (s > 65535)
        s = 65535;
    return static_cast<uint8_t>(s >> 8);
}
