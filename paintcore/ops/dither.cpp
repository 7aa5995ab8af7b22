#include "paintcore/ops/dither.h"

#include "paintcore/ops/pixel_arithmetic.h"

namespace paintcore {

void DitherState::renewFor32(bool eightBitSource)
{
    uint32_t r = BitReverse8(counter);
    words32[DitherRandom] = r | r << 16;
    words14[DitherRandom] = (words32[DitherRandom] >> 2) & 0x3fff3fffu;
    if (eightBitSource)
        words8[DitherRandom] = r;
}

void DitherState::renewFor8()
{
    words8[DitherRandom] = BitReverse8(counter);
}

void DitherState::advance()
{
    if (!used)
        return;
    ++counter;
    if ((counter & 63u) == 0)
        ++counter;
    used = false;
}

DitherState& threadDither()
{
    thread_local DitherState state;
    return state;
}

}  // namespace paintcore
