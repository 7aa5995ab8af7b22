// The polygon fill's span road against its pixel-by-pixel road: the same
// bytes for every polygon, including the awkward ones (vertices on sampling
// lines, open outlines, degenerate and NaN edges, shapes clipped by the box).

#include "paintcore/stamps/shapes/coverage_mask_pages.h"
#include "paintcore/stamps/shapes/shape_fill_renderer.h"
#include "paintcore/stamps/shapes/tests/random_polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace paintcore {
namespace {

using paintcore_shapes_testing::EdgesOf;
using paintcore_shapes_testing::Lcg;
using paintcore_shapes_testing::Point;
using paintcore_shapes_testing::RandomLasso;
using paintcore_shapes_testing::RandomStar;

struct Case {
    std::string name;
    std::vector<Point> points;
    ilTile box;
    bool open = false;  // the last vertex is not joined to the first
};

void ExpectRoadsAgree(const Case& c)
{
    SCOPED_TRACE(c.name);
    const int count = int(c.points.size()) - (c.open ? 1 : 0);
    ShapeFillRenderer renderer(EdgesOf(c.points), count, ilTile());
    const size_t bytes = size_t(c.box.nx) * size_t(c.box.ny);
    std::vector<uint8_t> byPixels(bytes), bySpans(bytes, 0x77);
    testing::internal::CaptureStdout();
    renderer.CoverageByPixels(c.box, byPixels.data());
    const std::string pixelReport = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    renderer.CoverageBySpans(c.box, bySpans.data());
    const std::string spanReport = testing::internal::GetCapturedStdout();
    EXPECT_EQ(spanReport, pixelReport);
    size_t differing = 0, first = bytes;
    for (size_t i = 0; i < bytes; ++i)
        if (byPixels[i] != bySpans[i] && differing++ == 0)
            first = i;
    EXPECT_EQ(differing, 0u) << "first at x " << (first % size_t(c.box.nx)) << " y " << (first / size_t(c.box.nx))
                             << ": " << int(byPixels[first % bytes]) << " by pixels, " << int(bySpans[first % bytes])
                             << " by spans";
}

std::vector<Point> Rectangle(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

TEST(ShapeFillSpans, AgreeWithThePixelRoadOnRandomPolygons)
{
    Lcg rng(31);
    std::vector<Case> cases;
    for (int vertices : {3, 5, 12, 40, 300}) {
        const float radius = 20.0f + float(rng.next() * 60.0);
        cases.push_back({"star " + std::to_string(vertices), RandomStar(rng, vertices, 90.3f, 80.6f, radius),
                         ilTile(0, 0, 0, 180, 170, 1)});
    }
    for (int vertices : {30, 300, 2000})
        cases.push_back({"lasso " + std::to_string(vertices), RandomLasso(rng, vertices, 150.2f, 140.7f, 120.0f),
                         ilTile(3, 5, 0, 300, 290, 1)});
    // Reaching past every side of the box: crossings clamp to its ends.
    cases.push_back({"lasso clipped", RandomLasso(rng, 500, 60.2f, 50.7f, 90.0f), ilTile(10, 20, 0, 90, 70, 1)});
    for (const Case& c : cases)
        ExpectRoadsAgree(c);
}

// Small lassos where the row pass leaves a pixel 0 or 255 that the column
// pass then refines: its neighbours must see it as refining column by column
// would, before or after them, also across the box's sides (the clipped
// ones). Found by search; each seed's lasso has such pixels.
TEST(ShapeFillSpans, AgreeWhereTheColumnPassRefinesAPixelTheRowPassLeftSolid)
{
    struct Seeded {
        uint64_t seed;
        bool clipped;
    };
    const Seeded seeds[] = {{534, false}, {547, false}, {597, false}, {1430, false}, {46, true},
                            {127, true},  {843, true},  {1096, true}, {1796, true}};
    for (const Seeded& s : seeds) {
        Lcg rng(s.seed);
        const int vertices = 50 + int(s.seed % 300);
        ExpectRoadsAgree(s.clipped ? Case{"clipped lasso, seed " + std::to_string(s.seed),
                                          RandomLasso(rng, vertices, 20.2f, 18.7f, 30.0f), ilTile(2, 3, 0, 36, 30, 1)}
                                   : Case{"lasso, seed " + std::to_string(s.seed),
                                          RandomLasso(rng, vertices, 30.2f, 28.7f, 25.0f), ilTile(0, 0, 0, 60, 56, 1)});
    }
}

// Lassos 130 pixels wide: the notch cleaning skips pixels it cannot change,
// judged from their neighbours 64 at a time; these have notches at x = 63/64
// and 127/128. Found by search.
TEST(ShapeFillSpans, AgreeWhereNotchesMeetAcrossSixtyFourPixelSteps)
{
    for (uint64_t seed : {25, 31, 69}) {
        Lcg rng(seed);
        ExpectRoadsAgree({"lasso, seed " + std::to_string(seed),
                          RandomLasso(rng, 50 + int(seed % 300), 65.2f, 28.7f, 25.0f), ilTile(0, 0, 0, 130, 56, 1)});
    }
}

// Stars with a soft run of a few pixels across x = 64 whose last pixel, past
// it, is a notch to clean: the run's marks reach into the next word of
// marks. Found by search.
TEST(ShapeFillSpans, AgreeWhereASoftRunCrossesIntoTheNextWordOfMarks)
{
    struct Seeded {
        uint64_t seed;
        int vertices;
        float cx;
    };
    for (const Seeded& s : {Seeded{32956, 7, 62.2f}, Seeded{37956, 3, 74.2f}}) {
        Lcg rng(s.seed);
        ExpectRoadsAgree({"star, seed " + std::to_string(s.seed), RandomStar(rng, s.vertices, s.cx, 28.7f, 25.0f),
                          ilTile(0, 0, 0, 130, 56, 1)});
    }
}

TEST(ShapeFillSpans, AgreeOnRectanglesOnAndOffThePixelGrid)
{
    const float off = 0.0039215689f;
    const Case cases[] = {
        {"off the grid", Rectangle(10.1f, 12.3f, 61.7f, 40.9f), ilTile(4, 6, 0, 66, 42, 1)},
        {"whole pixels", Rectangle(10 + off, 12 + off, 61 + off, 40 + off), ilTile(6, 8, 0, 60, 38, 1)},
        {"quarter pixels moved off", Rectangle(10.25f + off, 12.5f + off, 61.75f + off, 40.5f + off),
         ilTile(6, 8, 0, 60, 38, 1)},
        {"one pixel wide", Rectangle(20.2f, 5.1f, 20.9f, 30.6f), ilTile(15, 0, 0, 12, 36, 1)},
        {"one pixel tall", Rectangle(5.1f, 20.2f, 30.6f, 20.9f), ilTile(0, 15, 0, 36, 12, 1)},
        {"narrower than a sub-line", Rectangle(20.05f, 5.1f, 20.1f, 30.6f), ilTile(15, 0, 0, 12, 36, 1)},
        {"wider than the box", Rectangle(-5.1f, 3.3f, 50.7f, 20.2f), ilTile(0, 0, 0, 40, 30, 1)},
        {"box one row", Rectangle(2.1f, 0.1f, 8.9f, 0.9f), ilTile(0, 0, 0, 12, 1, 1)},
        {"box one column", Rectangle(0.1f, 2.1f, 0.9f, 8.9f), ilTile(0, 0, 0, 1, 12, 1)},
        {"two rectangles sharing pixels",
         {{2.1f, 2.1f}, {10.0f, 2.1f}, {10.0f, 9.6f}, {10.0f, 2.1f}, {14.6f, 2.1f}, {14.6f, 9.6f}, {2.1f, 9.6f}},
         ilTile(0, 0, 0, 18, 12, 1)},
        {"diamond", {{30.1f, 2.2f}, {58.3f, 30.1f}, {30.1f, 58.3f}, {2.2f, 30.1f}}, ilTile(0, 0, 0, 61, 61, 1)},
    };
    for (const Case& c : cases)
        ExpectRoadsAgree(c);
}

TEST(ShapeFillSpans, AgreeWhereSubLinesNeedRetriesOrFail)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        // Vertices exactly on sub-lines: counted twice until a retry moves.
        {"vertex on a row sub-line",
         {{5.1f, 15.0f}, {15.1f, 10.1f}, {25.1f, 15.3f}, {15.1f, 19.9f}},
         ilTile(0, 6, 0, 30, 18, 1)},
        {"vertex on a column sub-line",
         {{15.0f, 5.1f}, {10.1f, 15.1f}, {15.3f, 25.1f}, {19.9f, 15.1f}},
         ilTile(6, 0, 0, 18, 30, 1)},
        {"corners on sub-lines", Rectangle(4.25f, 3.5f, 20.75f, 17.0f), ilTile(0, 0, 0, 25, 21, 1)},
        // One edge: every sub-line it crosses is odd whatever the retry.
        {"open outline", {{1.1f, 0.1f}, {6.3f, 2.9f}}, ilTile(0, 0, 0, 8, 3, 1), true},
        // A zero-length edge, a horizontal one on a sub-line, a NaN vertex.
        {"zero-length edge", {{3.1f, 3.1f}, {3.1f, 3.1f}, {18.2f, 4.3f}, {11.7f, 17.9f}}, ilTile(0, 0, 0, 22, 22, 1)},
        {"edge along a sub-line", {{3.1f, 5.0f}, {18.2f, 5.0f}, {11.7f, 17.9f}}, ilTile(0, 0, 0, 22, 22, 1)},
        {"NaN vertex", {{3.1f, 3.1f}, {nan, 9.0f}, {18.2f, 4.3f}, {11.7f, 17.9f}}, ilTile(0, 0, 0, 22, 22, 1)},
    };
    for (const Case& c : cases)
        ExpectRoadsAgree(c);
}

// The pages the span road reports as holding one value do, and they are
// most of those that do; on boxes whose sides are off the page grid and on
// a rectangle on whole pixels (hard steps with no soft pixel between).
TEST(ShapeFillSpans, PagesKnownToHoldOneValueDo)
{
    const float off = 0.0039215689f;
    Lcg rng(7);
    const Case cases[] = {
        {"lasso", RandomLasso(rng, 2000, 300.2f, 290.7f, 240.0f), ilTile(-37, 21, 0, 700, 650, 1)},
        {"star", RandomStar(rng, 40, 260.3f, 250.6f, 230.0f), ilTile(0, 0, 0, 530, 512, 1)},
        // Its right side ends a page but for one soft pixel column.
        {"pixel rectangle", Rectangle(100 + off, 100 + off, 383 + off, 420 + off), ilTile(-5, 3, 0, 520, 500, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeFillRenderer renderer(EdgesOf(c.points), int(c.points.size()), ilTile());
        std::vector<uint8_t> coverage(size_t(c.box.nx) * size_t(c.box.ny));
        std::vector<uint8_t> known;
        renderer.CoverageBySpans(c.box, coverage.data(), nullptr, &known);
        const CoveragePageGrid grid(c.box);
        ASSERT_EQ(known.size(), grid.Count());
        int uniform = 0, reported = 0;
        for (int j = 0; j < grid.down; ++j)
            for (int i = 0; i < grid.across; ++i) {
                const int x0 = grid.left + i * 128 - c.box.x, y0 = grid.top + j * 128 - c.box.y;
                const bool whole = x0 >= 0 && y0 >= 0 && x0 + 128 <= c.box.nx && y0 + 128 <= c.box.ny;
                bool one = whole;
                for (int y = 0; one && y < 128; ++y)
                    for (int x = 0; one && x < 128; ++x)
                        one = coverage[size_t(y0 + y) * size_t(c.box.nx) + size_t(x0 + x)] ==
                              coverage[size_t(y0) * size_t(c.box.nx) + size_t(x0)];
                const bool said = known[size_t(j) * size_t(grid.across) + size_t(i)] != 0;
                EXPECT_TRUE(one || !said) << "page " << i << ", " << j;
                uniform += one;
                reported += said;
            }
        EXPECT_GT(uniform, 0);
        EXPECT_GE(reported * 4, uniform * 3);
    }
}

TEST(ShapeFillSpans, WithoutEdgesEveryByteIsClear)
{
    ShapeFillRenderer renderer(nullptr, 0, ilTile());
    const ilTile box(0, 0, 0, 9, 7, 1);
    std::vector<uint8_t> coverage(63, 0x77);
    renderer.CoverageBySpans(box, coverage.data());
    EXPECT_EQ(coverage, std::vector<uint8_t>(63, 0));
}

}  // namespace
}  // namespace paintcore
