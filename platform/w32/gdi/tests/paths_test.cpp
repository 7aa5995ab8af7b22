/*
 * Checks paths, arcs, polygon fill modes and pattern brushes by comparing drawn pictures pixel by
 * pixel. Simple shapes are held against coordinates worked out in the test. Four-sided frames are
 * drawn twice, once through the GDI path calls and once by handing the same steps straight to the
 * detail rasteriser, and the two pictures must be equal. Since both pictures are compared whole,
 * paint outside the expected area fails as well as paint missing from it.
 */
#include "platform/w32/gdi/path_rasterising.h"
#include "platform/w32/testing/dib_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace w32;

namespace {

// The alpha byte is FF, while GDI drawing leaves it 0, so even a pixel painted white would differ
// from untouched paper.
constexpr std::uint32_t kPaper = 0xFFFFFFFF;
constexpr std::uint32_t kInk = 0x00000000;  // black with a zero alpha byte

// The frame of a window with rounded corners, one radius for every corner.
void roundedFrame(HDC dc, int l, int t, int r, int b, int radius)
{
    // The outline runs anticlockwise on screen: top-left corner, left side, bottom, right side,
    // top. AngleArc first draws a line from the current position to its own start, and its angles
    // count anticlockwise from due east, so 90 with a sweep of 90 goes from the top of the circle
    // to its left. Each arc therefore begins where the previous side ended.
    BeginPath(dc);
    MoveToEx(dc, l + radius, t, nullptr);
    // With radius 0 the arcs are left out and the LineTo calls alone trace a plain box.
    if (radius > 0)
        AngleArc(dc, l + radius, t + radius, radius, 90, 90);
    LineTo(dc, l, b - radius);
    if (radius > 0)
        AngleArc(dc, l + radius, b - radius, radius, 180, 90);
    LineTo(dc, r - radius, b);
    if (radius > 0)
        AngleArc(dc, r - radius, b - radius, radius, 270, 90);
    LineTo(dc, r, t + radius);
    if (radius > 0)
        AngleArc(dc, r - radius, t + radius, radius, 0, 90);
    LineTo(dc, l + radius, t);
    CloseFigure(dc);
    EndPath(dc);
}

// The right and bottom bounds are exclusive, and only exact kInk counts, so a blended or
// differently coloured pixel is not included.
int inked(const TestDib& d, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            n += d.at(x, y) == kInk;
    return n;
}

}  // namespace

TEST(Paths, SquareCornersFillExactlyTheBox)
{
    TestDib d(16, 12);
    d.fill(kPaper);
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(d.dc, GetStockObject(NULL_PEN));
    SetPolyFillMode(d.dc, WINDING);
    // The fill takes columns 2 to 11 and rows 1 to 8; the pixels on the right side x = 12 and the
    // bottom side y = 9 stay paper.
    roundedFrame(d.dc, 2, 1, 12, 9, 0);
    ASSERT_TRUE(FillPath(d.dc));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(d.at(x, y), x >= 2 && x < 12 && y >= 1 && y < 9 ? kInk : kPaper) << x << "," << y;
}

TEST(Paths, RoundedCornersCutTheSameAreaFromEachCorner)
{
    TestDib d(24, 18);
    d.fill(kPaper);
    SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(d.dc, GetStockObject(NULL_PEN));
    SetPolyFillMode(d.dc, WINDING);
    roundedFrame(d.dc, 0, 0, 24, 18, 6);
    ASSERT_TRUE(FillPath(d.dc));
    // The corner pixel is about 8.5 away from the arc's centre (6, 6), well outside the radius of
    // 6.
    EXPECT_EQ(d.at(0, 0), kPaper);
    EXPECT_EQ(d.at(23, 17), kPaper);
    EXPECT_EQ(d.at(0, 9), kInk);
    EXPECT_EQ(d.at(12, 0), kInk);
    EXPECT_EQ(inked(d, 6, 6, 18, 12), 12 * 6);  // the middle is solid
    const int topLeft = inked(d, 0, 0, 6, 6);
    // A quarter disc of radius 6 covers about 28 of the 36 pixels. The bounds rule out a corner
    // cut straight across, which covers about half the square, and one not cut at all.
    EXPECT_GT(topLeft, 18);
    EXPECT_LT(topLeft, 36);
    // Pixel centres lie on the path's integer grid, so the shape is symmetric
    // about x = 12 and y = 9 (the last column and row lie on its far edges).
    for (int y = 1; y < 18; ++y)
        for (int x = 1; x < 24; ++x)
            ASSERT_EQ(d.at(x, y), d.at(24 - x, 18 - y)) << x << "," << y;
}

TEST(Paths, StrokeFollowsTheOutlineAndStrokeAndFillDoesBoth)
{
    TestDib d(12, 10);
    d.fill(kPaper);
    const HPEN pen = CreatePen(PS_INSIDEFRAME, 1, RGB(255, 0, 0));
    SelectObject(d.dc, pen);
    const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(d.dc, brush);
    roundedFrame(d.dc, 1, 1, 9, 7, 0);
    // The stroke reaches one column and row further than the fill: it paints x = 9 and y = 7,
    // where the fill stops at 8 and 6. It also covers the fill along the left and top sides, so
    // only x 2 to 8 and y 2 to 6 stay blue.
    ASSERT_TRUE(StrokeAndFillPath(d.dc));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool outline = (x >= 1 && x <= 9 && (y == 1 || y == 7)) || (y >= 1 && y <= 7 && (x == 1 || x == 9));
            const bool inside = x > 1 && x < 9 && y > 1 && y < 7;
            ASSERT_EQ(d.at(x, y), outline ? 0x00FF0000u : inside ? 0x000000FFu : kPaper) << x << "," << y;
        }
    // Stock objects take the place of the pen and brush, so that neither is still selected when it
    // is deleted.
    SelectObject(d.dc, GetStockObject(BLACK_PEN));
    SelectObject(d.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(Paths, FramesOfFourSidesFillWhatTheRasteriserDoes)
{
    // A frame of four sides on whole pixels is filled as a box and stroked
    // as four boxes: the pixels the rasteriser gives the same path, filled,
    // stroked and both, in either fill mode, either direction round, over
    // and past the picture's edges, clipped, with the viewport moved, on
    // top-down and bottom-up pictures, narrow boxes too.
    std::mt19937 random(1431);
    // The fixed seed makes every run draw the same 600 frames, so the trial that fails can be
    // reached again.
    for (int trial = 0; trial < 600; ++trial) {
        const bool topDown = trial % 2 == 0;
        TestDib boxed(21, 17, topDown), rasterised(21, 17, topDown);
        // The left side falls between -4 and 21 and the top between -4 and 17, on a 21 x 17
        // picture, so some boxes hang over an edge and some miss the picture entirely.
        const int l = int(random() % 26) - 4, t = int(random() % 22) - 4;
        // Every third trial keeps the width to 1 to 4 pixels, where the sides of the stroke meet
        // or leave hardly any inside. The added 1 keeps a box from being empty.
        const int r = l + 1 + int(random() % (trial % 3 == 0 ? 4 : 18)), b = t + 1 + int(random() % 15);
        const int mode = int(random() % 3);  // fill, stroke, both
        const bool clockwise = random() % 2 == 0, winding = random() % 2 == 0;
        const bool clipped = random() % 3 == 0, moved = random() % 4 == 0;
        const int startCorner = int(random() % 4);
        const POINT corners[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
        std::vector<POINT> points;
        // Five points bring the path back to its starting corner. From corner 2 the order is 2, 3,
        // 0, 1, 2 clockwise and 2, 1, 0, 3, 2 the other way.
        for (int k = 0; k <= 4; ++k)
            points.push_back(corners[(startCorner + (clockwise ? k : 4 - k)) % 4]);
        for (TestDib* d : {&boxed, &rasterised}) {
            // Both pictures get the same pen, brush, fill mode, origin and clip, so any difference
            // comes from how the path itself is drawn.
            d->fill(kPaper);
            const HPEN pen = CreatePen(PS_INSIDEFRAME, 1, RGB(255, 0, 0));
            const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
            const HGDIOBJ oldPen = SelectObject(d->dc, pen), oldBrush = SelectObject(d->dc, brush);
            SetPolyFillMode(d->dc, winding ? WINDING : ALTERNATE);
            // This has to come before the clip, whose rectangle is in logical coordinates: with
            // the origin moved, (2, 3, 15, 12) clips to (5, 1, 18, 10) on the device.
            if (moved)
                SetViewportOrgEx(d->dc, 3, -2, nullptr);
            if (clipped)
                IntersectClipRect(d->dc, 2, 3, 15, 12);
            if (d == &boxed) {
                BeginPath(d->dc);
                MoveToEx(d->dc, points[0].x, points[0].y, nullptr);
                for (size_t k = 1; k < points.size(); ++k)
                    LineTo(d->dc, points[k].x, points[k].y);
                CloseFigure(d->dc);
                EndPath(d->dc);
                ASSERT_TRUE(mode == 0 ? FillPath(d->dc) : mode == 1 ? StrokePath(d->dc) : StrokeAndFillPath(d->dc));
            } else {
                // The opening Move to (0, 0) is followed at once by the Move to the first corner,
                // so no side starts from it.
                std::vector<detail::PathStep> steps{{detail::PathStep::Kind::Move, 0.0, 0.0}};
                for (size_t k = 0; k < points.size(); ++k)
                    steps.push_back({k == 0 ? detail::PathStep::Kind::Move : detail::PathStep::Kind::Line,
                                     double(points[k].x), double(points[k].y)});
                steps.push_back({detail::PathStep::Kind::Close});
                detail::Drawing drawing(d->dc);
                // The fill goes first, so that the stroke lies on top where they share pixels, as
                // StrokeAndFillPath leaves them.
                if (mode != 1)
                    detail::rasteriseFill(drawing, steps);
                if (mode != 0)
                    detail::rasteriseStroke(drawing, steps);
            }
            SelectObject(d->dc, oldPen);
            SelectObject(d->dc, oldBrush);
            DeleteObject(pen);
            DeleteObject(brush);
        }
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 21; ++x)
                ASSERT_EQ(boxed.at(x, y), rasterised.at(x, y))
                    << "at " << x << "," << y << ": box " << l << "," << t << " " << r << "," << b << " mode " << mode
                    << (clockwise ? " clockwise" : " anticlockwise") << " from corner " << startCorner
                    << (clipped ? " clipped" : "") << (moved ? " moved" : "") << (topDown ? "" : " bottom-up");
    }
}

TEST(Paths, AWindowsFrameRoundItsWholePictureStrokesWhatTheRasteriserDoes)
{
    // A window strokes its frame round its whole picture, (0, 0) to its
    // width and height, so the right and bottom sides lie just past it;
    // near the top-left corner too, and past the clip's far edges.
    struct Case {
        int width, height, left, top;
        bool clipped;  // to the picture less two columns and rows at the far edges
    } const cases[] = {
        {21, 17, 0, 0, false}, {5, 4, 0, 0, false}, {4, 4, 0, 0, false}, {40, 9, 1, 2, false},
        {21, 17, 0, 0, true},  {9, 30, 3, 1, true}, {3, 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        TestDib boxed(c.width, c.height), rasterised(c.width, c.height);
        // Unclipped, a picture 21 wide has its right side at x = 21, one past the last column.
        // Clipped, the side is at x = 19 and the clip ends after column 18, so again it lies just
        // outside what may be painted.
        const int right = c.clipped ? c.width - 2 : c.width, bottom = c.clipped ? c.height - 2 : c.height;
        // The frame is traced down the left side first, and the fifth point repeats the first.
        const POINT corners[5] = {{c.left, c.top}, {c.left, bottom}, {right, bottom}, {right, c.top}, {c.left, c.top}};
        for (TestDib* d : {&boxed, &rasterised}) {
            d->fill(kPaper);
            const HPEN pen = CreatePen(PS_INSIDEFRAME, 1, RGB(255, 0, 0));
            const HGDIOBJ oldPen = SelectObject(d->dc, pen);
            if (c.clipped)
                IntersectClipRect(d->dc, 0, 0, right, bottom);
            if (d == &boxed) {
                BeginPath(d->dc);
                MoveToEx(d->dc, corners[0].x, corners[0].y, nullptr);
                for (int k = 1; k < 5; ++k)
                    LineTo(d->dc, corners[k].x, corners[k].y);
                CloseFigure(d->dc);
                EndPath(d->dc);
                ASSERT_TRUE(StrokePath(d->dc));
            } else {
                // The points are given in logical coordinates, the same numbers the path calls
                // receive above.
                std::vector<detail::PathStep> steps;
                for (int k = 0; k < 5; ++k)
                    steps.push_back({k == 0 ? detail::PathStep::Kind::Move : detail::PathStep::Kind::Line,
                                     double(corners[k].x), double(corners[k].y)});
                steps.push_back({detail::PathStep::Kind::Close});
                detail::Drawing drawing(d->dc);
                detail::rasteriseStroke(drawing, steps);
            }
            SelectObject(d->dc, oldPen);
            DeleteObject(pen);
        }
        // The pictures differ in size from case to case, so the bounds come from the case; the
        // smallest is only 3 x 3.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(boxed.at(x, y), rasterised.at(x, y))
                    << "at " << x << "," << y << " of " << c.width << " x " << c.height << " from " << c.left << ","
                    << c.top << (c.clipped ? " clipped" : "");
    }
}

TEST(Paths, APathIsUsedOnceAndOnlyWhenFinished)
{
    TestDib d(4, 4);
    // No path has been begun, so there is nothing to stroke.
    EXPECT_FALSE(StrokePath(d.dc));
    BeginPath(d.dc);
    LineTo(d.dc, 3, 3);
    EXPECT_FALSE(FillPath(d.dc));  // still open
    // The refused fill left the path open, so it can still be ended here.
    EXPECT_TRUE(EndPath(d.dc));
    EXPECT_TRUE(StrokePath(d.dc));
    // The successful stroke used the path up, so a second one finds none.
    EXPECT_FALSE(StrokePath(d.dc));
    // A figure can be closed only between BeginPath and EndPath.
    EXPECT_FALSE(CloseFigure(d.dc));
}

TEST(Paths, AngleArcOutsideAPathDrawsFromTheCurrentPosition)
{
    TestDib d(20, 20);
    d.fill(kPaper);
    MoveToEx(d.dc, 0, 10, nullptr);
    // The arc starts at (15, 10), so a straight line from (0, 10) is drawn before the curve. A new
    // DC's black pen gives the ink colour.
    ASSERT_TRUE(AngleArc(d.dc, 10, 10, 5, 0, 90));
    EXPECT_EQ(d.at(2, 10), kInk);   // the line to the arc's start
    EXPECT_EQ(d.at(15, 10), kInk);  // the start, due east
    EXPECT_EQ(d.at(10, 5), kInk);   // the end, due north
    // This point is on the circle's west side, which the sweep does not reach; it is inked because
    // the line to the start passes through it.
    EXPECT_EQ(d.at(5, 10), kInk);
    EXPECT_EQ(d.at(10, 15), kPaper);  // the southern half is not swept
    POINT at{};
    // MoveToEx hands back the position it replaces, which reveals that the arc left it at its end,
    // (10, 5).
    MoveToEx(d.dc, 0, 0, &at);
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(at.y, 5);
}

TEST(Paths, WindingFillsWhatAlternateLeavesOpen)
{
    // Two squares traced the same way round overlap in the middle.
    const POINT both[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}, {4, 4}, {12, 4}, {12, 12}, {4, 12}, {4, 4}};
    for (int mode : {ALTERNATE, WINDING}) {
        TestDib d(14, 14);
        d.fill(kPaper);
        SelectObject(d.dc, GetStockObject(NULL_PEN));
        SelectObject(d.dc, GetStockObject(BLACK_BRUSH));
        // The call returns the earlier mode, and ALTERNATE is what a new DC starts with; each pass
        // draws on its own picture.
        EXPECT_EQ(SetPolyFillMode(d.dc, mode), ALTERNATE);
        // All ten points form one polygon. The link from (0, 0) to (4, 4) is traced back again
        // when the polygon closes, so it encloses nothing. Pixel (6, 6) lies inside both squares:
        // its winding number is 2, which WINDING fills, while its even crossing count leaves it
        // open in ALTERNATE.
        Polygon(d.dc, both, 10);
        EXPECT_EQ(d.at(2, 2), kInk);
        EXPECT_EQ(d.at(6, 6), mode == WINDING ? kInk : kPaper) << mode;
    }
}

TEST(Brushes, PatternBrushRepeatsFromTheDeviceOrigin)
{
    // Four different colours in a 2 x 2 tile make a shift by one pixel in either direction
    // visible.
    TestDib pattern(2, 2, false);
    pattern.set(0, 0, 0x00FF0000);
    pattern.set(1, 0, 0x0000FF00);
    pattern.set(0, 1, 0x000000FF);
    pattern.set(1, 1, 0x00FFFFFF);
    const HBRUSH brush = CreatePatternBrush(pattern.bitmap);
    ASSERT_NE(brush, nullptr);
    TestDib d(7, 5);
    d.fill(kPaper);
    SetViewportOrgEx(d.dc, 1, 0, nullptr);  // moves the drawing, not the pattern
    // With the origin at x = 1, logical -1 to 6 covers device columns 0 to 6, the whole width.
    // Device pixel (1, 0) must then take pattern column 1, although its logical x is 0.
    const RECT all{-1, 0, 6, 5};
    FillRect(d.dc, &all, brush);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(d.at(x, y), pattern.at(x % 2, y % 2)) << x << "," << y;
    DeleteObject(brush);
}
