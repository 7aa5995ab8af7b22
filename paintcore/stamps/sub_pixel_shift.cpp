#include "paintcore/stamps/sub_pixel_shift.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace paintcore {

void ShiftCoveragePlain(const uint8_t* mask, int w, int h, int channels, int fx, int fy, uint8_t* out, int outStride,
                        ShiftScratch& scratch)
{
    assert(fx >= 0 && fx <= 255 && fy >= 0 && fy <= 255 && outStride > w);
    const int ax = 255 - fx, bx = 256 - ax;
    const int ay = 255 - fy, by = 256 - ay;
    const int W = w + 1, H = h + 1;
    // Sum rows 0 and h + 1 belong to the frame and weigh nothing.
    std::vector<int32_t>& rowSums = scratch.sums;
    rowSums.assign(static_cast<size_t>(W) * (h + 2), 0);
    for (int r = 1; r <= h; ++r) {
        const uint8_t* coverage = mask + static_cast<size_t>(r - 1) * w * channels + channels - 1;
        int32_t* sums = rowSums.data() + static_cast<size_t>(r) * W;
        int left = 0;
        for (int i = 0; i < w; ++i) {
            const int right = coverage[static_cast<size_t>(i) * channels];
            sums[i] = left * bx + right * ax;
            left = right;
        }
        sums[w] = left * bx;
    }
    for (int j = 0; j < H; ++j) {
        const int32_t* top = rowSums.data() + static_cast<size_t>(j) * W;
        const int32_t* bottom = top + W;
        uint8_t* row = out + static_cast<size_t>(j) * outStride;
        for (int i = 0; i < W; ++i)
            row[i] = static_cast<uint8_t>((top[i] * by + bottom[i] * ay) >> 16);
    }
}

#ifdef __SSE2__

namespace {

// n bytes for sizeof(Word) <= n <= 2 sizeof(Word): the first and the last
// word, overlapping.
template <typename Word>
void copyTwoWords(uint8_t* to, const uint8_t* from, int n)
{
    Word head, tail;
    std::memcpy(&head, from, sizeof(Word));
    std::memcpy(&tail, from + n - sizeof(Word), sizeof(Word));
    std::memcpy(to, &head, sizeof(Word));
    std::memcpy(to + n - sizeof(Word), &tail, sizeof(Word));
}

// n bytes, reading none past them: short rows as two overlapping words, for
// which a library call would cost more than the copy.
void copyRow(uint8_t* to, const uint8_t* from, int n)
{
    if (n >= 16) {
        std::memcpy(to, from, static_cast<size_t>(n));
    } else if (n >= 8) {
        copyTwoWords<uint64_t>(to, from, n);
    } else if (n >= 4) {
        copyTwoWords<uint32_t>(to, from, n);
    } else {
        for (int i = 0; i < n; ++i)
            to[i] = from[i];
    }
}

// The weights of one shift in 16-bit lanes.
struct ShiftWeights {
    __m128i left, right, top, bottom;
};

// The row sums of eight output columns from the framed row at `at`.
inline __m128i rowSums(const uint8_t* at, const ShiftWeights& weights)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i left = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)), zero);
    const __m128i right = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + 1)), zero);
    return _mm_add_epi16(_mm_mullo_epi16(left, weights.left), _mm_mullo_epi16(right, weights.right));
}

// Eight output bytes from the sums of the rows above and below.
inline void blendRows(__m128i top, __m128i bottom, const ShiftWeights& weights, uint8_t* to)
{
    const __m128i low = _mm_set1_epi16(0xff);
    const __m128i a = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(top, 8), weights.top),
                                    _mm_mullo_epi16(_mm_srli_epi16(bottom, 8), weights.bottom));
    const __m128i l = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(top, low), weights.top),
                                    _mm_mullo_epi16(_mm_and_si128(bottom, low), weights.bottom));
    const __m128i v = _mm_srli_epi16(_mm_add_epi16(a, _mm_srli_epi16(l, 8)), 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(v, v));
}

// Output row j blends the row sums of mask rows j - 1 and j; the sums of the
// row above are kept for each of `groups` groups of eight columns (in
// registers when the count is known here).
template <int kGroups>
void shiftColumns(const uint8_t* framed, int rowStride, int groups, int h, uint8_t* out, int outStride,
                  const ShiftWeights& weights)
{
    constexpr int kMost = kGroups > 0 ? kGroups : 16;
    const int count = kGroups > 0 ? kGroups : groups;
    assert(count <= kMost);
    __m128i above[kMost];
    for (int g = 0; g < count; ++g)
        above[g] = _mm_setzero_si128();
    for (int j = 0; j < h; ++j, framed += rowStride, out += outStride)
        for (int g = 0; g < count; ++g) {
            const __m128i sums = rowSums(framed + 8 * g, weights);
            blendRows(above[g], sums, weights, out + 8 * g);
            above[g] = sums;
        }
    for (int g = 0; g < count; ++g)
        blendRows(above[g], _mm_setzero_si128(), weights, out + 8 * g);
}

}  // namespace

// In 16-bit lanes throughout: S fits (at most 255 * 256), and with S = 256 Sh
// + Sl the output is (A + (B >> 8)) >> 8 for A = Sh(top) by + Sh(bottom) ay
// and B = Sl(top) by + Sl(bottom) ay, each again at most 255 * 256: the
// product sum 256 A + B divided by 65536 in two exact steps.
void ShiftCoverageSse2(const uint8_t* mask, int w, int h, int channels, int fx, int fy, uint8_t* out, int outStride,
                       ShiftScratch& scratch)
{
    assert(fx >= 0 && fx <= 255 && fy >= 0 && fy <= 255 && outStride >= ShiftedRowBytes(w));
    const int ax = 255 - fx, bx = 256 - ax;
    const int ay = 255 - fy, by = 256 - ay;
    const int groups = ShiftedRowBytes(w);
    // The framed mask: each row a zero, the row, zeros to the last group's
    // end (and one group more for the shifted read). Only the rows' own
    // bytes change from call to call while the size stays.
    const int rowStride = groups + 8;
    std::vector<uint8_t>& framed = scratch.framed;
    if (scratch.framedWidth != w || scratch.framedHeight != h) {
        framed.assign(static_cast<size_t>(rowStride) * (h > 0 ? h : 1), 0);
        scratch.framedWidth = w;
        scratch.framedHeight = h;
    }
    for (int r = 0; r < h; ++r) {
        const uint8_t* coverage = mask + static_cast<size_t>(r) * w * channels + channels - 1;
        uint8_t* row = framed.data() + static_cast<size_t>(r) * rowStride + 1;
        if (channels == 1)
            copyRow(row, coverage, w);
        else
            for (int i = 0; i < w; ++i)
                row[i] = coverage[static_cast<size_t>(i) * channels];
    }
    const ShiftWeights weights{_mm_set1_epi16(short(bx)), _mm_set1_epi16(short(ax)), _mm_set1_epi16(short(by)),
                               _mm_set1_epi16(short(ay))};
    // Blocks of at most 16 groups of columns, the narrow dabs' counts spelt
    // out.
    for (int block = 0; block < groups; block += 128) {
        const int count = std::min(groups - block, 128) / 8;
        const uint8_t* from = framed.data() + block;
        uint8_t* to = out + block;
        using Shift = void (*)(const uint8_t*, int, int, int, uint8_t*, int, const ShiftWeights&);
        static constexpr Shift kByCount[] = {shiftColumns<0>, shiftColumns<1>, shiftColumns<2>,
                                             shiftColumns<3>, shiftColumns<4>, shiftColumns<5>};
        const Shift shift = count < 6 ? kByCount[count] : shiftColumns<0>;
        shift(from, rowStride, count, h, to, outStride, weights);
    }
}

#endif

void ShiftCoverage(const uint8_t* mask, int w, int h, int channels, int fx, int fy, uint8_t* out, int outStride,
                   ShiftScratch& scratch)
{
#ifdef __SSE2__
    ShiftCoverageSse2(mask, w, h, channels, fx, fy, out, outStride, scratch);
#else
    ShiftCoveragePlain(mask, w, h, channels, fx, fy, out, outStride, scratch);
#endif
}

}  // namespace paintcore
