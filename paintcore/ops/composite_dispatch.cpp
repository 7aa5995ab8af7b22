/*
 * Routes one composite, either a rectangle or a walk through column and row maps, to a specialised
 * row loop when the factor pair, channel counts and write mask allow it, and otherwise to the
 * general blend kernels. composite_rect wraps its arguments in an untyped record, views it by
 * channel count and asks the matching composite_ method. False from that method means that no
 * pixel has been written, so the kernel can still do the whole job. composite_spans has shortcuts
 * for plain copies only. Where preservation applies, a snapshot taken before the first row is
 * merged back after the last.
 */
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/ops/blend_kernels_32.h"
#include "paintcore/ops/blend_kernels_8.h"
#include "paintcore/ops/compositing_rows.h"
#include "paintcore/ops/coverage_spans.h"
#include "paintcore/ops/layer_blend_modes.h"
#include "paintcore/ops/layer_blend_spans.h"
#include "paintcore/ops/page_pixels.h"
#include "paintcore/ops/pixel_arithmetic.h"
#include "paintcore/ops/soft_paint_ops.h"
#include "paintcore/ops/stamp_style_spans.h"
#include "paintcore/ops/wet_blend_weights.h"

#include <cassert>
#include <cstdio>
#include <cstring>

namespace paintcore {

namespace {

bool isPair(BlendFactorPair p, int s, int d) { return p.src == s && p.dst == d; }

// The pickup page goes along so that it is saved too when the request has one. The 4 is the
// channel count, and begin_preserve ignores any other.
void beginPreserve(SoftPaintOps& ops, const CompositeRect<uint32_t, uint32_t>& a)
{
    ops.begin_preserve(a.dstX, a.dstY, a.width, a.height, a.dst, a.pickup, a.dstStride, 4);
}

void endPreserve(SoftPaintOps& ops, const CompositeRect<uint32_t, uint32_t>& a)
{
    ops.end_preserve(a.dstX, a.dstY, a.width, a.height, a.dst, a.pickup, a.dstStride, 4);
}

// Mask blend: each row toward the mask image's pixels by the source weights,
// or by the one weight at column srcX of a constant source.
template <class DstT, class Span, class ConstSpan>
void maskBlendRows(const CompositeRect<DstT, uint8_t>& a, const void* maskPixels, Span span, ConstSpan constSpan)
{
    for (int r = 0; r < a.height; ++r) {
        DstT* row = a.dstRow(r);
        // The mask image is addressed by the destination's own offset, so it must share its stride
        // and origin: with stride 100, dstY 2 and dstX 5, row 0 starts at element 205 in both.
        const DstT* other = static_cast<const DstT*>(maskPixels) + (row - a.dst);
        a.srcStride == 0 ? constSpan(row, other, a.src[a.srcX], a.width) : span(row, other, a.srcRow(r), a.width);
    }
}

}  // namespace

// Reads the flag of the row table already chosen instead of probing the processor again, so the
// answer agrees with the rows in use.
int CpuHasSse() { return CompositingRowsForCpu().sse2 ? 1 : 0; }

// Returns -1 for no cap and 0 to 255 otherwise, so callers test for cap >= 0. Such a result also
// proves that pickup is not null, which the capped row loops depend on.
int SoftPaintOps::opacity_cap(const void* pickup) const
{
    if (!pickup || !stamp || !stamp->GetOpacityUseRange())
        return -1;
    // Adding 0.5 before the cut rounds to nearest: a maximum of 0.5 gives 127.5 + 0.5 = 128, and
    // 1.0 gives 255.5, cut to 255.
    return static_cast<int>(stamp->GetMaxOpacity() * 255.0 + 0.5) & 0xff;
}

// The stamp blend styles. They read a coverage byte for every pixel and write
// the pickup page (the wet ones also the reservoir), so without those buffers
// (the fill pass of a rectangle copy) they are not taken.
bool SoftPaintOps::composite_styles(const CompositeRect<uint32_t, uint32_t>& a)
{
    // Every refusal in this method comes before the dither flag is set and the snapshot taken, so
    // after false composite_32x32 can go on to its factor pairs as if nothing had been tried.
    if (!sampleImage || !a.coverage || !a.pickup)
        return false;
    const bool marker = is_marker_blend();
    const bool wet = is_smudge_blend() || is_acrylic_blend();
    const bool blender = is_blender_blend();
    if (!marker && !wet && !blender)
        return false;
    uint32_t* reservoir = nullptr;
    int reservoirRow = 0;
    // The reservoir is addressed with source coordinates, so it has to span srcX + width columns
    // and srcY + height rows; with a smaller image the rows would run past its end. The marker
    // style uses no reservoir and skips the test.
    if (!marker) {
        auto* image = static_cast<ilMemoryImg*>(reservoirImage.get());
        if (!image || a.srcX < 0 || a.srcY < 0 || image->getXsize() < a.srcX + a.width ||
            image->getYsize() < a.srcY + a.height)
            return false;
        reservoir = static_cast<uint32_t*>(image->getBuffer());
        reservoirRow = image->getXsize();
        if (!reservoir)
            return false;
    }
    threadDither().ditherUsed = true;
    beginPreserve(*this, a);
    // One weight from blendParamB serves the whole rectangle. Marker rows take blendParamA
    // directly and leave this value unused.
    const int weight = wet ? WetBlendWeight(blendParamB) : BlenderBlendWeight(blendParamB);
    const auto markerRow = CompositingRowsForCpu().marker;
    for (int r = 0; r < a.height; ++r) {
        if (marker) {
            markerRow(a.dstRow(r), a.pickupRow(r), a.srcRow(r), a.coverageRow(r), blendParamA, a.width);
            continue;
        }
        uint32_t* paint = const_cast<uint32_t*>(a.srcRow(r));
        // Moves in step with the source but by the reservoir's own row length: with srcY 3, r 2, a
        // row of 64 and srcX 10 the offset is 5 * 64 + 10 = 330.
        uint32_t* carried = reservoir + long(a.srcY + r) * reservoirRow + a.srcX;
        if (wet)
            SpanWetBlend(a.dstRow(r), a.pickupRow(r), paint, carried, a.coverageRow(r), weight, a.width);
        else
            SpanBlenderBlend(a.dstRow(r), a.pickupRow(r), paint, carried, a.coverageRow(r), weight, a.width);
    }
    endPreserve(*this, a);
    return true;
}

bool SoftPaintOps::composite_32x32(const CompositeRect<uint32_t, uint32_t>& a)
{
    // The stamp styles are tried first because they take no account of the factor pair.
    if (composite_styles(a))
        return true;
    const BlendFactorPair pair = factor_pair();
    const bool constant = a.srcStride == 0;
    const int width = a.width;
    const uint32_t* src = a.src;
    // Run on a destination row after it has been composited, so the transform acts on the blended
    // result and not on the source.
    auto transform = [&](int r) { SpanColorTransform(a.dstRow(r), width, multiplierWord, offsetWord); };

    if (a.coverage && isPair(pair, SrcAlpha, OneMinusSrcAlpha)) {
        DitherState& dither = threadDither();
        dither.ditherUsed = true;
        // A single dither byte serves the whole rectangle. Multiplying by 0x01010101 copies it
        // into all four channels, so 0x40 becomes 0x40404040. The counter is only read here, not
        // advanced.
        const uint32_t b = BitReverse8(dither.ditherCounter) & 0xffu;
        beginPreserve(*this, a);
        const int cap = opacity_cap(a.pickup);
        for (int r = 0; r < a.height; ++r) {
            const uint8_t* c = a.coverageRow(r);
            // Source pixels are read in step only when no flat stamp colour is set; otherwise
            // src[0] colours every pixel, whatever srcX holds. The opacity cap therefore matters
            // for flat colours alone.
            if (!constant && stampFlatColour == 0)
                SpanCoverageLerp(a.dstRow(r), a.srcRow(r), c, width, b * 0x01010101u);
            else if (cap >= 0)
                SpanCoverageLerp16(a.dstRow(r), a.pickupRow(r), src[0], c, width, uint32_t(cap), b);
            else
                SpanCoverageLerpConst(a.dstRow(r), src[0], c, width, b * 0x01010101u);
        }
        endPreserve(*this, a);
        return true;
    }
    // A straight copy; memcpy requires that the source and destination rows do not overlap. A
    // constant source matches no later pair either, so it ends at the final return false and in
    // the general kernel.
    if (isPair(pair, One, Zero) && !constant) {
        if (a.coverage)
            return false;
        for (int r = 0; r < a.height; ++r) {
            std::memcpy(a.dstRow(r), a.srcRow(r), size_t(width) * 4);
            transform(r);
        }
        return true;
    }
    if (isPair(pair, One, OneMinusSrcAlpha)) {
        if (a.coverage)
            return false;
        // Coverage has been refused above this call, so no path leaves a snapshot without its
        // end_preserve.
        beginPreserve(*this, a);
        // A value that is no mode composites nothing.
        const LayerBlendModeInfo* mode = FindLayerBlendMode(get_layer_blend_mode());
        const bool normal = mode && mode->mode == LayerBlendMode::Normal;
        for (int r = 0; mode && r < a.height; ++r) {
            uint32_t* d = a.dstRow(r);
            bool written = true;
            // Only Normal may skip a clear constant or fill with an opaque one. The other modes go
            // through their own constantRow even for those two values.
            if (!constant) {
                mode->row(d, a.srcRow(r), width);
            } else if (normal && src[0] == 0) {
                // Normal leaves the row as it was under a clear colour, colour
                // transform and all; an opaque one simply covers it.
                written = false;
            } else if (normal && (src[0] >> 24) == 255) {
                if (fillsPastCaches)
                    CompositingRowsForCpu().fillPast(d, src[0], width);
                else
                    WordFill(d, src[0], width);
            } else {
                mode->constantRow(d, src[0], width);
            }
            if (written)
                transform(r);
        }
        // Also reached when the mode is unknown: the snapshot is released, and returning true
        // keeps the general kernel from drawing in its place.
        endPreserve(*this, a);
        return true;
    }
    if (isPair(pair, OneMinusDstAlpha, One)) {
        if (a.coverage)
            return false;
        // This pair adds the source in proportion to what the destination's alpha leaves open, so
        // a zero word adds nothing. Returning here leaves out the colour transform as well.
        if (constant && src[0] == 0)
            return true;
        for (int r = 0; r < a.height; ++r) {
            if (constant)
                SpanBehindConst(a.dstRow(r), src[0], width);
            else
                SpanBehind(a.dstRow(r), a.srcRow(r), width);
            transform(r);
        }
        return true;
    }
    // The constant is scaled by the destination's alpha and replaces the pixel, so the existing
    // shape is kept and only its colour changes. With coverage, or a source that has its own
    // pixels, the general kernel does this.
    if (isPair(pair, DstAlpha, Zero) && constant && !a.coverage) {
        for (int r = 0; r < a.height; ++r) {
            SpanRecolorConst32(a.dstRow(r), src[0], width);
            transform(r);
        }
        return true;
    }
    if (isPair(pair, Zero, SrcAlpha)) {
        if (constant) {
            const uint32_t alpha = src[0] >> 24;
            // An opaque constant is declined, not reported as done, so composite_rect runs the
            // general kernel for it. The byte sources in composite_32x8 and composite_8x8 return
            // true for 255 instead.
            if (alpha == 255)
                return false;
            // All four channels are scaled alike, so alpha is copied into each byte: 128 gives
            // 0x80808080. At zero nothing of the pixel remains and the row can simply be cleared.
            const uint32_t word = alpha * 0x01010101u;
            for (int r = 0; r < a.height; ++r) {
                if (word == 0)
                    std::memset(a.dstRow(r), 0, size_t(width) * 4);
                else
                    SpanKeepInsideConst32(a.dstRow(r), word, width);
                transform(r);
            }
        } else {
            for (int r = 0; r < a.height; ++r) {
                SpanKeepInside32(a.dstRow(r), a.srcRow(r), width);
                transform(r);
            }
        }
        return true;
    }
    return false;
}

bool SoftPaintOps::composite_32x8(const CompositeRect<uint32_t, uint8_t>& a)
{
    // A byte source brings no colour of its own, so only the pairs that scale the destination are
    // handled here.
    if (sourceFactor != Zero)
        return false;
    const bool constant = a.srcStride == 0;
    // A constant is taken from column srcX of the first row, without srcY. For a source read in
    // step the value is fetched but not used.
    const uint32_t v = a.src[a.srcX];
    const int width = a.width;
    auto transform = [&](int r) { SpanColorTransform(a.dstRow(r), width, multiplierWord, offsetWord); };
    if (destinationFactor == OneMinusSrcAlpha) {
        // Erasing by 0 changes nothing and erasing by 255 leaves nothing, so both ends of the
        // range avoid the scaling loop. This early return skips the colour transform; the clearing
        // case still runs it.
        if (constant && v == 0)
            return true;
        for (int r = 0; r < a.height; ++r) {
            if (!constant)
                SpanEraseByMask(a.dstRow(r), a.srcRow(r), width);
            else if (v == 255)
                std::memset(a.dstRow(r), 0, size_t(width) * 4);
            else
                SpanEraseByMaskConst(a.dstRow(r), v, width);
            transform(r);
        }
        return true;
    }
    // The mirror of erasing: now 255 is the weight that leaves the rows alone and 0 the one that
    // clears them.
    if (destinationFactor == SrcAlpha) {
        if (constant && v == 255)
            return true;
        for (int r = 0; r < a.height; ++r) {
            if (!constant)
                SpanKeepInside32x8(a.dstRow(r), a.srcRow(r), width);
            else if (v == 0)
                std::memset(a.dstRow(r), 0, size_t(width) * 4);
            else
                SpanKeepInsideConst32(a.dstRow(r), v * 0x01010101u, width);
            transform(r);
        }
        return true;
    }
    return false;
}

// An 8-bit destination under coverage, from a constant colour's alpha.
bool SoftPaintOps::composite_8x32(const CompositeRect<uint8_t, uint32_t>& a)
{
    // The row loops need a coverage byte per pixel and one alpha for all. That alpha comes from a
    // constant source, or from the first word of a stepped source under a flat stamp colour.
    if (!isPair(factor_pair(), SrcAlpha, OneMinusSrcAlpha) || !a.coverage || (a.srcStride != 0 && !stampFlatColour))
        return false;
    const uint32_t alpha = a.src[0] >> 24;
    // There is no snapshot around these rows, as begin_preserve acts on four-channel pages only.
    const int cap = opacity_cap(a.pickup);
    for (int r = 0; r < a.height; ++r) {
        if (cap >= 0)
            SpanCoverageAlpha8Pickup(a.dstRow(r), a.pickupRow(r), alpha, a.coverageRow(r), a.width, uint32_t(cap));
        else
            SpanCoverageAlpha8(a.dstRow(r), alpha, a.coverageRow(r), a.width);
    }
    return true;
}

bool SoftPaintOps::composite_8x8(const CompositeRect<uint8_t, uint8_t>& a)
{
    const BlendFactorPair pair = factor_pair();
    const bool constant = a.srcStride == 0;
    const uint32_t v = a.src[a.srcX];
    const int width = a.width;
    // Serves the constants for which the result is one byte value everywhere, whatever the
    // destination held.
    auto setRows = [&](int value) {
        for (int r = 0; r < a.height; ++r)
            std::memset(a.dstRow(r), value, size_t(width));
    };
    if (isPair(pair, Zero, SrcAlpha)) {
        if (constant && v == 255)
            return true;
        if (constant && v == 0)
            setRows(0);
        else
            for (int r = 0; r < a.height; ++r)
                constant ? SpanKeepInside8Const(a.dstRow(r), v, width)
                         : SpanKeepInside8(a.dstRow(r), a.srcRow(r), width);
        return true;
    }
    // A weight of 0 leaves the destination as it is and 255 covers it completely, so neither needs
    // arithmetic on the old bytes.
    if (isPair(pair, One, OneMinusSrcAlpha)) {
        if (constant && v == 0)
            return true;
        if (constant && v == 255)
            setRows(255);
        else
            for (int r = 0; r < a.height; ++r)
                constant ? SpanOver8Const(a.dstRow(r), v, width) : SpanOver8(a.dstRow(r), a.srcRow(r), width);
        return true;
    }
    // The source is scaled by what the destination lacks and none of the destination is added
    // back: under a full source, 0 turns into 255 and 255 into 0.
    if (isPair(pair, OneMinusDstAlpha, Zero)) {
        for (int r = 0; r < a.height; ++r)
            constant ? SpanInvert8Const(a.dstRow(r), v, width) : SpanInvert8(a.dstRow(r), a.srcRow(r), width);
        return true;
    }
    // A constant weight is not taken here and goes on to the general kernel.
    if (isPair(pair, Zero, OneMinusSrcAlpha) && !constant) {
        for (int r = 0; r < a.height; ++r)
            SpanErase8(a.dstRow(r), a.srcRow(r), width);
        return true;
    }
    return false;
}

void SoftPaintOps::composite_rect(int dstX, int dstY, int width, int height, void* dst, int dstStride, int dstChannels,
                                  uint32_t mask, const void* src, int srcStride, int srcChannels, int srcX, int srcY,
                                  const uint8_t* coverage, int coverageStride, int coverageX, int coverageY,
                                  void* pickup, const void* maskPixels)
{
    // Tested ahead of the assertion, so an empty rectangle may come with null buffers.
    if (width <= 0 || height <= 0)
        return;
    assert(dst && src);
    // The initialisers are positional and must follow the field order of CompositeRect. The typed
    // views made from this record only cast its pointers, so they all work on the caller's pixels.
    const CompositeRect<void, void> request{dstX,           dstY,      width,     height, dst,  dstStride,
                                            mask,           src,       srcStride, srcX,   srcY, coverage,
                                            coverageStride, coverageX, coverageY, pickup};
    bool handled = false;
    // The row loops store whole pixels and are not given the write mask, so a partial mask sends
    // everything to the kernels, mask blending included.
    if (mask == 0xffffffffu && dstStride != 0) {
        if (maskBlend) {
            if (maskPixels && srcChannels == 1 && (dstChannels == 4 || dstChannels == 1)) {
                if (dstChannels == 4)
                    maskBlendRows(request.as<uint32_t, uint8_t>(), maskPixels, SpanMaskBlend32, SpanMaskBlend32Const);
                else
                    maskBlendRows(request.as<uint8_t, uint8_t>(), maskPixels, SpanMaskBlend, SpanMaskBlendConst);
                return;
            }
            // handled stays false, so after this message the rectangle is still composited by the
            // general kernel with the current factor pair.
            std::fputs("SID:Invalid parms for mask blend\n", stdout);
        } else if (dstChannels == 4 && srcChannels == 4) {
            handled = composite_32x32(request.as<uint32_t, uint32_t>());
        } else if (dstChannels == 4 && srcChannels == 1) {
            handled = composite_32x8(request.as<uint32_t, uint8_t>());
        } else if (dstChannels == 1 && srcChannels == 4) {
            handled = composite_8x32(request.as<uint8_t, uint32_t>());
        } else if (dstChannels == 1 && srcChannels == 1) {
            handled = composite_8x8(request.as<uint8_t, uint8_t>());
        }
    }
    if (handled)
        return;
    // The kernels exist for the four combinations of 4 and 1 channels. Any other count matches no
    // branch below and draws nothing.
    DitherState& dither = threadDither();
    const BlendFactorPair pair = factor_pair();
    if (dstChannels == 4 && srcChannels == 4)
        BlendKernelRect(pair, dither, request.as<uint32_t, uint32_t>());
    else if (dstChannels == 4 && srcChannels == 1)
        BlendKernelRect(pair, dither, request.as<uint32_t, uint8_t>());
    else if (dstChannels == 1 && srcChannels == 4)
        BlendKernelRect(pair, dither, request.as<uint8_t, uint32_t>());
    else if (dstChannels == 1 && srcChannels == 1)
        BlendKernelRect(pair, dither, request.as<uint8_t, uint8_t>());
}

void SoftPaintOps::composite_spans(int& x, int& y, int xLast, int yLast, void* dst, int dstStride, int dstChannels,
                                   uint32_t mask, const void* src, int srcStride, int srcRows, int srcChannels,
                                   const int* columnMap, const int* rowMap, const uint8_t* coverage, int coverageStride,
                                   int coverageColumnOffset, int coverageRowOffset, int, int)
{
    if (isPair(factor_pair(), One, Zero) && mask == 0xffffffffu && srcStride != 0 && srcRows != 0) {
        if (dstChannels == 4 && srcChannels == 4) {
            int stop = x;
            // The walk ends at the first row that maps beyond this source page, and y then tells
            // the caller where to resume. With rowMap {0, 0, 1, 1, 2}, srcRows 2, y 0 and yLast 4,
            // rows 0 to 3 are copied and y ends at 4.
            while (y <= yLast && rowMap[y] < srcRows) {
                uint32_t* row = static_cast<uint32_t*>(dst) + long(y) * dstStride;
                stop = SpanCopyMapped32(row, static_cast<const uint32_t*>(src) + long(rowMap[y]) * srcStride, x, xLast,
                                        srcStride, columnMap);
                // Only the copied pixels take the colour transform.
                SpanColorTransform(row + x, stop - x, multiplierWord, offsetWord);
                ++y;
            }
            // x is moved only after the last row, because each row has to start at the same
            // column. If no row was copied, stop still equals x and nothing changes.
            x = stop;
            return;
        }
        if (dstChannels == 1 && srcChannels == 1) {
            int stop = x;
            while (y <= yLast && rowMap[y] < srcRows) {
                stop = SpanCopyMapped8(static_cast<uint8_t*>(dst) + long(y) * dstStride,
                                       static_cast<const uint8_t*>(src) + long(rowMap[y]) * srcStride, x, xLast,
                                       srcStride, columnMap);
                ++y;
            }
            x = stop;
            return;
        }
    }
    DitherState& dither = threadDither();
    const BlendFactorPair pair = factor_pair();
    // x and y are references in this record and in its typed views, so the kernel advances the
    // caller's own variables even though the record is const.
    const CompositeSpans<void, void> request{x,
                                             y,
                                             xLast,
                                             yLast,
                                             dst,
                                             dstStride,
                                             mask,
                                             src,
                                             srcStride,
                                             srcRows,
                                             columnMap,
                                             rowMap,
                                             coverage,
                                             coverageStride,
                                             coverageColumnOffset,
                                             coverageRowOffset};
    if (dstChannels == 4 && srcChannels == 4)
        BlendKernelSpans(pair, dither, request.as<uint32_t, uint32_t>());
    else if (dstChannels == 4 && srcChannels == 1)
        BlendKernelSpans(pair, dither, request.as<uint32_t, uint8_t>());
    else if (dstChannels == 1 && srcChannels == 4)
        BlendKernelSpans(pair, dither, request.as<uint8_t, uint32_t>());
    else if (dstChannels == 1 && srcChannels == 1)
        BlendKernelSpans(pair, dither, request.as<uint8_t, uint8_t>());
    else
        y = yLast + 1;  // nothing can be composited; the walk moves on
}

void SoftPaintOps::begin_preserve(int dstX, int dstY, int width, int height, void* dst, void* pickup, int dstStride,
                                  int dstChannels)
{
    (void)dstX;
    // Preservation is optional: outside mode 1 nothing is saved, and the matching end_preserve
    // then finds no snapshot and returns.
    if (dstChannels != 4 || preserveMode != 1 || width <= 0 || height <= 0 || !dst)
        return;
    // Saves from the start of the page through the last row touched, not just the rectangle, so
    // the copy is indexed like the page: stride 100, dstY 10 and height 5 give 1500 words. dst
    // must be the page origin, dstY must not be negative, and the pickup page needs the same
    // extent.
    const size_t words = size_t(dstStride) * size_t(dstY + height);
    savedStride = dstStride;
    savedDestination.assign(static_cast<const uint32_t*>(dst), static_cast<const uint32_t*>(dst) + words);
    haveSavedDestination = true;
    haveSavedPickup = pickup != nullptr;
    if (haveSavedPickup)
        savedPickup.assign(static_cast<const uint32_t*>(pickup), static_cast<const uint32_t*>(pickup) + words);
    else
        savedPickup.clear();
}

void SoftPaintOps::end_preserve(int dstX, int dstY, int width, int height, void* dst, void* pickup, int dstStride, int)
{
    if (!haveSavedDestination)
        return;
    // The rectangle must be the one given to begin_preserve, since the snapshot ends with that
    // rectangle's last row. The saved stride is passed separately from the current one, and a null
    // pointer stands for a pickup that was not saved.
    PreserveMerge(dstX, dstY, width, height, savedStride, dstStride, static_cast<uint32_t*>(dst),
                  static_cast<uint32_t*>(pickup), savedDestination.data(),
                  haveSavedPickup ? savedPickup.data() : nullptr);
    savedDestination.clear();
    savedPickup.clear();
    // Clearing the flags makes a second end_preserve do nothing until another snapshot is taken.
    haveSavedDestination = haveSavedPickup = false;
}

}  // namespace paintcore
