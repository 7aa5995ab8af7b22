/*
 * Composites pixel words or bytes onto 8-bit destinations, where the stored byte is both the value
 * and the destination alpha. The plain-argument functions pack a record for BlendKernelRect or
 * BlendKernelSpans, which check the write mask, renew the dither state and let withOperation pick
 * one operation struct for the factor pair. That struct goes into the shared rectLoop or
 * spansLoop, so the pair is decided once per call and not per pixel. The dither state belongs to
 * the caller and must be renewed before a rounding value is fetched from it.
 */
#include "paintcore/ops/blend_kernels_8.h"

#include "paintcore/ops/blend_kernel_loops.h"
#include "paintcore/ops/pixel_arithmetic.h"

namespace paintcore {

namespace {

using namespace kernel_loops;

// P is the pixel being weighted and D the destination, read as its alpha. Weights are out of 256
// while alphas end at 255, so the inverse factors are exact at alpha 0 (P * 256 >> 8 is P), but a
// direct factor at 255 loses one: 200 * 255 >> 8 is 199. Zero and the unused codes share the
// default.
uint32_t term8(int code, uint32_t P, uint32_t m, uint32_t D)
{
    switch (code) {
    case One:
        return P;
    case SrcAlpha:
        return (P * m) >> 8;
    case OneMinusSrcAlpha:
        return (P * (256 - m)) >> 8;
    case DstAlpha:
        return (P * D) >> 8;
    case OneMinusDstAlpha:
        return (P * (256 - D)) >> 8;
    default:
        return 0;
    }
}

struct Over {  // (One, OneMinusSrcAlpha)
    bool operator()(uint32_t S, uint32_t D, uint32_t m, uint32_t& R) const
    {
        // More than a shortcut: S is not scaled by m, so with coverage 0 and a nonzero S the
        // formula would still add S to the pixel.
        if (m == 0)
            return false;
        R = Saturate8(S + ((D * (256 - m)) >> 8));
        return true;
    }
};
struct CoverageOver {  // (SrcAlpha, OneMinusSrcAlpha)
    // Fetched once by withOperation, so all pixels of a call share it.
    uint32_t rounding;
    bool operator()(uint32_t S, uint32_t D, uint32_t m, uint32_t& R) const
    {
        if (m == 0)
            return false;
        // The weights add up to 256 and the sum is shifted once, so S = D = 255 with m = 128 and
        // no rounding stays 255, where the general path truncates twice and gives 127 + 127 = 254.
        R = Saturate8((S * m + D * (256 - m) + rounding) >> 8);
        return true;
    }
};
struct Behind {  // (OneMinusDstAlpha, One)
    bool operator()(uint32_t S, uint32_t D, uint32_t, uint32_t& R) const
    {
        // An empty destination (D = 0) takes S whole; at D = 255 the added part is S >> 8, which
        // is 0, so the pixel keeps its value.
        R = Saturate8(D + ((S * (256 - D)) >> 8));
        return true;
    }
};
struct Copy {  // (One, Zero)
    bool operator()(uint32_t S, uint32_t, uint32_t, uint32_t& R) const
    {
        R = S;
        return true;
    }
};
struct ScaleByDstAlpha {  // (DstAlpha, Zero)
    bool operator()(uint32_t S, uint32_t D, uint32_t, uint32_t& R) const
    {
        R = (S * D) >> 8;
        return true;
    }
};
struct KeepInside {  // (Zero, SrcAlpha)
    bool operator()(uint32_t, uint32_t D, uint32_t m, uint32_t& R) const
    {
        // Lowers a nonzero D by one even at m = 255. An opaque constant without coverage never
        // gets here, because BlendKernelRect returns first and so leaves D exact.
        R = (D * m) >> 8;
        return true;
    }
};
struct OutsideDst {  // (OneMinusDstAlpha, Zero)
    bool operator()(uint32_t S, uint32_t D, uint32_t, uint32_t& R) const
    {
        R = (S * (256 - D)) >> 8;
        return true;
    }
};
struct Erase {  // (Zero, OneMinusSrcAlpha)
    bool operator()(uint32_t, uint32_t D, uint32_t m, uint32_t& R) const
    {
        // Here the skip merely saves a store, as D * 256 >> 8 is D again.
        if (m == 0)
            return false;
        R = (D * (256 - m)) >> 8;
        return true;
    }
};
struct OutsideDstKeepInside {  // (OneMinusDstAlpha, SrcAlpha)
    bool operator()(uint32_t S, uint32_t D, uint32_t m, uint32_t& R) const
    {
        // At m = 0 the source share is dropped too and 0 is stored. Otherwise both products share
        // one shift: S = D = m = 100 gives (15600 + 10000) >> 8 = 100, not 60 + 39 = 99.
        R = m == 0 ? 0 : Saturate8((S * (256 - D) + D * m) >> 8);
        return true;
    }
};
struct Add {  // (One, One)
    bool operator()(uint32_t S, uint32_t D, uint32_t, uint32_t& R) const
    {
        // Ignores m, so coverage has no effect on this pair; 200 + 100 ends at 255.
        R = Saturate8(S + D);
        return true;
    }
};
struct General {
    BlendFactorPair pair;
    bool operator()(uint32_t S, uint32_t D, uint32_t m, uint32_t& R) const
    {
        // Has no skip for m = 0, so it stores a result for each pixel visited.
        R = BlendGeneral8(pair, S, D, m);
        return true;
    }
};
// Visits without storing: a write mask without channel 0 stores nothing.
struct StoreNothing {
    bool operator()(uint32_t, uint32_t, uint32_t, uint32_t&) const { return false; }
};

bool is(BlendFactorPair pair, int src, int dst) { return pair.src == src && pair.dst == dst; }

// Passes visit a different type per branch, which instantiates a separate loop for each operation.
// A dither value is fetched for the CoverageOver pair alone.
template <class Visit>
void withOperation(BlendFactorPair pair, DitherState& dither, const Visit& visit)
{
    if (is(pair, One, OneMinusSrcAlpha))
        visit(Over{});
    else if (is(pair, SrcAlpha, OneMinusSrcAlpha))
        visit(CoverageOver{dither.fetch8(DitherRandom)});
    else if (is(pair, OneMinusDstAlpha, One))
        visit(Behind{});
    else if (is(pair, One, Zero))
        visit(Copy{});
    else if (is(pair, DstAlpha, Zero))
        visit(ScaleByDstAlpha{});
    else if (is(pair, Zero, SrcAlpha))
        visit(KeepInside{});
    else if (is(pair, OneMinusDstAlpha, Zero))
        visit(OutsideDst{});
    else if (is(pair, Zero, OneMinusSrcAlpha))
        visit(Erase{});
    else if (is(pair, OneMinusDstAlpha, SrcAlpha))
        visit(OutsideDstKeepInside{});
    else if (is(pair, One, One))
        visit(Add{});
    else
        visit(General{pair});
}

// The top byte must be set in full: a partial one such as 0x7f000000 counts as not writing.
bool writesChannel0(uint32_t writeMask) { return (writeMask >> 24) == 0xffu; }

}  // namespace

uint32_t BlendGeneral8(BlendFactorPair pair, uint32_t S, uint32_t D, uint32_t m)
{
    return Saturate8(term8(pair.src, S, m, D) + term8(pair.dst, D, m, D));
}

template <class SrcT>
void BlendKernelRect(BlendFactorPair pair, DitherState& dither, const CompositeRect<uint8_t, SrcT>& a)
{
    using Conv = Conversion<uint8_t, SrcT>;
    // Comes before the renewal, so a masked-out call leaves the dither state untouched.
    if (!writesChannel0(a.writeMask))
        return;
    dither.renewFor8();
    // Keeping inside an opaque constant changes nothing.
    if (a.constantSource() && !a.coverage && is(pair, Zero, SrcAlpha) && Conv::source(*a.src) == 255)
        return;
    withOperation(pair, dither, [&](const auto& op) { rectLoop<Conv>(op, StoreWhole{}, a); });
}

template <class SrcT>
void BlendKernelSpans(BlendFactorPair pair, DitherState& dither, const CompositeSpans<uint8_t, SrcT>& a)
{
    auto visit = [&](const auto& op) { spansLoop<Conversion<uint8_t, SrcT>>(op, StoreWhole{}, a); };
    if (!writesChannel0(a.writeMask)) {
        // The loop must still run, because x and y have to return the same stopping position as a
        // call that stores.
        visit(StoreNothing{});
        return;
    }
    dither.renewFor8();
    withOperation(pair, dither, visit);
}

// The template bodies live in this source file, so other files can link just the source types
// instantiated here; a new one needs its own lines.
template void BlendKernelRect(BlendFactorPair, DitherState&, const CompositeRect<uint8_t, uint32_t>&);
template void BlendKernelRect(BlendFactorPair, DitherState&, const CompositeRect<uint8_t, uint8_t>&);
template void BlendKernelSpans(BlendFactorPair, DitherState&, const CompositeSpans<uint8_t, uint32_t>&);
template void BlendKernelSpans(BlendFactorPair, DitherState&, const CompositeSpans<uint8_t, uint8_t>&);

void BlendKernel8x32Rect(BlendFactorPair pair, DitherState& dither, int dstX, int dstY, int width, int height,
                         uint8_t* dst, int dstStride, uint32_t writeMask, const uint32_t* src, int srcStride, int srcX,
                         int srcY, const uint8_t* coverage, int coverageStride, int coverageX, int coverageY)
{
    // The record is filled by position, and neighbouring ints swapped by mistake would still
    // compile.
    BlendKernelRect(
        pair, dither,
        CompositeRect<uint8_t, uint32_t>{dstX, dstY, width, height, dst, dstStride, writeMask, src, srcStride, srcX,
                                         srcY, coverage, coverageStride, coverageX, coverageY});
}

void BlendKernel8x8Rect(BlendFactorPair pair, DitherState& dither, int dstX, int dstY, int width, int height,
                        uint8_t* dst, int dstStride, uint32_t writeMask, const uint8_t* src, int srcStride, int srcX,
                        int srcY, const uint8_t* coverage, int coverageStride, int coverageX, int coverageY)
{
    BlendKernelRect(
        pair, dither,
        CompositeRect<uint8_t, uint8_t>{dstX, dstY, width, height, dst, dstStride, writeMask, src, srcStride, srcX,
                                        srcY, coverage, coverageStride, coverageX, coverageY});
}

void BlendKernel8x32Spans(BlendFactorPair pair, DitherState& dither, int& x, int& y, int xLast, int yLast, uint8_t* dst,
                          int dstStride, uint32_t writeMask, const uint32_t* src, int srcStride, int srcRows,
                          const int* columnMap, const int* rowMap, const uint8_t* coverage, int coverageStride,
                          int coverageColumnOffset, int coverageRowOffset)
{
    // x and y go in as the start and come back through the record: with all positions inside the
    // page, xLast = 9 returns x = 10, and an empty row range leaves both as they were.
    BlendKernelSpans(pair, dither,
                     CompositeSpans<uint8_t, uint32_t>{x, y, xLast, yLast, dst, dstStride, writeMask, src, srcStride,
                                                       srcRows, columnMap, rowMap, coverage, coverageStride,
                                                       coverageColumnOffset, coverageRowOffset});
}

void BlendKernel8x8Spans(BlendFactorPair pair, DitherState& dither, int& x, int& y, int xLast, int yLast, uint8_t* dst,
                         int dstStride, uint32_t writeMask, const uint8_t* src, int srcStride, int srcRows,
                         const int* columnMap, const int* rowMap, const uint8_t* coverage, int coverageStride,
                         int coverageColumnOffset, int coverageRowOffset)
{
    BlendKernelSpans(pair, dither,
                     CompositeSpans<uint8_t, uint8_t>{x, y, xLast, yLast, dst, dstStride, writeMask, src, srcStride,
                                                      srcRows, columnMap, rowMap, coverage, coverageStride,
                                                      coverageColumnOffset, coverageRowOffset});
}

}  // namespace paintcore
