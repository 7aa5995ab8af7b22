#include "paintcore/ops/blend_kernels_32.h"

#include "paintcore/ops/blend_kernel_loops.h"
#include "paintcore/ops/compositing_rows.h"
#include "paintcore/ops/pixel_arithmetic.h"

#include <climits>
#include <cstring>

namespace paintcore {

namespace {

using namespace kernel_loops;

uint32_t scale(uint32_t p, uint32_t w) { return PixelScale(p, w, 0); }

uint32_t term32(int code, uint32_t P, uint32_t m, uint32_t da)
{
    switch (code) {
    case One:
        return P;
    case SrcAlpha:
        return scale(P, m);
    case OneMinusSrcAlpha:
        return scale(P, 256 - m);
    case DstAlpha:
        return scale(P, da);
    case OneMinusDstAlpha:
        return scale(P, 256 - da);
    default:
        return 0;
    }
}

// The fast paths, one operation per factor pair; each leaves the pixel
// unchanged by returning false.
struct Over {  // (One, OneMinusSrcAlpha)
    bool operator()(uint32_t S, uint32_t D, uint32_t m, uint32_t& R) const
    {
        if (m == 0)
            return false;
        R = PixelAddSaturate(S, scale(D, 256 - m));
        return true;
    }
};
struct CoverageOver {  // (SrcAlpha, OneMinusSrcAlpha)
    uint32_t rounding;
    bool operator()(uint32_t S, uint32_t D, uint32_t m, uint32_t& R) const
    {
        if (m == 0)
            return false;
        R = PixelLerpDither(S, m, D, 256 - m, rounding);
        return true;
    }
};
struct Behind {  // (OneMinusDstAlpha, One)
    bool operator()(uint32_t S, uint32_t D, uint32_t, uint32_t& R) const
    {
        R = PixelAddSaturate(scale(S, 256 - (D >> 24)), D);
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
        R = scale(S, D >> 24);
        return true;
    }
};
struct KeepInside {  // (Zero, SrcAlpha)
    bool operator()(uint32_t, uint32_t D, uint32_t m, uint32_t& R) const
    {
        R = scale(D, m);
        return true;
    }
};
struct OutsideDst {  // (OneMinusDstAlpha, Zero)
    bool operator()(uint32_t S, uint32_t D, uint32_t, uint32_t& R) const
    {
        R = scale(S, 256 - (D >> 24));
        return true;
    }
};
struct Erase {  // (Zero, OneMinusSrcAlpha)
    bool operator()(uint32_t, uint32_t D, uint32_t m, uint32_t& R) const
    {
        if (m == 0)
            return false;
        R = scale(D, 256 - m);
        return true;
    }
};
struct OutsideDstKeepInside {  // (OneMinusDstAlpha, SrcAlpha)
    bool operator()(uint32_t S, uint32_t D, uint32_t m, uint32_t& R) const
    {
        R = m == 0 ? 0 : PixelLerpDither(S, 256 - (D >> 24), D, m, 0);
        return true;
    }
};
struct Add {  // (One, One)
    bool operator()(uint32_t S, uint32_t D, uint32_t, uint32_t& R) const
    {
        R = PixelAddSaturate(S, D);
        return true;
    }
};
struct General {
    BlendFactorPair pair;
    bool operator()(uint32_t S, uint32_t D, uint32_t m, uint32_t& R) const
    {
        R = BlendGeneral32(pair, S, D, m);
        return true;
    }
};

bool is(BlendFactorPair pair, int src, int dst) { return pair.src == src && pair.dst == dst; }

// Picks the operation of the pair (first matching fast path, else the
// general path) and hands it with the store to visit.
template <class Store, class Visit>
void withOperation(BlendFactorPair pair, DitherState& dither, const Store& store, const Visit& visit)
{
    if (is(pair, One, OneMinusSrcAlpha))
        visit(Over{}, store);
    else if (is(pair, SrcAlpha, OneMinusSrcAlpha))
        visit(CoverageOver{dither.fetch14(DitherRandom)}, store);
    else if (is(pair, OneMinusDstAlpha, One))
        visit(Behind{}, store);
    else if (is(pair, One, Zero))
        visit(Copy{}, store);
    else if (is(pair, DstAlpha, Zero))
        visit(ScaleByDstAlpha{}, store);
    else if (is(pair, Zero, SrcAlpha))
        visit(KeepInside{}, store);
    else if (is(pair, OneMinusDstAlpha, Zero))
        visit(OutsideDst{}, store);
    else if (is(pair, Zero, OneMinusSrcAlpha))
        visit(Erase{}, store);
    else if (is(pair, OneMinusDstAlpha, SrcAlpha))
        visit(OutsideDstKeepInside{}, store);
    else if (is(pair, One, One))
        visit(Add{}, store);
    else
        visit(General{pair}, store);
}

template <class Visit>
void withOperationAndStore(BlendFactorPair pair, DitherState& dither, uint32_t writeMask, const Visit& visit)
{
    if (writeMask == 0xffffffffu)
        withOperation(pair, dither, StoreWhole{}, visit);
    else
        withOperation(pair, dither, StoreMasked{writeMask}, visit);
}

// Whole-call rules of a constant source without coverage: a keep-inside by an
// opaque constant, and any pair whose destination factor is OneMinusSrcAlpha
// with a transparent constant, store nothing.
bool constantSourceStoresNothing(BlendFactorPair pair, uint32_t alpha)
{
    return (is(pair, Zero, SrcAlpha) && alpha == 255) || (pair.dst == OneMinusSrcAlpha && alpha == 0);
}

// The pairs whose varying pixel-word source into all channels goes a row at
// a time: the copy moves whole rows, the over and the add run the row loops
// for this processor.
enum class WholeRows { None, Copy, Over, Add };

WholeRows wholeRowsOf(BlendFactorPair pair)
{
    if (is(pair, One, Zero))
        return WholeRows::Copy;
    if (is(pair, One, OneMinusSrcAlpha))
        return WholeRows::Over;
    if (is(pair, One, One))
        return WholeRows::Add;
    return WholeRows::None;
}

// Whether the rows of source and destination lie apart in memory, or are
// the same rows.
bool apartOrSame(const uint32_t* d, long dstStride, const uint32_t* s, long srcStride, int width, int height)
{
    if (d == s && dstStride == srcStride)
        return true;
    const auto end = [&](const uint32_t* p, long stride) { return p + (height - 1) * stride + width; };
    return end(d, dstStride) <= s || end(s, srcStride) <= d;
}

// False, with nothing stored, where the add's row loops could read a
// source pixel after the row before stored over it: the pixel road then
// keeps the order of every load and store.
bool wholeRows32(WholeRows kind, const CompositeRect<uint32_t, uint32_t>& a)
{
    // Locals, not record fields: a store through a row pointer could alias
    // the record, which would make every row reload it.
    uint32_t* d = a.dstRow(0);
    const uint32_t* s = a.srcRow(0);
    const uint8_t* c = a.coverageRow(0);
    const long dstStride = a.dstStride, srcStride = a.srcStride, coverageStride = a.coverageStride;
    const int width = a.width, height = a.height;
    switch (kind) {
    case WholeRows::Copy: {
        // Rows that follow each other without a gap on both sides are one
        // block; apart, the block moves as the rows one by one would.
        const size_t rowBytes = size_t(width) * sizeof(uint32_t), bytes = rowBytes * size_t(height);
        const auto* dBytes = reinterpret_cast<const unsigned char*>(d);
        const auto* sBytes = reinterpret_cast<const unsigned char*>(s);
        if (dstStride == width && srcStride == width && (dBytes + bytes <= sBytes || sBytes + bytes <= dBytes)) {
            CompositingRowsForCpu().copy(d, s, size_t(width) * size_t(height));
            return true;
        }
        for (int j = 0; j < height; ++j)
            std::memmove(d + j * dstStride, s + j * srcStride, rowBytes);
        return true;
    }
    case WholeRows::Over: {
        const auto over = CompositingRowsForCpu().over;
        for (int j = 0; j < height; ++j)
            over(d + j * dstStride, s + j * srcStride, c ? c + j * coverageStride : nullptr, width);
        return true;
    }
    case WholeRows::Add: {
        // The add takes no coverage: every pixel is the sum.
        if (!apartOrSame(d, dstStride, s, srcStride, width, height))
            return false;
        const auto add = CompositingRowsForCpu().addSaturate;
        if (dstStride == width && srcStride == width && long(width) * height <= INT_MAX) {
            add(d, s, width * height);
            return true;
        }
        for (int j = 0; j < height; ++j)
            add(d + j * dstStride, s + j * srcStride, width);
        return true;
    }
    case WholeRows::None:
        break;
    }
    return false;
}

}  // namespace

uint32_t BlendGeneral32(BlendFactorPair pair, uint32_t S, uint32_t D, uint32_t m)
{
    uint32_t da = D >> 24;
    return PixelAddSaturate(term32(pair.src, S, m, da), term32(pair.dst, D, m, da));
}

template <class SrcT>
void BlendKernelRect(BlendFactorPair pair, DitherState& dither, const CompositeRect<uint32_t, SrcT>& a)
{
    using Conv = Conversion<uint32_t, SrcT>;
    dither.renewFor32(sizeof(SrcT) == 1);
    if (is(pair, SrcAlpha, OneMinusSrcAlpha))
        dither.fetch14(DitherRandom);  // chosen: the random value counts as used
    if (a.constantSource() && !a.coverage && constantSourceStoresNothing(pair, Conv::alpha(Conv::source(*a.src))))
        return;
    if constexpr (sizeof(SrcT) == 4) {
        const WholeRows kind = wholeRowsOf(pair);
        if (!a.constantSource() && a.writeMask == 0xffffffffu && a.width > 0 && a.height > 0 &&
            kind != WholeRows::None && wholeRows32(kind, a))
            return;
    }
    withOperationAndStore(pair, dither, a.writeMask,
                          [&](const auto& op, const auto& store) { rectLoop<Conv>(op, store, a); });
}

template <class SrcT>
void BlendKernelSpans(BlendFactorPair pair, DitherState& dither, const CompositeSpans<uint32_t, SrcT>& a)
{
    dither.renewFor32(sizeof(SrcT) == 1);
    withOperationAndStore(pair, dither, a.writeMask, [&](const auto& op, const auto& store) {
        spansLoop<Conversion<uint32_t, SrcT>>(op, store, a);
    });
}

template void BlendKernelRect(BlendFactorPair, DitherState&, const CompositeRect<uint32_t, uint32_t>&);
template void BlendKernelRect(BlendFactorPair, DitherState&, const CompositeRect<uint32_t, uint8_t>&);
template void BlendKernelSpans(BlendFactorPair, DitherState&, const CompositeSpans<uint32_t, uint32_t>&);
template void BlendKernelSpans(BlendFactorPair, DitherState&, const CompositeSpans<uint32_t, uint8_t>&);

void BlendKernel32x32Rect(BlendFactorPair pair, DitherState& dither, int dstX, int dstY, int width, int height,
                          uint32_t* dst, int dstStride, uint32_t writeMask, const uint32_t* src, int srcStride,
                          int srcX, int srcY, const uint8_t* coverage, int coverageStride, int coverageX, int coverageY)
{
    BlendKernelRect(
        pair, dither,
        CompositeRect<uint32_t, uint32_t>{dstX, dstY, width, height, dst, dstStride, writeMask, src, srcStride, srcX,
                                          srcY, coverage, coverageStride, coverageX, coverageY});
}

void BlendKernel32x8Rect(BlendFactorPair pair, DitherState& dither, int dstX, int dstY, int width, int height,
                         uint32_t* dst, int dstStride, uint32_t writeMask, const uint8_t* src, int srcStride, int srcX,
                         int srcY, const uint8_t* coverage, int coverageStride, int coverageX, int coverageY)
{
    BlendKernelRect(
        pair, dither,
        CompositeRect<uint32_t, uint8_t>{dstX, dstY, width, height, dst, dstStride, writeMask, src, srcStride, srcX,
                                         srcY, coverage, coverageStride, coverageX, coverageY});
}

void BlendKernel32x32Spans(BlendFactorPair pair, DitherState& dither, int& x, int& y, int xLast, int yLast,
                           uint32_t* dst, int dstStride, uint32_t writeMask, const uint32_t* src, int srcStride,
                           int srcRows, const int* columnMap, const int* rowMap, const uint8_t* coverage,
                           int coverageStride, int coverageColumnOffset, int coverageRowOffset)
{
    BlendKernelSpans(pair, dither,
                     CompositeSpans<uint32_t, uint32_t>{x, y, xLast, yLast, dst, dstStride, writeMask, src, srcStride,
                                                        srcRows, columnMap, rowMap, coverage, coverageStride,
                                                        coverageColumnOffset, coverageRowOffset});
}

void BlendKernel32x8Spans(BlendFactorPair pair, DitherState& dither, int& x, int& y, int xLast, int yLast,
                          uint32_t* dst, int dstStride, uint32_t writeMask, const uint8_t* src, int srcStride,
                          int srcRows, const int* columnMap, const int* rowMap, const uint8_t* coverage,
                          int coverageStride, int coverageColumnOffset, int coverageRowOffset)
{
    BlendKernelSpans(pair, dither,
                     CompositeSpans<uint32_t, uint8_t>{x, y, xLast, yLast, dst, dstStride, writeMask, src, srcStride,
                                                       srcRows, columnMap, rowMap, coverage, coverageStride,
                                                       coverageColumnOffset, coverageRowOffset});
}

}  // namespace paintcore
