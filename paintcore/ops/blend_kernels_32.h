#pragma once

// Compositing kernels for destinations of 32-bit pixel words, from a source of
// pixel words or of 8-bit pixels (which act as s << 24: coverage without
// colour). The rectangle forms visit a rectangle with strides; a srcStride
// below 1 makes the pixel at src stand for every source pixel. The mapped
// (Spans) forms visit destination columns x.. xLast and rows y.. yLast through
// a column map and a row map into one source page, stop a row or the call at
// the first position outside the page, and return where they stopped in x and
// y. Every call renews the random dither words of `dither` first.

#include "paintcore/ops/blend_factor.h"
#include "paintcore/ops/composite_args.h"
#include "paintcore/ops/dither.h"

#include <cstdint>

namespace paintcore {

// The kernels over an argument record, for a source of pixel words or bytes.
template <class SrcT>
void BlendKernelRect(BlendFactorPair pair, DitherState& dither, const CompositeRect<uint32_t, SrcT>& args);
template <class SrcT>
void BlendKernelSpans(BlendFactorPair pair, DitherState& dither, const CompositeSpans<uint32_t, SrcT>& args);

// The same with the arguments one by one.
void BlendKernel32x32Rect(BlendFactorPair pair, DitherState& dither, int dstX, int dstY, int width, int height,
                          uint32_t* dst, int dstStride, uint32_t writeMask, const uint32_t* src, int srcStride,
                          int srcX, int srcY, const uint8_t* coverage, int coverageStride, int coverageX,
                          int coverageY);

void BlendKernel32x8Rect(BlendFactorPair pair, DitherState& dither, int dstX, int dstY, int width, int height,
                         uint32_t* dst, int dstStride, uint32_t writeMask, const uint8_t* src, int srcStride, int srcX,
                         int srcY, const uint8_t* coverage, int coverageStride, int coverageX, int coverageY);

void BlendKernel32x32Spans(BlendFactorPair pair, DitherState& dither, int& x, int& y, int xLast, int yLast,
                           uint32_t* dst, int dstStride, uint32_t writeMask, const uint32_t* src, int srcStride,
                           int srcRows, const int* columnMap, const int* rowMap, const uint8_t* coverage,
                           int coverageStride, int coverageColumnOffset, int coverageRowOffset);

void BlendKernel32x8Spans(BlendFactorPair pair, DitherState& dither, int& x, int& y, int xLast, int yLast,
                          uint32_t* dst, int dstStride, uint32_t writeMask, const uint8_t* src, int srcStride,
                          int srcRows, const int* columnMap, const int* rowMap, const uint8_t* coverage,
                          int coverageStride, int coverageColumnOffset, int coverageRowOffset);

}  // namespace paintcore
