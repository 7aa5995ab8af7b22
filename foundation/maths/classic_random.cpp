/*
 * Advances one process-wide, unlocked 32-bit state whose unsigned arithmetic wraps, and returns 15
 * of its bits.
 */
#include "foundation/maths/classic_random.h"

#include <cstdint>

namespace kyRandom {

namespace {
uint32_t state = 1;
}

int ClassicRandom()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}

void ClassicRandomSeed(unsigned seed) { state = seed; }

}  // namespace kyRandom
