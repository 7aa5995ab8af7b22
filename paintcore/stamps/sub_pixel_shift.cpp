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

// n bytes, reading none past them: short rows as two overlapping words, for
// which a library call would cost more than the copy.
void copyRow(uint8_t* to, const uint8_t* from, int n)
{
    if (n >= 16) {
        std::memcpy(to, from, static_cast<size_t>(n));
    } else if (n >= 8) {
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else {
        for (int i = 0; i < n; ++i)
            to[i] = from[i];
    }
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
    // One framed mask row: a zero, the row, zeros to the last group's end.
    // Only the row is written from call to call, so what a wider row left
    // behind is cleared.
    std::vector<uint8_t>& framed = scratch.framed;
    if (framed.size() < static_cast<size_t>(groups) + 8)
        framed.resize(static_cast<size_t>(groups) + 8, 0);
    if (scratch.framedWidth > w)
        std::fill(framed.begin() + w + 1, framed.begin() + scratch.framedWidth + 1, uint8_t(0));
    scratch.framedWidth = w;
    std::vector<uint16_t>& sums = scratch.sums16;
    if (sums.size() < static_cast<size_t>(groups) * (h + 1))
        sums.resize(static_cast<size_t>(groups) * (h + 1));
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightLeft = _mm_set1_epi16(short(bx)), weightRight = _mm_set1_epi16(short(ax));
    uint8_t* rowBytes = framed.data() + 1;
    for (int r = 0; r < h; ++r) {
        const uint8_t* coverage = mask + static_cast<size_t>(r) * w * channels + channels - 1;
        if (channels == 1)
            copyRow(rowBytes, coverage, w);
        else
            for (int i = 0; i < w; ++i)
                rowBytes[i] = coverage[static_cast<size_t>(i) * channels];
        uint16_t* row = sums.data() + static_cast<size_t>(r) * groups;
        for (int k = 0; k < groups; k += 8) {
            const __m128i left =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(framed.data() + k)), zero);
            const __m128i right =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(framed.data() + k + 1)), zero);
            const __m128i s = _mm_add_epi16(_mm_mullo_epi16(left, weightLeft), _mm_mullo_epi16(right, weightRight));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + k), s);
        }
    }
    // The frame row below the mask.
    std::fill_n(sums.data() + static_cast<size_t>(h) * groups, groups, uint16_t(0));
    const __m128i weightTop = _mm_set1_epi16(short(by)), weightBottom = _mm_set1_epi16(short(ay));
    const __m128i low = _mm_set1_epi16(0xff);
    for (int j = 0; j <= h; ++j) {
        const uint16_t* top = j > 0 ? sums.data() + static_cast<size_t>(j - 1) * groups : nullptr;
        const uint16_t* bottom = sums.data() + static_cast<size_t>(j) * groups;
        uint8_t* row = out + static_cast<size_t>(j) * outStride;
        for (int k = 0; k < groups; k += 8) {
            const __m128i t = top ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + k)) : zero;
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + k));
            const __m128i a = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(t, 8), weightTop),
                                            _mm_mullo_epi16(_mm_srli_epi16(b, 8), weightBottom));
            const __m128i l = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(t, low), weightTop),
                                            _mm_mullo_epi16(_mm_and_si128(b, low), weightBottom));
            const __m128i v = _mm_srli_epi16(_mm_add_epi16(a, _mm_srli_epi16(l, 8)), 8);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row + k), _mm_packus_epi16(v, v));
        }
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
