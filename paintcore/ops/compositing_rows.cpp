/*
 * Supplies the portable row loops for compositing 32-bit pixels and picks, once per process, the
 * table of row functions that the rest of the library calls through. The choice starts from the
 * plain table and hands it to the SSE2 builder, whose result is handed to the AVX2 builder where
 * the processor has it. Callers fetch the table with CompositingRowsForCpu.
 */
#include "paintcore/ops/compositing_rows.h"

#include "paintcore/memory/image/processor_features.h"
#include "paintcore/ops/compositing_rows_avx2.h"
#include "paintcore/ops/compositing_rows_sse2.h"
#include "paintcore/ops/coverage_spans.h"
#include "paintcore/ops/pixel_arithmetic.h"

#include <cassert>
#include <cstring>

namespace paintcore {

namespace {

// Zero weight returns d untouched even if s holds colour. normalPixel has no such test, so there a
// word with zero alpha but non-zero colour is still added.
uint32_t overPixel(uint32_t s, uint32_t d, uint32_t m)
{
    return m == 0 ? d : PixelAddSaturate(s, PixelScale(d, 256 - m, 0));
}

// Mixes each channel in 8.8 fixed point, with g added before the shift: d 100, s 200, m 128, g 0
// give 38400 >> 8 = 150. With m 255, d 0 and s 255 the result is 254 for g 0 and 255 for g 255.
// Zero weight returns d for any g up to 255.
uint32_t lerpPixel(uint32_t s, uint32_t d, uint32_t m, uint32_t g)
{
    uint32_t r = 0;
    for (int k = 0; k < 4; ++k) {
        uint32_t v = ((d >> (8 * k)) & 0xffu) * (256 - m) + ((s >> (8 * k)) & 0xffu) * m + g;
        r |= ((v > 65535u ? 65535u : v) >> 8) << (8 * k);
    }
    return r;
}

// The fixed-point marker form ignores its dither word.
void markerRowPlain(uint32_t* dst, uint32_t* pickup, const uint32_t* src, const uint8_t* coverage, float strength,
                    int n)
{
    SpanMarkerBlend(dst, pickup, src, coverage, strength, n, 0);
}

// The normal layer mode for one pixel.
uint32_t normalPixel(uint32_t s, uint32_t d) { return PixelAddSaturate(s, PixelScale(d, 256 - (s >> 24), 0)); }

CompositingRows chooseRows()
{
#ifdef __SSE2__
    if (ProcessorHasSse2()) {
        const CompositingRows sse2 = Sse2CompositingRows(PlainCompositingRows());
#if defined(__x86_64__) || defined(__i386__)
        if (ProcessorHasAvx2())
            return Avx2CompositingRows(sse2);
#endif
        return sse2;
    }
#endif
    return PlainCompositingRows();
}

}  // namespace

void OverRowPlain(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int n)
{
    assert(n <= 0 || (dst && src));
    for (int i = 0; i < n; ++i)
        dst[i] = overPixel(src[i], dst[i], coverage ? coverage[i] : src[i] >> 24);
}

void NormalRowPlain(uint32_t* dst, const uint32_t* src, int n)
{
    assert(n <= 0 || (dst && src));
    for (int i = 0; i < n; ++i)
        dst[i] = normalPixel(src[i], dst[i]);
}

void NormalConstRowPlain(uint32_t* dst, uint32_t colour, int n)
{
    assert(n <= 0 || dst);
    for (int i = 0; i < n; ++i)
        dst[i] = normalPixel(colour, dst[i]);
}

void AddSaturateRowPlain(uint32_t* dst, const uint32_t* src, int n)
{
    assert(n <= 0 || (dst && src));
    for (int i = 0; i < n; ++i)
        dst[i] = PixelAddSaturate(src[i], dst[i]);
}

void FillPastRowPlain(uint32_t* dst, uint32_t value, int n)
{
    assert(n <= 0 || dst);
    for (int i = 0; i < n; ++i)
        dst[i] = value;
}

// The plain fill uses ordinary stores, so there is nothing to complete afterwards.
void FillPastDonePlain() {}

void CopyRowPlain(uint32_t* dst, const uint32_t* src, size_t n)
{
    assert(n == 0 || (dst && src));
    // memcpy must not be given null pointers even for zero bytes, and the assertion allows them
    // when n is 0.
    if (n > 0)
        std::memcpy(dst, src, n * sizeof(uint32_t));
}

void CoverageLerpRowPlain(uint32_t* dst, const uint32_t* src, uint32_t colour, const uint8_t* coverage, int n,
                          uint32_t g)
{
    assert(n <= 0 || (dst && coverage));
    assert(g <= 255);
    for (int i = 0; i < n; ++i)
        dst[i] = lerpPixel(src ? src[i] : colour, dst[i], coverage[i], g);
}

void DabGroupsLerpPlain(const DabGroupRows& dab)
{
    uint32_t* row = dab.groups + dab.lead;
    const uint8_t* coverage = dab.coverage;
    // Rows advance by the page width and coverage by its own stride. The null source makes
    // CoverageLerpRowPlain use the one colour.
    for (int r = 0; r < dab.height; ++r, row += dab.pageWidth, coverage += dab.coverageStride)
        CoverageLerpRowPlain(row, nullptr, dab.colour, coverage, dab.width, dab.g);
}

const CompositingRows& PlainCompositingRows()
{
    // The entries are positional and several share a signature, so two in the wrong order could
    // compile unnoticed.
    static const CompositingRows plain{OverRowPlain,
                                       NormalRowPlain,
                                       NormalConstRowPlain,
                                       CoverageLerpRowPlain,
                                       DabGroupsLerpPlain,
                                       markerRowPlain,
                                       AddSaturateRowPlain,
                                       AddRowPlain,
                                       OverlayRowPlain,
                                       FillPastRowPlain,
                                       FillPastDonePlain,
                                       CopyRowPlain,
                                       false};
    return plain;
}

const CompositingRows& CompositingRowsForCpu()
{
    // A function-local static: initialised exactly once, safely across threads.
    static const CompositingRows chosen = chooseRows();
    return chosen;
}

}  // namespace paintcore
