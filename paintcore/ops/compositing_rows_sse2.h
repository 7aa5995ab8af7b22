#pragma once

// Vector forms of the hottest compositing rows, each beside the plain form it
// must equal bit for bit (internal to this library; the tests compare the two
// over millions of random pixels). Without SSE2 the vector names run the
// plain forms.

#include <cstdint>

namespace paintcore {

// (One, OneMinusSrcAlpha) over a row: sat(s + d * (256 - m) / 256) per
// channel, the pixel kept where m is 0; m is the coverage byte, or the source
// alpha when coverage is null.
void OverRowPlain(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int n);
void OverRowSse2(uint32_t* dst, const uint32_t* src, const uint8_t* coverage, int n);

// Normal layer mode: min(255, s + ((d * (256 - sa)) >> 8)) per channel, with
// no pixel skipped.
void NormalRowPlain(uint32_t* dst, const uint32_t* src, int n);
void NormalRowSse2(uint32_t* dst, const uint32_t* src, int n);

// min(65535, d * (256 - m) + s * m + g) >> 8 per channel; src null means the
// one colour for every pixel.
void CoverageLerpRowPlain(uint32_t* dst, const uint32_t* src, uint32_t colour,
                          const uint8_t* coverage, int n, uint32_t g);
void CoverageLerpRowSse2(uint32_t* dst, const uint32_t* src, uint32_t colour,
                         const uint8_t* coverage, int n, uint32_t g);

}  // namespace paintcore
