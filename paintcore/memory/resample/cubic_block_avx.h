#pragma once

// The 4 x 4 cubic sums of a line's blocks with each word's four channels
// side by side in one AVX register: the same double operations in the same
// order per channel as WeighCubicBlockPlain and KeptCubicWords, half the
// instructions of the SSE2 form. And the places and weights of a batch's
// samples, four samples side by side. Its functions carry their own target, so
// the rest of a file that includes this header stays on the baseline;
// callers check ProcessorHasAvx first.

#ifdef __SSE2__

#include "paintcore/memory/image/processor_features.h"
#include "paintcore/memory/resample/cubic_samples.h"

#include <immintrin.h>
#include <cstdint>
#include <cstring>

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
    // The four channels of one word, as doubles, read from memory straight
    // into their places (no shift of a loaded row to bring each word down).
    static __m256d tap(const uint32_t* word)
    {
        int bits;
        std::memcpy(&bits, word, sizeof bits);
        return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bits)));
    }

    static __m256d weigh(const uint32_t* const rows[4], const double wx[4], const double wy[4])
    {
        const __m256d w[4] = {_mm256_set1_pd(wx[0]), _mm256_set1_pd(wx[1]), _mm256_set1_pd(wx[2]),
                              _mm256_set1_pd(wx[3])};
        __m256d sums = _mm256_setzero_pd();
        for (int i = 0; i < 4; ++i) {
            const uint32_t* const words = rows[i];
            __m256d row = _mm256_mul_pd(w[0], tap(words));
            row = _mm256_add_pd(row, _mm256_mul_pd(w[1], tap(words + 1)));
            row = _mm256_add_pd(row, _mm256_mul_pd(w[2], tap(words + 2)));
            row = _mm256_add_pd(row, _mm256_mul_pd(w[3], tap(words + 3)));
            const __m256d weight = _mm256_set1_pd(wy[i]);
            sums = i == 0 ? _mm256_mul_pd(weight, row) : _mm256_add_pd(sums, _mm256_mul_pd(weight, row));
        }
        return sums;
    }
};

namespace cubicplaces {

// floorToInt, as doubles: truncated, less one where that went up.
inline __m256d floorOf(__m256d x)
{
    const __m256d truncated = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(x));
    return _mm256_sub_pd(truncated, _mm256_and_pd(_mm256_cmp_pd(x, truncated, _CMP_LT_OQ), _mm256_set1_pd(1)));
}

// The kernel's polynomials as CubicWeightsSse2 forms them.
inline __m256d outer(__m256d a)
{
    const __m256d cube = _mm256_mul_pd(_mm256_mul_pd(a, a), a);
    const __m256d square5 = _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(5), a), a);
    const __m256d sum = _mm256_sub_pd(_mm256_add_pd(_mm256_sub_pd(cube, square5), _mm256_mul_pd(_mm256_set1_pd(8), a)),
                                      _mm256_set1_pd(4));
    return _mm256_mul_pd(_mm256_set1_pd(-0.75), sum);
}

inline __m256d inner(__m256d a)
{
    const __m256d cube = _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(1.25), a), a), a);
    const __m256d square = _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(2.25), a), a);
    return _mm256_add_pd(_mm256_sub_pd(cube, square), _mm256_set1_pd(1));
}

// The four tap weights of four samples' fractions f, each sample's in turn.
inline void storeTaps(__m256d f, double (*out)[4])
{
    const __m256d one = _mm256_set1_pd(1);
    const __m256d r0 = outer(_mm256_add_pd(one, f)), r1 = inner(f), r2 = inner(_mm256_sub_pd(one, f)),
                  r3 = outer(_mm256_sub_pd(_mm256_set1_pd(2), f));
    const __m256d t0 = _mm256_unpacklo_pd(r0, r1), t1 = _mm256_unpackhi_pd(r0, r1);
    const __m256d t2 = _mm256_unpacklo_pd(r2, r3), t3 = _mm256_unpackhi_pd(r2, r3);
    _mm256_store_pd(out[0], _mm256_permute2f128_pd(t0, t2, 0x20));
    _mm256_store_pd(out[1], _mm256_permute2f128_pd(t1, t3, 0x20));
    _mm256_store_pd(out[2], _mm256_permute2f128_pd(t0, t2, 0x31));
    _mm256_store_pd(out[3], _mm256_permute2f128_pd(t1, t3, 0x31));
}

}  // namespace cubicplaces

// PlaceCubicSample of samples[0..count), count at most CubicPlaces::kCount,
// four samples at a time: per sample the operations of floorToInt and of
// CubicWeightsSse2, so the same places and weights. A sample whose
// fractions CubicWeightsSse2 would leave to the kernel itself is placed
// alone, as the line places it.
inline void PlaceCubicSamplesAvx(const PixelSample* samples, int count, CubicPlaces& places)
{
    using namespace cubicplaces;
    const __m256d half = _mm256_set1_pd(0.5), one = _mm256_set1_pd(1), zero = _mm256_setzero_pd();
    for (int k = 0; k < count; k += 4) {
        // Past the end, the last sample again: its lanes are not read.
        const PixelSample* s[4];
        for (int i = 0; i < 4; ++i)
            s[i] = &samples[k + i < count ? k + i : count - 1];
        const __m256d u = _mm256_set_pd(s[3]->u, s[2]->u, s[1]->u, s[0]->u);
        const __m256d v = _mm256_set_pd(s[3]->v, s[2]->v, s[1]->v, s[0]->v);
        const __m256d cx = floorOf(_mm256_sub_pd(u, half)), cy = floorOf(_mm256_sub_pd(v, half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(places.cx + k), _mm256_cvttpd_epi32(cx));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(places.cy + k), _mm256_cvttpd_epi32(cy));
        const __m256d fx = _mm256_sub_pd(_mm256_sub_pd(u, cx), half);
        const __m256d fy = _mm256_sub_pd(_mm256_sub_pd(v, cy), half);
        const __m256d within =
            _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(fx, zero, _CMP_GE_OQ), _mm256_cmp_pd(fx, one, _CMP_LT_OQ)),
                          _mm256_and_pd(_mm256_cmp_pd(fy, zero, _CMP_GE_OQ), _mm256_cmp_pd(fy, one, _CMP_LT_OQ)));
        storeTaps(fx, places.wx + k);
        storeTaps(fy, places.wy + k);
        const int inside = _mm256_movemask_pd(within);
        if (inside != 0xf)
            for (int i = 0; i < 4 && k + i < count; ++i)
                if (!(inside & (1 << i)))
                    PlaceCubicSample(s[i]->u, s[i]->v, places.cx[k + i], places.cy[k + i], places.wx[k + i],
                                     places.wy[k + i]);
    }
}

}  // namespace paintcore

QM_AVX_CODE_END

#endif
