/*
 * Checks how one pixel maps to a histogram level, then how a small buffer fills the bins and which
 * levels the histogram starts with.
 */
#include "paintcore/layers/color_adjust/image_histogram.h"

#include <gtest/gtest.h>

#include <vector>

namespace paintcore {
namespace {

// Red goes in the lowest byte and alpha in the highest; arguments must lie in 0..255, since a red
// of 256 would spill into green.
uint32_t Pixel(int r, int g, int b, int a)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

TEST(ImageHistogramTest, APixelsLevelIsItsLargestChannelDividedByAlpha)
{
    struct Case {
        uint32_t pixel;
        int level;
    };
    // Halves round up: 64 * 255 / 128 is 127.5 and gives 128. A channel above its alpha is held at
    // 255, as 200 over 100 would give 510.
    const Case cases[] = {
        {Pixel(0, 0, 0, 255), 0},     {Pixel(255, 255, 255, 255), 255}, {Pixel(10, 200, 30, 255), 200},
        {Pixel(0, 0, 90, 255), 90},   {Pixel(64, 0, 0, 128), 128},      {Pixel(1, 1, 1, 2), 128},
        {Pixel(200, 0, 0, 100), 255}, {Pixel(50, 20, 0, 200), 64},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistogramLevel(c.pixel), c.level) << std::hex << c.pixel;
}

TEST(ImageHistogramTest, CountsEveryPixelWithColourAndStartsItsLevelsAt255_128_0)
{
    // The first two have alpha 0 and go uncounted, red 255 or not, which leaves four.
    const std::vector<uint32_t> pixels = {Pixel(0, 0, 0, 0),         Pixel(255, 0, 0, 0), Pixel(255, 255, 255, 255),
                                          Pixel(255, 255, 255, 255), Pixel(0, 0, 0, 255), Pixel(64, 0, 0, 128)};
    const ImageHistogram histogram(pixels.data(), pixels.size());
    EXPECT_EQ(histogram.pixelCount, 4u);
    EXPECT_EQ(histogram.bins[255], 2u);
    EXPECT_EQ(histogram.bins[0], 1u);
    EXPECT_EQ(histogram.bins[128], 1u);
    uint32_t total = 0;
    for (uint32_t bin : histogram.bins)
        total += bin;
    EXPECT_EQ(total, 4u);
    EXPECT_EQ(histogram.upper, 255.0f);
    EXPECT_EQ(histogram.middle, 128.0f);
    EXPECT_EQ(histogram.lower, 0.0f);
}

}  // namespace
}  // namespace paintcore
