#include "paintcore/memory/il_memory_img.h"
#include "paintcore/ops/blend_kernels_32.h"
#include "paintcore/ops/blend_kernels_8.h"
#include "paintcore/ops/compositing_rows.h"
#include "paintcore/ops/coverage_spans.h"
#include "paintcore/ops/layer_blend_spans.h"
#include "paintcore/ops/page_pixels.h"
#include "paintcore/ops/pixel_arithmetic.h"
#include "paintcore/ops/soft_paint_ops.h"
#include "paintcore/ops/stamp_style_spans.h"
#include "paintcore/ops/wet_blend_weights.h"

#include <cstdio>
#include <cstring>

namespace paintcore {

namespace {

bool isPair(BlendFactorPair p, int s, int d) { return p.src == s && p.dst == d; }

}  // namespace

int CpuHasSse()
{
    return CompositingRowsForCpu().sse2 ? 1 : 0;
}

int SoftPaintOps::opacity_cap(const void* pickup) const
{
    if (!pickup || !stamp || !stamp->GetOpacityUseRange())
        return -1;
    return static_cast<int>(stamp->GetMaxOpacity() * 255.0 + 0.5) & 0xff;
}

// The stamp blend styles. They read a coverage byte for every pixel and write
// the pickup page (the wet ones also the reservoir), so without those buffers
// (the fill pass of a rectangle copy) they are not taken.
bool SoftPaintOps::composite_styles(int dstX, int dstY, int width, int height, uint32_t* dst, int dstStride,
                                    const uint32_t* src, int srcStride, int srcX, int srcY,
                                    const uint8_t* coverage, int coverageStride, int coverageX, int coverageY,
                                    uint32_t* pickup)
{
    if (!sampleImage || !coverage || !pickup)
        return false;
    const bool marker = is_marker_blend();
    const bool wet = is_smudge_blend() || is_acrylic_blend();
    const bool blender = is_blender_blend();
    if (!marker && !wet && !blender)
        return false;
    uint32_t* reservoir = nullptr;
    int reservoirRow = 0;
    if (!marker) {
        auto* image = static_cast<ilMemoryImg*>(reservoirImage.get());
        if (!image || srcX < 0 || srcY < 0 || image->getXsize() < srcX + width ||
            image->getYsize() < srcY + height)
            return false;
        reservoir = static_cast<uint32_t*>(image->getBuffer());
        reservoirRow = image->getXsize();
        if (!reservoir)
            return false;
    }
    threadDither().ditherUsed = true;
    begin_preserve(dstX, dstY, width, height, dst, pickup, dstStride, 4);
    const int weight = wet ? WetBlendWeight(blendParamB) : BlenderBlendWeight(blendParamB);
    const auto markerRow = CompositingRowsForCpu().marker;
    for (int r = 0; r < height; ++r) {
        const long d = long(dstY + r) * dstStride + dstX;
        const long s = long(srcY + r) * srcStride + srcX;
        const uint8_t* c = coverage + long(coverageY + r) * coverageStride + coverageX;
        if (marker) {
            markerRow(dst + d, pickup + d, src + s, c, blendParamA, width);
            continue;
        }
        uint32_t* paint = const_cast<uint32_t*>(src) + s;
        uint32_t* carried = reservoir + long(srcY + r) * reservoirRow + srcX;
        if (wet)
            SpanWetBlend(dst + d, pickup + d, paint, carried, c, weight, width);
        else
            SpanBlenderBlend(dst + d, pickup + d, paint, carried, c, weight, width);
    }
    end_preserve(dstX, dstY, width, height, dst, pickup, dstStride, 4);
    return true;
}

bool SoftPaintOps::composite_32x32(int dstX, int dstY, int width, int height, uint32_t* dst, int dstStride,
                                   const uint32_t* src, int srcStride, int srcX, int srcY,
                                   const uint8_t* coverage, int coverageStride, int coverageX, int coverageY,
                                   uint32_t* pickup)
{
    if (composite_styles(dstX, dstY, width, height, dst, dstStride, src, srcStride, srcX, srcY, coverage,
                         coverageStride, coverageX, coverageY, pickup))
        return true;
    const BlendFactorPair pair = factor_pair();
    const bool constant = srcStride == 0;
    auto dstRow = [&](int r) { return dst + long(dstY + r) * dstStride + dstX; };
    auto srcRow = [&](int r) { return src + long(srcY + r) * srcStride + srcX; };
    auto transform = [&](int r) { SpanColorTransform(dstRow(r), width, multiplierWord, offsetWord); };

    if (coverage && isPair(pair, SrcAlpha, OneMinusSrcAlpha)) {
        DitherState& dither = threadDither();
        dither.ditherUsed = true;
        const uint32_t b = BitReverse8(dither.ditherCounter) & 0xffu;
        begin_preserve(dstX, dstY, width, height, dst, pickup, dstStride, 4);
        const int cap = opacity_cap(pickup);
        for (int r = 0; r < height; ++r) {
            const uint8_t* c = coverage + long(coverageY + r) * coverageStride + coverageX;
            if (!constant && stampFlatColour == 0)
                SpanCoverageLerp(dstRow(r), srcRow(r), c, width, b * 0x01010101u);
            else if (cap >= 0)
                SpanCoverageLerp16(dstRow(r), pickup + long(dstY + r) * dstStride + dstX, src[0], c, width,
                                   uint32_t(cap), b);
            else
                SpanCoverageLerpConst(dstRow(r), src[0], c, width, b * 0x01010101u);
        }
        end_preserve(dstX, dstY, width, height, dst, pickup, dstStride, 4);
        return true;
    }
    if (isPair(pair, One, Zero) && !constant) {
        if (coverage)
            return false;
        for (int r = 0; r < height; ++r) {
            std::memcpy(dstRow(r), srcRow(r), size_t(width) * 4);
            transform(r);
        }
        return true;
    }
    if (isPair(pair, One, OneMinusSrcAlpha)) {
        if (coverage)
            return false;
        begin_preserve(dstX, dstY, width, height, dst, pickup, dstStride, 4);
        const auto mode = static_cast<LayerBlendMode>(get_layer_blend_mode());
        for (int r = 0; r < height; ++r) {
            uint32_t* d = dstRow(r);
            bool written = true;
            if (constant) {
                const uint32_t colour = src[0];
                switch (mode) {
                case LayerBlendMode::Multiply: SpanMultiplyConst(d, colour, width); break;
                case LayerBlendMode::Add: SpanAddConst(d, colour, width); break;
                case LayerBlendMode::Screen: SpanScreenConst(d, colour, width); break;
                case LayerBlendMode::Overlay: SpanOverlayConst(d, colour, width); break;
                case LayerBlendMode::Normal:
                    if (colour == 0)
                        written = false;
                    else if ((colour >> 24) == 255)
                        WordFill(d, colour, width);
                    else
                        SpanOverNormalConst(d, colour, width);
                    break;
                default: written = false; break;
                }
            } else {
                const uint32_t* s = srcRow(r);
                switch (mode) {
                case LayerBlendMode::Multiply: SpanMultiply(d, s, width); break;
                case LayerBlendMode::Add: SpanAdd(d, s, width); break;
                case LayerBlendMode::Screen: SpanScreen(d, s, width); break;
                case LayerBlendMode::Overlay: SpanOverlay(d, s, width); break;
                case LayerBlendMode::Normal: SpanOverNormal(d, s, width); break;
                default: written = false; break;
                }
            }
            if (written)
                transform(r);
        }
        end_preserve(dstX, dstY, width, height, dst, pickup, dstStride, 4);
        return true;
    }
    if (isPair(pair, OneMinusDstAlpha, One)) {
        if (coverage)
            return false;
        if (constant && src[0] == 0)
            return true;
        for (int r = 0; r < height; ++r) {
            if (constant)
                SpanBehindConst(dstRow(r), src[0], width);
            else
                SpanBehind(dstRow(r), srcRow(r), width);
            transform(r);
        }
        return true;
    }
    if (isPair(pair, DstAlpha, Zero) && constant && !coverage) {
        for (int r = 0; r < height; ++r) {
            SpanRecolorConst32(dstRow(r), src[0], width);
            transform(r);
        }
        return true;
    }
    if (isPair(pair, Zero, SrcAlpha)) {
        if (constant) {
            const uint32_t a = src[0] >> 24;
            if (a == 255)
                return false;
            const uint32_t word = a * 0x01010101u;
            for (int r = 0; r < height; ++r) {
                if (word == 0)
                    std::memset(dstRow(r), 0, size_t(width) * 4);
                else
                    SpanKeepInsideConst32(dstRow(r), word, width);
                transform(r);
            }
        } else {
            for (int r = 0; r < height; ++r) {
                SpanKeepInside32(dstRow(r), srcRow(r), width);
                transform(r);
            }
        }
        return true;
    }
    return false;
}

bool SoftPaintOps::composite_32x8(int dstX, int dstY, int width, int height, uint32_t* dst, int dstStride,
                                  const uint8_t* src, int srcStride, int srcX, int srcY)
{
    if (sourceFactor != Zero)
        return false;
    const bool constant = srcStride == 0;
    const uint32_t v = src[srcX];
    auto dstRow = [&](int r) { return dst + long(dstY + r) * dstStride + dstX; };
    auto srcRow = [&](int r) { return src + long(srcY + r) * srcStride + srcX; };
    auto transform = [&](int r) { SpanColorTransform(dstRow(r), width, multiplierWord, offsetWord); };
    if (destinationFactor == OneMinusSrcAlpha) {
        if (constant && v == 0)
            return true;
        for (int r = 0; r < height; ++r) {
            if (!constant)
                SpanEraseByMask(dstRow(r), srcRow(r), width);
            else if (v == 255)
                std::memset(dstRow(r), 0, size_t(width) * 4);
            else
                SpanEraseByMaskConst(dstRow(r), v, width);
            transform(r);
        }
        return true;
    }
    if (destinationFactor == SrcAlpha) {
        if (constant && v == 255)
            return true;
        for (int r = 0; r < height; ++r) {
            if (!constant)
                SpanKeepInside32x8(dstRow(r), srcRow(r), width);
            else if (v == 0)
                std::memset(dstRow(r), 0, size_t(width) * 4);
            else
                SpanKeepInsideConst32(dstRow(r), v * 0x01010101u, width);
            transform(r);
        }
        return true;
    }
    return false;
}

bool SoftPaintOps::composite_8x8(int dstX, int dstY, int width, int height, uint8_t* dst, int dstStride,
                                 const uint8_t* src, int srcStride, int srcX, int srcY)
{
    const BlendFactorPair pair = factor_pair();
    const bool constant = srcStride == 0;
    const uint32_t v = src[srcX];
    auto dstRow = [&](int r) { return dst + long(dstY + r) * dstStride + dstX; };
    auto srcRow = [&](int r) { return src + long(srcY + r) * srcStride + srcX; };
    auto setRows = [&](int value) {
        for (int r = 0; r < height; ++r)
            std::memset(dstRow(r), value, size_t(width));
    };
    if (isPair(pair, Zero, SrcAlpha)) {
        if (constant && v == 255)
            return true;
        if (constant && v == 0)
            setRows(0);
        else
            for (int r = 0; r < height; ++r)
                constant ? SpanKeepInside8Const(dstRow(r), v, width) : SpanKeepInside8(dstRow(r), srcRow(r), width);
        return true;
    }
    if (isPair(pair, One, OneMinusSrcAlpha)) {
        if (constant && v == 0)
            return true;
        if (constant && v == 255)
            setRows(255);
        else
            for (int r = 0; r < height; ++r)
                constant ? SpanOver8Const(dstRow(r), v, width) : SpanOver8(dstRow(r), srcRow(r), width);
        return true;
    }
    if (isPair(pair, OneMinusDstAlpha, Zero)) {
        for (int r = 0; r < height; ++r)
            constant ? SpanInvert8Const(dstRow(r), v, width) : SpanInvert8(dstRow(r), srcRow(r), width);
        return true;
    }
    if (isPair(pair, Zero, OneMinusSrcAlpha) && !constant) {
        for (int r = 0; r < height; ++r)
            SpanErase8(dstRow(r), srcRow(r), width);
        return true;
    }
    return false;
}

void SoftPaintOps::composite_rect(int dstX, int dstY, int width, int height, void* dst, int dstStride,
                                  int dstChannels, uint32_t mask, const void* src, int srcStride, int srcChannels,
                                  int srcX, int srcY, const uint8_t* coverage, int coverageStride, int coverageX,
                                  int coverageY, void* pickup, const void* maskPixels)
{
    if (width <= 0 || height <= 0)
        return;
    bool handled = false;
    if (mask == 0xffffffffu && dstStride != 0) {
        if (maskBlend) {
            if (maskPixels && srcChannels == 1 && (dstChannels == 4 || dstChannels == 1)) {
                auto* weights = static_cast<const uint8_t*>(src);
                for (int r = 0; r < height; ++r) {
                    const long d = long(dstY + r) * dstStride + dstX;
                    const uint8_t* w = weights + long(srcY + r) * srcStride + srcX;
                    if (dstChannels == 4) {
                        uint32_t* row = static_cast<uint32_t*>(dst) + d;
                        const uint32_t* other = static_cast<const uint32_t*>(maskPixels) + d;
                        srcStride == 0 ? SpanMaskBlend32Const(row, other, weights[srcX], width)
                                       : SpanMaskBlend32(row, other, w, width);
                    } else {
                        uint8_t* row = static_cast<uint8_t*>(dst) + d;
                        const uint8_t* other = static_cast<const uint8_t*>(maskPixels) + d;
                        srcStride == 0 ? SpanMaskBlendConst(row, other, weights[srcX], width)
                                       : SpanMaskBlend(row, other, w, width);
                    }
                }
                return;
            }
            std::fputs("SID:Invalid parms for mask blend\n", stdout);
        } else if (dstChannels == 4 && srcChannels == 4) {
            handled = composite_32x32(dstX, dstY, width, height, static_cast<uint32_t*>(dst), dstStride,
                                      static_cast<const uint32_t*>(src), srcStride, srcX, srcY, coverage,
                                      coverageStride, coverageX, coverageY, static_cast<uint32_t*>(pickup));
        } else if (dstChannels == 4 && srcChannels == 1) {
            handled = composite_32x8(dstX, dstY, width, height, static_cast<uint32_t*>(dst), dstStride,
                                     static_cast<const uint8_t*>(src), srcStride, srcX, srcY);
        } else if (dstChannels == 1 && srcChannels == 4) {
            if (isPair(factor_pair(), SrcAlpha, OneMinusSrcAlpha) && coverage &&
                (srcStride == 0 || stampFlatColour)) {
                const uint32_t a = static_cast<const uint32_t*>(src)[0] >> 24;
                const int cap = opacity_cap(pickup);
                for (int r = 0; r < height; ++r) {
                    const long d = long(dstY + r) * dstStride + dstX;
                    uint8_t* row = static_cast<uint8_t*>(dst) + d;
                    const uint8_t* c = coverage + long(coverageY + r) * coverageStride + coverageX;
                    if (cap >= 0)
                        SpanCoverageAlpha8Pickup(row, static_cast<uint8_t*>(pickup) + d, a, c, width, uint32_t(cap));
                    else
                        SpanCoverageAlpha8(row, a, c, width);
                }
                handled = true;
            }
        } else if (dstChannels == 1 && srcChannels == 1) {
            handled = composite_8x8(dstX, dstY, width, height, static_cast<uint8_t*>(dst), dstStride,
                                    static_cast<const uint8_t*>(src), srcStride, srcX, srcY);
        }
    }
    if (handled)
        return;
    DitherState& dither = threadDither();
    const BlendFactorPair pair = factor_pair();
    if (dstChannels == 4 && srcChannels == 4)
        BlendKernel32x32Rect(pair, dither, dstX, dstY, width, height, static_cast<uint32_t*>(dst), dstStride, mask,
                             static_cast<const uint32_t*>(src), srcStride, srcX, srcY, coverage, coverageStride,
                             coverageX, coverageY);
    else if (dstChannels == 4 && srcChannels == 1)
        BlendKernel32x8Rect(pair, dither, dstX, dstY, width, height, static_cast<uint32_t*>(dst), dstStride, mask,
                            static_cast<const uint8_t*>(src), srcStride, srcX, srcY, coverage, coverageStride,
                            coverageX, coverageY);
    else if (dstChannels == 1 && srcChannels == 4)
        BlendKernel8x32Rect(pair, dither, dstX, dstY, width, height, static_cast<uint8_t*>(dst), dstStride, mask,
                            static_cast<const uint32_t*>(src), srcStride, srcX, srcY, coverage, coverageStride,
                            coverageX, coverageY);
    else if (dstChannels == 1 && srcChannels == 1)
        BlendKernel8x8Rect(pair, dither, dstX, dstY, width, height, static_cast<uint8_t*>(dst), dstStride, mask,
                           static_cast<const uint8_t*>(src), srcStride, srcX, srcY, coverage, coverageStride,
                           coverageX, coverageY);
}

void SoftPaintOps::composite_spans(int& x, int& y, int xLast, int yLast, void* dst, int dstStride, int dstChannels,
                                   uint32_t mask, const void* src, int srcStride, int srcRows, int srcChannels,
                                   const int* columnMap, const int* rowMap, const uint8_t* coverage,
                                   int coverageStride, int coverageColumnOffset, int coverageRowOffset, int, int)
{
    if (isPair(factor_pair(), One, Zero) && mask == 0xffffffffu && srcStride != 0 && srcRows != 0) {
        if (dstChannels == 4 && srcChannels == 4) {
            int stop = x;
            while (y <= yLast && rowMap[y] < srcRows) {
                uint32_t* row = static_cast<uint32_t*>(dst) + long(y) * dstStride;
                stop = SpanCopyMapped32(row, static_cast<const uint32_t*>(src) + long(rowMap[y]) * srcStride, x,
                                        xLast, srcStride, columnMap);
                // Only the copied pixels take the colour transform.
                SpanColorTransform(row + x, stop - x, multiplierWord, offsetWord);
                ++y;
            }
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
    if (dstChannels == 4 && srcChannels == 4)
        BlendKernel32x32Spans(pair, dither, x, y, xLast, yLast, static_cast<uint32_t*>(dst), dstStride, mask,
                              static_cast<const uint32_t*>(src), srcStride, srcRows, columnMap, rowMap, coverage,
                              coverageStride, coverageColumnOffset, coverageRowOffset);
    else if (dstChannels == 4 && srcChannels == 1)
        BlendKernel32x8Spans(pair, dither, x, y, xLast, yLast, static_cast<uint32_t*>(dst), dstStride, mask,
                             static_cast<const uint8_t*>(src), srcStride, srcRows, columnMap, rowMap, coverage,
                             coverageStride, coverageColumnOffset, coverageRowOffset);
    else if (dstChannels == 1 && srcChannels == 4)
        BlendKernel8x32Spans(pair, dither, x, y, xLast, yLast, static_cast<uint8_t*>(dst), dstStride, mask,
                             static_cast<const uint32_t*>(src), srcStride, srcRows, columnMap, rowMap, coverage,
                             coverageStride, coverageColumnOffset, coverageRowOffset);
    else if (dstChannels == 1 && srcChannels == 1)
        BlendKernel8x8Spans(pair, dither, x, y, xLast, yLast, static_cast<uint8_t*>(dst), dstStride, mask,
                            static_cast<const uint8_t*>(src), srcStride, srcRows, columnMap, rowMap, coverage,
                            coverageStride, coverageColumnOffset, coverageRowOffset);
    else
        y = yLast + 1;  // nothing can be composited; the walk moves on
}

void SoftPaintOps::begin_preserve(int dstX, int dstY, int width, int height, void* dst, void* pickup, int dstStride,
                                  int dstChannels)
{
    (void)dstX;
    if (dstChannels != 4 || preserveMode != 1 || width <= 0 || height <= 0 || !dst)
        return;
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

void SoftPaintOps::end_preserve(int dstX, int dstY, int width, int height, void* dst, void* pickup, int dstStride,
                                int)
{
    if (!haveSavedDestination)
        return;
    PreserveMerge(dstX, dstY, width, height, savedStride, dstStride, static_cast<uint32_t*>(dst),
                  static_cast<uint32_t*>(pickup), savedDestination.data(),
                  haveSavedPickup ? savedPickup.data() : nullptr);
    savedDestination.clear();
    savedPickup.clear();
    haveSavedDestination = haveSavedPickup = false;
}

}  // namespace paintcore
