#pragma once

// Row loops for coverage-weighted compositing, compositing behind, erasing by
// a mask, 8-bit destinations under coverage, the fixed-point marker blend and
// the merge that ends a composite with preserved transparency. All work in
// place on n pixels; a count of 0 touches nothing.
//
// 16-bit channels: a destination holds the high byte of each channel and its
// pickup image the low byte, V = high * 256 + low.

#include <cstdint>

namespace paintcore {

// Per channel min(65535, d * (256 - m) + s * m + g) >> 8, with m the coverage
// byte and g the low byte of the dither word.
void SpanCoverageLerp(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int n, uint32_t ditherWord);
void SpanCoverageLerpConst(uint32_t* dst, uint32_t colour, const uint8_t* coverage, int n, uint32_t ditherWord);

// The same on 16-bit channels toward the colour c * 256 + g, with weight
// coverage * a8 out of 65535. Coverage 0 still lowers every V by the high-half
// product.
void SpanCoverageLerp16(uint32_t* dst, uint32_t* pickup, uint32_t colour, const uint8_t* coverage, int n, uint32_t a8,
                        uint32_t g);

// The marker stamp style in fixed point: pulls 16-bit channels toward the
// first word of the source row with a strength from the parameter.
void SpanMarkerBlend(uint32_t* dst, uint32_t* pickup, const uint32_t* src, const uint8_t* coverage, float strength,
                     int n, uint32_t ditherWord);
// The strength byte of a marker parameter (6 at 0, 64 at 1).
uint32_t MarkerStrength(float strength);

// (OneMinusDstAlpha, One): per channel min(255, d + ((s * (256 - da)) >> 8)).
void SpanBehind(uint32_t* dst, const uint32_t* src, int n);
void SpanBehindConst(uint32_t* dst, uint32_t colour, int n);

// (Zero, OneMinusSrcAlpha) by an 8-bit weight: per channel (d * (256 - m)) >> 8.
void SpanEraseByMask(uint32_t* dst, const uint8_t* weights, int n);
void SpanEraseByMaskConst(uint32_t* dst, uint32_t weight, int n);

// 8-bit destination, constant source alpha a, coverage row.
void SpanCoverageAlpha8(uint8_t* dst, uint32_t a, const uint8_t* coverage, int n);
void SpanCoverageAlpha8Pickup(uint8_t* dst, uint8_t* pickup, uint32_t a, const uint8_t* coverage, int n, uint32_t a8);

// Restores each pixel's alpha from the saved copy and rescales its colour to
// it in 16-bit precision. A missing pickup reads as 0 (and the destination
// pickup is then not written).
void PreserveMerge(int firstColumn, int firstRow, int columns, int rows, int savedStride, int dstStride, uint32_t* dst,
                   uint32_t* dstPickup, const uint32_t* savedDst, const uint32_t* savedPickup);

}  // namespace paintcore
