#pragma once

// SSE2 forms of the hottest row loops, each equal bit for bit to the plain
// form of the same table entry (internal to this library). They exist only
// in builds for SSE2; CompositingRowsForCpu picks them.

#include "paintcore/ops/compositing_rows.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace paintcore {

#ifdef __SSE2__

// Four 32-bit weights (at most 256) spread over the 16-bit lanes of the two
// pixels of each half.
inline void SpreadWeights(__m128i w, __m128i& low, __m128i& high)
{
    w = _mm_or_si128(w, _mm_slli_epi32(w, 16));
    low = _mm_unpacklo_epi32(w, w);
    high = _mm_unpackhi_epi32(w, w);
}

// s + d * (256 - m) / 256 per channel, saturated, for four pixels, m as
// four 32-bit weights (at most 256).
inline __m128i OverFour(__m128i s, __m128i d, __m128i m)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i wLow, wHigh;
    SpreadWeights(_mm_sub_epi32(_mm_set1_epi32(256), m), wLow, wHigh);
    // d * (256 - m) stays within 16 bits, so the low product is exact.
    __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), wLow), 8);
    __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), wHigh), 8);
    return _mm_adds_epu8(s, _mm_packus_epi16(low, high));
}

// Four coverage bytes as four 32-bit weights.
inline __m128i LoadCoverage4(const uint8_t* coverage)
{
    int32_t bytes;
    std::memcpy(&bytes, coverage, 4);
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
}

// The coverage lerp row's rule, min(65535, d * (256 - m) + s * m + g) >> 8
// per channel, for four pixels: their channels widened to 16 bits in two
// halves of two pixels, with each pixel's coverage m in all its lanes.
inline __m128i CoverageLerpFourWide(__m128i sLow, __m128i sHigh, __m128i d, __m128i mLow, __m128i mHigh,
                                    __m128i rounding)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i whole = _mm_set1_epi16(256);
    // Both products fit 16 bits; the saturating adds are the min(65535, ...).
    __m128i low = _mm_adds_epu16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(whole, mLow)),
                                 _mm_mullo_epi16(sLow, mLow));
    __m128i high = _mm_adds_epu16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(whole, mHigh)),
                                  _mm_mullo_epi16(sHigh, mHigh));
    low = _mm_srli_epi16(_mm_adds_epu16(low, rounding), 8);
    high = _mm_srli_epi16(_mm_adds_epu16(high, rounding), 8);
    return _mm_packus_epi16(low, high);
}

// The same rule in one product per lane: d * (256 - m) + s * m + g is
// 256 d + (s - d) m + g, which never passes 65535 (at most 255 * 256 + 255),
// so it is computed modulo 2^16 with the difference's wrap-around and needs
// no saturation. `sWide` holds the one colour's channels widened in both
// halves, `rounding` g in every lane.
inline __m128i CoverageLerpFourFlat(__m128i sWide, __m128i d, __m128i mLow, __m128i mHigh, __m128i rounding)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i dLow = _mm_unpacklo_epi8(d, zero), dHigh = _mm_unpackhi_epi8(d, zero);
    __m128i low = _mm_add_epi16(_mm_or_si128(_mm_slli_epi16(dLow, 8), rounding),
                                _mm_mullo_epi16(_mm_sub_epi16(sWide, dLow), mLow));
    __m128i high = _mm_add_epi16(_mm_or_si128(_mm_slli_epi16(dHigh, 8), rounding),
                                 _mm_mullo_epi16(_mm_sub_epi16(sWide, dHigh), mHigh));
    return _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
}

// The same rule, m as four 32-bit weights.
inline __m128i CoverageLerpFour(__m128i s, __m128i d, __m128i m, __m128i rounding)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i mLow, mHigh;
    SpreadWeights(m, mLow, mHigh);
    return CoverageLerpFourWide(_mm_unpacklo_epi8(s, zero), _mm_unpackhi_epi8(s, zero), d, mLow, mHigh, rounding);
}

// The lerp of four pixels at `at` to one colour by four coverage bytes (not
// all 0), as CoverageLerpFourFlat: `colour` the colour in every pixel,
// `source` its channels widened. Pixels that already hold the colour keep it
// whatever the coverage ((s * 256 + g) >> 8 = s), so four of them are passed
// over: the dabs of a stroke overlap many times and soon fill the middle of
// the line.
inline void CoverageLerpFourOfColour(uint32_t* at, uint32_t four, __m128i colour, __m128i source, __m128i rounding)
{
    __m128i* pixels = reinterpret_cast<__m128i*>(at);
    const __m128i d = _mm_loadu_si128(pixels);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(d, colour)) == 0xffff)
        return;
    const __m128i zero = _mm_setzero_si128();
    // Each coverage byte four times over, widened: the weights of a pixel's
    // four channels.
    __m128i m = _mm_cvtsi32_si128(int(four));
    m = _mm_unpacklo_epi8(m, m);
    m = _mm_unpacklo_epi16(m, m);
    _mm_storeu_si128(pixels,
                     CoverageLerpFourFlat(source, d, _mm_unpacklo_epi8(m, zero), _mm_unpackhi_epi8(m, zero), rounding));
}

void OverRowSse2(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int n);
void DabGroupsLerpSse2(const DabGroupRows& dab);
void NormalRowSse2(uint32_t* dst, const uint32_t* src, int n);
void NormalConstRowSse2(uint32_t* dst, uint32_t colour, int n);
void CoverageLerpRowSse2(uint32_t* dst, const uint32_t* src, uint32_t colour, const uint8_t* coverage, int n,
                         uint32_t g);
void AddSaturateRowSse2(uint32_t* dst, const uint32_t* src, int n);
void AddRowSse2(uint32_t* dst, const uint32_t* src, int n);
void OverlayRowSse2(uint32_t* dst, const uint32_t* src, int n);
// Stores that bypass the caches where a row's 16-byte blocks begin.
void FillPastRowSse2(uint32_t* dst, uint32_t value, int n);
void FillPastDoneSse2();

// The fallback table with every entry that has an SSE2 form replaced by it.
CompositingRows Sse2CompositingRows(const CompositingRows& fallback);

#endif

}  // namespace paintcore
