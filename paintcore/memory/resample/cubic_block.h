#pragma once

// The 4 x 4 sum of the cubic filters, for a block that lies in one tile:
// rows[i] points at the block's four words of row i. Per channel c,
// sums[c] = sum over i of wy[i] x (sum over j of wx[j] x channel c of
// rows[i][j]), each inner sum and the outer one formed in tap order. The
// SSE2 form does the same double operations in the same order, two
// channels at a time, so both give the same values (a zero may differ in
// sign, which no byte conversion sees).

#include "paintcore/memory/resample/cubic_kernel.h"

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace paintcore {

inline void WeighCubicBlockPlain(const double wx[4], const double wy[4], const uint32_t* const rows[4], double sums[4])
{
    for (int c = 0; c < 4; ++c)
        sums[c] = 0;
    for (int i = 0; i < 4; ++i) {
        double row[4] = {0, 0, 0, 0};
        for (int j = 0; j < 4; ++j)
            for (int c = 0; c < 4; ++c)
                row[c] += wx[j] * static_cast<double>((rows[i][j] >> (8 * c)) & 0xff);
        for (int c = 0; c < 4; ++c)
            sums[c] += wy[i] * row[c];
    }
}

// The four channels of a sum plus 1e-8, each truncated and clamped to a
// byte, as one word (channel 0 lowest).
inline uint32_t CubicSumsToWordPlain(const double sums[4])
{
    uint32_t word = 0;
    for (int c = 0; c < 4; ++c) {
        const double v = sums[c] + 1e-8;
        // Written so that a NaN gives 0.
        const uint32_t byte = v > 0 ? (v >= 255 ? 255u : static_cast<uint32_t>(v)) : 0u;
        word |= byte << (8 * c);
    }
    return word;
}

#ifdef __SSE2__
// Channels 0-1 and 2-3 of the sum as two pairs of doubles.
struct CubicSums {
    __m128d low, high;
};

inline CubicSums WeighCubicBlockSse2(const double wx[4], const double wy[4], const uint32_t* const rows[4])
{
    const __m128i zero = _mm_setzero_si128();
    const __m128d w[4] = {_mm_set1_pd(wx[0]), _mm_set1_pd(wx[1]), _mm_set1_pd(wx[2]), _mm_set1_pd(wx[3])};
    __m128d low = _mm_setzero_pd(), high = _mm_setzero_pd();
    for (int i = 0; i < 4; ++i) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[i]));
        const __m128i first = _mm_unpacklo_epi8(words, zero), second = _mm_unpackhi_epi8(words, zero);
        const __m128i taps[4] = {_mm_unpacklo_epi16(first, zero), _mm_unpackhi_epi16(first, zero),
                                 _mm_unpacklo_epi16(second, zero), _mm_unpackhi_epi16(second, zero)};
        __m128d rowLow = _mm_setzero_pd(), rowHigh = _mm_setzero_pd();
        for (int j = 0; j < 4; ++j) {
            rowLow = _mm_add_pd(rowLow, _mm_mul_pd(w[j], _mm_cvtepi32_pd(taps[j])));
            rowHigh = _mm_add_pd(rowHigh, _mm_mul_pd(w[j], _mm_cvtepi32_pd(_mm_shuffle_epi32(taps[j], 0x0e))));
        }
        const __m128d weight = _mm_set1_pd(wy[i]);
        low = _mm_add_pd(low, _mm_mul_pd(weight, rowLow));
        high = _mm_add_pd(high, _mm_mul_pd(weight, rowHigh));
    }
    return CubicSums{low, high};
}

// The channels of a line's 4 x 4 blocks as doubles, kept by position: a
// block that overlaps the last one converts only the words the last one did
// not hold. The sums are those of WeighCubicBlockSse2 for the same words,
// formed in the same order (a zero may differ in sign).
class KeptCubicWords {
public:
    // The block whose top-left tap is (x, y) and whose rows are rows[0..3];
    // the words at a position must be the same for every block of a line.
    CubicSums Weigh(int x, int y, const uint32_t* const rows[4], const double wx[4], const double wy[4])
    {
        const int dx = x - left, dy = y - top;
        if (!held || dx <= -4 || dx >= 4 || dy <= -4 || dy >= 4) {
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    convert(rows[i][j], at(x + j, y + i));
        } else if (dx != 0 || dy != 0) {
            // Tap j of the new block is tap j + dx of the last one.
            for (int i = 0; i < 4; ++i) {
                const bool keptRow = i + dy >= 0 && i + dy < 4;
                for (int j = 0; j < 4; ++j)
                    if (!keptRow || j + dx < 0 || j + dx >= 4)
                        convert(rows[i][j], at(x + j, y + i));
            }
        }
        left = x;
        top = y;
        held = true;
        // Each sum starts from its first product rather than from 0 plus
        // it: the two differ only in the sign of a zero, which the 1e-8 of
        // the conversion to bytes removes.
        const __m128d w[4] = {_mm_set1_pd(wx[0]), _mm_set1_pd(wx[1]), _mm_set1_pd(wx[2]), _mm_set1_pd(wx[3])};
        __m128d low = _mm_setzero_pd(), high = _mm_setzero_pd();
        for (int i = 0; i < 4; ++i) {
            const Channels& first = at(x, y + i);
            __m128d rowLow = _mm_mul_pd(w[0], first.low), rowHigh = _mm_mul_pd(w[0], first.high);
            for (int j = 1; j < 4; ++j) {
                const Channels& c = at(x + j, y + i);
                rowLow = _mm_add_pd(rowLow, _mm_mul_pd(w[j], c.low));
                rowHigh = _mm_add_pd(rowHigh, _mm_mul_pd(w[j], c.high));
            }
            const __m128d weight = _mm_set1_pd(wy[i]);
            if (i == 0) {
                low = _mm_mul_pd(weight, rowLow);
                high = _mm_mul_pd(weight, rowHigh);
            } else {
                low = _mm_add_pd(low, _mm_mul_pd(weight, rowLow));
                high = _mm_add_pd(high, _mm_mul_pd(weight, rowHigh));
            }
        }
        return CubicSums{low, high};
    }

private:
    // Channels 0-1 and 2-3 of one word.
    struct Channels {
        __m128d low, high;
    };
    // Positions four apart in either direction share a place.
    Channels& at(int x, int y) { return words[y & 3][x & 3]; }
    static void convert(uint32_t word, Channels& out)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i channels =
            _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(word)), zero), zero);
        out.low = _mm_cvtepi32_pd(channels);
        out.high = _mm_cvtepi32_pd(_mm_shuffle_epi32(channels, 0x0e));
    }

    Channels words[4][4];
    // The block last weighed, once there is one.
    int left = 0, top = 0;
    bool held = false;
};

inline uint32_t CubicSumsToWordSse2(const CubicSums& sums)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128d nudge = _mm_set1_pd(1e-8), floor = _mm_setzero_pd(), ceiling = _mm_set1_pd(255);
    // max before min: a NaN becomes 0, as the plain conversion's does.
    const __m128d low = _mm_min_pd(_mm_max_pd(_mm_add_pd(sums.low, nudge), floor), ceiling);
    const __m128d high = _mm_min_pd(_mm_max_pd(_mm_add_pd(sums.high, nudge), floor), ceiling);
    const __m128i channels = _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(channels, channels), zero);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
}
#endif

// The tap weights of a sample whose fractions past the centre pair are fx
// and fy: tap j of a row or column sits at j - 1 from the centre pair's
// first sample.
inline void CubicWeightsPlain(double fx, double fy, double wx[4], double wy[4])
{
    wx[0] = cubicKernel(-1 - fx);
    wx[1] = cubicKernel(-fx);
    wx[2] = cubicKernel(1 - fx);
    wx[3] = cubicKernel(2 - fx);
    wy[0] = cubicKernel(-1 - fy);
    wy[1] = cubicKernel(-fy);
    wy[2] = cubicKernel(1 - fy);
    wy[3] = cubicKernel(2 - fy);
}

#ifdef __SSE2__
// The same weights, x and y side by side. With both fractions in [0, 1) the
// outer taps take the kernel's outer polynomial and the inner taps its inner
// one, with the kernel's operations in its order; at a fraction of 0 the
// outer polynomial gives -0 where the kernel gives 0, which no sum of
// products tells apart. Other fractions go to the kernel itself.
inline void CubicWeightsSse2(double fx, double fy, double wx[4], double wy[4])
{
    if (!(fx >= 0 && fx < 1 && fy >= 0 && fy < 1)) {
        CubicWeightsPlain(fx, fy, wx, wy);
        return;
    }
    const __m128d f = _mm_set_pd(fy, fx), one = _mm_set1_pd(1), two = _mm_set1_pd(2);
    const auto outer = [](__m128d a) {
        const __m128d cube = _mm_mul_pd(_mm_mul_pd(a, a), a);
        const __m128d square5 = _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(5), a), a);
        const __m128d sum =
            _mm_sub_pd(_mm_add_pd(_mm_sub_pd(cube, square5), _mm_mul_pd(_mm_set1_pd(8), a)), _mm_set1_pd(4));
        return _mm_mul_pd(_mm_set1_pd(-0.75), sum);
    };
    const auto inner = [](__m128d a) {
        const __m128d cube = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(_mm_set1_pd(1.25), a), a), a);
        const __m128d square = _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(2.25), a), a);
        return _mm_add_pd(_mm_sub_pd(cube, square), _mm_set1_pd(1));
    };
    double w[4][2];
    _mm_storeu_pd(w[0], outer(_mm_add_pd(one, f)));
    _mm_storeu_pd(w[1], inner(f));
    _mm_storeu_pd(w[2], inner(_mm_sub_pd(one, f)));
    _mm_storeu_pd(w[3], outer(_mm_sub_pd(two, f)));
    for (int j = 0; j < 4; ++j) {
        wx[j] = w[j][0];
        wy[j] = w[j][1];
    }
}
#endif

inline void CubicWeights(double fx, double fy, double wx[4], double wy[4])
{
#ifdef __SSE2__
    CubicWeightsSse2(fx, fy, wx, wy);
#else
    CubicWeightsPlain(fx, fy, wx, wy);
#endif
}

// The form this build runs.
inline uint32_t WeighCubicBlock(const double wx[4], const double wy[4], const uint32_t* const rows[4])
{
#ifdef __SSE2__
    return CubicSumsToWordSse2(WeighCubicBlockSse2(wx, wy, rows));
#else
    double sums[4];
    WeighCubicBlockPlain(wx, wy, rows, sums);
    return CubicSumsToWordPlain(sums);
#endif
}

}  // namespace paintcore
