#pragma once

// Bilinear blends of a 2 x 2 block of pixels with weights in 1/256 steps: fx
// weighs the right column, fy the second row. The 4-byte blend rounds down
// after the horizontal step, the 8-bit blend only at the end, so the two can
// differ by one for the same channel values.

#include <cstdint>

// The four bytes of a word in the four 16-bit lanes of a 64-bit word, and
// back (every lane at most 255). Lanes let one multiply weigh all channels.
inline uint64_t spreadBytes(uint32_t v)
{
    uint64_t x = v;
    x = (x | x << 16) & 0x0000FFFF0000FFFFull;
    return (x | x << 8) & 0x00FF00FF00FF00FFull;
}

inline uint32_t packLanes(uint64_t x)
{
    x = (x | x >> 8) & 0x0000FFFF0000FFFFull;
    return static_cast<uint32_t>(x | x >> 16);
}

// Per byte of four-byte words: t = (a(256-fx) + b fx) >> 8 over the first row
// (a left, b right), u likewise over the second row (c, d), then
// (t(256-fy) + u fy) >> 8. With weights that sum to 256 no lane exceeds
// 65280, so lanes never carry into each other and the saturating adds of a
// vector version never act.
inline uint32_t bilinear4(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t fx, uint32_t fy)
{
    constexpr uint64_t kLow = 0x00FF00FF00FF00FFull;
    const uint64_t gx = 256 - fx, gy = 256 - fy;
    const uint64_t t = ((spreadBytes(a) * gx + spreadBytes(b) * fx) >> 8) & kLow;
    const uint64_t u = ((spreadBytes(c) * gx + spreadBytes(d) * fx) >> 8) & kLow;
    return packLanes(((t * gy + u * fy) >> 8) & kLow);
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
void PixelBilinear32(const uint32_t* firstRow, const uint32_t* secondRow, uint8_t fx, uint8_t fy, uint32_t* out);
