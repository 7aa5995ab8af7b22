#include "paintcore/memory/resample/sample_runs.h"

#ifdef __SSE2__

#include "paintcore/memory/tiled/tiled_geometry.h"

#include <emmintrin.h>

namespace paintcore {

namespace {

static_assert(kyTiledImage::kTileSize == 1 << 7, "rows of a tile are 128 words apart");

// The integer parts of a pair of positions as two ints (lanes 0 and 1) and
// as doubles. With kFloor, towards minus infinity as floorToInt rounds;
// without it, towards zero, which is the same for every position at or
// above 0.
template <bool kFloor>
inline __m128i wholePair(__m128d p, __m128d& whole)
{
    const __m128i t = _mm_cvttpd_epi32(p);
    whole = _mm_cvtepi32_pd(t);
    if (!kFloor)
        return t;
    const __m128d below = _mm_cmplt_pd(p, whole);
    whole = _mm_sub_pd(whole, _mm_and_pd(below, _mm_set1_pd(1.0)));
    // The 64-bit masks' low halves are -1 where the position lay below.
    return _mm_add_epi32(t, _mm_shuffle_epi32(_mm_castpd_si128(below), _MM_SHUFFLE(3, 3, 2, 0)));
}

// Positions p of two samples: their integer parts and the weights
// 255 x (p - integer part), truncated, in lanes 0 and 1.
template <bool kFloor>
inline void stepPair(__m128d p, __m128i& whole, __m128i& weight)
{
    __m128d w;
    whole = wholePair<kFloor>(p, w);
    weight = _mm_cvttpd_epi32(_mm_mul_pd(_mm_set1_pd(255), _mm_sub_pd(p, w)));
}

// Two samples' weights (32-bit lanes 0 and 1) over the 16-bit lanes of
// their channels: the first's in the low four lanes, the second's in the
// high four.
inline __m128i spreadPair(__m128i w)
{
    w = _mm_unpacklo_epi32(w, w);
    return _mm_or_si128(w, _mm_slli_epi32(w, 16));
}

// Two samples' blocks, their four words each as [upper left, upper right]
// and [lower left, lower right] in a row pair, weighed as bilinear4 weighs
// them: 16-bit lanes, no product or sum above 65280.
inline __m128i blendPair(const uint32_t* first, const uint32_t* second, __m128i fx, __m128i gx, __m128i fy, __m128i gy)
{
    constexpr int kSide = kyTiledImage::kTileSize;
    const __m128i zero = _mm_setzero_si128();
    const __m128i upper = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second)));
    const __m128i lower = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + kSide)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second + kSide)));
    // Left words of both samples in the low half, right words in the high.
    const __m128i up = _mm_shuffle_epi32(upper, _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i down = _mm_shuffle_epi32(lower, _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i t = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(up, zero), gx),
                                                   _mm_mullo_epi16(_mm_unpackhi_epi8(up, zero), fx)),
                                     8);
    const __m128i u = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(down, zero), gx),
                                                   _mm_mullo_epi16(_mm_unpackhi_epi8(down, zero), fx)),
                                     8);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, gy), _mm_mullo_epi16(u, fy)), 8);
}

// Four samples a round while all four blocks lie in the part; the plain
// run takes the rest of the line from the first round that leaves it.
template <bool kFloor>
int bilinearSse2(const TilePart& tile, SampleLine& line, uint32_t* out, int count)
{
    const __m128d step = _mm_set_pd(line.dv, line.du), half = _mm_set1_pd(0.5);
    const __m128i left = _mm_set1_epi32(tile.left + 1), bottom = _mm_set1_epi32(tile.bottom + 1);
    const __m128i spanX = _mm_set1_epi32(static_cast<int>(tile.spanX));
    const __m128i spanY = _mm_set1_epi32(static_cast<int>(tile.spanY));
    const __m128i originX = _mm_set1_epi32(tile.originX + 1), originY = _mm_set1_epi32(tile.originY + 1);
    const __m128i none = _mm_set1_epi32(-1), whole = _mm_set1_epi16(256);
    __m128d at = _mm_set_pd(line.v, line.u);
    int n = 0;
    for (; n + 4 <= count; n += 4) {
        // Four positions, each the previous plus the step, as the line adds
        // them; x and y each gain 0.5 as the filter's step does.
        const __m128d p1 = _mm_add_pd(at, step), p2 = _mm_add_pd(p1, step), p3 = _mm_add_pd(p2, step);
        const __m128d q0 = _mm_add_pd(at, half), q1 = _mm_add_pd(p1, half), q2 = _mm_add_pd(p2, half),
                      q3 = _mm_add_pd(p3, half);
        __m128i ix01, ix23, iy01, iy23, wx01, wx23, wy01, wy23;
        stepPair<kFloor>(_mm_unpacklo_pd(q0, q1), ix01, wx01);
        stepPair<kFloor>(_mm_unpacklo_pd(q2, q3), ix23, wx23);
        stepPair<kFloor>(_mm_unpackhi_pd(q0, q1), iy01, wy01);
        stepPair<kFloor>(_mm_unpackhi_pd(q2, q3), iy23, wy23);
        const __m128i ix = _mm_unpacklo_epi64(ix01, ix23), iy = _mm_unpacklo_epi64(iy01, iy23);
        // Every block's top-left word in the tile's part, or the rest is
        // left to the plain loop, which stops where the first one is not.
        const __m128i dx = _mm_sub_epi32(ix, left), dy = _mm_sub_epi32(iy, bottom);
        const __m128i inside = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(dx, none), _mm_cmpgt_epi32(spanX, dx)),
                                             _mm_and_si128(_mm_cmpgt_epi32(dy, none), _mm_cmpgt_epi32(spanY, dy)));
        if (_mm_movemask_epi8(inside) != 0xffff)
            break;
        alignas(16) int32_t offsets[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(offsets),
                        _mm_add_epi32(_mm_slli_epi32(_mm_sub_epi32(iy, originY), 7), _mm_sub_epi32(ix, originX)));
        // Each sample's weights in the four lanes of its channels.
        const __m128i fx01 = spreadPair(wx01);
        const __m128i fx23 = spreadPair(wx23);
        const __m128i fy01 = spreadPair(wy01);
        const __m128i fy23 = spreadPair(wy23);
        const __m128i first = blendPair(tile.origin + offsets[0], tile.origin + offsets[1], fx01,
                                        _mm_sub_epi16(whole, fx01), fy01, _mm_sub_epi16(whole, fy01));
        const __m128i second = blendPair(tile.origin + offsets[2], tile.origin + offsets[3], fx23,
                                         _mm_sub_epi16(whole, fx23), fy23, _mm_sub_epi16(whole, fy23));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm_packus_epi16(first, second));
        at = _mm_add_pd(p3, step);
    }
    double position[2];
    _mm_storeu_pd(position, at);
    line.u = position[0];
    line.v = position[1];
    return n + BilinearRunPlain(tile, line, out + n, count - n);
}

// As bilinearSse2, for the pixels themselves.
template <bool kFloor>
int nearestSse2(const TilePart& tile, SampleLine& line, uint32_t* out, int count)
{
    const __m128d step = _mm_set_pd(line.dv, line.du);
    const __m128i left = _mm_set1_epi32(tile.left), bottom = _mm_set1_epi32(tile.bottom);
    const __m128i spanX = _mm_set1_epi32(static_cast<int>(tile.spanX));
    const __m128i spanY = _mm_set1_epi32(static_cast<int>(tile.spanY));
    const __m128i originX = _mm_set1_epi32(tile.originX), originY = _mm_set1_epi32(tile.originY);
    const __m128i none = _mm_set1_epi32(-1);
    __m128d at = _mm_set_pd(line.v, line.u);
    int n = 0;
    for (; n + 4 <= count; n += 4) {
        const __m128d p1 = _mm_add_pd(at, step), p2 = _mm_add_pd(p1, step), p3 = _mm_add_pd(p2, step);
        __m128d whole;
        const __m128i ix = _mm_unpacklo_epi64(wholePair<kFloor>(_mm_unpacklo_pd(at, p1), whole),
                                              wholePair<kFloor>(_mm_unpacklo_pd(p2, p3), whole));
        const __m128i iy = _mm_unpacklo_epi64(wholePair<kFloor>(_mm_unpackhi_pd(at, p1), whole),
                                              wholePair<kFloor>(_mm_unpackhi_pd(p2, p3), whole));
        const __m128i dx = _mm_sub_epi32(ix, left), dy = _mm_sub_epi32(iy, bottom);
        const __m128i inside = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(dx, none), _mm_cmpgt_epi32(spanX, dx)),
                                             _mm_and_si128(_mm_cmpgt_epi32(dy, none), _mm_cmpgt_epi32(spanY, dy)));
        if (_mm_movemask_epi8(inside) != 0xffff)
            break;
        alignas(16) int32_t offsets[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(offsets),
                        _mm_add_epi32(_mm_slli_epi32(_mm_sub_epi32(iy, originY), 7), _mm_sub_epi32(ix, originX)));
        out[n] = tile.origin[offsets[0]];
        out[n + 1] = tile.origin[offsets[1]];
        out[n + 2] = tile.origin[offsets[2]];
        out[n + 3] = tile.origin[offsets[3]];
        at = _mm_add_pd(p3, step);
    }
    double position[2];
    _mm_storeu_pd(position, at);
    line.u = position[0];
    line.v = position[1];
    return n + NearestRunPlain(tile, line, out + n, count - n);
}

}  // namespace

int NearestRunSse2(const TilePart& tile, SampleLine& line, uint32_t* out, int count)
{
    if (PartTruncatesPixelsToFloors(tile))
        return nearestSse2<false>(tile, line, out, count);
    return nearestSse2<true>(tile, line, out, count);
}

int BilinearRunSse2(const TilePart& tile, SampleLine& line, uint32_t* out, int count)
{
    if (PartTruncatesBlocksToFloors(tile))
        return bilinearSse2<false>(tile, line, out, count);
    return bilinearSse2<true>(tile, line, out, count);
}

}  // namespace paintcore

#endif
