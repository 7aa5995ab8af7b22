// The vector line loops of the fast blur against their plain forms.
#include "paintcore/convolution/box_blur_lines_sse2.h"
#include "paintcore/convolution/fast_box_blur.h"
#include "paintcore/convolution/tests/random_bytes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#ifdef __SSE2__

namespace paintcore {
namespace {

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

TEST(BoxBlurLinesSse2, UniformStretchesEqualThePlainLines)
{
    // A fill mask's shape: inside (255) with holes and a soft fringe, outside
    // (0) beyond a border, so that long stretches of rows and whole rows are
    // one value and the blur passes over them; rows of another value at both
    // ends.
    const BoxBlurLines vector = Sse2BoxBlurLines(PlainBoxBlurLines());
    for (int channels : {1, 4})
        for (int radius : {1, 2, 5, 10}) {
            const PixelPlane plane{301, 190, channels};
            std::vector<uint8_t> source(plane.Bytes(), 0);
            for (int y = 0; y < plane.height; ++y)
                for (int x = 0; x < plane.width; ++x) {
                    const int dx = x - 150, dy = y - 90;
                    const int d2 = dx * dx + dy * dy;
                    uint8_t v = y > 20 && y < 170 && x > 17 && x < 280 ? 255 : 0;
                    if (d2 < 900)
                        v = 0;
                    else if (d2 < 1000)
                        v = static_cast<uint8_t>((d2 - 900) * 255 / 100);
                    if ((x == 60 || x == 61) && y > 40 && y < 140)
                        v = 128;
                    // Rows at the ends, where the count changes while
                    // the rows entering or leaving add nothing.
                    if (y < 2 || y >= plane.height - 2)
                        v = 200;
                    for (int c = 0; c < channels; ++c)
                        source[(size_t(y) * plane.width + x) * channels + c] = v;
                }
            std::vector<uint8_t> plain(plane.Bytes()), fast(plane.Bytes());
            FastBoxBlur(PlainBoxBlurLines(), plane, source.data(), plain.data(), radius);
            FastBoxBlur(vector, plane, source.data(), fast.data(), radius);
            EXPECT_EQ(fast, plain) << channels << " channels, R " << radius;
            std::vector<uint8_t> inPlace = source;
            FastBoxBlur(vector, plane, inPlace.data(), inPlace.data(), radius);
            EXPECT_EQ(inPlace, plain) << "in place, " << channels << " channels, R " << radius;
        }
}

}  // namespace
}  // namespace paintcore

#endif
