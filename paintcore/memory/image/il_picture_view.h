#pragma once

// Read access to the pixels of an 8-bit picture buffer (rows of `width`
// pixels, row 0 first) for the resampling kernels, and write access to a
// caller's buffer of the same channel count.

#include "paintcore/memory/image/il_bspline_table.h"

#include <cstdint>
#include <cstring>

struct ilPictureView {
    const uint8_t* data;
    int width, height;

    const uint8_t* row(int y) const { return data + static_cast<size_t>(y) * width * 4; }
    static uint32_t wordAt(const uint8_t* row, int x)
    {
        uint32_t v;
        std::memcpy(&v, row + static_cast<size_t>(x) * 4, 4);
        return v;
    }
    uint32_t word(int x, int y) const
    {
        uint32_t v;
        std::memcpy(&v, data + (static_cast<size_t>(y) * width + x) * 4, 4);
        return v;
    }
    uint32_t byte(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
    // Pixel of `channels` (4 or 1) bytes at (x, y).
    uint32_t pixel(int channels, int x, int y) const { return channels == 4 ? word(x, y) : byte(x, y); }
    // The pixel with both coordinates clamped into the picture.
    uint32_t clamped(int channels, int x, int y) const
    {
        x = x < 0 ? 0 : (x >= width ? width - 1 : x);
        y = y < 0 ? 0 : (y >= height ? height - 1 : y);
        return pixel(channels, x, y);
    }
};

inline void storePixel(void* buffer, int channels, size_t index, uint32_t value)
{
    if (channels == 4)
        std::memcpy(static_cast<uint8_t*>(buffer) + index * 4, &value, 4);
    else
        static_cast<uint8_t*>(buffer)[index] = static_cast<uint8_t>(value);
}

inline uint32_t loadPixel(const void* buffer, int channels, size_t index)
{
    if (channels == 1)
        return static_cast<const uint8_t*>(buffer)[index];
    uint32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(buffer) + index * 4, 4);
    return v;
}

// The cubic B-spline sample of the 4 x 4 taps at columns xi - 1..xi + 2 and
// rows yi - 1..yi + 2: each row weighed by wx, then the rows by wy. With
// `clampTaps` every tap is clamped into the picture; without, all must lie
// inside it.
inline uint32_t cubicSample(const ilPictureView& view, int channels, int xi, int yi, uint32_t wx, uint32_t wy,
                            bool clampTaps)
{
    uint32_t rows[4];
    for (int r = 0; r < 4; ++r) {
        uint32_t t[4];
        for (int c = 0; c < 4; ++c)
            t[c] = clampTaps ? view.clamped(channels, xi - 1 + c, yi - 1 + r)
                             : view.pixel(channels, xi - 1 + c, yi - 1 + r);
        rows[r] = channels == 4 ? combine4(t[0], t[1], t[2], t[3], wx) : combine4Byte(t[0], t[1], t[2], t[3], wx);
    }
    return channels == 4 ? combine4(rows[0], rows[1], rows[2], rows[3], wy)
                         : combine4Byte(rows[0], rows[1], rows[2], rows[3], wy);
}
