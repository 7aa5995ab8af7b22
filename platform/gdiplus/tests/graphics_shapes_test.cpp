// Fills, ellipses and text on device contexts: integer rectangles cover
// exactly their pixels, ellipses stay inside their box, and text lands in
// its box with the alignment and trimming asked for.

#include "platform/gdiplus/graphics.h"
#include "platform/gdiplus/tests/gdiplus_test_support.h"
#include "platform/w32/testing/dib_fixture.h"

#include <gtest/gtest.h>

using namespace Gdiplus;

namespace {

// Draws through a Graphics into a memory bitmap filled with one known colour, then reads the
// pixels back. Extents are checked through inked(), which reduces a picture to the box of its
// changed pixels; single pixels are looked up for what a box cannot show, such as a clear corner
// or an empty middle. The fixture starts the library before a test body runs, and the drawing
// objects are locals of that body, so they are gone before the library shuts down.
constexpr std::uint32_t kBackground = 0x00336699;
constexpr std::uint32_t kRed = 0xFFFF0000;

class Shapes : public gdiplus_test::Started {};

// Left and right ends of the inked pixels of every row, within a box.
struct InkedBox {
    // All four ends are inclusive. The start values let the first inked pixel set every end;
    // without ink, right and bottom stay -1, which the text test uses to tell that something was
    // drawn.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
InkedBox inked(const TestDib& dib)
{
    InkedBox box;
    // Whole words are compared, so a pixel whose alpha byte alone changed counts as ink too.
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x)
            if (dib.at(x, y) != kBackground) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

TEST_F(Shapes, IntegerRectangleCoversExactlyItsPixels)
{
    TestDib dib(20, 20);
    dib.fill(kBackground);
    Graphics graphics(dib.dc);
    SolidBrush red{Color(kRed)};
    ASSERT_EQ(Ok, graphics.FillRectangle(&red, 3, 4, 5, 6));
    const InkedBox box = inked(dib);
    // The ends are inclusive: 5 columns from 3 end at 3 + 5 - 1 = 7, and 6 rows from 4 end at 4 +
    // 6 - 1 = 9.
    EXPECT_EQ(box.left, 3);
    EXPECT_EQ(box.top, 4);
    EXPECT_EQ(box.right, 7);
    EXPECT_EQ(box.bottom, 9);
    EXPECT_EQ(dib.at(5, 6), kRed);
    EXPECT_EQ(Ok, graphics.FillRectangle(&red, 0, 0, 0, 5)) << "an empty rectangle draws nothing";
    EXPECT_EQ(InvalidParameter, graphics.FillRectangle(nullptr, 0, 0, 2, 2));
}

TEST_F(Shapes, EllipseFillAndOutlineStayInTheirBox)
{
    TestDib dib(30, 30);
    dib.fill(kBackground);
    Graphics graphics(dib.dc);
    SolidBrush red{Color(kRed)};
    ASSERT_EQ(Ok, graphics.FillEllipse(&red, 9.0f, 9.0f, 12.0f, 12.0f));
    InkedBox box = inked(dib);
    // The box spans 9 to 21, so its last column is 20. Pixel (9, 9) is about 8 from the middle,
    // beyond the radius of 6.
    EXPECT_EQ(box.left, 9);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(dib.at(15, 15), kRed);
    EXPECT_EQ(dib.at(9, 9), kBackground) << "the corners of the box stay clear";

    TestDib outlined(30, 30);
    outlined.fill(kBackground);
    Graphics outline(outlined.dc);
    Pen black{Color(0xFF000000), 2};
    ASSERT_EQ(Ok, outline.DrawEllipse(&black, 9.0f, 9.0f, 12.0f, 12.0f));
    box = inked(outlined);
    // A stroke of width 2 centred on the edge reaches one pixel to either side, from 8 to 22,
    // which makes 21 the last column it may touch.
    EXPECT_GE(box.left, 7);
    EXPECT_LE(box.right, 21);
    EXPECT_EQ(outlined.at(15, 15), kBackground) << "an outline leaves the middle alone";
}

TEST_F(Shapes, PolygonFillsItsInside)
{
    TestDib dib(20, 20);
    dib.fill(kBackground);
    Graphics graphics(dib.dc);
    SolidBrush red{Color(kRed)};
    const PointF triangle[] = {{2, 2}, {12, 7}, {2, 12}};
    ASSERT_EQ(Ok, graphics.FillPolygon(&red, triangle, 3));
    EXPECT_EQ(dib.at(4, 7), kRed);
    // This pixel is within the triangle's bounding box but beyond its slanted edge, so filling the
    // whole box would fail here.
    EXPECT_EQ(dib.at(12, 2), kBackground);
    EXPECT_EQ(InvalidParameter, graphics.FillPolygon(&red, triangle, 2));
}

TEST_F(Shapes, TextIsAlignedInItsBoxAndTrimmed)
{
    TestDib dib(200, 40);
    Graphics graphics(dib.dc);
    SolidBrush black{Color(0xFF000000)};
    Font font(u"DejaVu Sans", 12, FontStyleRegular, UnitPixel);
    StringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    centred.SetLineAlignment(StringAlignmentCenter);

    dib.fill(kBackground);
    ASSERT_EQ(Ok, graphics.DrawString(u"Mm", -1, &font, RectF(0, 0, 200, 40), &centred, &black));
    InkedBox box = inked(dib);
    ASSERT_GE(box.right, 0) << "something was drawn";
    // The middle of the ink is compared with the middle of the box, (100, 20). The slack is for
    // glyphs, whose ink need not be centred in their line.
    EXPECT_NEAR((box.left + box.right) / 2.0, 100, 3);
    EXPECT_NEAR((box.top + box.bottom) / 2.0, 20, 4);

    dib.fill(kBackground);
    StringFormat trimmed;
    trimmed.SetTrimming(StringTrimmingEllipsisWord);
    ASSERT_EQ(Ok, graphics.DrawString(u"A rather long label that cannot fit", -1, &font, RectF(10, 0, 60, 20), &trimmed,
                                      &black));
    box = inked(dib);
    // The layout box covers columns 10 to 69; ink at 70 or beyond would mean that the label ran
    // on.
    EXPECT_GE(box.left, 10);
    EXPECT_LT(box.right, 70) << "the text is cut to its box";

    Bitmap bitmap(10, 10);
    Graphics onBitmap(&bitmap);
    // Text is drawn on device contexts only; a Graphics over a Bitmap reports this status.
    EXPECT_EQ(NotImplemented, onBitmap.DrawString(u"x", 1, &font, RectF(0, 0, 10, 10), nullptr, &black));
}

}  // namespace
