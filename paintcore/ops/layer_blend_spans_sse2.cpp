#include "paintcore/ops/compositing_rows_sse2.h"

#ifdef __SSE2__

#include "paintcore/ops/layer_blend_spans.h"

#include <emmintrin.h>
#include <array>
#include <cassert>

// The Add and Overlay modes with the four channels of two pixels in the
// 16-bit lanes of one register. Every product of the plain forms is at most
// 256 * 255, so 16-bit multiplies give them exactly; a byte operand moved to
// the high byte of its lane turns the high half of a product into the
// product shifted down by 8. Un-premultiplying keeps bits 8..15 of a wider
// product, which the same high half holds below the byte it drops.

namespace paintcore {

namespace {

// Per alpha, the un-premultiply factors of the colour lanes beside 256 for
// the alpha lane, which keeps the channel as it is. Alpha 0 keeps the whole
// pixel, so its colour lanes get 256 as well.
const std::array<uint64_t, 256>& laneFactors()
{
    static const std::array<uint64_t, 256> table = [] {
        std::array<uint64_t, 256> t{};
        const auto& factors = UnpremultiplyFactorTable();
        for (int a = 0; a < 256; ++a) {
            const uint64_t g = a == 0 ? 256 : factors[a];
            t[a] = g | g << 16 | g << 32 | uint64_t(256) << 48;
        }
        return t;
    }();
    return table;
}

inline __m128i factorsOf(const std::array<uint64_t, 256>& factors, uint32_t pixel)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&factors[pixel >> 24]));
}

// The factors of four pixels, two per register; one look-up when all four
// share their alpha, as the pixels of opaque or clear runs do.
inline void factorsOfFour(const std::array<uint64_t, 256>& factors, const uint32_t* p, __m128i& low, __m128i& high)
{
    if (((p[0] ^ p[1]) | (p[0] ^ p[2]) | (p[0] ^ p[3])) >> 24 == 0) {
        low = high = _mm_unpacklo_epi64(factorsOf(factors, p[0]), factorsOf(factors, p[0]));
        return;
    }
    low = _mm_unpacklo_epi64(factorsOf(factors, p[0]), factorsOf(factors, p[1]));
    high = _mm_unpacklo_epi64(factorsOf(factors, p[2]), factorsOf(factors, p[3]));
}

// The alpha lane of each pixel in all four of its lanes.
inline __m128i alphaLanes(__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }

// (a * b) >> 8 for lanes whose product fits 16 bits.
inline __m128i mulShift8(__m128i a, __m128i b) { return _mm_srli_epi16(_mm_mullo_epi16(a, b), 8); }

// (a * b) >> 8 with a given as a << 8.
inline __m128i mulHigh(__m128i aHigh, __m128i b) { return _mm_mulhi_epu16(aHigh, b); }

inline __m128i min255(__m128i v) { return _mm_min_epi16(v, _mm_set1_epi16(255)); }

// The colour lanes of `colour`, the alpha lane of `alpha`.
inline __m128i withAlpha(__m128i colour, __m128i alpha)
{
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    return _mm_or_si128(_mm_andnot_si128(alphaLane, colour), _mm_and_si128(alphaLane, alpha));
}

// x + 1 where x >= 128 (x at most 255).
inline __m128i roundUpHalf(__m128i x) { return _mm_add_epi16(x, _mm_srli_epi16(x, 7)); }

// Two pixels: their channels, shifted up by 8 in each lane, and the same
// un-premultiplied.
struct TwoPixels {
    __m128i high, straight;
    TwoPixels(__m128i bytes, __m128i factors, bool upper)
    {
        const __m128i zero = _mm_setzero_si128();
        high = upper ? _mm_unpackhi_epi8(zero, bytes) : _mm_unpacklo_epi8(zero, bytes);
        straight = _mm_and_si128(mulHigh(high, factors), _mm_set1_epi16(0xFF));
    }
};

// The alpha lane follows the colour formula with the alpha terms in place of
// the colour ones: h's alpha lane is the source laid over the destination,
// and the product chain's alpha lane, fed J, gives the result's alpha term.
inline __m128i addTwo(const TwoPixels& s, const TwoPixels& d)
{
    const __m128i w256 = _mm_set1_epi16(256);
    const __m128i sa = alphaLanes(s.high), da = alphaLanes(d.high);
    const __m128i notDa = _mm_sub_epi16(w256, _mm_srli_epi16(da, 8));
    const __m128i J = min255(_mm_add_epi16(_mm_srli_epi16(sa, 8), _mm_srli_epi16(da, 8)));
    const __m128i h = min255(_mm_add_epi16(_mm_srli_epi16(d.high, 8), mulHigh(s.high, notDa)));
    const __m128i B = min255(_mm_add_epi16(s.straight, d.straight));
    const __m128i t = withAlpha(mulShift8(roundUpHalf(J), B), J);
    const __m128i R = mulHigh(da, mulHigh(sa, t));
    const __m128i M = _mm_sub_epi16(w256, alphaLanes(R));
    return _mm_add_epi16(R, mulShift8(M, h));  // the caller's pack limits to 255
}

inline __m128i overlayTwo(const TwoPixels& s, const TwoPixels& d)
{
    const __m128i w256 = _mm_set1_epi16(256);
    // The smaller alpha: bytes compare alike in the high byte of each lane.
    const __m128i alpha = _mm_srli_epi16(alphaLanes(_mm_min_epu8(s.high, d.high)), 8);
    // Below 128 the doubled product; from 128 the screen of the doubled
    // excess. Each lane takes one, the other's products may wrap.
    const __m128i su = s.straight, doubled = _mm_add_epi16(d.straight, d.straight);
    const __m128i dark = mulShift8(doubled, su);
    const __m128i K = _mm_sub_epi16(doubled, w256);
    const __m128i light = min255(_mm_sub_epi16(_mm_add_epi16(su, K), mulShift8(su, K)));
    const __m128i isDark = _mm_cmplt_epi16(d.straight, _mm_set1_epi16(128));
    const __m128i B = _mm_or_si128(_mm_and_si128(isDark, dark), _mm_andnot_si128(isDark, light));
    const __m128i blended = withAlpha(mulShift8(roundUpHalf(alpha), B), alpha);
    const __m128i x = min255(_mm_add_epi16(blended, mulHigh(d.high, _mm_sub_epi16(w256, alpha))));
    return _mm_add_epi16(x, mulHigh(s.high, _mm_sub_epi16(w256, alphaLanes(x))));
}

// Runs `two` over four pixels at a time; pixels whose source word matches
// `skipMask` against zero keep their destination.
template <class Two, class PlainRow>
void layerRow(uint32_t* dst, const uint32_t* src, int n, uint32_t skipMask, const Two& two, const PlainRow& plain)
{
    assert(n <= 0 || (dst && src));
    const auto& factors = laneFactors();
    const __m128i zero = _mm_setzero_si128(), skipBits = _mm_set1_epi32(int(skipMask));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i skip = _mm_cmpeq_epi32(_mm_and_si128(s, skipBits), zero);
        if (_mm_movemask_epi8(skip) == 0xFFFF)
            continue;
        __m128i sfLow, sfHigh, dfLow, dfHigh;
        factorsOfFour(factors, src + i, sfLow, sfHigh);
        factorsOfFour(factors, dst + i, dfLow, dfHigh);
        const __m128i low = two(TwoPixels(s, sfLow, false), TwoPixels(d, dfLow, false));
        const __m128i high = two(TwoPixels(s, sfHigh, true), TwoPixels(d, dfHigh, true));
        const __m128i r = _mm_packus_epi16(low, high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_and_si128(skip, d), _mm_andnot_si128(skip, r)));
    }
    plain(dst + i, src + i, n - i);
}

}  // namespace

void AddRowSse2(uint32_t* dst, const uint32_t* src, int n) { layerRow(dst, src, n, 0x00FFFFFFu, addTwo, AddRowPlain); }

void OverlayRowSse2(uint32_t* dst, const uint32_t* src, int n)
{
    layerRow(dst, src, n, 0xFFFFFFFFu, overlayTwo, OverlayRowPlain);
}

}  // namespace paintcore

#endif
