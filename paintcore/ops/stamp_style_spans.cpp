/*
 * Blends, masks, recolours and copies runs of 8-bit mask values or 32-bit pixels, one span per
 * call and with no state kept between calls. Pixels are handled as four separate bytes in integer
 * arithmetic that rounds down, with 256 standing for one in most products. The two paint-mixing
 * spans work on 16 bits per channel, split over two buffers: high bytes in dst and src, low bytes
 * in pickup and reservoir. The mapped copies return the column where they stopped, so the caller
 * can carry on from there.
 */
#include "paintcore/ops/stamp_style_spans.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace paintcore {

namespace {

// k runs from 0, the lowest byte, to 3, the highest, which the code below uses as alpha.
uint32_t channel(uint32_t p, int k) { return (p >> (8 * k)) & 0xffu; }

// A high byte of 0x12 and a low byte of 0x34 join to 0x1234.
uint32_t join16(uint32_t high, uint32_t low, int k) { return channel(high, k) << 8 | channel(low, k); }

// With d = 100, other = 200 and w = 128 this gives 150. A weight of 0 returns d exactly, but 255
// falls short of other (255 over 0 gives 254), so the spans copy at 255 instead of calling this.
uint32_t maskBlend8(uint32_t d, uint32_t other, uint32_t w) { return (other * w + d * (256 - w)) >> 8; }

uint32_t maskBlend32(uint32_t d, uint32_t other, uint32_t w)
{
    uint32_t r = 0;
    for (int k = 0; k < 4; ++k)
        r |= maskBlend8(channel(d, k), channel(other, k), w) << (8 * k);
    return r;
}

// An s of 255 still lowers a channel of 255 to 254, which is why the caller skips such pixels.
uint32_t scaleChannels(uint32_t d, uint32_t s)
{
    uint32_t r = 0;
    for (int k = 0; k < 4; ++k)
        r |= ((channel(d, k) * s) >> 8) << (8 * k);
    return r;
}

uint32_t scaleChannelwise(uint32_t d, uint32_t s)
{
    uint32_t r = 0;
    for (int k = 0; k < 4; ++k)
        r |= ((channel(d, k) * channel(s, k)) >> 8) << (8 * k);
    return r;
}

}  // namespace

void SpanWetBlend(uint32_t* dst, uint32_t* pickup, uint32_t* src, uint32_t* reservoir, const uint8_t* coverage,
                  int weight, int count)
{
    assert(count <= 0 || (dst && pickup && src && reservoir && coverage));
    // A weight of 4096 gives K = 65520, just under the 65535 that the reservoir share below is
    // taken from, so that subtraction cannot go negative.
    const uint32_t K = ((uint32_t(weight) * 4095) >> 12) << 4;
    for (int i = 0; i < count; ++i) {
        const uint32_t C = uint32_t(coverage[i]) * 256;
        uint32_t dHigh = 0, dLow = 0, rHigh = 0, rLow = 0;
        for (int k = 0; k < 4; ++k) {
            // Both results use the old R and D, so nothing may be stored until all four channels
            // are done. With R = 0x8000, D = 0 and coverage 128, newD is 0x4000: 0x40 goes to dst
            // and 0 to pickup.
            uint32_t R = join16(src[i], reservoir[i], k), D = join16(dst[i], pickup[i], k);
            uint32_t newD = C == 0 ? D : ((R * C) >> 16) + ((D * (65536 - C)) >> 16);
            // The exchange into the paint depends on weight alone, so the paint changes even where
            // coverage is 0.
            uint32_t newR = ((R * (65535 - K)) >> 16) + ((D * K) >> 16);
            dHigh |= (newD >> 8) << (8 * k);
            dLow |= (newD & 0xffu) << (8 * k);
            rHigh |= (newR >> 8) << (8 * k);
            rLow |= (newR & 0xffu) << (8 * k);
        }
        dst[i] = dHigh;
        pickup[i] = dLow;
        src[i] = rHigh;
        reservoir[i] = rLow;
    }
}

void SpanBlenderBlend(uint32_t* dst, uint32_t* pickup, uint32_t* src, uint32_t* reservoir, const uint8_t* coverage,
                      int weight, int count)
{
    assert(count <= 0 || (dst && pickup && src && reservoir && coverage));
    // A weight of 4096 gives k = 128 out of 4096, so the paint takes up at most 1/32 of the canvas
    // per call.
    const uint32_t k = (uint32_t(weight) * 128) >> 12;
    for (int i = 0; i < count; ++i) {
        uint32_t newR[4], E[4], S = 0;
        for (int c = 0; c < 4; ++c) {
            uint32_t D = join16(dst[i], pickup[i], c), R = join16(src[i], reservoir[i], c);
            newR[c] = std::min<uint32_t>((D * k + R * (4096 - k)) >> 12, 65535);
            E[c] = (D * 65520) >> 16;
            S |= (newR[c] >> 8) << (8 * c);
        }
        // The blend below uses S, the paint after it has taken up canvas colour. Coverage 0 leaves
        // dst and pickup alone, but src has its new value by then.
        src[i] = S;
        const uint32_t m = coverage[i];
        if (m == 0)
            continue;
        // Full coverage gives M = 16320 out of 65535, so one call moves the canvas about a quarter
        // of the way to v.
        const uint32_t M = m * 64, A = E[3], Sa = channel(S, 3);
        uint32_t v[4];
        for (int c = 0; c < 4; ++c) {
            uint32_t s = channel(S, c);
            // The smaller of canvas and paint counts where the canvas has alpha, so over an opaque
            // canvas a channel can darken but hardly lighten. The next line adds plain paint for
            // the transparent share.
            v[c] = std::min(E[c] * 256 + 127, s * A + 127);
            v[c] = ((65535 - A) * s + v[c]) >> 8;
        }
        // v[3] comes to about Sa * 256 (32767 for Sa = 128), so this holds where the canvas is
        // more opaque than the paint. Mixing E back in by the paint's missing alpha keeps thin
        // paint from thinning the canvas as much.
        if (A > v[3])
            for (int c = 0; c < 4; ++c)
                v[c] = (v[c] * Sa + E[c] * (255 - Sa)) >> 8;
        uint32_t dHigh = 0, dLow = 0, rLow = 0;
        for (int c = 0; c < 4; ++c) {
            uint32_t out = M * v[c] + (65535 - M) * E[c];  // wraps in 32 bits
            dHigh |= (out >> 24) << (8 * c);
            dLow |= ((out >> 16) & 0xffu) << (8 * c);
            rLow |= (newR[c] & 0xffu) << (8 * c);
        }
        dst[i] = dHigh;
        pickup[i] = dLow;
        reservoir[i] = rLow;
    }
}

void SpanMaskBlend(uint8_t* dst, const uint8_t* other, const uint8_t* weights, int count)
{
    for (int i = 0; i < count; ++i) {
        uint32_t w = weights[i];
        if (w == 255)
            dst[i] = other[i];
        else if (w != 0)
            dst[i] = uint8_t(maskBlend8(dst[i], other[i], w));
    }
}

void SpanMaskBlendConst(uint8_t* dst, const uint8_t* other, uint32_t weight, int count)
{
    if (weight == 0 || count <= 0)
        return;
    // memcpy needs dst and other not to overlap.
    if (weight == 255) {
        std::memcpy(dst, other, size_t(count));
        return;
    }
    for (int i = 0; i < count; ++i)
        dst[i] = uint8_t(maskBlend8(dst[i], other[i], weight));
}

void SpanMaskBlend32(uint32_t* dst, const uint32_t* other, const uint8_t* weights, int count)
{
    assert(count <= 0 || (dst && other && weights));
    for (int i = 0; i < count; ++i) {
        uint32_t w = weights[i];
        if (w == 255)
            dst[i] = other[i];
        else if (w != 0)
            dst[i] = maskBlend32(dst[i], other[i], w);
    }
}

void SpanMaskBlend32Const(uint32_t* dst, const uint32_t* other, uint32_t weight, int count)
{
    if (weight == 0 || count <= 0)
        return;
    if (weight == 255) {
        std::memcpy(dst, other, size_t(count) * sizeof(uint32_t));
        return;
    }
    for (int i = 0; i < count; ++i)
        dst[i] = maskBlend32(dst[i], other[i], weight);
}

void SpanErase8(uint8_t* dst, const uint8_t* src, int count)
{
    // A src of 64 takes a dst of 200 down to 150; a src of 0 leaves it as it is.
    for (int i = 0; i < count; ++i)
        dst[i] = src[i] == 255 ? 0 : uint8_t((dst[i] * (256 - src[i])) >> 8);
}

void SpanOver8(uint8_t* dst, const uint8_t* src, int count)
{
    // A source of 0 leaves the pixel as it is (d * 256 >> 8): eight such
    // pixels are passed over at once, as most of a mask's ramps image is.
    for (int i = 0; i < count;) {
        // Starting at 1 sends a tail of fewer than eight pixels to the loop below, without reading
        // past the end of src. memcpy allows src to be unaligned.
        uint64_t eight = 1;
        if (i + 8 <= count)
            std::memcpy(&eight, src + i, 8);
        if (eight == 0) {
            i += 8;
            continue;
        }
        for (const int stop = std::min(count, i + 8); i < stop; ++i) {
            uint32_t s = src[i], d = dst[i];
            // With s = 64 and d = 128 the result is 160. The rounded-down product is at most 255 -
            // s, so the sum fits in a byte.
            dst[i] = uint8_t(s == 255 ? 255 : d == 0 ? s : s + ((d * (256 - s)) >> 8));
        }
    }
}

void SpanOver8Const(uint8_t* dst, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) {
        uint32_t d = dst[i];
        dst[i] = uint8_t(d == 0 ? value : value + ((d * (256 - value)) >> 8));
    }
}

void SpanInvert8(uint8_t* dst, const uint8_t* src, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = dst[i] == 255 ? 0 : uint8_t(((256 - dst[i]) * uint32_t(src[i])) >> 8);
}

void SpanInvert8Const(uint8_t* dst, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = value == 0 || dst[i] == 255 ? 0 : uint8_t(((256 - dst[i]) * value) >> 8);
}

void SpanKeepInside8(uint8_t* dst, const uint8_t* src, int count)
{
    for (int i = 0; i < count; ++i)
        if (src[i] != 255)
            dst[i] = uint8_t((dst[i] * uint32_t(src[i])) >> 8);
}

void SpanKeepInside8Const(uint8_t* dst, uint32_t value, int count)
{
    if (value == 255)
        return;
    for (int i = 0; i < count; ++i)
        dst[i] = uint8_t((dst[i] * value) >> 8);
}

void SpanKeepInside32x8(uint32_t* dst, const uint8_t* src, int count)
{
    for (int i = 0; i < count; ++i)
        if (src[i] != 255)
            dst[i] = scaleChannels(dst[i], src[i]);
}

void SpanKeepInside32(uint32_t* dst, const uint32_t* src, int count)
{
    for (int i = 0; i < count; ++i)
        if (src[i] != 0xffffffffu)
            dst[i] = scaleChannelwise(dst[i], src[i]);
}

void SpanKeepInsideConst32(uint32_t* dst, uint32_t multiplier, int count)
{
    if (multiplier == 0xffffffffu)
        return;
    for (int i = 0; i < count; ++i)
        dst[i] = scaleChannelwise(dst[i], multiplier);
}

void SpanRecolorConst32(uint32_t* dst, uint32_t colour, int count)
{
    int i = 0;
    // Runs of empty and of opaque pixels, four at a time.
    while (i + 4 <= count && (dst[i] | dst[i + 1] | dst[i + 2] | dst[i + 3]) == 0)
        i += 4;
    // The AND reaches 0xff000000 only if all four alphas are 255.
    while (i + 4 <= count && (dst[i] & dst[i + 1] & dst[i + 2] & dst[i + 3]) >= 0xff000000u) {
        dst[i] = dst[i + 1] = dst[i + 2] = dst[i + 3] = colour;
        i += 4;
    }
    for (; i < count; ++i) {
        if (dst[i] == 0)
            continue;
        if ((dst[i] >> 24) != 255)
            break;
        dst[i] = colour;
    }
    // From the first partly transparent pixel on, every pixel is scaled.
    for (; i < count; ++i) {
        uint32_t a = dst[i] >> 24;
        // Two channels are multiplied at once, as each product fits in 16 bits and cannot spill
        // into its neighbour. The second pair was shifted down first, so its products already lie
        // in the right bytes. Alpha 128 turns a colour channel of 255 into 127, and alpha 255
        // turns it into 254.
        dst[i] =
            (((a * (colour & 0x00ff00ffu)) >> 8) & 0x00ff00ffu) | ((a * ((colour >> 8) & 0x00ff00ffu)) & 0xff00ff00u);
    }
}

int SpanCopyMapped32(uint32_t* dst, const uint32_t* src, int first, int last, int sourceWidth, const int* columnMap)
{
    assert(first > last || (dst && src && columnMap));
    int x = first;
    for (; x <= last; ++x) {
        // The comparison is signed and stops only past the right edge, so map entries must not be
        // negative here.
        int m = columnMap[x];
        if (m >= sourceWidth)
            break;
        dst[x] = src[m];
    }
    // This is the first column not copied, or last + 1 if the whole range was. With first = 2,
    // last = 5, map entries 0, 1, 2, 3 and a width of 2, it is 4.
    return x;
}

int SpanCopyMapped8(uint8_t* dst, const uint8_t* src, int first, int last, int sourceWidth, const int* columnMap)
{
    assert(first > last || (dst && src && columnMap));
    int x = first;
    for (; x <= last; ++x) {
        // As unsigned, a negative entry becomes a huge number, so one test stops the copy at
        // either edge of the source.
        unsigned m = unsigned(columnMap[x]);
        if (m >= unsigned(sourceWidth))
            break;
        dst[x] = src[m];
    }
    return x;
}

}  // namespace paintcore
