#include "paintcore/ops/compositing_rows_avx2.h"

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))

#include "paintcore/ops/compositing_rows_sse2.h"

#include <immintrin.h>
#include <cassert>

namespace paintcore {

// Eight pixels a step. d * (256 - m) >> 8 is taken as the high half of
// (d << 8) * (256 - m), which is the same number (the product stays below
// 2^32), and saves the shift of the SSE2 form.
__attribute__((target("avx2"))) void OverRowAvx2(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int n)
{
    assert(n <= 0 || (dst && src));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i whole = _mm256_set1_epi32(256);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i m = coverage
                              ? _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage + i)))
                              : _mm256_srli_epi32(s, 24);
        __m256i w = _mm256_sub_epi32(whole, m);
        w = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
        // Unpacking works within each 128-bit half, the same way for the
        // pixels and their weights, and the pack puts the halves back.
        const __m256i low = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, d), _mm256_unpacklo_epi32(w, w));
        const __m256i high = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, d), _mm256_unpackhi_epi32(w, w));
        const __m256i r = _mm256_adds_epu8(s, _mm256_packus_epi16(low, high));
        const __m256i keep = _mm256_cmpeq_epi32(m, zero);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_blendv_epi8(r, d, keep));
    }
    OverRowSse2(dst + i, src + i, coverage ? coverage + i : nullptr, n - i);
}

// The same product with one weight for every pixel.
__attribute__((target("avx2"))) void NormalConstRowAvx2(uint32_t* dst, uint32_t colour, int n)
{
    assert(n <= 0 || dst);
    const uint32_t alpha = colour >> 24;
    if (alpha == 255) {
        // An opaque colour replaces every pixel exactly ((d * 1) >> 8 = 0).
        for (int i = 0; i < n; ++i)
            dst[i] = colour;
        return;
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m256i s = _mm256_set1_epi32(int(colour));
    const __m256i w = _mm256_set1_epi16(short(256 - alpha));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i low = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, d), w);
        const __m256i high = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, d), w);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_adds_epu8(s, _mm256_packus_epi16(low, high)));
    }
    // Four more the same way in half a register: rows of panes and dabs are
    // rarely a multiple of eight long.
    if (i + 4 <= n) {
        const __m128i zero4 = _mm_setzero_si128();
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i w4 = _mm256_castsi256_si128(w);
        const __m128i low = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero4, d), w4);
        const __m128i high = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero4, d), w4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_adds_epu8(_mm256_castsi256_si128(s), _mm_packus_epi16(low, high)));
        i += 4;
    }
    NormalConstRowPlain(dst + i, colour, n - i);
}

__attribute__((target("avx2"))) void AddSaturateRowAvx2(uint32_t* dst, const uint32_t* src, int n)
{
    assert(n <= 0 || (dst && src));
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 8));
        const __m256i d0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i d1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_adds_epu8(s0, d0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), _mm256_adds_epu8(s1, d1));
    }
    AddSaturateRowSse2(dst + i, src + i, n - i);
}

CompositingRows Avx2CompositingRows(const CompositingRows& fallback)
{
    CompositingRows rows = fallback;
    rows.over = OverRowAvx2;
    rows.normalConst = NormalConstRowAvx2;
    rows.addSaturate = AddSaturateRowAvx2;
    return rows;
}

}  // namespace paintcore

#endif
