/*
 * Blends premultiplied 32-bit pixels, alpha in the top byte, with integer products scaled by >> 8,
 * which is why weights are written as 256 - alpha. Pure per-pixel formulas take one source and one
 * destination word, and the row loops store the result over the destination. Row forms of normal,
 * add and overlay, and the constant normal, go through CompositingRowsForCpu; the others loop
 * here. Add and overlay share a factor table built on first use.
 */
#include "paintcore/ops/layer_blend_spans.h"

#include "paintcore/ops/compositing_rows.h"

#include <array>
#include <cassert>

namespace paintcore {

namespace {

uint32_t channel(uint32_t p, int k) { return (p >> (8 * k)) & 0xffu; }

// Applies f(s, d, sa, da) to each of the four channels (the alpha included).
template <class F>
uint32_t perChannel(uint32_t s, uint32_t d, const F& f)
{
    uint32_t sa = s >> 24, da = d >> 24, r = 0;
    // At k = 3 the alpha goes through f like a colour. The mask only stops an overflow reaching
    // the next channel, so f must limit its own result: 256 would become 0.
    for (int k = 0; k < 4; ++k)
        r |= (f(channel(s, k), channel(d, k), sa, da) & 0xffu) << (8 * k);
    return r;
}

uint32_t min255(uint32_t v) { return v > 255u ? 255u : v; }

uint32_t normal(uint32_t s, uint32_t d)
{
    // An opaque source leaves dc a weight of 1, which shifts to 0, so it replaces the destination;
    // alpha 0 leaves 256, which keeps dc exactly.
    return perChannel(
        s, d, [](uint32_t sc, uint32_t dc, uint32_t sa, uint32_t) { return min255(sc + ((dc * (256 - sa)) >> 8)); });
}

uint32_t multiply(uint32_t s, uint32_t d)
{
    return perChannel(s, d, [](uint32_t sc, uint32_t dc, uint32_t sa, uint32_t da) {
        // Two channels of 255 with opaque alphas give 65025 + 255 + 255 = 65535, which shifts to
        // exactly 255.
        uint32_t v = sc * dc + sc * (256 - da) + dc * (256 - sa);
        return (v > 65535u ? 65535u : v) >> 8;
    });
}

uint32_t screen(uint32_t s, uint32_t d)
{
    // The limit matters even for valid pixels: 255 on 255 gives 510 - 254 = 256.
    return perChannel(s, d,
                      [](uint32_t sc, uint32_t dc, uint32_t, uint32_t) { return min255(sc + dc - ((sc * dc) >> 8)); });
}

// Colour channels of a premultiplied pixel divided by its alpha; alpha kept,
// and a pixel of alpha 0 kept whole.
uint32_t unpremultiply(uint32_t p, const std::array<uint16_t, 256>& factors)
{
    uint32_t a = p >> 24;
    // The table holds 0 for alpha 0, which would wipe the colour bits.
    if (a == 0)
        return p;
    uint32_t g = factors[a];
    uint32_t r = p & 0xff000000u;
    // At alpha 128 the factor is 508, so 64 becomes 127. A channel above its alpha wraps instead
    // of saturating: 200 gives 396, kept as 140. The SSE2 form masks the same way.
    for (int k = 0; k < 3; ++k)
        r |= (((channel(p, k) * g) >> 8) & 0xffu) << (8 * k);
    return r;
}

uint32_t addPixel(uint32_t s, uint32_t d, const std::array<uint16_t, 256>& factors)
{
    uint32_t sa = s >> 24, da = d >> 24;
    uint32_t su = unpremultiply(s, factors), du = unpremultiply(d, factors);
    uint32_t J = min255(sa + da);
    // A full J of 255 becomes 256, so the product below returns B unchanged.
    uint32_t O = J >= 128 ? J + 1 : J;
    uint32_t RA = ((((sa * J) >> 8) & 0xffu) * da >> 8) & 0xffu;
    // The sum's share is scaled by both alphas, and h, the destination laid over the source, fills
    // the rest. On an all-zero destination RA is 0 and M is 256, so the source comes out
    // unchanged.
    uint32_t M = 256 - RA;
    uint32_t hAlpha = min255(da + ((sa * (256 - da)) >> 8));
    uint32_t out = min255(RA + ((M * hAlpha) >> 8)) << 24;
    for (int k = 0; k < 3; ++k) {
        uint32_t h = min255(channel(d, k) + ((channel(s, k) * (256 - da)) >> 8));
        uint32_t B = min255(channel(su, k) + channel(du, k));
        uint32_t t = ((O * B) >> 8) & 0xffu;
        t = ((sa * t) >> 8) & 0xffu;
        uint32_t RC = ((t * da) >> 8) & 0xffu;
        out |= min255(RC + ((M * h) >> 8)) << (8 * k);
    }
    return out;
}

uint32_t overlayPixel(uint32_t s, uint32_t d, const std::array<uint16_t, 256>& factors)
{
    uint32_t sa = s >> 24, da = d >> 24;
    uint32_t su = unpremultiply(s, factors), du = unpremultiply(d, factors);
    uint32_t alpha = sa < da ? sa : da;
    uint32_t alpha1 = alpha >= 128 ? alpha + 1 : alpha;
    uint32_t blended = alpha << 24;
    for (int k = 0; k < 3; ++k) {
        uint32_t sc = channel(su, k), dc = channel(du, k), B;
        // The halves meet at the middle: dc = 128 makes K 0 and B equal to sc.
        if (dc < 128) {
            B = (2 * dc * sc) >> 8;
        } else {
            uint32_t K = 2 * dc - 256;
            B = min255(sc + K - ((sc * K) >> 8));
        }
        blended |= (((alpha1 * B) >> 8) & 0xffu) << (8 * k);
    }
    // The blend laid over the destination, then the result over the source.
    uint32_t x = perChannel(blended, d, [alpha](uint32_t rc, uint32_t dc, uint32_t, uint32_t) {
        return min255(rc + ((dc * (256 - alpha)) >> 8));
    });
    return normal(x, s);
}

}  // namespace

// Requires a >= 1, since 0 would divide by zero and convert an infinity to an integer.
uint32_t UnpremultiplyFactor(uint32_t a)
{
    // Each step rounds to single precision, as the factor is defined.
    const volatile float k = 1.0f / 255.0f;
    volatile float x = float(a) * k;
    volatile float y = 1.0f / x;
    volatile float z = y * 255.0f;
    return uint32_t(int64_t(z)) & 0xffffu;
}

const std::array<uint16_t, 256>& UnpremultiplyFactorTable()
{
    static const std::array<uint16_t, 256> table = [] {
        std::array<uint16_t, 256> t{};
        for (uint32_t a = 1; a < 256; ++a)
            t[a] = uint16_t(UnpremultiplyFactor(a));
        return t;
    }();
    return table;
}

void SpanOverNormal(uint32_t* dst, const uint32_t* src, int n) { CompositingRowsForCpu().normal(dst, src, n); }

void SpanOverNormalConst(uint32_t* dst, uint32_t colour, int n) { CompositingRowsForCpu().normalConst(dst, colour, n); }

void SpanMultiply(uint32_t* dst, const uint32_t* src, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = multiply(src[i], dst[i]);
}

void SpanMultiplyConst(uint32_t* dst, uint32_t colour, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = multiply(colour, dst[i]);
}

void SpanScreen(uint32_t* dst, const uint32_t* src, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = screen(src[i], dst[i]);
}

void SpanScreenConst(uint32_t* dst, uint32_t colour, int n)
{
    for (int i = 0; i < n; ++i)
        dst[i] = screen(colour, dst[i]);
}

// A source without colour (whatever its alpha) adds nothing.
static bool addsNothing(uint32_t s) { return (s & 0x00ffffffu) == 0; }

void SpanAdd(uint32_t* dst, const uint32_t* src, int n) { CompositingRowsForCpu().add(dst, src, n); }

// The SSE2 row hands its last 0 to 3 pixels to this loop, so both must match bit for bit or row
// ends would differ.
void AddRowPlain(uint32_t* dst, const uint32_t* src, int n)
{
    assert(n <= 0 || (dst && src));
    const auto& factors = UnpremultiplyFactorTable();
    for (int i = 0; i < n; ++i)
        if (!addsNothing(src[i]))
            dst[i] = addPixel(src[i], dst[i], factors);
}

void SpanAddConst(uint32_t* dst, uint32_t colour, int n)
{
    // This changes the result, not just the cost: addPixel would turn a clear destination under
    // 0x80000000 into 0x80000000.
    if (addsNothing(colour))
        return;
    const auto& factors = UnpremultiplyFactorTable();
    for (int i = 0; i < n; ++i)
        dst[i] = addPixel(colour, dst[i], factors);
}

void SpanOverlay(uint32_t* dst, const uint32_t* src, int n) { CompositingRowsForCpu().overlay(dst, src, n); }

void OverlayRowPlain(uint32_t* dst, const uint32_t* src, int n)
{
    assert(n <= 0 || (dst && src));
    const auto& factors = UnpremultiplyFactorTable();
    for (int i = 0; i < n; ++i)
        if (src[i] != 0)
            dst[i] = overlayPixel(src[i], dst[i], factors);
}

void SpanOverlayConst(uint32_t* dst, uint32_t colour, int n)
{
    // Only an all-zero word is skipped, because black with alpha still darkens.
    if (colour == 0)
        return;
    const auto& factors = UnpremultiplyFactorTable();
    for (int i = 0; i < n; ++i)
        dst[i] = overlayPixel(colour, dst[i], factors);
}

void SpanColorTransform(uint32_t* dst, int n, uint32_t multiplier, uint32_t offset)
{
    assert(n <= 0 || dst);
    // The loop is not an exact identity for this pair: 255 * 255 >> 8 is 254.
    if (multiplier == 0xffffffffu && offset == 0)
        return;
    for (int i = 0; i < n; ++i) {
        uint32_t d = dst[i], r = 0;
        for (int k = 0; k < 4; ++k) {
            uint32_t v = channel(d, k) * channel(multiplier, k) + channel(offset, k) * 256;
            r |= ((v > 65535u ? 65535u : v) >> 8) << (8 * k);
        }
        dst[i] = r;
    }
}

}  // namespace paintcore
