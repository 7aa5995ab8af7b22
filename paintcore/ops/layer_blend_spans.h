#pragma once

// Row loops of the layer blend modes (layer_blend_modes.h says whose each
// is), used when a layer is composited with (One, OneMinusSrcAlpha), and the
// colour transform that follows them. Each
// works in place on n destination pixel words; a source is a row read in step
// or one constant colour. A count of 0 touches nothing.

#include <array>
#include <cstdint>

namespace paintcore {

void SpanOverNormal(uint32_t* dst, const uint32_t* src, int n);
void SpanOverNormalConst(uint32_t* dst, uint32_t colour, int n);
void SpanMultiply(uint32_t* dst, const uint32_t* src, int n);
void SpanMultiplyConst(uint32_t* dst, uint32_t colour, int n);
void SpanAdd(uint32_t* dst, const uint32_t* src, int n);
void SpanAddConst(uint32_t* dst, uint32_t colour, int n);
void SpanScreen(uint32_t* dst, const uint32_t* src, int n);
void SpanScreenConst(uint32_t* dst, uint32_t colour, int n);
void SpanOverlay(uint32_t* dst, const uint32_t* src, int n);
void SpanOverlayConst(uint32_t* dst, uint32_t colour, int n);

// Per channel min(255, o + ((d * m) >> 8)) with m, o the channel's bytes of
// the multiplier and offset words; the identity pair (0xffffffff, 0) leaves
// the row untouched.
void SpanColorTransform(uint32_t* dst, int n, uint32_t multiplier, uint32_t offset);

// The factor that un-premultiplies a channel of alpha a (1 to 255): the
// channel becomes (c * factor) >> 8. Computed in single precision as
// trunc((1 / (a * k)) * 255) with k the float nearest 1/255, modulo 65536.
uint32_t UnpremultiplyFactor(uint32_t a);

// UnpremultiplyFactor of every alpha (the entry for 0 is 0), computed once.
const std::array<uint16_t, 256>& UnpremultiplyFactorTable();

}  // namespace paintcore
