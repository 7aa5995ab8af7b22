#pragma once

// How far a run of one byte value reaches, sixteen bytes at a time where the
// build has SSE2.

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace paintcore {

// How many of the n bytes from m equal `value`, counted from the first.
inline int32_t RunLength(const uint8_t* m, int32_t n, uint8_t value)
{
    int32_t i = 0;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi8(char(value));
    for (; i + 16 <= n; i += 16) {
        const int equal =
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i)), wanted));
        if (equal != 0xffff)
            return i + __builtin_ctz(~unsigned(equal));
    }
#endif
    while (i < n && m[i] == value)
        ++i;
    return i;
}

}  // namespace paintcore
