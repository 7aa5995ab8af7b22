#include "paintcore/ops/stamp_style_spans.h"

#ifdef __SSE2__

#include "paintcore/ops/coverage_spans.h"

#include <emmintrin.h>
#include <cassert>

namespace paintcore {

namespace {

// The four 16-bit channels of a destination word (high bytes) and its pickup
// word (low bytes), one per lane.
inline __m128i join16(uint32_t high, uint32_t low)
{
    const __m128i pairs = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(low)), _mm_cvtsi32_si128(int(high)));
    return _mm_unpacklo_epi16(pairs, _mm_setzero_si128());
}

// Lanes limited to 0..65535 (SSE2 has no 32-bit min and max).
inline __m128i clamp16(__m128i v)
{
    const __m128i limit = _mm_set1_epi32(65535);
    v = _mm_and_si128(v, _mm_cmpgt_epi32(v, _mm_setzero_si128()));
    const __m128i above = _mm_cmpgt_epi32(v, limit);
    return _mm_or_si128(_mm_andnot_si128(above, v), _mm_and_si128(above, limit));
}

}  // namespace

// One pixel per step, its four channels in the lanes of one register; each
// lane computes what the single-precision formula gives for its channel.
void SpanMarkerBlendSSE(uint32_t* dst, uint32_t* pickup, const uint32_t* src, const uint8_t* coverage, float strength,
                        int count)
{
    if (count <= 0)
        return;
    assert(dst && pickup && src && coverage);
    const float toUnit16 = 0.0000152590f;
    const float s = float(MarkerStrength(strength));
    const __m128 unit16 = _mm_set1_ps(toUnit16), one = _mm_set1_ps(1.0f), full = _mm_set1_ps(65535.0f);
    const __m128 S = _mm_mul_ps(_mm_cvtepi32_ps(join16(0, src[0])), _mm_set1_ps(0.003921569f));
    const __m128i even = _mm_set1_epi32(0xfffe), lowByte = _mm_set1_epi32(0xff);
    for (int i = 0; i < count; ++i) {
        const uint32_t m = coverage[i];
        if (m == 0)
            continue;
        const __m128 D = _mm_mul_ps(_mm_cvtepi32_ps(join16(dst[i], pickup[i])), unit16);
        const __m128 Da = _mm_shuffle_ps(D, D, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128 W = _mm_set1_ps(float(m) * s * toUnit16);
        const __m128 M = _mm_add_ps(_mm_min_ps(_mm_mul_ps(S, Da), D), _mm_mul_ps(S, _mm_sub_ps(one, Da)));
        const __m128 r = _mm_add_ps(_mm_mul_ps(W, M), _mm_mul_ps(_mm_sub_ps(one, W), D));
        // Rounds to nearest, as the default rounding mode does.
        const __m128i v = _mm_and_si128(clamp16(_mm_cvtps_epi32(_mm_mul_ps(r, full))), even);
        const __m128i bytes =
            _mm_packus_epi16(_mm_packs_epi32(_mm_srli_epi32(v, 8), _mm_and_si128(v, lowByte)), _mm_setzero_si128());
        dst[i] = uint32_t(_mm_cvtsi128_si32(bytes));
        pickup[i] = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(bytes, 4)));
    }
}

}  // namespace paintcore

#endif
