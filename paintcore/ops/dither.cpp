/*
 * Refills the Random slot of the dither tables from the bit-reversed counter, which only advance
 * moves, so repeated renewals within one page walk give the same value.
 */
#include "paintcore/ops/dither.h"

#include "paintcore/ops/pixel_arithmetic.h"

namespace paintcore {

void DitherState::renewFor32(bool eightBitSource)
{
    uint32_t r = BitReverse8(ditherCounter);
    ditherWords32[DitherRandom] = r | r << 16;
    // The mask clears the two bits that the shift moves from the upper lane into the lower.
    ditherWords14[DitherRandom] = (ditherWords32[DitherRandom] >> 2) & 0x3fff3fffu;
    if (eightBitSource)
        ditherWords8[DitherRandom] = r;
}

void DitherState::renewFor8() { ditherWords8[DitherRandom] = BitReverse8(ditherCounter); }

DitherState& threadDither()
{
    thread_local DitherState state;
    return state;
}

}  // namespace paintcore
