#include "paintcore/ops/compositing_rows_sse2.h"

#ifdef __SSE2__

#include "paintcore/ops/stamp_style_spans.h"

#include <emmintrin.h>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace paintcore {

void NormalRowSse2(uint32_t* dst, const uint32_t* src, int n)
{
    assert(n <= 0 || (dst && src));
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Four clear words leave their pixels exactly ((d * 256) >> 8 = d).
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff)
            continue;
        // Four opaque words replace theirs exactly ((d * 1) >> 8 = 0).
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), OverFour(s, d, _mm_srli_epi32(s, 24)));
    }
    const int rest = n - i;
    if (rest == 0)
        return;
    // The last one to three words as one block through a copy: a view's
    // damage comes in narrow rows, where a word-by-word tail costs as much
    // as the blocks. The lanes past the row are dropped. Word by word, not
    // memcpy: a call for a few bytes costs more than the blend.
    uint32_t sourceWords[4] = {0, 0, 0, 0}, targetWords[4] = {0, 0, 0, 0};
    for (int k = 0; k < 3; ++k)
        if (k < rest) {
            sourceWords[k] = src[i + k];
            targetWords[k] = dst[i + k];
        }
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sourceWords));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(targetWords));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(targetWords), OverFour(s, d, _mm_srli_epi32(s, 24)));
    for (int k = 0; k < 3; ++k)
        if (k < rest)
            dst[i + k] = targetWords[k];
}

void NormalConstRowSse2(uint32_t* dst, uint32_t colour, int n)
{
    assert(n <= 0 || dst);
    const uint32_t alpha = colour >> 24;
    int i = 0;
    if (alpha == 255) {
        // An opaque colour replaces every pixel exactly ((d * 1) >> 8 = 0).
        for (; i < n; ++i)
            dst[i] = colour;
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_set1_epi32(int(colour));
    // The one weight, 256 - alpha, in every 16-bit lane.
    const __m128i w = _mm_set1_epi16(short(256 - alpha));
    for (; i + 8 <= n; i += 8) {
        const __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i + 4));
        const __m128i k0 = _mm_packus_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d0, zero), w), 8),
                                            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d0, zero), w), 8));
        const __m128i k1 = _mm_packus_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d1, zero), w), 8),
                                            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d1, zero), w), 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(s, k0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), _mm_adds_epu8(s, k1));
    }
    NormalConstRowPlain(dst + i, colour, n - i);
}

void OverRowSse2(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int n)
{
    assert(n <= 0 || (dst && src));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i m = coverage ? LoadCoverage4(coverage + i) : _mm_srli_epi32(s, 24);
        __m128i r = OverFour(s, d, m);
        const __m128i keep = _mm_cmpeq_epi32(m, zero);
        r = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), r);
    }
    OverRowPlain(dst + i, src + i, coverage ? coverage + i : nullptr, n - i);
}

void CoverageLerpRowSse2(uint32_t* dst, const uint32_t* src, uint32_t colour, const uint8_t* coverage, int n,
                         uint32_t g)
{
    assert(n <= 0 || (dst && coverage));
    assert(g <= 255);
    const __m128i rounding = _mm_set1_epi16(short(g));
    const __m128i constant = _mm_set1_epi32(int(colour));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = src ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)) : constant;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i m = LoadCoverage4(coverage + i);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), CoverageLerpFour(s, d, m, rounding));
    }
    // The last one to three pixels as four, padded (each pixel is blended on
    // its own): a dab's rows are a few pixels long.
    if (i < n) {
        const int rest = n - i;
        uint32_t d4[4] = {}, s4[4] = {};
        uint8_t c4[4] = {};
        for (int k = 0; k < rest; ++k) {
            d4[k] = dst[i + k];
            s4[k] = src ? src[i + k] : 0;
            c4[k] = coverage[i + k];
        }
        const __m128i s = src ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(s4)) : constant;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d4), CoverageLerpFour(s, d, LoadCoverage4(c4), rounding));
        for (int k = 0; k < rest; ++k)
            dst[i + k] = d4[k];
    }
}

void AddSaturateRowSse2(uint32_t* dst, const uint32_t* src, int n)
{
    assert(n <= 0 || (dst && src));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4));
        const __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(s0, d0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), _mm_adds_epu8(s1, d1));
    }
    if (i + 4 <= n) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_adds_epu8(s, d));
        i += 4;
    }
    AddSaturateRowPlain(dst + i, src + i, n - i);
}

void FillPastRowSse2(uint32_t* dst, uint32_t value, int n)
{
    assert(n <= 0 || dst);
    int i = 0;
    for (; i < n && (reinterpret_cast<uintptr_t>(dst + i) & 15) != 0; ++i)
        dst[i] = value;
    const __m128i v = _mm_set1_epi32(int(value));
    for (; i + 4 <= n; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), v);
    for (; i < n; ++i)
        dst[i] = value;
}

// The dabs of a stroke step a pixel or so, and groups that followed the dab
// would read four pixels the last dab wrote as parts of two groups, which
// waits for its writes to land: the dab is drawn in the page's own groups.
// The coverage bytes of a row, read as two words, are moved to the dab's
// place in its groups.
void DabGroupsLerpSse2(const DabGroupRows& dab)
{
    assert(dab.lead >= 0 && dab.lead < 4 && dab.width >= 1 && dab.width <= 12 && dab.g <= 255);
    const __m128i rounding = _mm_set1_epi16(short(dab.g));
    const __m128i colours = _mm_set1_epi32(int(dab.colour));
    const __m128i source = _mm_unpacklo_epi8(colours, _mm_setzero_si128());
    const int width = dab.width;
    const auto lowBytes = [](int count) { return count >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * count)) - 1; };
    const uint64_t withinFirst = lowBytes(width), withinSecond = width > 8 ? lowBytes(width - 8) : 0;
    const int spanned = (dab.lead + width + 3) >> 2;
    const int shift = 8 * dab.lead;
    uint32_t* base = dab.groups;
    const uint8_t* coverage = dab.coverage;
    for (int r = 0; r < dab.height; ++r, base += dab.pageWidth, coverage += dab.coverageStride) {
        uint64_t first = 0, second = 0;
        std::memcpy(&first, coverage, 8);
        if (width > 8)
            std::memcpy(&second, coverage + 8, 8);
        first &= withinFirst;
        second &= withinSecond;
        if ((first | second) == 0)
            continue;
        // The row's coverage in the dab's groups, up to four of them.
        const uint64_t groups[2] = {first << shift, shift ? second << shift | first >> (64 - shift) : second};
        for (int k = 0; k < spanned; ++k) {
            const uint32_t four = uint32_t(groups[k >> 1] >> (32 * (k & 1)));
            if (four != 0)
                CoverageLerpFourOfColour(base + 4 * k, four, colours, source, rounding);
        }
    }
}

// The stores past the caches are ordered with later ones only by a fence.
void FillPastDoneSse2() { _mm_sfence(); }

CompositingRows Sse2CompositingRows(const CompositingRows& fallback)
{
    CompositingRows rows = fallback;
    rows.over = OverRowSse2;
    rows.normal = NormalRowSse2;
    rows.normalConst = NormalConstRowSse2;
    rows.coverageLerp = CoverageLerpRowSse2;
    rows.dabGroupsLerp = DabGroupsLerpSse2;
    rows.marker = SpanMarkerBlendSSE;
    rows.addSaturate = AddSaturateRowSse2;
    rows.add = AddRowSse2;
    rows.overlay = OverlayRowSse2;
    rows.fillPast = FillPastRowSse2;
    rows.fillPastDone = FillPastDoneSse2;
    rows.sse2 = true;
    return rows;
}

}  // namespace paintcore

#endif
