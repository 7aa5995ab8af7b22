#pragma once

// The 4 x 4 cubic sums of a line's blocks with each word's four channels
// side by side in one AVX register: the same double operations in the same
// order per channel as WeighCubicBlockPlain and KeptCubicWords, half the
// instructions of the SSE2 form. Its functions carry their own target, so
// the rest of a file that includes this header stays on the baseline;
// callers check ProcessorHasAvx first.

#ifdef __SSE2__

#include "paintcore/memory/image/processor_features.h"

#include <immintrin.h>
#include <cstdint>

QM_AVX_CODE_BEGIN

namespace paintcore {

// As CubicSumsToWordSse2, the four channels at once: plus 1e-8, max before
// min (a NaN becomes 0), truncated.
inline uint32_t CubicSumsToWordAvx(__m256d sums)
{
    const __m256d nudged = _mm256_add_pd(sums, _mm256_set1_pd(1e-8));
    const __m256d clamped = _mm256_min_pd(_mm256_max_pd(nudged, _mm256_setzero_pd()), _mm256_set1_pd(255));
    const __m128i channels = _mm256_cvttpd_epi32(clamped);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(channels, channels), _mm_setzero_si128());
    return static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
}

// The sums of one block, with every word converted afresh: more conversions
// than KeptCubicWords makes, but no branch on how far the block moved, which
// the short lines of a fine mesh keep mispredicting.
class CubicWordsAvx {
public:
    uint32_t Word(int, int, const uint32_t* const rows[4], const double wx[4], const double wy[4])
    {
        return CubicSumsToWordAvx(weigh(rows, wx, wy));
    }
    void Sums(int, int, const uint32_t* const rows[4], const double wx[4], const double wy[4], double out[4])
    {
        _mm256_storeu_pd(out, weigh(rows, wx, wy));
    }

private:
    // The four channels of the word in the low 32 bits, as doubles.
    static __m256d tap(__m128i shifted) { return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(shifted)); }

    static __m256d weigh(const uint32_t* const rows[4], const double wx[4], const double wy[4])
    {
        const __m256d w[4] = {_mm256_set1_pd(wx[0]), _mm256_set1_pd(wx[1]), _mm256_set1_pd(wx[2]),
                              _mm256_set1_pd(wx[3])};
        __m256d sums = _mm256_setzero_pd();
        for (int i = 0; i < 4; ++i) {
            const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[i]));
            __m256d row = _mm256_mul_pd(w[0], tap(words));
            row = _mm256_add_pd(row, _mm256_mul_pd(w[1], tap(_mm_srli_si128(words, 4))));
            row = _mm256_add_pd(row, _mm256_mul_pd(w[2], tap(_mm_srli_si128(words, 8))));
            row = _mm256_add_pd(row, _mm256_mul_pd(w[3], tap(_mm_srli_si128(words, 12))));
            const __m256d weight = _mm256_set1_pd(wy[i]);
            sums = i == 0 ? _mm256_mul_pd(weight, row) : _mm256_add_pd(sums, _mm256_mul_pd(weight, row));
        }
        return sums;
    }
};

}  // namespace paintcore

QM_AVX_CODE_END

#endif
