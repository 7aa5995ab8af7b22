/*
 * Counts pixels by unpremultiplied brightness; HistogramLevel divides by the alpha, so its callers
 * must skip alpha 0 as the constructor does.
 */
#include "paintcore/layers/color_adjust/image_histogram.h"

#include <algorithm>

namespace paintcore {

int HistogramLevel(uint32_t pixel)
{
    const uint32_t alpha = pixel >> 24;
    // A largest channel of 60 at alpha 128 gives (15300 + 64) / 128, level 120.
    const uint32_t value = std::max({pixel & 0xffu, (pixel >> 8) & 0xffu, (pixel >> 16) & 0xffu});
    // Rounded, and capped for colours that exceed their alpha.
    return static_cast<int>(std::min<uint32_t>(255u, (value * 255u + alpha / 2u) / alpha));
}

ImageHistogram::ImageHistogram(const uint32_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if ((pixels[i] >> 24) == 0)
            continue;
        ++bins[HistogramLevel(pixels[i])];
        ++pixelCount;
    }
}

}  // namespace paintcore
