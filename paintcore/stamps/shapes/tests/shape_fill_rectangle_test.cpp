// The rectangle road of the polygon fill against the span road: every byte
// of the mask it writes equals the span road's coverage of the same box, for
// rectangles on and off the pixel grid, thin ones, ones reaching past the box
// and ones clipped by it; shapes it does not serve are left to the span road.

#include "paintcore/memory/image/il_image.h"
#include "paintcore/stamps/shapes/shape_fill_renderer.h"
#include "paintcore/stamps/shapes/tests/random_polygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace paintcore {
namespace {

using paintcore_shapes_testing::EdgesOf;
using paintcore_shapes_testing::Point;

struct Case {
    std::string name;
    std::vector<Point> points;
    ilTile box;
};

std::vector<Point> Rectangle(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

const float kOff = 0.0039215689f;

// Whether the rectangle road took the case; when it did, every byte it wrote
// is checked. `mustTake`: failing when it leaves the case to the span road.
bool ExpectRectangleRoadAgrees(const Case& c, bool mustTake = true)
{
    SCOPED_TRACE(c.name);
    ShapeFillRenderer renderer(EdgesOf(c.points), int(c.points.size()), ilTile());
    std::vector<uint8_t> bySpans(size_t(c.box.nx) * size_t(c.box.ny));
    renderer.CoverageBySpans(c.box, bySpans.data());
    int status = -1;
    const bool taken = renderer.RenderRectangle(c.box, &status);
    if (!taken) {
        EXPECT_FALSE(mustTake) << "left to the span road";
        return false;
    }
    EXPECT_EQ(status, 0);
    // Read with a page's margin around the box, which must stay clear.
    const ilTile around(c.box.x - 128, c.box.y - 128, 0, c.box.nx + 256, c.box.ny + 256, 1);
    const size_t bytes = size_t(around.nx) * size_t(around.ny);
    std::vector<uint8_t> expected(bytes, 0), byRectangle(bytes, 0x77);
    for (int r = 0; r < c.box.ny; ++r)
        std::copy_n(bySpans.data() + size_t(r) * size_t(c.box.nx), c.box.nx,
                    expected.data() + size_t(r + 128) * size_t(around.nx) + 128);
    renderer.GetMask()->readTile(around.x, around.y, 0, around.nx, around.ny, 1, byRectangle.data(), around.x, around.y,
                                 0, around.nx, around.ny, 1);
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < bytes; ++i)
        if (expected[i] != byRectangle[i] && differing++ == 0)
            first = i;
    EXPECT_EQ(differing, 0u) << "first at x " << int(first % size_t(around.nx)) + around.x << " y "
                             << int(first / size_t(around.nx)) + around.y << ": " << int(expected[first])
                             << " expected, " << int(byRectangle[first]) << " by rectangle";
    return true;
}

TEST(ShapeFillRectangle, WritesTheSpanRoadsBytes)
{
    const Case cases[] = {
        {"fractional edges", Rectangle(10.1f, 12.3f, 161.7f, 140.9f), ilTile(4, 6, 0, 166, 142, 1)},
        {"whole pixels", Rectangle(10 + kOff, 12 + kOff, 161 + kOff, 140 + kOff), ilTile(6, 8, 0, 160, 138, 1)},
        {"quarter pixels moved off", Rectangle(10.25f + kOff, 12.5f + kOff, 161.75f + kOff, 90.5f + kOff),
         ilTile(6, 8, 0, 160, 88, 1)},
        {"drawn the other way round",
         {{161.7f, 140.9f}, {161.7f, 12.3f}, {10.1f, 12.3f}, {10.1f, 140.9f}},
         ilTile(4, 6, 0, 166, 142, 1)},
        {"one pixel wide", Rectangle(20.2f, 5.1f, 20.9f, 130.6f), ilTile(15, 0, 0, 12, 136, 1)},
        {"one pixel tall", Rectangle(5.1f, 20.2f, 130.6f, 20.9f), ilTile(0, 15, 0, 136, 12, 1)},
        {"between two sub-lines", Rectangle(5.1f, 20.1f, 300.6f, 20.15f), ilTile(0, 15, 0, 306, 12, 1)},
        {"between two sub-columns", Rectangle(20.3f, 5.1f, 20.45f, 300.6f), ilTile(15, 0, 0, 12, 306, 1)},
        {"crossing page edges", Rectangle(100.1f, 120.7f, 400.3f, 390.2f), ilTile(96, 116, 0, 310, 280, 1)},
        {"negative coordinates", Rectangle(-300.375f, -250.625f, -10.125f, 40.875f),
         ilTile(-305, -255, 0, 300, 300, 1)},
        {"wider than the box", Rectangle(-5.1f, 3.3f, 250.7f, 20.2f), ilTile(0, 0, 0, 140, 30, 1)},
        {"clipped on every side", Rectangle(-20.3f, -30.6f, 300.2f, 280.9f), ilTile(10, 20, 0, 200, 150, 1)},
        {"box ends on the bottom edge", Rectangle(2.1f, 2.1f, 120.6f, 90.6f), ilTile(0, 0, 0, 125, 91, 1)},
        {"box of whole pages inside", Rectangle(-20.3f, -30.6f, 700.2f, 600.9f), ilTile(128, 256, 0, 512, 256, 1)},
        {"sides on page edges", Rectangle(128 + kOff, 256 + kOff, 640 + kOff, 512 + kOff),
         ilTile(126, 254, 0, 518, 262, 1)},
        {"box of one page", Rectangle(100.3f, 110.6f, 300.2f, 290.4f), ilTile(128, 128, 0, 128, 128, 1)},
        {"box on page edges", Rectangle(140.3f, 150.6f, 500.2f, 470.4f), ilTile(128, 128, 0, 384, 384, 1)},
        {"box a pixel past page edges", Rectangle(140.3f, 150.6f, 500.2f, 470.4f), ilTile(127, 129, 0, 386, 384, 1)},
        {"box of one column", Rectangle(20.2f, 5.1f, 20.9f, 300.6f), ilTile(20, 0, 0, 1, 306, 1)},
        {"box of one row", Rectangle(5.1f, 20.2f, 300.6f, 20.9f), ilTile(0, 20, 0, 306, 1, 1)},
        {"edges on the last pixel of pages", Rectangle(127.9f, 255.9f, 511.9f, 383.9f),
         ilTile(120, 250, 0, 400, 140, 1)},
        // Many pages alike along every edge, which share one page.
        {"many pages each way", Rectangle(100.1f, 100.1f, 1100.1f, 700.1f), ilTile(98, 98, 0, 1005, 605, 1)},
        {"many pages on whole pixels", Rectangle(100 + kOff, 100 + kOff, 1100 + kOff, 700 + kOff),
         ilTile(99, 99, 0, 1003, 603, 1)},
        {"many pages at negative coordinates", Rectangle(-1200.375f, -900.625f, -100.125f, -50.875f),
         ilTile(-1205, -905, 0, 1110, 860, 1)},
        {"many pages clipped by the box", Rectangle(-500.3f, -400.6f, 2000.2f, 1500.4f),
         ilTile(50, 70, 0, 900, 700, 1)},
        {"wide and shorter than a page", Rectangle(3.3f, 10.2f, 1500.7f, 60.6f), ilTile(0, 5, 0, 1505, 60, 1)},
        {"tall and narrower than a page", Rectangle(10.2f, 3.3f, 60.6f, 1500.7f), ilTile(5, 0, 0, 60, 1505, 1)},
        {"wide and two pages tall", Rectangle(3.3f, 10.2f, 1500.7f, 300.6f), ilTile(0, 5, 0, 1505, 300, 1)},
    };
    for (const Case& c : cases)
        ExpectRectangleRoadAgrees(c);
}

// Rectangles of every size from a few pixels to a few pages, their corners at
// random fractions (off the sampling lines), in boxes around them or cutting
// them: the repeating stretch is cut close to the edges, so any reach of an
// edge's pixels past the kept ones shows as differing bytes.
TEST(ShapeFillRectangle, WritesTheSpanRoadsBytesForRandomRectangles)
{
    paintcore_shapes_testing::Lcg rng(11);
    auto off = [](float v) { return paintcore_shapes_testing::OffSamplingLines(v); };
    int taken = 0;
    const int kCases = 300;
    for (int i = 0; i < kCases; ++i) {
        const float x0 = off(float(rng.next() * 300.0 - 100.0)), y0 = off(float(rng.next() * 300.0 - 100.0));
        // Sizes spread over a thousand-fold range, thin ones included.
        const float w = off(float(std::pow(2.0, rng.next() * 10.0 - 1.0))),
                    h = off(float(std::pow(2.0, rng.next() * 10.0 - 1.0)));
        const int left = int(std::floor(x0)) - 3, top = int(std::floor(y0)) - 3;
        ilTile box(left, top, 0, int(w) + 7, int(h) + 7, 1);
        // Every fourth box cuts the rectangle on some sides.
        if (i % 4 == 3)
            box = ilTile(left + int(rng.next() * 10.0), top + int(rng.next() * 10.0), 0,
                         std::max(1, int(w) - int(rng.next() * 12.0)), std::max(1, int(h) - int(rng.next() * 12.0)), 1);
        const Case c{"rectangle " + std::to_string(i), Rectangle(x0, y0, x0 + w, y0 + h), box};
        taken += ExpectRectangleRoadAgrees(c, false) ? 1 : 0;
    }
    // Most of them are the road's.
    EXPECT_GT(taken, kCases / 2);
}

// Pages alike are shared: a pixel written afterwards on one of them shows
// there alone.
TEST(ShapeFillRectangle, AWriteOnOnePageLeavesThePagesAlikeAsTheyWere)
{
    const std::vector<Point> points = Rectangle(100.1f, 100.1f, 1100.1f, 700.1f);
    const ilTile box(98, 98, 0, 1005, 605, 1);
    ShapeFillRenderer renderer(EdgesOf(points), 4, box);
    ilImage* mask = renderer.GetMask();
    std::vector<uint8_t> before(size_t(box.nx) * size_t(box.ny)), after(before.size());
    mask->readTile(box.x, box.y, 0, box.nx, box.ny, 1, before.data(), box.x, box.y, 0, box.nx, box.ny, 1);
    // On the top edge's pages and on the left edge's, and on a solid one.
    const int written[][2] = {{300, 100}, {100, 400}, {600, 400}};
    const uint8_t mark = 0x55;
    for (const auto& at : written)
        ASSERT_EQ(mask->writeTile(at[0], at[1], 0, 1, 1, 1, &mark, at[0], at[1], 0, 1, 1, 1), 0);
    mask->readTile(box.x, box.y, 0, box.nx, box.ny, 1, after.data(), box.x, box.y, 0, box.nx, box.ny, 1);
    for (const auto& at : written)
        before[size_t(at[1] - box.y) * size_t(box.nx) + size_t(at[0] - box.x)] = mark;
    EXPECT_EQ(after, before);
}

TEST(ShapeFillRectangle, LeavesOtherShapesToTheSpanRoad)
{
    const Case cases[] = {
        {"too small to repeat", Rectangle(10.1f, 12.3f, 17.7f, 18.9f), ilTile(4, 6, 0, 20, 20, 1)},
        {"corner on a sub-line", Rectangle(10.25f, 12.3f, 161.7f, 140.9f), ilTile(4, 6, 0, 166, 142, 1)},
        {"slanted side",
         {{10.1f, 12.3f}, {161.7f, 12.3f}, {161.9f, 140.9f}, {10.1f, 140.9f}},
         ilTile(4, 6, 0, 166, 142, 1)},
        {"five corners",
         {{10.1f, 12.3f}, {80.2f, 12.3f}, {161.7f, 12.3f}, {161.7f, 140.9f}, {10.1f, 140.9f}},
         ilTile(4, 6, 0, 166, 142, 1)},
        {"sides of two sizes",
         {{10.1f, 12.3f}, {161.7f, 12.3f}, {161.7f, 140.9f}, {10.1f, 100.9f}},
         ilTile(4, 6, 0, 166, 142, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeFillRenderer renderer(EdgesOf(c.points), int(c.points.size()), ilTile());
        int status = -1;
        EXPECT_FALSE(renderer.RenderRectangle(c.box, &status));
        EXPECT_EQ(status, -1);
    }
}

TEST(ShapeFillRectangle, TheRendererMaskHasTheSpanRoadsBytes)
{
    // Through the constructor, as callers render.
    const std::vector<Point> points = Rectangle(100.1f, 100.1f, 400.1f, 300.1f);
    const ilTile box(98, 98, 0, 305, 205, 1);
    ShapeFillRenderer spans(EdgesOf(points), 4, ilTile());
    std::vector<uint8_t> expected(size_t(box.nx) * size_t(box.ny)), actual(expected.size(), 0x77);
    spans.CoverageBySpans(box, expected.data());
    ShapeFillRenderer renderer(EdgesOf(points), 4, box);
    renderer.GetMask()->readTile(box.x, box.y, 0, box.nx, box.ny, 1, actual.data(), box.x, box.y, 0, box.nx, box.ny, 1);
    EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace paintcore
