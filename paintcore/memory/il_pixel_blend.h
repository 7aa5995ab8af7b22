#pragma once

// Bilinear blends of a 2 x 2 block of pixels with weights in 1/256 steps: fx
// weighs the right column, fy the second row. The 4-byte blend rounds down
// after the horizontal step, the 8-bit blend only at the end, so the two can
// differ by one for the same channel values.

#include <cstdint>

// Per byte of four-byte words: t = (a(256-fx) + b fx) >> 8 over the first row
// (a left, b right), u likewise over the second row (c, d), then
// (t(256-fy) + u fy) >> 8. With weights that sum to 256 no sum exceeds
// 65280, so the saturating lane adds of a vector version never act.
inline uint32_t bilinear4(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t fx, uint32_t fy)
{
    const uint32_t gx = 256 - fx, gy = 256 - fy;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t t = (((a >> shift) & 0xFF) * gx + ((b >> shift) & 0xFF) * fx) >> 8;
        const uint32_t u = (((c >> shift) & 0xFF) * gx + ((d >> shift) & 0xFF) * fx) >> 8;
        out |= ((t * gy + u * fy) >> 8) << shift;
    }
    return out;
}

// One byte, in one pass without intermediate rounding.
inline uint8_t bilinear1(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t fx, uint32_t fy)
{
    const uint32_t gx = 256 - fx;
    return static_cast<uint8_t>(((a * gx + b * fx) * (256 - fy) + (c * gx + d * fx) * fy) >> 16);
}

// The blends on pixel addresses: each row is two adjacent pixels.
void PixelBilinearBegin();
void PixelBilinearEnd();
void PixelBilinear8(const uint8_t* firstRow, const uint8_t* secondRow, uint8_t fx, uint8_t fy, uint8_t* out);
void PixelBilinear32(const uint32_t* firstRow, const uint32_t* secondRow, uint8_t fx, uint8_t fy,
                     uint32_t* out);
