/*
 * Adds weighted byte channels onto four running doubles, once as a plain loop and once with SSE2,
 * which keeps the row in two registers of two doubles. Without SSE2 the second function forwards
 * to the first.
 */
#include "paintcore/memory/resample/weighted_words.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace paintcore {

void AddWeightedWordsPlain(const double* weights, const uint32_t* words, int count, double row[4])
{
    // The word 0x04030201 with weight 0.5 adds 0.5, 1.0, 1.5 and 2.0 to row[0] through row[3].
    for (int j = 0; j < count; ++j)
        for (int c = 0; c < 4; ++c)
            row[c] += weights[j] * static_cast<double>((words[j] >> (8 * c)) & 0xff);
}

#ifdef __SSE2__
void AddWeightedWordsSse2(const double* weights, const uint32_t* words, int count, double row[4])
{
    const __m128i zero = _mm_setzero_si128();
    __m128d low = _mm_loadu_pd(row), high = _mm_loadu_pd(row + 2);
    for (int j = 0; j < count; ++j) {
        // The word's four bytes widened to four 32-bit lanes, channel 0 first.
        const __m128i channels =
            _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(words[j])), zero), zero);
        const __m128d w = _mm_set1_pd(weights[j]);
        low = _mm_add_pd(low, _mm_mul_pd(w, _mm_cvtepi32_pd(channels)));
        // The shuffle brings lanes 2 and 3 to the bottom, since the conversion reads only the two
        // lowest integers.
        high = _mm_add_pd(high, _mm_mul_pd(w, _mm_cvtepi32_pd(_mm_shuffle_epi32(channels, 0x0e))));
    }
    _mm_storeu_pd(row, low);
    _mm_storeu_pd(row + 2, high);
}
#else
void AddWeightedWordsSse2(const double* weights, const uint32_t* words, int count, double row[4])
{
    AddWeightedWordsPlain(weights, words, count, row);
}
#endif

}  // namespace paintcore
