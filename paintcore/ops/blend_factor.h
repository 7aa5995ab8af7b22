#pragma once

// Blend factors: a composite stores, per channel, the saturated sum of the
// source times the source factor and the destination times the destination
// factor. Codes 2 to 5 and above 9 contribute nothing.

#include <cstdint>

namespace paintcore {

enum BlendFactor : int {
    Zero = 0,
    One = 1,
    SrcAlpha = 6,
    OneMinusSrcAlpha = 7,
    DstAlpha = 8,
    OneMinusDstAlpha = 9,
};

// The (source, destination) factor pair of one composite.
struct BlendFactorPair {
    int src = One;
    int dst = Zero;
};

// The general rule for one pixel, without any fast path: S and D the source
// and destination words, m the operand of SrcAlpha and OneMinusSrcAlpha.
uint32_t BlendGeneral32(BlendFactorPair pair, uint32_t S, uint32_t D, uint32_t m);
// The same for 8-bit destinations, where D is also the destination alpha.
uint32_t BlendGeneral8(BlendFactorPair pair, uint32_t S, uint32_t D, uint32_t m);

}  // namespace paintcore
