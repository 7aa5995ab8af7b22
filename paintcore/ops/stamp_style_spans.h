#pragma once

// Row loops for the wet stamp styles (marker, smudge and acrylic, colourless
// blender), mask blend, single-purpose loops for frequent factor pairs, and
// mapped span copies. Each processes one row in place; a count of 0 (or an
// empty span) touches nothing.
//
// The wet loops work on 16-bit channels: destination word (high byte) with
// pickup word (low byte), and source word with reservoir word for the paint.

#include <cstdint>

namespace paintcore {

#ifdef __SSE2__
// Marker in single precision, in SSE2 registers: every written 16-bit channel
// value is even. Without SSE2 the marker runs the fixed-point SpanMarkerBlend.
void SpanMarkerBlendSSE(uint32_t* dst, uint32_t* pickup, const uint32_t* src, const uint8_t* coverage, float strength,
                        int count);
#endif
// Smudge and acrylic: paints the brush paint on and picks the canvas up into
// it at a rate from weight (0 to 4096); the source and reservoir rows change.
void SpanWetBlend(uint32_t* dst, uint32_t* pickup, uint32_t* src, uint32_t* reservoir, const uint8_t* coverage,
                  int weight, int count);
// Colourless blender: mixes the canvas into the paint and the paint back.
void SpanBlenderBlend(uint32_t* dst, uint32_t* pickup, uint32_t* src, uint32_t* reservoir, const uint8_t* coverage,
                      int weight, int count);

// Mask blend: weight 0 keeps the destination, 255 copies the other pixel,
// otherwise (other * w + d * (256 - w)) >> 8 per channel.
void SpanMaskBlend(uint8_t* dst, const uint8_t* other, const uint8_t* weights, int count);
void SpanMaskBlendConst(uint8_t* dst, const uint8_t* other, uint32_t weight, int count);
void SpanMaskBlend32(uint32_t* dst, const uint32_t* other, const uint8_t* weights, int count);
void SpanMaskBlend32Const(uint32_t* dst, const uint32_t* other, uint32_t weight, int count);

// One factor pair and pixel format each.
void SpanErase8(uint8_t* dst, const uint8_t* src, int count);               // (0,7)
void SpanOver8(uint8_t* dst, const uint8_t* src, int count);                // (1,7)
void SpanOver8Const(uint8_t* dst, uint32_t value, int count);               // (1,7), value 1..254
void SpanInvert8(uint8_t* dst, const uint8_t* src, int count);              // (9,0)
void SpanInvert8Const(uint8_t* dst, uint32_t value, int count);             // (9,0)
void SpanKeepInside8(uint8_t* dst, const uint8_t* src, int count);          // (0,6)
void SpanKeepInside8Const(uint8_t* dst, uint32_t value, int count);         // (0,6)
void SpanKeepInside32x8(uint32_t* dst, const uint8_t* src, int count);      // (0,6)
void SpanKeepInside32(uint32_t* dst, const uint32_t* src, int count);       // (0,6)
void SpanKeepInsideConst32(uint32_t* dst, uint32_t multiplier, int count);  // (0,6)
// (8,0): the colour where the destination is, scaled by its alpha once the
// first partly transparent pixel of the row has been met.
void SpanRecolorConst32(uint32_t* dst, uint32_t colour, int count);

// Copies dst[x] = src[map[x]] for x from first to last until a mapped column
// lies at or beyond sourceWidth; returns the column where the copy stopped.
int SpanCopyMapped32(uint32_t* dst, const uint32_t* src, int first, int last, int sourceWidth, const int* columnMap);
int SpanCopyMapped8(uint8_t* dst, const uint8_t* src, int first, int last, int sourceWidth, const int* columnMap);

}  // namespace paintcore
