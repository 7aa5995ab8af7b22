#pragma once

// The 2 x 2 blend of the bilinear filter for a block whose rows lie in one
// tile: `upper` points at the block's left word of its first row, and the
// second row starts `stride` words on. Gives what bilinear4 gives for the
// same words; the SSE2 form weighs the eight bytes of a row in 16-bit lanes,
// where no product or sum exceeds 65280, so nothing is rounded differently.

#include "paintcore/memory/image/il_pixel_blend.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace paintcore {

inline uint32_t BilinearBlockPlain(const uint32_t* upper, int stride, uint32_t fx, uint32_t fy)
{
    return bilinear4(upper[0], upper[1], upper[stride], upper[stride + 1], fx, fy);
}

#ifdef __SSE2__
inline uint32_t BilinearBlockSse2(const uint32_t* upper, int stride, uint32_t fx, uint32_t fy)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper));
    const __m128i second = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + stride));
    // Left word's channels weighed by 256 - fx, the right word's by fx.
    const __m128i across =
        _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fx)), _mm_set1_epi16(static_cast<short>(fx)));
    const __m128i top = _mm_mullo_epi16(_mm_unpacklo_epi8(first, zero), across);
    const __m128i bottom = _mm_mullo_epi16(_mm_unpacklo_epi8(second, zero), across);
    const __m128i t = _mm_srli_epi16(_mm_add_epi16(top, _mm_srli_si128(top, 8)), 8);
    const __m128i u = _mm_srli_epi16(_mm_add_epi16(bottom, _mm_srli_si128(bottom, 8)), 8);
    const __m128i down =
        _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fy)), _mm_set1_epi16(static_cast<short>(fy)));
    const __m128i rows = _mm_mullo_epi16(_mm_unpacklo_epi64(t, u), down);
    const __m128i blend = _mm_srli_epi16(_mm_add_epi16(rows, _mm_srli_si128(rows, 8)), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(blend, zero)));
}
#endif

// The form this build runs.
inline uint32_t BilinearBlock(const uint32_t* upper, int stride, uint32_t fx, uint32_t fy)
{
#ifdef __SSE2__
    return BilinearBlockSse2(upper, stride, fx, fy);
#else
    return BilinearBlockPlain(upper, stride, fx, fy);
#endif
}

}  // namespace paintcore
