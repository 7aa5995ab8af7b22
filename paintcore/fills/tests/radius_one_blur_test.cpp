// The radius-1 blur against the fast box blur's own plain loops: the same
// bytes on empty planes, planes of one row or column, of two, and of widths
// on both sides of the sixteen bytes worked at once, with noise, hard 0/255
// steps, bytes at the extremes and planes of one value; in place and into
// another buffer.
#include "paintcore/fills/radius_one_blur.h"

#include "paintcore/convolution/box_blur_lines.h"
#include "paintcore/convolution/fast_box_blur.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace paintcore {
namespace {

uint8_t ValueAt(int pattern, int x, int y)
{
    const unsigned noise = (unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 11;
    switch (pattern) {
    case 0:
        return uint8_t(noise);
    case 1:  // a hard disc edge, as a thresholded mask has
        return (x - 20) * (x - 20) + (y - 9) * (y - 9) < 150 ? 255 : 0;
    case 2:  // only the extremes and their neighbours
        return uint8_t(noise % 4 == 0 ? 0 : noise % 4 == 1 ? 1 : noise % 4 == 2 ? 254 : 255);
    default:  // one value
        return 255;
    }
}

TEST(RadiusOneBlurTest, GivesTheFastBoxBlurOfRadiusOne)
{
    const int sizes[][2] = {{0, 4},  {4, 0},  {1, 1},  {1, 7},  {9, 1},   {2, 2},   {2, 5},    {3, 3},
                            {15, 4}, {16, 3}, {17, 6}, {18, 2}, {33, 33}, {47, 19}, {130, 131}};
    for (int pattern = 0; pattern < 4; ++pattern)
        for (const auto& size : sizes) {
            const PixelPlane plane{size[0], size[1], 1};
            SCOPED_TRACE("pattern " + std::to_string(pattern) + ", " + std::to_string(plane.width) + " x " +
                         std::to_string(plane.height));
            std::vector<uint8_t> source(plane.Bytes());
            for (int y = 0; y < plane.height; ++y)
                for (int x = 0; x < plane.width; ++x)
                    source[size_t(y) * plane.RowBytes() + size_t(x)] = ValueAt(pattern, x, y);
            std::vector<uint8_t> expected(source.size()), apart(source.size()), inPlace = source;
            FastBoxBlur(PlainBoxBlurLines(), plane, source.data(), expected.data(), 1);
            BlurRadiusOne(plane, source.data(), apart.data());
            BlurRadiusOne(plane, inPlace.data(), inPlace.data());
            EXPECT_EQ(apart, expected);
            EXPECT_EQ(inPlace, expected);
        }
}

}  // namespace
}  // namespace paintcore
