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

namespace {

// The shuffle that takes the coverage byte of each pixel of eight (a row's
// bytes in both 128-bit halves) into the 16-bit lanes of that pixel's four
// channels, as the unpacking of the pixels lays them out: `pick` holds the
// pixel's number within the groups in every low byte of its lanes and a
// large negative number in the high ones. Pixels outside the dab take 0x80,
// which the shuffle makes 0.
__attribute__((target("avx2"))) inline __m256i coverageControl(__m256i pick, __m256i lead, __m256i width)
{
    const __m256i at = _mm256_sub_epi8(pick, lead);
    const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi8(at, _mm256_set1_epi8(-1)), _mm256_cmpgt_epi8(width, at));
    return _mm256_blendv_epi8(_mm256_set1_epi8(char(0x80)), at, inside);
}

// CoverageLerpFourFlat's rule for eight pixels.
__attribute__((target("avx2"))) inline __m256i coverageLerpEight(__m256i d, __m256i mLow, __m256i mHigh, __m256i source,
                                                                 __m256i rounding)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i dLow = _mm256_unpacklo_epi8(d, zero), dHigh = _mm256_unpackhi_epi8(d, zero);
    const __m256i low = _mm256_add_epi16(_mm256_or_si256(_mm256_slli_epi16(dLow, 8), rounding),
                                         _mm256_mullo_epi16(_mm256_sub_epi16(source, dLow), mLow));
    const __m256i high = _mm256_add_epi16(_mm256_or_si256(_mm256_slli_epi16(dHigh, 8), rounding),
                                          _mm256_mullo_epi16(_mm256_sub_epi16(source, dHigh), mHigh));
    return _mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8));
}

}  // namespace

// Two groups a step, every group the dab's rows reach lerped with no test: a
// pixel of no coverage, or one that holds the colour, comes out as it was. A
// lone last group is lerped in the low half, so no pixel past the groups is
// read or written.
__attribute__((target("avx2"))) void DabGroupsLerpAvx2(const DabGroupRows& dab)
{
    assert(dab.lead >= 0 && dab.lead < 4 && dab.width >= 1 && dab.width <= 12 && dab.g <= 255);
    const __m256i zero = _mm256_setzero_si256();
    // Pixels 0 and 1 in the low half, 4 and 5 in the high one: those whose
    // lanes the low unpacking of eight pixels makes.
    alignas(32) static const int8_t unpackedLow[32] = {0, -64, 0, -64, 0, -64, 0, -64, 1, -64, 1, -64, 1, -64, 1, -64,
                                                       4, -64, 4, -64, 4, -64, 4, -64, 5, -64, 5, -64, 5, -64, 5, -64};
    const __m256i pick = _mm256_load_si256(reinterpret_cast<const __m256i*>(unpackedLow));
    const __m256i lead = _mm256_set1_epi8(char(dab.lead)), width = _mm256_set1_epi8(char(dab.width));
    const __m256i two = _mm256_set1_epi8(2), eight = _mm256_set1_epi8(8);
    const __m256i firstLow = coverageControl(pick, lead, width);
    const __m256i firstHigh = coverageControl(_mm256_add_epi8(pick, two), lead, width);
    const __m256i secondLow = coverageControl(_mm256_add_epi8(pick, eight), lead, width);
    const __m256i secondHigh = coverageControl(_mm256_add_epi8(pick, _mm256_add_epi8(eight, two)), lead, width);
    const __m256i rounding = _mm256_set1_epi16(short(dab.g));
    const __m256i source = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(dab.colour)), zero);
    // The record's fields as locals: the stores through the pixels could
    // reach them for all the compiler knows.
    const int spanned = (dab.lead + dab.width + 3) >> 2, height = dab.height, pageWidth = dab.pageWidth;
    const int coverageStride = dab.coverageStride;
    const bool wide = dab.width > 8;
    uint32_t* base = dab.groups;
    const uint8_t* coverage = dab.coverage;
    for (int r = 0; r < height; ++r, base += pageWidth, coverage += coverageStride) {
        const __m128i bytes = wide ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage))
                                   : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage));
        const __m256i row = _mm256_broadcastsi128_si256(bytes);
        if (spanned >= 2) {
            __m256i* first = reinterpret_cast<__m256i*>(base);
            _mm256_storeu_si256(first, coverageLerpEight(_mm256_loadu_si256(first), _mm256_shuffle_epi8(row, firstLow),
                                                         _mm256_shuffle_epi8(row, firstHigh), source, rounding));
        }
        if (spanned == 4) {
            __m256i* second = reinterpret_cast<__m256i*>(base + 8);
            _mm256_storeu_si256(second,
                                coverageLerpEight(_mm256_loadu_si256(second), _mm256_shuffle_epi8(row, secondLow),
                                                  _mm256_shuffle_epi8(row, secondHigh), source, rounding));
        } else if (spanned & 1) {
            // The lone last group: the first when the dab spans one.
            const bool second = spanned == 3;
            __m128i* last = reinterpret_cast<__m128i*>(base + (second ? 8 : 0));
            const __m256i d = _mm256_castsi128_si256(_mm_loadu_si128(last));
            _mm_storeu_si128(last, _mm256_castsi256_si128(coverageLerpEight(
                                       d, _mm256_shuffle_epi8(row, second ? secondLow : firstLow),
                                       _mm256_shuffle_epi8(row, second ? secondHigh : firstHigh), source, rounding)));
        }
    }
}

CompositingRows Avx2CompositingRows(const CompositingRows& fallback)
{
    CompositingRows rows = fallback;
    rows.over = OverRowAvx2;
    rows.normalConst = NormalConstRowAvx2;
    rows.addSaturate = AddSaturateRowAvx2;
    rows.dabGroupsLerp = DabGroupsLerpAvx2;
    return rows;
}

}  // namespace paintcore

#endif
