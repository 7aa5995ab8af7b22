#pragma once
// ImageHistogram: how many pixels of a picture fall on each of 256 brightness
// levels, with three level values (255, 128 and 0 at start) for the tools
// that read it. A pixel's level is its value (the largest of red, green and
// blue) once its colour is divided by its alpha; fully transparent pixels
// have no colour and are not counted.
#include <cstddef>
#include <cstdint>

namespace paintcore {

class ImageHistogram {
public:
    static constexpr int kBins = 256;

    // Premultiplied 32-bit pixels, alpha in bits 24-31.
    ImageHistogram(const uint32_t* pixels, size_t count);

    uint32_t bins[kBins] = {};
    // The pixels counted in the bins.
    uint32_t pixelCount = 0;
    float upper = 255.0f;
    float middle = 128.0f;
    float lower = 0.0f;
};

// The level of one premultiplied pixel of non-zero alpha, 0..255.
int HistogramLevel(uint32_t pixel);

}  // namespace paintcore
