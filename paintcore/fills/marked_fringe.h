#pragma once

// The fringe of a grown fill mask, from the mask alone. Where every marked
// pixel holds what the growth gave it for its own source pixel — 255 when
// that is within the tolerance (at a tolerance of 0 or more), less otherwise
// — the fringe is the marked pixels below 255.

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace paintcore {

// Clears the n mask bytes from m that are neither 0 nor 255; eight bytes that
// are each 0 or 255 are passed over at once.
inline void ClearMarkedFringe(uint8_t* m, int32_t n)
{
    constexpr uint64_t kLowBits = 0x0101010101010101ull;
    for (int32_t k = 0; k < n;) {
        if (k + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, m + k, 8);
            if (word == (word & kLowBits) * 0xFF) {
                k += 8;
                continue;
            }
        }
        for (const int32_t stop = std::min(n, k + 8); k < stop; ++k)
            if (m[k] != 255)
                m[k] = 0;
    }
}

}  // namespace paintcore
