// The vector line loops of the fast blur against their plain forms.
#include "paintcore/convolution/box_blur_lines_sse2.h"
#include "paintcore/convolution/fast_box_blur.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#ifdef __SSE2__

namespace paintcore {
namespace {

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random() & 0xff);
    // Runs of the extremes, where a wrong carry or saturation would show.
    for (size_t i = 0; i < n; ++i)
        if (i / 37 % 5 == 0)
            bytes[i] = i / 37 % 2 ? 255 : 0;
    return bytes;
}

TEST(BoxBlurLinesSse2, WholeBlurEqualsThePlainLines)
{
    const BoxBlurLines vector = Sse2BoxBlurLines(PlainBoxBlurLines());
    struct Case {
        int width, height, radius;
    };
    // Lines shorter than a box, just longer than both edges, with every
    // remainder after the blocks of four, and radii whose count needs the
    // plain division.
    const Case cases[] = {{1, 1, 3},    {3, 17, 2},    {41, 29, 1},    {41, 29, 10},   {22, 22, 10},
                          {23, 9, 10},  {24, 9, 10},   {25, 9, 10},    {26, 9, 10},    {257, 65, 0},
                          {257, 65, 3}, {257, 65, 25}, {300, 130, 60}, {2000, 3, 900}, {5, 2000, 900}};
    unsigned seed = 7;
    for (int channels : {1, 4})
        for (const Case& c : cases) {
            const PixelPlane plane{c.width, c.height, channels};
            const std::vector<uint8_t> source = RandomBytes(plane.Bytes(), seed++);
            std::vector<uint8_t> plain(plane.Bytes()), fast(plane.Bytes());
            FastBoxBlur(PlainBoxBlurLines(), plane, source.data(), plain.data(), c.radius);
            FastBoxBlur(vector, plane, source.data(), fast.data(), c.radius);
            EXPECT_EQ(fast, plain) << c.width << "x" << c.height << "x" << channels << ", R " << c.radius;
            // In place gives the same.
            std::vector<uint8_t> inPlace = source;
            FastBoxBlur(vector, plane, inPlace.data(), inPlace.data(), c.radius);
            EXPECT_EQ(inPlace, plain) << "in place, " << c.width << "x" << c.height << ", R " << c.radius;
        }
}

}  // namespace
}  // namespace paintcore

#endif
