// Shaded triangles and rectangles: the corners take their vertex colours,
// the shading is linear between them, only the covered pixels change, and
// bad meshes draw nothing.
#include "platform/w32/testing/dib_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace w32;

namespace {

constexpr std::uint32_t kPaper = 0xFF102030;

TRIVERTEX vertex(int x, int y, int r, int g, int b, int a = 0)
{
    return TRIVERTEX{x, y, COLOR16(r << 8), COLOR16(g << 8), COLOR16(b << 8), COLOR16(a << 8)};
}

int red(std::uint32_t p) { return int(p >> 16 & 0xFF); }
int green(std::uint32_t p) { return int(p >> 8 & 0xFF); }
int blue(std::uint32_t p) { return int(p & 0xFF); }

}  // namespace

TEST(GradientFill, ATriangleTakesItsCornerColoursAndShadesBetweenThem)
{
    TestDib d(40, 40);
    d.fill(kPaper);
    // White, pure red and black, as the colour wheel's value triangle.
    const TRIVERTEX v[3] = {vertex(0, 0, 255, 255, 255), vertex(32, 0, 255, 0, 0), vertex(0, 32, 0, 0, 0)};
    const GRADIENT_TRIANGLE t{0, 1, 2};
    ASSERT_TRUE(GradientFill(d.dc, v, 3, &t, 1, GRADIENT_FILL_TRIANGLE));

    EXPECT_EQ(d.at(0, 0) >> 24, 0u) << "alpha 0";
    EXPECT_GE(red(d.at(0, 0)), 248) << "the white corner";
    EXPECT_GE(blue(d.at(0, 0)), 248);
    EXPECT_LE(std::abs(red(d.at(31, 0)) - 255), 8);
    EXPECT_LE(green(d.at(31, 0)), 16) << "the red corner";
    EXPECT_LE(red(d.at(0, 31)), 16) << "the black corner";
    // Half-way down the left edge: white to black gives mid grey; half-way
    // along the top: white to red keeps red and halves green and blue.
    EXPECT_NEAR(red(d.at(0, 16)), 128, 12);
    EXPECT_NEAR(green(d.at(0, 16)), 128, 12);
    EXPECT_NEAR(red(d.at(16, 0)), 255, 4);
    EXPECT_NEAR(green(d.at(16, 0)), 128, 12);
    EXPECT_EQ(green(d.at(16, 0)), blue(d.at(16, 0)));
    // Below the diagonal nothing is drawn.
    EXPECT_EQ(d.at(30, 30), kPaper);
    EXPECT_EQ(d.at(39, 5), kPaper);
}

TEST(GradientFill, RectanglesShadeAlongTheirDirectionAndCarryTheAlpha)
{
    for (ULONG mode : {GRADIENT_FILL_RECT_V, GRADIENT_FILL_RECT_H}) {
        TestDib d(20, 20, false);
        d.fill(kPaper);
        const TRIVERTEX v[2] = {vertex(2, 4, 0, 0, 0, 255), vertex(12, 14, 200, 100, 0, 255)};
        const GRADIENT_RECT r{0, 1};
        ASSERT_TRUE(GradientFill(d.dc, v, 2, &r, 1, mode));
        const bool vertical = mode == GRADIENT_FILL_RECT_V;
        // The far end is near the second colour, the first row or column
        // near the first; across the direction nothing changes.
        const std::uint32_t first = d.at(2, 4), last = vertical ? d.at(2, 13) : d.at(11, 4);
        EXPECT_LE(red(first), 20);
        EXPECT_GE(red(last), 180);
        EXPECT_EQ(first >> 24, 255u) << "the vertices' alpha";
        EXPECT_EQ(vertical ? d.at(11, 4) : d.at(2, 13), first) << "constant across";
        EXPECT_EQ(d.at(12, 4), kPaper) << "the lower-right edge is left out";
        EXPECT_EQ(d.at(2, 14), kPaper);
        EXPECT_EQ(d.at(1, 4), kPaper);
    }
}

TEST(GradientFill, TheClipLimitsTheShadingAndBadMeshesDrawNothing)
{
    TestDib d(20, 20);
    d.fill(kPaper);
    const TRIVERTEX v[3] = {vertex(0, 0, 255, 0, 0), vertex(19, 0, 255, 0, 0), vertex(0, 19, 255, 0, 0)};
    HRGN clip = CreateRectRgn(0, 0, 5, 5);
    SelectClipRgn(d.dc, clip);
    const GRADIENT_TRIANGLE t{0, 1, 2};
    ASSERT_TRUE(GradientFill(d.dc, v, 3, &t, 1, GRADIENT_FILL_TRIANGLE));
    EXPECT_EQ(d.at(2, 2), 0x00FF0000u);
    EXPECT_EQ(d.at(8, 2), kPaper);
    SelectClipRgn(d.dc, nullptr);
    DeleteObject(clip);

    d.fill(kPaper);
    const GRADIENT_TRIANGLE bad[2] = {{0, 1, 2}, {0, 1, 3}};
    EXPECT_FALSE(GradientFill(d.dc, v, 3, bad, 2, GRADIENT_FILL_TRIANGLE));
    EXPECT_FALSE(GradientFill(d.dc, v, 3, &t, 1, 3));
    EXPECT_EQ(d.at(2, 2), kPaper) << "nothing drawn before the bad index was found";
}
