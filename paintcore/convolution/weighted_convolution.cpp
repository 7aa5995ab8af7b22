/*
 * Slides an n x n window over the image and writes one weighted sum per channel, in floats or in
 * 16-bit fixed point. ForEachInterior picks the pixels and hands each pass the window's first
 * column and row with the output offset. Source and result must be separate buffers, since later
 * windows still read pixels whose results are already written.
 */
#include "paintcore/convolution/weighted_convolution.h"

namespace paintcore {
namespace {

uint8_t ClampByte(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Calls visit(x, y, outputByteOffset) for every pixel whose window fits.
template <typename Visit>
void ForEachInterior(const PixelPlane& plane, int n, Visit visit)
{
    // n is expected to be odd. An image narrower or lower than n gives empty loops, and the result
    // stays untouched.
    const int h = n / 2;
    for (int y = h; y < plane.height - h; ++y)
        for (int x = h; x < plane.width - h; ++x)
            visit(x - h, y - h, static_cast<size_t>(y) * plane.RowBytes() + static_cast<size_t>(x) * plane.channels);
}

size_t Offset(const PixelPlane& plane, int x, int y, int c)
{
    return static_cast<size_t>(y) * plane.RowBytes() + static_cast<size_t>(x) * static_cast<size_t>(plane.channels) +
           static_cast<size_t>(c);
}

}  // namespace

void ConvolveFloat(const PixelPlane& plane, const uint8_t* source, uint8_t* result, const float* weights, int n)
{
    ForEachInterior(plane, n, [&](int left, int bottom, size_t out) {
        for (int c = 0; c < plane.channels; ++c) {
            float sum = 0.0f;
            for (int r = 0; r < n; ++r)
                for (int k = 0; k < n; ++k)
                    sum += weights[r * n + k] * static_cast<float>(source[Offset(plane, left + k, bottom + r, c)]);
            // Truncation toward zero; the clamp keeps far values in range.
            const int32_t v = sum >= 256.0f ? 255 : sum <= -1.0f ? 0 : static_cast<int32_t>(sum);
            // Sums between -1 and 256 come here by the cast alone: -0.7 becomes 0 and 255.9
            // becomes 255.
            result[out + static_cast<size_t>(c)] = ClampByte(v);
        }
    });
}

void ConvolveFixed(const PixelPlane& plane, const uint8_t* source, uint8_t* result, const int16_t* weights, int n)
{
    ForEachInterior(plane, n, [&](int left, int bottom, size_t out) {
        for (int c = 0; c < plane.channels; ++c) {
            if (plane.channels == 4) {
                // The order of the terms counts: once the total sticks at 32767 the excess is
                // lost, and later negative terms pull it down from there. A lone weight of 2048 on
                // byte 200 gives the term 800, and 800 >> 2 is 200 again.
                int16_t total = 0;
                for (int r = 0; r < n; ++r)
                    for (int k = 0; k < n; ++k)
                        total = AddSaturated16(
                            total, FixedTerm(source[Offset(plane, left + k, bottom + r, c)], weights[r * n + k]));
                result[out + static_cast<size_t>(c)] = ClampByte(total >> 2);
            } else {
                int32_t total = 0;
                for (int r = 0; r < n; ++r)
                    for (int k = 0; k < n; ++k)
                        total += FixedTerm(source[Offset(plane, left + k, bottom + r, c)], weights[r * n + k]);
                // Totals carry two fraction bits, so 1024 stands for 256: 1023 >> 2 is still 255,
                // anything above is clamped.
                result[out + static_cast<size_t>(c)] = total < 0      ? 0
                                                       : total < 1024 ? static_cast<uint8_t>(total >> 2)
                                                                      : 255;
            }
        }
    });
}

}  // namespace paintcore
