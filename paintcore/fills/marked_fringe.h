#pragma once

// The fringe of a grown fill mask, from the mask alone. Where every marked
// pixel holds what the growth gave it for its own source pixel — 255 when
// that is within the tolerance (at a tolerance of 0 or more), less otherwise
// — the fringe is the marked pixels below 255.

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace paintcore {

// The n mask bytes from `from` into `to` with those that are neither 0 nor
// 255 cleared: eight bytes that are each 0 or 255 are passed over at once, or
// sixteen where the build has SSE2, where a byte becomes 255 when it is 255
// and 0 otherwise. With kCopy false `to` is `from` and only the bytes that
// change are written. Whether any byte was cleared.
template <bool kCopy>
inline bool ClearFringeInto(uint8_t* to, const uint8_t* from, int32_t n)
{
    constexpr uint64_t kLowBits = 0x0101010101010101ull;
    bool cleared = false;
    int32_t k = 0;
#ifdef __SSE2__
    const __m128i full = _mm_set1_epi8(char(0xff)), none = _mm_setzero_si128();
    for (; k + 16 <= n; k += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        const __m128i kept = _mm_cmpeq_epi8(v, full);
        if (_mm_movemask_epi8(_mm_or_si128(kept, _mm_cmpeq_epi8(v, none))) != 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), kept);
            cleared = true;
        } else if (kCopy) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), v);
        }
    }
#endif
    while (k < n) {
        if (k + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, from + k, 8);
            if (word == (word & kLowBits) * 0xFF) {
                if (kCopy)
                    std::memcpy(to + k, &word, 8);
                k += 8;
                continue;
            }
        }
        for (const int32_t stop = std::min(n, k + 8); k < stop; ++k) {
            const uint8_t v = from[k];
            if (v != 255 && v != 0) {
                to[k] = 0;
                cleared = true;
            } else if (kCopy) {
                to[k] = v;
            }
        }
    }
    return cleared;
}

// Clears the n mask bytes from m that are neither 0 nor 255 (see
// ClearFringeInto). Whether any byte was cleared.
inline bool ClearMarkedFringe(uint8_t* m, int32_t n) { return ClearFringeInto<false>(m, m, n); }

}  // namespace paintcore
