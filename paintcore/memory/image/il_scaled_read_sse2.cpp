#include "paintcore/memory/image/il_scaled_read_rows.h"

#ifdef __SSE2__

#include <emmintrin.h>
#include <cstring>

namespace {

inline __m128i loadWord(const uint8_t* row, int64_t pos)
{
    int word;
    std::memcpy(&word, row + (pos >> 16) * 4, 4);
    return _mm_cvtsi32_si128(word);
}

inline __m128i loadPair(const uint8_t* row, int64_t pos)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + (pos >> 16) * 4));
}

// The low 16 bits of two positions, each over the four 16-bit lanes of its
// pixel: their high bytes are the horizontal weights.
inline __m128i lowBitsOfTwo(int64_t first, int64_t second)
{
    const __m128i w = _mm_cvtsi32_si128(static_cast<int>((first & 0xFFFF) | (second & 0xFFFF) << 16));
    const __m128i pairs = _mm_unpacklo_epi16(w, w);
    return _mm_unpacklo_epi32(pairs, pairs);
}

// The horizontal blend of the words at two positions and their right
// neighbours, in the 16-bit lanes of the result: the left words of both in the
// low half of `pairs`, the right ones in the high half. fx holds the weights.
// Every product and sum stays below 65536, so the 16-bit arithmetic is exact.
inline __m128i horizontalTwo(__m128i pairs, __m128i fx, __m128i gx)
{
    const __m128i zero = _mm_setzero_si128();
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pairs, zero), gx),
                                        _mm_mullo_epi16(_mm_unpackhi_epi8(pairs, zero), fx)),
                          8);
}

// bilinear4 at two positions. Without a second row (fy is 0) the vertical
// blend (t * 256) >> 8 is t itself.
template <bool twoRows>
inline __m128i bilinearTwo(const uint8_t* top, const uint8_t* below, int64_t p0, int64_t p1, __m128i fx, __m128i gy,
                           __m128i fy)
{
    const __m128i gx = _mm_sub_epi16(_mm_set1_epi16(256), fx);
    const __m128i t = horizontalTwo(_mm_unpacklo_epi32(loadPair(top, p0), loadPair(top, p1)), fx, gx);
    if (!twoRows)
        return t;
    const __m128i u = horizontalTwo(_mm_unpacklo_epi32(loadPair(below, p0), loadPair(below, p1)), fx, gx);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, gy), _mm_mullo_epi16(u, fy)), 8);
}

template <bool twoRows>
void bilinearRow(const uint8_t* top, const uint8_t* below, int64_t pos, int64_t step, uint32_t fy, uint8_t* out, int n)
{
    const __m128i fyv = _mm_set1_epi16(static_cast<short>(fy));
    const __m128i gyv = _mm_set1_epi16(static_cast<short>(256 - fy));
    // The positions' low bits advance in the lanes, wrapping as the
    // positions carry into their whole part.
    const __m128i advance = _mm_set1_epi16(static_cast<short>((4 * step) & 0xFFFF));
    __m128i low01 = lowBitsOfTwo(pos, pos + step), low23 = lowBitsOfTwo(pos + 2 * step, pos + 3 * step);
    int k = 0;
    for (; k + 4 <= n; k += 4, pos += 4 * step) {
        const __m128i first = bilinearTwo<twoRows>(top, below, pos, pos + step, _mm_srli_epi16(low01, 8), gyv, fyv);
        const __m128i second =
            bilinearTwo<twoRows>(top, below, pos + 2 * step, pos + 3 * step, _mm_srli_epi16(low23, 8), gyv, fyv);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 4), _mm_packus_epi16(first, second));
        low01 = _mm_add_epi16(low01, advance);
        low23 = _mm_add_epi16(low23, advance);
    }
    Bilinear4RowPlain(top, below, pos, step, fy, out + k * 4, n - k);
}

}  // namespace

void Bilinear4RowSse2(const uint8_t* top, const uint8_t* below, int64_t pos, int64_t step, uint32_t fy, uint8_t* out,
                      int n)
{
    if (fy == 0)
        bilinearRow<false>(top, below, pos, step, fy, out, n);
    else
        bilinearRow<true>(top, below, pos, step, fy, out, n);
}

void Nearest4RowSse2(const uint8_t* row, int64_t pos, int64_t step, uint8_t* out, int n)
{
    int k = 0;
    for (; k + 4 <= n; k += 4, pos += 4 * step) {
        const __m128i w0 = loadWord(row, pos), w1 = loadWord(row, pos + step);
        const __m128i w2 = loadWord(row, pos + 2 * step), w3 = loadWord(row, pos + 3 * step);
        const __m128i v = _mm_unpacklo_epi64(_mm_unpacklo_epi32(w0, w1), _mm_unpacklo_epi32(w2, w3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 4), v);
    }
    Nearest4RowPlain(row, pos, step, out + k * 4, n - k);
}

ilScaledReadRows Sse2ScaledReadRows(const ilScaledReadRows& fallback)
{
    ilScaledReadRows rows = fallback;
    rows.nearest4 = Nearest4RowSse2;
    rows.bilinear4 = Bilinear4RowSse2;
    rows.sse2 = true;
    return rows;
}

#endif
