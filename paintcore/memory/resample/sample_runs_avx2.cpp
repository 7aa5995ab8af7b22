#include "paintcore/memory/resample/sample_runs.h"

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))

#include "paintcore/memory/tiled/tiled_geometry.h"

#include <immintrin.h>
#include <algorithm>
#include <cmath>

// Eight samples a round. The functions are compiled for AVX2 one by one, so
// the rest of the library keeps the baseline; the dispatch picks them only
// on a processor that has AVX2. Their results are the SSE2 runs' to the bit:
// the positions are added one by one as pairs of doubles, exactly as those
// runs add them, and only the work on eight known positions is wider.

namespace paintcore {

namespace {

static_assert(kyTiledImage::kTileSize == 1 << 7, "rows of a tile are 128 words apart");

// The eight positions of a round as the line reaches them, each the previous
// plus the step, and the position after them.
struct RoundPositions {
    __m256d u0, v0;  // samples 0 to 3
    __m256d u1, v1;  // samples 4 to 7
    __m128d next;
};

__attribute__((target("avx2"))) inline RoundPositions roundPositions(__m128d at, __m128d step)
{
    const __m128d p1 = _mm_add_pd(at, step), p2 = _mm_add_pd(p1, step), p3 = _mm_add_pd(p2, step);
    const __m128d p4 = _mm_add_pd(p3, step), p5 = _mm_add_pd(p4, step), p6 = _mm_add_pd(p5, step);
    const __m128d p7 = _mm_add_pd(p6, step);
    // [u0 v0 u2 v2] beside [u1 v1 u3 v3] unpack to [u0 u1 u2 u3] and the v's.
    const __m256d even0 = _mm256_insertf128_pd(_mm256_castpd128_pd256(at), p2, 1);
    const __m256d odd0 = _mm256_insertf128_pd(_mm256_castpd128_pd256(p1), p3, 1);
    const __m256d even1 = _mm256_insertf128_pd(_mm256_castpd128_pd256(p4), p6, 1);
    const __m256d odd1 = _mm256_insertf128_pd(_mm256_castpd128_pd256(p5), p7, 1);
    return RoundPositions{_mm256_unpacklo_pd(even0, odd0), _mm256_unpackhi_pd(even0, odd0),
                          _mm256_unpacklo_pd(even1, odd1), _mm256_unpackhi_pd(even1, odd1), _mm_add_pd(p7, step)};
}

// The integer parts of four positions as ints and as doubles, rounded as
// the SSE2 runs round them: with kFloor, towards minus infinity as
// floorToInt rounds (wrapping the same way below the int range); without
// it, towards zero, which is the same at or above 0.
template <bool kFloor>
__attribute__((target("avx2"))) inline __m128i wholeQuad(__m256d p, __m256d& whole)
{
    const __m128i t = _mm256_cvttpd_epi32(p);
    whole = _mm256_cvtepi32_pd(t);
    if (!kFloor)
        return t;
    const __m256d below = _mm256_cmp_pd(p, whole, _CMP_LT_OQ);
    whole = _mm256_sub_pd(whole, _mm256_and_pd(below, _mm256_set1_pd(1.0)));
    // Each 64-bit mask's low half is -1 where the position lay below.
    const __m128 masks = _mm_shuffle_ps(_mm256_castps256_ps128(_mm256_castpd_ps(below)),
                                        _mm256_extractf128_ps(_mm256_castpd_ps(below), 1), _MM_SHUFFLE(2, 0, 2, 0));
    return _mm_add_epi32(t, _mm_castps_si128(masks));
}

// The integer parts of eight positions, samples in order.
template <bool kFloor>
__attribute__((target("avx2"))) inline __m256i wholeEight(__m256d first, __m256d second)
{
    __m256d whole;
    const __m128i low = wholeQuad<kFloor>(first, whole);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), wholeQuad<kFloor>(second, whole), 1);
}

// The integer parts and the weights 255 x (p - integer part), truncated, of
// eight positions.
template <bool kFloor>
__attribute__((target("avx2"))) inline void stepEight(__m256d first, __m256d second, __m256i& whole, __m256i& weight)
{
    const __m256d scale = _mm256_set1_pd(255);
    __m256d w0, w1;
    const __m128i i0 = wholeQuad<kFloor>(first, w0), i1 = wholeQuad<kFloor>(second, w1);
    whole = _mm256_inserti128_si256(_mm256_castsi128_si256(i0), i1, 1);
    const __m128i f0 = _mm256_cvttpd_epi32(_mm256_mul_pd(scale, _mm256_sub_pd(first, w0)));
    const __m128i f1 = _mm256_cvttpd_epi32(_mm256_mul_pd(scale, _mm256_sub_pd(second, w1)));
    weight = _mm256_inserti128_si256(_mm256_castsi128_si256(f0), f1, 1);
}

// How many of the eight positions (x, y), from the first, lie in the part
// that starts at (left, bottom): 8 when all do.
__attribute__((target("avx2"))) inline int leadingInside(__m256i x, __m256i y, __m256i left, __m256i bottom,
                                                         __m256i spanX, __m256i spanY)
{
    const __m256i none = _mm256_set1_epi32(-1);
    const __m256i dx = _mm256_sub_epi32(x, left), dy = _mm256_sub_epi32(y, bottom);
    const __m256i inside =
        _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(dx, none), _mm256_cmpgt_epi32(spanX, dx)),
                         _mm256_and_si256(_mm256_cmpgt_epi32(dy, none), _mm256_cmpgt_epi32(spanY, dy)));
    const unsigned lanes = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(inside)));
    return __builtin_ctz(~lanes);
}

// The weights of samples (a, b | c, d), 32-bit lanes 0, 1 | 4, 5 of the
// source, over the 16-bit lanes of their channels (a's in the four lowest).
__attribute__((target("avx2"))) inline __m256i spreadLow(__m256i w)
{
    w = _mm256_unpacklo_epi32(w, w);
    return _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
}

// The same for lanes 2, 3 | 6, 7.
__attribute__((target("avx2"))) inline __m256i spreadHigh(__m256i w)
{
    w = _mm256_unpackhi_epi32(w, w);
    return _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
}

// The two words of a block's row for two samples, side by side.
__attribute__((target("avx2"))) inline __m128i rowPair(const uint32_t* first, const uint32_t* second)
{
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second)));
}

// Four samples' blocks (a, b in the low half, c, d in the high), weighed as
// bilinear4 weighs them: 16-bit lanes, no product or sum above 65280.
__attribute__((target("avx2"))) inline __m256i blendQuad(const uint32_t* a, const uint32_t* b, const uint32_t* c,
                                                         const uint32_t* d, __m256i fx, __m256i fy)
{
    constexpr int kSide = kyTiledImage::kTileSize;
    const __m256i zero = _mm256_setzero_si256(), whole = _mm256_set1_epi16(256);
    const __m256i gx = _mm256_sub_epi16(whole, fx), gy = _mm256_sub_epi16(whole, fy);
    const __m256i upper = _mm256_inserti128_si256(_mm256_castsi128_si256(rowPair(a, b)), rowPair(c, d), 1);
    const __m256i lower = _mm256_inserti128_si256(_mm256_castsi128_si256(rowPair(a + kSide, b + kSide)),
                                                  rowPair(c + kSide, d + kSide), 1);
    // In each half, the left words of both samples low, the right ones high.
    const __m256i up = _mm256_shuffle_epi32(upper, _MM_SHUFFLE(3, 1, 2, 0));
    const __m256i down = _mm256_shuffle_epi32(lower, _MM_SHUFFLE(3, 1, 2, 0));
    const __m256i t = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(up, zero), gx),
                                                         _mm256_mullo_epi16(_mm256_unpackhi_epi8(up, zero), fx)),
                                        8);
    const __m256i u = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(down, zero), gx),
                                                         _mm256_mullo_epi16(_mm256_unpackhi_epi8(down, zero), fx)),
                                        8);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(t, gy), _mm256_mullo_epi16(u, fy)), 8);
}

// The words' offsets from the tile's origin of eight positions.
__attribute__((target("avx2"))) inline void storeOffsets(__m256i x, __m256i y, __m256i originX, __m256i originY,
                                                         int32_t* offsets)
{
    _mm256_store_si256(
        reinterpret_cast<__m256i*>(offsets),
        _mm256_add_epi32(_mm256_slli_epi32(_mm256_sub_epi32(y, originY), 7), _mm256_sub_epi32(x, originX)));
}

// The rows of a tile lie 512 bytes apart, so a turned line reaches new
// cache lines every sample or two, and a bilinear run waits on memory more
// than it computes: each round asks for the two rows' lines of the blocks
// some way ahead (the step times `samples` from each of this round's
// blocks, clamped to the tile), which changes no word written. A run's
// first round also asks for the round after it, which nothing asked for
// before, so that a tile's first blocks are waited on together. The
// nearest run, with one line a sample, measured no gain from it.
class BlockLinesAhead {
public:
    __attribute__((target("avx2"))) BlockLinesAhead(const SampleLine& line, int samples)
        : step(_mm256_set1_epi32(words(samples * line.dv) * kyTiledImage::kTileSize + words(samples * line.du))),
          last(_mm256_set1_epi32(kyTiledImage::kTileSize * (kyTiledImage::kTileSize - 1) - 1))
    {}

    __attribute__((target("avx2"))) void fetch(const uint32_t* origin, const int32_t* offsets) const
    {
        alignas(32) int32_t ahead[8];
        const __m256i at = _mm256_add_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(offsets)), step);
        _mm256_store_si256(reinterpret_cast<__m256i*>(ahead),
                           _mm256_min_epi32(_mm256_max_epi32(at, _mm256_setzero_si256()), last));
        for (const int32_t offset : ahead) {
            __builtin_prefetch(origin + offset);
            __builtin_prefetch(origin + offset + kyTiledImage::kTileSize);
        }
    }

private:
    // Further than a tile's side is as good as anywhere outside it.
    static int words(double distance)
    {
        constexpr double kFar = kyTiledImage::kTileSize;
        return static_cast<int>(std::lrint(std::max(-kFar, std::min(kFar, distance))));
    }

    __m256i step, last;
};

// Leaves the line at sample k of a round (k < 8), as adding the step k
// times reached it.
__attribute__((target("avx2"))) inline void keepPosition(const RoundPositions& p, int k, SampleLine& line)
{
    alignas(32) double u[8], v[8];
    _mm256_store_pd(u, p.u0);
    _mm256_store_pd(u + 4, p.u1);
    _mm256_store_pd(v, p.v0);
    _mm256_store_pd(v + 4, p.v1);
    line.u = u[k];
    line.v = v[k];
}

// The words of eight samples' blocks at the offsets from the tile's origin,
// with their weights. Samples 0, 1, 4, 5 and 2, 3, 6, 7 are blended
// together: the pack then lays them in order.
__attribute__((target("avx2"))) inline void blendEight(const uint32_t* origin, const int32_t* o, __m256i wx, __m256i wy,
                                                       uint32_t* into)
{
    const __m256i first =
        blendQuad(origin + o[0], origin + o[1], origin + o[4], origin + o[5], spreadLow(wx), spreadLow(wy));
    const __m256i second =
        blendQuad(origin + o[2], origin + o[3], origin + o[6], origin + o[7], spreadHigh(wx), spreadHigh(wy));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(into), _mm256_packus_epi16(first, second));
}

// A round's last samples, the first `kept` of eight (0 < kept < 8): the
// blocks of the others are not read, the words are made as a whole round
// makes them and only the kept ones are written. A line's end and its
// first block outside the part both stay on the wide road this way rather
// than falling back to narrower runs.
__attribute__((target("avx2"))) inline void blendFirst(int kept, const uint32_t* origin, int32_t* o, __m256i wx,
                                                       __m256i wy, uint32_t* out)
{
    for (int k = kept; k < 8; ++k)
        o[k] = o[0];
    alignas(32) uint32_t words[8];
    blendEight(origin, o, wx, wy, words);
    for (int k = 0; k < kept; ++k)
        out[k] = words[k];
}

// Eight samples a round while all eight blocks lie in the part, then the
// samples of the last round up to its first block outside it or the line's
// end.
template <bool kFloor>
__attribute__((target("avx2"))) int bilinearAvx2(const TilePart& tile, SampleLine& line, uint32_t* out, int count)
{
    const __m128d step = _mm_set_pd(line.dv, line.du);
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256i left = _mm256_set1_epi32(tile.left + 1), bottom = _mm256_set1_epi32(tile.bottom + 1);
    const __m256i spanX = _mm256_set1_epi32(static_cast<int>(tile.spanX));
    const __m256i spanY = _mm256_set1_epi32(static_cast<int>(tile.spanY));
    const __m256i originX = _mm256_set1_epi32(tile.originX + 1), originY = _mm256_set1_epi32(tile.originY + 1);
    const uint32_t* const origin = tile.origin;
    __m128d at = _mm_set_pd(line.v, line.u);
    const BlockLinesAhead ahead(line, 16), nextRound(line, 8);
    for (int n = 0;; n += 8) {
        // x and y each gain 0.5 as the filter's step does.
        const RoundPositions p = roundPositions(at, step);
        __m256i ix, iy, wx, wy;
        stepEight<kFloor>(_mm256_add_pd(p.u0, half), _mm256_add_pd(p.u1, half), ix, wx);
        stepEight<kFloor>(_mm256_add_pd(p.v0, half), _mm256_add_pd(p.v1, half), iy, wy);
        const int kept = std::min(leadingInside(ix, iy, left, bottom, spanX, spanY), count - n);
        if (kept <= 0) {
            keepPosition(p, 0, line);
            return n;
        }
        alignas(32) int32_t o[8];
        storeOffsets(ix, iy, originX, originY, o);
        if (kept < 8) {
            blendFirst(kept, origin, o, wx, wy, out + n);
            keepPosition(p, kept, line);
            return n + kept;
        }
        if (n == 0)
            nextRound.fetch(origin, o);
        ahead.fetch(origin, o);
        blendEight(origin, o, wx, wy, out + n);
        at = p.next;
    }
}

// As bilinearAvx2, for the pixels themselves; a pixel is one load, so the
// last round's kept ones are read directly.
template <bool kFloor>
__attribute__((target("avx2"))) int nearestAvx2(const TilePart& tile, SampleLine& line, uint32_t* out, int count)
{
    const __m128d step = _mm_set_pd(line.dv, line.du);
    const __m256i left = _mm256_set1_epi32(tile.left), bottom = _mm256_set1_epi32(tile.bottom);
    const __m256i spanX = _mm256_set1_epi32(static_cast<int>(tile.spanX));
    const __m256i spanY = _mm256_set1_epi32(static_cast<int>(tile.spanY));
    const __m256i originX = _mm256_set1_epi32(tile.originX), originY = _mm256_set1_epi32(tile.originY);
    const uint32_t* const origin = tile.origin;
    __m128d at = _mm_set_pd(line.v, line.u);
    for (int n = 0;; n += 8) {
        const RoundPositions p = roundPositions(at, step);
        const __m256i ix = wholeEight<kFloor>(p.u0, p.u1), iy = wholeEight<kFloor>(p.v0, p.v1);
        const int kept = std::min(leadingInside(ix, iy, left, bottom, spanX, spanY), count - n);
        if (kept <= 0) {
            keepPosition(p, 0, line);
            return n;
        }
        alignas(32) int32_t o[8];
        storeOffsets(ix, iy, originX, originY, o);
        for (int k = 0; k < kept; ++k)
            out[n + k] = origin[o[k]];
        if (kept < 8) {
            keepPosition(p, kept, line);
            return n + kept;
        }
        at = p.next;
    }
}

}  // namespace

int NearestRunAvx2(const TilePart& tile, SampleLine& line, uint32_t* out, int count)
{
    if (PartTruncatesPixelsToFloors(tile))
        return nearestAvx2<false>(tile, line, out, count);
    return nearestAvx2<true>(tile, line, out, count);
}

int BilinearRunAvx2(const TilePart& tile, SampleLine& line, uint32_t* out, int count)
{
    if (PartTruncatesBlocksToFloors(tile))
        return bilinearAvx2<false>(tile, line, out, count);
    return bilinearAvx2<true>(tile, line, out, count);
}

}  // namespace paintcore

#endif
