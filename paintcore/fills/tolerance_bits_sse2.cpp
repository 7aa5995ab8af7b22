/*
 * Computes the same masks as the plain tests with SSE2, one template for packed four-channel words
 * and one for single bytes. Both sort the tolerance into a Reach, run whole vectors, and finish
 * the row with PixelInside or PixelOpen. Bits picks between them by pixel format, while inside or
 * open is fixed at compile time.
 */
#include "paintcore/fills/tolerance_bits.h"

#ifdef __SSE2__

#include <emmintrin.h>

namespace paintcore {
namespace {

// A negative tolerance admits nothing, one of 255 or more everything; in
// between, a channel is inside when its saturated distance to the seed's,
// less the tolerance, saturates to zero.
enum class Reach { kNothing, kEverything, kTest };

// Settling the extremes here leaves 0 to 254 for the vector compare, which fits an unsigned byte;
// a tolerance of 300 cut to a byte would act as 44.
Reach ReachOf(const ToleranceTest& test)
{
    if (test.tolerance < 0)
        return Reach::kNothing;
    return test.tolerance >= 255 ? Reach::kEverything : Reach::kTest;
}

// Unsigned saturating subtraction gives 0 in at least one direction, so the OR is the absolute
// difference: 10 and 14 give 0 | 4 = 4.
inline __m128i Distance(__m128i a, __m128i b) { return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a)); }

// Four-channel pixels, four to a vector: a lane is inside when none of its
// bytes lies beyond the tolerance.
template <bool Open>
uint64_t Bits4(const ToleranceTest& test, const uint8_t* p, int n)
{
    const Reach reach = ReachOf(test);
    const __m128i seed = _mm_set1_epi32(int32_t(test.seedValue));
    const __m128i filled = _mm_set1_epi32(int32_t(test.packedColor));
    const __m128i tolerance = _mm_set1_epi8(char(reach == Reach::kTest ? test.tolerance : 0));
    const __m128i zero = _mm_setzero_si128();
    const __m128i all = _mm_cmpeq_epi32(zero, zero);
    uint64_t bits = 0;
    int k = 0;
    if (reach != Reach::kNothing)
        for (; k + 4 <= n; k += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * k));
            __m128i inside = all;
            // A distance of 12 with tolerance 10 leaves 2 and fails its whole lane; a distance of
            // 7 leaves 0.
            if (reach == Reach::kTest)
                inside = _mm_cmpeq_epi32(_mm_subs_epu8(Distance(v, seed), tolerance), zero);
            if (Open)
                inside = _mm_andnot_si128(_mm_cmpeq_epi32(v, filled), inside);
            bits |= uint64_t(_mm_movemask_ps(_mm_castsi128_ps(inside))) << k;
        }
    // For n = 10 the vectors cover pixels 0 to 7 and this loop 8 and 9. With kNothing it handles
    // the whole row, and each test answers false.
    for (; k < n; ++k)
        bits |= uint64_t(Open ? PixelOpen(test, p + 4 * k) : PixelInside(test, p + 4 * k)) << k;
    return bits;
}

// One-channel pixels, sixteen to a vector.
template <bool Open>
uint64_t Bits1(const ToleranceTest& test, const uint8_t* p, int n)
{
    const Reach reach = ReachOf(test);
    const __m128i seed = _mm_set1_epi8(char(test.seedValue & 0xff));
    const __m128i filled = _mm_set1_epi8(char(test.packedColor >> 24));
    const __m128i tolerance = _mm_set1_epi8(char(reach == Reach::kTest ? test.tolerance : 0));
    const __m128i zero = _mm_setzero_si128();
    const __m128i all = _mm_cmpeq_epi8(zero, zero);
    uint64_t bits = 0;
    int k = 0;
    if (reach != Reach::kNothing)
        for (; k + 16 <= n; k += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
            __m128i inside = all;
            if (reach == Reach::kTest)
                inside = _mm_cmpeq_epi8(_mm_subs_epu8(Distance(v, seed), tolerance), zero);
            if (Open)
                inside = _mm_andnot_si128(_mm_cmpeq_epi8(v, filled), inside);
            // Widened before the shift, since k reaches 48 in a row of 64.
            bits |= uint64_t(uint32_t(_mm_movemask_epi8(inside))) << k;
        }
    for (; k < n; ++k)
        bits |= uint64_t(Open ? PixelOpen(test, p + k) : PixelInside(test, p + k)) << k;
    return bits;
}

template <bool Open>
uint64_t Bits(const ToleranceTest& test, const uint8_t* p, int n)
{
    return test.oneChannel ? Bits1<Open>(test, p, n) : Bits4<Open>(test, p, n);
}

}  // namespace

const ToleranceBits& Sse2ToleranceBits()
{
    static const ToleranceBits vector{Bits<false>, Bits<true>, true};
    return vector;
}

}  // namespace paintcore

#endif
