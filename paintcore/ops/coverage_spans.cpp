/*
 * Composites rows of pixels in place with integer arithmetic. The two 8-bit coverage lerps pass
 * their row to the loops that CompositingRowsForCpu supplies; the others are computed here, with
 * an SSE2 path in SpanBehind. The loops with 16-bit channels join a destination byte and a pickup
 * byte into one value, work on that, and split it again, through store16 where all four channels
 * are blended alike. Weights are mostly taken from 256 rather than 255, so that a shift by 8 can
 * replace a division.
 */
#include "paintcore/ops/coverage_spans.h"

#include "paintcore/ops/compositing_rows.h"
#include "paintcore/ops/compositing_rows_sse2.h"

#include <cassert>
#include <cstring>

namespace paintcore {

namespace {

uint32_t channel(uint32_t p, int k) { return (p >> (8 * k)) & 0xffu; }
uint32_t min255(uint32_t v) { return v > 255u ? 255u : v; }
uint32_t min65535(uint32_t v) { return v > 65535u ? 65535u : v; }

// The weight runs from 256 over a clear destination, which takes s exactly, down to 1 over an
// opaque one, where (s * 1) >> 8 is 0 and d stays. With destination alpha 128, a source channel of
// 200 adds (200 * 128) >> 8 = 100.
uint32_t behind(uint32_t s, uint32_t d)
{
    uint32_t weight = 256 - (d >> 24), r = 0;
    for (int k = 0; k < 4; ++k)
        r |= min255(channel(d, k) + ((channel(s, k) * weight) >> 8)) << (8 * k);
    return r;
}

// Weight 0 multiplies by 256 and gives d back unchanged; weight 255 multiplies by 1, so even a
// channel of 255 ends at 0.
uint32_t erase(uint32_t d, uint32_t m)
{
    uint32_t r = 0;
    for (int k = 0; k < 4; ++k)
        r |= ((channel(d, k) * (256 - m)) >> 8) << (8 * k);
    return r;
}

// Splits 16-bit channel values back into a high and a low word.
void store16(const uint32_t (&v)[4], uint32_t& high, uint32_t& low)
{
    // Callers pass the same pixel words they read the channels from, so all four values must be
    // computed before this clears them.
    high = low = 0;
    for (int k = 0; k < 4; ++k) {
        high |= ((v[k] >> 8) & 0xffu) << (8 * k);
        low |= (v[k] & 0xffu) << (8 * k);
    }
}

}  // namespace

void SpanCoverageLerp(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int n, uint32_t ditherWord)
{
    CompositingRowsForCpu().coverageLerp(dst, src, 0, coverage, n, ditherWord & 0xffu);
}

// Hands over a null source row together with the colour, where SpanCoverageLerp hands over a row
// and colour 0.
void SpanCoverageLerpConst(uint32_t* dst, uint32_t colour, const uint8_t* coverage, int n, uint32_t ditherWord)
{
    CompositingRowsForCpu().coverageLerp(dst, nullptr, colour, coverage, n, ditherWord & 0xffu);
}

void SpanCoverageLerp16(uint32_t* dst, uint32_t* pickup, uint32_t colour, const uint8_t* coverage, int n, uint32_t a8,
                        uint32_t g)
{
    assert(n <= 0 || (dst && pickup && coverage));
    assert(a8 <= 255 && g <= 255);
    for (int i = 0; i < n; ++i) {
        uint32_t w = coverage[i] * a8;
        uint32_t v[4];
        for (int k = 0; k < 4; ++k) {
            uint32_t V = channel(dst[i], k) << 8 | channel(pickup[i], k);
            uint32_t T = channel(colour, k) * 256 + g;
            // Neither product can overflow 32 bits, since no factor exceeds 65535. With w = 0 a V
            // of 1000 becomes (1000 * 65535) >> 16 = 999, so a skip for zero coverage would change
            // the result.
            v[k] = min65535(((V * (65535 - w)) >> 16) + ((w * T) >> 16));
        }
        store16(v, dst[i], pickup[i]);
    }
}

uint32_t MarkerStrength(float strength)
{
    // A strength of 0.5 gives 0.1375, then 35.06 + 0.5, which is cut to 35.
    float f = (strength * 0.9f + 0.1f) * 0.25f;
    return uint32_t(int64_t(double(f) * 255.0 + 0.5)) & 0xffu;
}

void SpanMarkerBlend(uint32_t* dst, uint32_t* pickup, const uint32_t* src, const uint8_t* coverage, float strength,
                     int n, uint32_t)
{
    if (n <= 0)
        return;
    assert(dst && pickup && src && coverage);
    const uint32_t a = MarkerStrength(strength);
    const uint32_t colour = src[0];
    for (int i = 0; i < n; ++i) {
        uint32_t c = coverage[i];
        // Without this skip the blend below would still take 1 from a nonzero 16-bit channel,
        // because its weight o is 65535 out of 65536.
        if (c == 0)
            continue;
        uint32_t A = channel(dst[i], 3) << 8 | channel(pickup[i], 3);
        uint32_t m = a * c, o = 65535 - m, u = 65535 - A;
        uint32_t v[4];
        for (int k = 0; k < 4; ++k) {
            uint32_t C = channel(dst[i], k) << 8 | channel(pickup[i], k);
            uint32_t s = channel(colour, k);
            // Darkens in proportion to the destination's alpha A. Over a clear pixel lower is 0
            // and X is nearly s * 256, the plain colour; over an opaque one s * u is 0 and X is
            // the smaller of the pixel and roughly s * 256.
            uint32_t lower = C * 256 < s * A ? C * 256 : s * A;
            uint32_t X = (lower + s * u) >> 8;
            // Needs no clamp: m + o is 65535 and neither X nor C exceeds 65535, so the sum fits 32
            // bits.
            v[k] = (m * X + C * o) >> 16;
        }
        store16(v, dst[i], pickup[i]);
    }
}

void SpanBehind(uint32_t* dst, const uint32_t* src, int n)
{
    assert(n <= 0 || (dst && src));
    // A clear source pixel leaves the destination as it is: groups of four
    // clear ones (most of a turned picture's box) are passed over.
    int i = 0;
#ifdef __SSE2__
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Sixteen set mask bits mean that all four pixels are zero in every byte, alpha included.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xffff)
            continue;
        __m128i* d = reinterpret_cast<__m128i*>(dst + i);
        // Behind is over with the two pixels' roles swapped: the destination
        // stays on top, weighted by its own alpha.
        const __m128i top = _mm_loadu_si128(d);
        _mm_storeu_si128(d, OverFour(top, s, _mm_srli_epi32(top, 24)));
    }
#endif
    // After the SSE2 loop fewer than four pixels remain, so this loop does work only in builds
    // without it.
    for (; i + 4 <= n; i += 4) {
        uint64_t low = 0, high = 0;
        std::memcpy(&low, src + i, 8);
        std::memcpy(&high, src + i + 2, 8);
        if ((low | high) == 0)
            continue;
        for (int k = i; k < i + 4; ++k)
            dst[k] = behind(src[k], dst[k]);
    }
    for (; i < n; ++i)
        dst[i] = behind(src[i], dst[i]);
}

void SpanBehindConst(uint32_t* dst, uint32_t colour, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = behind(colour, dst[i]);
}

void SpanEraseByMask(uint32_t* dst, const uint8_t* weights, int n)
{
    assert(n <= 0 || (dst && weights));
    for (int i = 0; i < n; ++i)
        if (weights[i] != 0)
            dst[i] = erase(dst[i], weights[i]);
}

void SpanEraseByMaskConst(uint32_t* dst, uint32_t weight, int n)
{
    // A weight above 256 would wrap the unsigned 256 - m in erase.
    assert(weight <= 255);
    if (weight == 0)
        return;
    for (int i = 0; i < n; ++i)
        dst[i] = erase(dst[i], weight);
}

void SpanCoverageAlpha8(uint8_t* dst, uint32_t a, const uint8_t* coverage, int n)
{
    assert(n <= 0 || (dst && coverage));
    assert(a <= 255);
    for (int i = 0; i < n; ++i) {
        uint32_t m = coverage[i];
        // Full alpha uses m * 256 so that full coverage reaches 255: (65280 + d) >> 8 is 255 for
        // any d, whereas 255 * 255 over d = 0 would stop at 254.
        uint32_t t = a == 255 ? m * 256 : a * m;
        dst[i] = uint8_t((t + dst[i] * (256 - m)) >> 8);
    }
}

void SpanCoverageAlpha8Pickup(uint8_t* dst, uint8_t* pickup, uint32_t a, const uint8_t* coverage, int n, uint32_t a8)
{
    assert(n <= 0 || (dst && pickup && coverage));
    assert(a <= 255 && a8 <= 255);
    for (int i = 0; i < n; ++i) {
        uint32_t w = coverage[i] * a8;
        uint32_t V = uint32_t(dst[i]) << 8 | pickup[i];
        // Halving the weight keeps the product below 2^31, and the shift by 15 makes up for it. At
        // w = 0 a V of 65535 comes back as 65533, so uncovered pixels lose a little too.
        uint32_t kept = (V * ((65535 - w) >> 1)) >> 15;
        // Full alpha adds w whole, since (255 * w) >> 8 would fall short of it. The sum stays
        // within 16 bits because kept never exceeds 65535 - w.
        uint32_t v = kept + (a == 255 ? w : (a * w) >> 8);
        dst[i] = uint8_t(v >> 8);
        pickup[i] = uint8_t(v);
    }
}

void PreserveMerge(int firstColumn, int firstRow, int columns, int rows, int savedStride, int dstStride, uint32_t* dst,
                   uint32_t* dstPickup, const uint32_t* savedDst, const uint32_t* savedPickup)
{
    assert(columns <= 0 || rows <= 0 || (dst && savedDst));
    assert(firstColumn >= 0 && firstRow >= 0 && firstColumn + columns <= dstStride &&
           firstColumn + columns <= savedStride);
    for (int row = firstRow; row < firstRow + rows; ++row)
        for (int column = firstColumn; column < firstColumn + columns; ++column) {
            const long at = long(row) * dstStride + column;
            const long savedAt = long(row) * savedStride + column;
            uint32_t d = dst[at], p = dstPickup ? dstPickup[at] : 0;
            uint32_t current = (d >> 24) << 8 | p >> 24;
            // A current alpha of 0 cannot be divided by, so such a pixel is left as it is.
            if (current == 0)
                continue;
            uint32_t sd = savedDst[savedAt], sp = savedPickup ? savedPickup[savedAt] : 0;
            uint32_t saved = (sd >> 24) << 8 | sp >> 24;
            // A 16.16 factor: saved 0x4000 over current 0x8000 gives 0x8000, one half, and a
            // channel of 0x6000 becomes 0x3000. The 64-bit shift keeps the high bits of saved. The
            // product below fits 32 bits as long as the colour does not exceed the current alpha,
            // as in premultiplied pixels.
            uint32_t ratio = uint32_t((uint64_t(saved) << 16) / current);
            uint32_t high = sd & 0xff000000u, low = sp & 0xff000000u;
            for (int k = 0; k < 3; ++k) {
                uint32_t C = channel(d, k) << 8 | channel(p, k);
                uint32_t c = (ratio * C) >> 16;
                high |= ((c >> 8) & 0xffu) << (8 * k);
                low |= (c & 0xffu) << (8 * k);
            }
            dst[at] = high;
            if (dstPickup)
                dstPickup[at] = low;
        }
}

}  // namespace paintcore
