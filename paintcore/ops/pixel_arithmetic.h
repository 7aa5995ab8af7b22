#pragma once

// Arithmetic on packed pixel words shared by the compositing kernels and row
// loops. A word is handled as two lane pairs of 16 bits (channels 1 and 3 in
// the low pair, channels 0 and 2 in the high pair), so one multiplication
// scales two channels. Weights run from 0 to 256: the scale is by 256, not 255.

#include <cassert>
#include <cstdint>

namespace paintcore {

constexpr uint32_t kLaneMask = 0x00ff00ffu;

// Every channel: min(255, a + b).
inline uint32_t PixelAddSaturate(uint32_t a, uint32_t b)
{
    uint32_t lo = (a & kLaneMask) + (b & kLaneMask);
    uint32_t hi = ((a >> 8) & kLaneMask) + ((b >> 8) & kLaneMask);
    // A carry into bit 8 or 24 turns that lane's byte into 0xff.
    uint32_t loCarry = lo & 0x01000100u;
    uint32_t hiCarry = hi & 0x01000100u;
    lo = (lo | (loCarry - (loCarry >> 8))) & kLaneMask;
    hi = (hi | (hiCarry - (hiCarry >> 8))) & kLaneMask;
    return lo | (hi << 8);
}

// Every channel: (channel * w + x) >> 8, x being the lane value of the
// rounding word r (at most 255), w from 0 to 256.
inline uint32_t PixelScale(uint32_t p, uint32_t w, uint32_t r)
{
    assert(w <= 256);
    uint32_t hi = (((p >> 8) & kLaneMask) * w + r) & 0xff00ff00u;
    uint32_t lo = ((((p & kLaneMask) * w + r) >> 8)) & kLaneMask;
    return hi | lo;
}

// Every channel: (d * (256 - m) + s * m + g) >> 8, for a coverage byte m and
// a rounding value g (both at most 255). No lane can pass 65535, so this is
// the coverage lerp's saturated form too.
inline uint32_t PixelCoverageLerp(uint32_t s, uint32_t d, uint32_t m, uint32_t g)
{
    assert(m <= 255 && g <= 255);
    const uint32_t keep = 256 - m, round = g * 0x00010001u;
    const uint32_t lo = (((d & kLaneMask) * keep + (s & kLaneMask) * m + round) >> 8) & kLaneMask;
    const uint32_t hi = (((d >> 8) & kLaneMask) * keep + ((s >> 8) & kLaneMask) * m + round) & 0xff00ff00u;
    return hi | lo;
}

// Every channel: min(255, (a * wa / 4 + b * wb / 4 + x) >> 6), each quarter
// product truncated, x the lane value of r (0 to 63). Weighing both pixels
// before one division keeps a lerp within one unit of the exact value.
inline uint32_t PixelLerpDither(uint32_t a, uint32_t wa, uint32_t b, uint32_t wb, uint32_t r)
{
    assert(wa <= 256 && wb <= 256);
    constexpr uint32_t lane14 = 0x3fff3fffu;
    uint32_t lo = (((a & kLaneMask) * wa) >> 2 & lane14) + (((b & kLaneMask) * wb) >> 2 & lane14) + r;
    uint32_t hi = ((((a >> 8) & kLaneMask) * wa) >> 2 & lane14) + ((((b >> 8) & kLaneMask) * wb) >> 2 & lane14) + r;
    // A lane that reached 0x4000 saturates to 0x3fff.
    uint32_t loOver = ((lo >> 14) | (lo >> 15)) & 0x00010001u;
    uint32_t hiOver = ((hi >> 14) | (hi >> 15)) & 0x00010001u;
    lo = (lo | loOver * 0x3fffu) & lane14;
    hi = (hi | hiOver * 0x3fffu) & lane14;
    return ((lo >> 6) & kLaneMask) | ((hi << 2) & 0xff00ff00u);
}

// The low 8 bits of x in reverse order.
inline uint32_t BitReverse8(uint32_t x)
{
    x &= 0xffu;
    x = ((x & 0x0fu) << 4) | ((x & 0xf0u) >> 4);
    x = ((x & 0x33u) << 2) | ((x & 0xccu) >> 2);
    x = ((x & 0x55u) << 1) | ((x & 0xaau) >> 1);
    return x;
}

inline uint32_t Saturate8(uint32_t v) { return v > 255u ? 255u : v; }

// Stores r over d through a channel write mask: bits outside it keep d.
inline uint32_t MaskedStore(uint32_t d, uint32_t r, uint32_t writeMask) { return (d & ~writeMask) | (r & writeMask); }

}  // namespace paintcore
