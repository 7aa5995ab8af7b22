#pragma once

// The kept words of a cubic line (KeptCubicWords) with each word's four
// channels side by side in one AVX register: the same double operations in
// the same order per channel, half the instructions. Its functions carry
// their own target, so the rest of a file that includes this header stays
// on the baseline; callers check ProcessorHasAvx first.

#ifdef __SSE2__

#include <immintrin.h>
#include <cstdint>

#pragma GCC push_options
#pragma GCC target("avx")

namespace paintcore {

class KeptCubicWordsAvx {
public:
    // The word for the block whose top-left tap is (x, y) and whose rows
    // are rows[0..3]; as for KeptCubicWords, the words at a position must be
    // the same for every block of a line.
    uint32_t Word(int x, int y, const uint32_t* const rows[4], const double wx[4], const double wy[4])
    {
        return toWord(weigh(x, y, rows, wx, wy));
    }
    // The four channel sums of the same block, channel 0 first.
    void Sums(int x, int y, const uint32_t* const rows[4], const double wx[4], const double wy[4], double out[4])
    {
        _mm256_storeu_pd(out, weigh(x, y, rows, wx, wy));
    }

private:
    __m256d weigh(int x, int y, const uint32_t* const rows[4], const double wx[4], const double wy[4])
    {
        const int dx = x - left, dy = y - top;
        if (!held || dx <= -4 || dx >= 4 || dy <= -4 || dy >= 4) {
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    at(x + j, y + i) = convert(rows[i][j]);
        } else if (dx != 0 || dy != 0) {
            for (int i = 0; i < 4; ++i) {
                const bool keptRow = i + dy >= 0 && i + dy < 4;
                for (int j = 0; j < 4; ++j)
                    if (!keptRow || j + dx < 0 || j + dx >= 4)
                        at(x + j, y + i) = convert(rows[i][j]);
            }
        }
        left = x;
        top = y;
        held = true;
        const __m256d w[4] = {_mm256_set1_pd(wx[0]), _mm256_set1_pd(wx[1]), _mm256_set1_pd(wx[2]),
                              _mm256_set1_pd(wx[3])};
        __m256d sums = _mm256_setzero_pd();
        for (int i = 0; i < 4; ++i) {
            __m256d row = _mm256_mul_pd(w[0], at(x, y + i));
            for (int j = 1; j < 4; ++j)
                row = _mm256_add_pd(row, _mm256_mul_pd(w[j], at(x + j, y + i)));
            const __m256d weight = _mm256_set1_pd(wy[i]);
            sums = i == 0 ? _mm256_mul_pd(weight, row) : _mm256_add_pd(sums, _mm256_mul_pd(weight, row));
        }
        return sums;
    }
    // Positions four apart in either direction share a place.
    __m256d& at(int x, int y) { return words[y & 3][x & 3]; }
    static __m256d convert(uint32_t word)
    {
        return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(word))));
    }
    // As CubicSumsToWordSse2: plus 1e-8, max before min (a NaN becomes 0),
    // truncated.
    static uint32_t toWord(__m256d sums)
    {
        const __m256d nudged = _mm256_add_pd(sums, _mm256_set1_pd(1e-8));
        const __m256d clamped = _mm256_min_pd(_mm256_max_pd(nudged, _mm256_setzero_pd()), _mm256_set1_pd(255));
        const __m128i channels = _mm256_cvttpd_epi32(clamped);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(channels, channels), _mm_setzero_si128());
        return static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
    }

    __m256d words[4][4];
    int left = 0, top = 0;
    bool held = false;
};

}  // namespace paintcore

#pragma GCC pop_options

#endif
