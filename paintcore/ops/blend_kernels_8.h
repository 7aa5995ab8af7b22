#pragma once

// Compositing kernels for 8-bit destinations (masks, stencils, selections).
// A 32-bit source contributes only its alpha. Only bits 24-31 of writeMask
// count: unless all are set nothing is stored and no dither state changes.
// Forms and parameters as for the 32-bit destinations.

#include "paintcore/ops/blend_factor.h"
#include "paintcore/ops/composite_args.h"
#include "paintcore/ops/dither.h"

#include <cstdint>

namespace paintcore {

// The kernels over an argument record, for a source of pixel words or bytes.
template <class SrcT>
void BlendKernelRect(BlendFactorPair pair, DitherState& dither, const CompositeRect<uint8_t, SrcT>& args);
template <class SrcT>
void BlendKernelSpans(BlendFactorPair pair, DitherState& dither, const CompositeSpans<uint8_t, SrcT>& args);

// The same with the arguments one by one.
void BlendKernel8x32Rect(BlendFactorPair pair, DitherState& dither, int dstX, int dstY, int width, int height,
                         uint8_t* dst, int dstStride, uint32_t writeMask, const uint32_t* src, int srcStride, int srcX,
                         int srcY, const uint8_t* coverage, int coverageStride, int coverageX, int coverageY);

void BlendKernel8x8Rect(BlendFactorPair pair, DitherState& dither, int dstX, int dstY, int width, int height,
                        uint8_t* dst, int dstStride, uint32_t writeMask, const uint8_t* src, int srcStride, int srcX,
                        int srcY, const uint8_t* coverage, int coverageStride, int coverageX, int coverageY);

void BlendKernel8x32Spans(BlendFactorPair pair, DitherState& dither, int& x, int& y, int xLast, int yLast, uint8_t* dst,
                          int dstStride, uint32_t writeMask, const uint32_t* src, int srcStride, int srcRows,
                          const int* columnMap, const int* rowMap, const uint8_t* coverage, int coverageStride,
                          int coverageColumnOffset, int coverageRowOffset);

void BlendKernel8x8Spans(BlendFactorPair pair, DitherState& dither, int& x, int& y, int xLast, int yLast, uint8_t* dst,
                         int dstStride, uint32_t writeMask, const uint8_t* src, int srcStride, int srcRows,
                         const int* columnMap, const int* rowMap, const uint8_t* coverage, int coverageStride,
                         int coverageColumnOffset, int coverageRowOffset);

}  // namespace paintcore
