#include "paintcore/stamps/shapes/shape_fill_renderer.h"

#include "paintcore/host/paint_core_host.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/stamps/shapes/tests/random_polygons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace paintcore {
namespace {

using paintcore_shapes_testing::EdgesOf;
using paintcore_shapes_testing::Lcg;
using paintcore_shapes_testing::Point;

std::vector<uint8_t> ReadMask(const ShapeRenderer& renderer, const ilTile& box)
{
    std::vector<uint8_t> pixels(size_t(box.nx) * size_t(box.ny), 77);
    renderer.GetMask()->readTile(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny, 1);
    return pixels;
}

ShapeEdge* Square(float lo, float hi) { return EdgesOf({{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}); }

TEST(ShapeFillRenderer, SquareIsSolidInsideClearOutsideAndSoftOnItsBorder)
{
    const ilTile box(6, 6, 0, 18, 18, 1);
    ShapeFillRenderer renderer(Square(10.1f, 19.9f), 4, box);
    ASSERT_NE(renderer.GetMask(), nullptr);
    EXPECT_EQ(renderer.GetMask()->getFillValue().getChannel(0), 0.0);
    const std::vector<uint8_t> mask = ReadMask(renderer, box);
    auto at = [&](int x, int y) { return int(mask[size_t(y - box.y) * box.nx + (x - box.x)]); };
    for (int y = box.y; y < box.y + box.ny; ++y)
        for (int x = box.x; x < box.x + box.nx; ++x) {
            const bool inside = x >= 11 && x <= 18 && y >= 11 && y <= 18;
            const bool outside = x <= 9 || x >= 21 || y <= 9 || y >= 21;
            if (inside) {
                EXPECT_EQ(at(x, y), 255) << x << "," << y;
            } else if (outside) {
                EXPECT_EQ(at(x, y), 0) << x << "," << y;
            }
        }
    // The border: a pixel 90 % covered on the left and top, 90 % on the right.
    for (int y = 12; y <= 17; ++y) {
        EXPECT_GT(at(10, y), 200) << y;
        EXPECT_LT(at(10, y), 255) << y;
        EXPECT_GT(at(19, y), 200) << y;
        EXPECT_LT(at(19, y), 255) << y;
    }
    EXPECT_GT(at(10, 10), 0);
    EXPECT_LT(at(10, 10), at(10, 14));
}

TEST(ShapeFillRenderer, CoverSpansGivesEndPixelsTheirShareAndFillsBetween)
{
    struct Case {
        std::vector<float> crossings;
        std::vector<int> expected;  // pixels 0..5 of the sub-line
    };
    const Case cases[] = {
        {{2.25f, 2.5f}, {0, 0, 63, 0, 0, 0}},                   // one pixel, a quarter apart
        {{1.5f, 4.25f}, {0, 127, 255, 255, 63, 0}},             // ends and a block between
        {{1.0f, 1.003f}, {0, 0, 0, 0, 0, 0}},                   // shorter than 1/255: skipped
        {{0.0f, 1.0f, 3.5f, 5.0f}, {255, 0, 0, 127, 255, 0}},   // two spans
        {{0.5f, 2.0f, 2.0f, 2.75f}, {127, 255, 191, 0, 0, 0}},  // spans sharing a pixel
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> acc(6, 10);
        std::vector<uint8_t> line(6, 0);
        ShapeFillRenderer::CoverSpans(c.crossings.data(), int(c.crossings.size()), acc.data(), line.data());
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << "crossings " << c.crossings[0] << ".. pixel " << i);
            if (i == 2 && c.crossings.size() == 4 && c.crossings[1] == 2.0f) {
                // The second span overwrites the line but both add to the sum.
                EXPECT_EQ(line[2], 191);
                EXPECT_EQ(acc[2], 10 + 0 + 191);
                continue;
            }
            EXPECT_EQ(int(line[size_t(i)]), c.expected[size_t(i)]);
            EXPECT_EQ(int(acc[size_t(i)]), 10 + c.expected[size_t(i)]);
        }
    }
}

TEST(ShapeFillRenderer, SortFloatsSortsAscendingForEveryGapSequence)
{
    Lcg rng(7);
    for (int n : {0, 1, 2, 3, 7, 8, 15, 16, 17, 100, 1001}) {
        std::vector<float> values;
        for (int i = 0; i < n; ++i)
            values.push_back(float(rng.next() * 100.0 - 50.0));
        std::vector<float> expected = values;
        std::sort(expected.begin(), expected.end());
        ShapeFillRenderer::SortFloats(values.data(), n);
        EXPECT_EQ(values, expected) << n;
    }
}

TEST(ShapeFillRenderer, IntersectMeasuresFromTheLineStartAndClamps)
{
    ShapeFillRenderer renderer(EdgesOf({{2.1f, 1.1f}, {12.1f, 1.1f}, {12.1f, 9.1f}, {2.1f, 9.1f}}), 4,
                               ilTile(0, 0, 0, 16, 12, 1));
    std::vector<float> crossings;
    ASSERT_TRUE(renderer.Intersect({true, 5.0f, 1.0f}, 0.0f, 20.0f, crossings));
    std::sort(crossings.begin(), crossings.end());
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_FLOAT_EQ(crossings[0], 1.1f);
    EXPECT_FLOAT_EQ(crossings[1], 11.1f);
    // Clamped to the line's range.
    ASSERT_TRUE(renderer.Intersect({true, 5.0f, 4.0f}, 0.0f, 6.0f, crossings));
    std::sort(crossings.begin(), crossings.end());
    EXPECT_FLOAT_EQ(crossings[0], 0.0f);
    EXPECT_FLOAT_EQ(crossings[1], 6.0f);
    // Vertical lines measure from y0.
    ASSERT_TRUE(renderer.Intersect({false, 3.0f, 0.0f}, 0.0f, 20.0f, crossings));
    std::sort(crossings.begin(), crossings.end());
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_FLOAT_EQ(crossings[0], 1.1f);
    EXPECT_FLOAT_EQ(crossings[1], 9.1f);
    // Missing the polygon is an answer with no crossings.
    EXPECT_TRUE(renderer.Intersect({true, 30.0f, 0.0f}, 0.0f, 20.0f, crossings));
    EXPECT_TRUE(crossings.empty());

    ShapeFillRenderer empty;
    EXPECT_FALSE(empty.Intersect({true, 5.0f, 0.0f}, 0.0f, 20.0f, crossings));
}

TEST(ShapeFillRenderer, VertexOnASubLineIsRetriedNearby)
{
    // The left vertex lies on the sub-line y = 15: counted by both of its
    // edges, it makes that line's count odd until the line moves.
    const ilTile box(0, 6, 0, 30, 18, 1);
    testing::internal::CaptureStdout();
    ShapeFillRenderer renderer(EdgesOf({{5.1f, 15.0f}, {15.1f, 10.1f}, {25.1f, 15.3f}, {15.1f, 19.9f}}), 4, box);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::vector<uint8_t> mask = ReadMask(renderer, box);
    auto at = [&](int x, int y) { return int(mask[size_t(y - box.y) * box.nx + x]); };
    // The rows around the vertex line stay solid across the middle.
    for (int x = 9; x <= 21; ++x) {
        EXPECT_EQ(at(x, 14), 255) << x;
        EXPECT_EQ(at(x, 15), 255) << x;
    }
}

TEST(ShapeFillRenderer, OddCrossingsThatNoRetryFixesAreReportedAndAddNothing)
{
    // An open outline: one edge crosses every sub-line once.
    const ilTile box(0, 0, 0, 8, 3, 1);
    testing::internal::CaptureStdout();
    ShapeFillRenderer renderer(EdgesOf({{1.1f, 0.1f}, {6.3f, 2.9f}}), 1, box);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Odd number of Horizontal intersection points! 0.250000, 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Odd number of Vertical intersection points! 1.250000, 1, \n"), std::string::npos) << out;
    for (uint8_t v : ReadMask(renderer, box))
        EXPECT_EQ(v, 0);
}

TEST(ShapeFillRenderer, NoEdgesOrAnEmptyBoxLeaveAClearMask)
{
    const ilTile box(0, 0, 0, 10, 10, 1);
    ShapeFillRenderer noEdges(nullptr, 5, box);
    EXPECT_EQ(noEdges.GetEdgeCount(), 0);
    for (uint8_t v : ReadMask(noEdges, box))
        EXPECT_EQ(v, 0);
    ShapeFillRenderer emptyBox(Square(1.1f, 8.9f), 4, ilTile(0, 0, 0, 0, 10, 1));
    EXPECT_TRUE(static_cast<ilSmartImage*>(emptyBox.GetMask())->getBounds().empty());
}

TEST(ShapeFillRenderer, ACoverageThatCannotBeWrittenWholeSaysSo)
{
    // The rectangle takes its own road into the mask, the triangle the span
    // road; a box beyond the coverage buffer's cap is refused before either.
    const std::vector<Point> rectangle = {{100.1f, 120.7f}, {400.3f, 120.7f}, {400.3f, 390.2f}, {100.1f, 390.2f}};
    const std::vector<Point> triangle = {{10.3f, 12.6f}, {300.2f, 40.1f}, {90.7f, 280.4f}};
    struct Case {
        const char* name;
        const std::vector<Point>& points;
        ilTile box;
        bool pagesRefused;
    };
    const Case cases[] = {
        {"rectangle without pages", rectangle, ilTile(96, 116, 0, 310, 280, 1), true},
        {"triangle without pages", triangle, ilTile(6, 8, 0, 300, 280, 1), true},
        {"box too large to cover", triangle, ilTile(0, 0, 0, 50000, 50000, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pagesRefused)
            SmartPageMemoryFailAfter(0, 1 << 30);
        ShapeFillRenderer refused(EdgesOf(c.points), int(c.points.size()), c.box);
        SmartPageMemoryFailAfter(0, 0);
        EXPECT_EQ(refused.GetRenderStatus(), ilNoMemory);
        if (c.pagesRefused) {
            ShapeFillRenderer whole(EdgesOf(c.points), int(c.points.size()), c.box);
            EXPECT_EQ(whole.GetRenderStatus(), 0);
        }
    }
}

TEST(ShapeFillRenderer, EdgeClassLooksForHardStepsAroundThePixel)
{
    // 3 x 3 neighbourhoods in a 5-wide, 4-row buffer; the pixel is (2, 1).
    struct Case {
        uint8_t rows[3][3];
        int expected;
    };
    const Case cases[] = {
        {{{9, 9, 9}, {0, 9, 255}, {9, 9, 9}}, 1},
        {{{9, 0, 9}, {9, 9, 9}, {9, 255, 9}}, 2},
        {{{9, 255, 9}, {255, 9, 0}, {9, 0, 9}}, 3},
        {{{0, 9, 9}, {9, 9, 9}, {255, 9, 9}}, 2},  // only the column to the left
        {{{9, 9, 255}, {9, 9, 9}, {9, 9, 0}}, 2},  // only the column to the right
        {{{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> buffer(20, 9);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                buffer[size_t(y * 5 + x + 1)] = c.rows[y][x];
        EXPECT_EQ(ShapeFillRenderer::EdgeClass(buffer.data(), 7, 5, 4), c.expected);
    }
    std::vector<uint8_t> step(20, 9);
    step[0] = 0;
    step[10] = 255;
    EXPECT_EQ(ShapeFillRenderer::EdgeClass(step.data(), 5, 5, 4), 0);   // within the first row and a pixel
    EXPECT_EQ(ShapeFillRenderer::EdgeClass(step.data(), 16, 5, 4), 0);  // the last row
    // The row above the last row's last pixel: the byte after the buffer
    // (here 255 below a 0) is not read.
    std::vector<uint8_t> end(21, 9);
    end[10] = 0;
    end[20] = 255;
    EXPECT_EQ(ShapeFillRenderer::EdgeClass(end.data(), 14, 5, 4), 0);
}

TEST(ShapeFillRenderer, NotchesTakeTheirSmootherNeighbour)
{
    struct Case {
        std::vector<uint8_t> row;
        int expected;  // the new value of pixel 2
    };
    const Case cases[] = {
        {{9, 0, 100, 50, 60, 9}, 50},       // L = 0, 0 < R < p, R <= R2
        {{9, 0, 100, 50, 40, 9}, 100},      // R > R2: stays
        {{9, 255, 100, 150, 120, 9}, 150},  // L = 255, p < R < 255, R >= R2
        {{60, 50, 100, 0, 9, 9}, 50},       // R = 0, mirrored
        {{120, 150, 100, 255, 9, 9}, 150},  // R = 255, mirrored
        {{9, 30, 100, 40, 9, 9}, 100},      // no hard neighbour
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> row = c.row;
        ShapeFillRenderer::CleanNotches(row.data(), 6, 1);
        EXPECT_EQ(int(row[2]), c.expected);
    }
}

// The renderer's mask over `box` against the pixel road's coverage of the
// same edges (an array from new[], which this takes), byte for byte.
void ExpectMaskIsThePixelRoads(ShapeEdge* edges, int count, const ilTile& box)
{
    ShapeEdge* again = new ShapeEdge[size_t(count)];
    std::copy(edges, edges + count, again);
    const ShapeFillRenderer general(edges, count, ilTile());
    std::vector<uint8_t> expected(size_t(box.nx) * size_t(box.ny));
    general.CoverageByPixels(box, expected.data());
    const ShapeFillRenderer rendered(again, count, box);
    EXPECT_EQ(rendered.GetRenderStatus(), 0);
    const std::vector<uint8_t> mask = ReadMask(rendered, box);
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i] != expected[i] && differing++ == 0)
            first = i;
    EXPECT_EQ(differing, 0u) << "first at x " << first % size_t(box.nx) << " y " << first / size_t(box.nx);
}

void ExpectMaskIsThePixelRoads(const std::vector<Point>& outline, const ilTile& box)
{
    ExpectMaskIsThePixelRoads(EdgesOf(outline), int(outline.size()), box);
}

// The mask is written a band of pages at a time while the coverage is
// still being refined below it: it must read back the finished coverage
// byte for byte, on boxes off the page grid (above and left of the origin
// too), on it, and within one band of rows.
TEST(ShapeFillRenderer, MaskReadsBackTheFinishedCoverageOnEveryBand)
{
    Lcg rng(5);
    const std::vector<Point> lasso = paintcore_shapes_testing::RandomLasso(rng, 1500, 250.3f, 240.6f, 230.0f);
    const ilTile boxes[] = {
        ilTile(-37, 21, 0, 560, 500, 1),     // bands cut at both ends
        ilTile(-300, -190, 0, 700, 690, 1),  // across the origin
        ilTile(0, 0, 0, 512, 384, 1),        // whole bands
        ilTile(10, 100, 0, 480, 60, 1),      // two bands, a few rows each
        ilTile(0, 127, 0, 500, 131, 1),      // a row of a band, a band, two rows
        ilTile(3, 255, 0, 500, 2, 1),        // the last row of a band and the first of the next
        ilTile(3, 200, 0, 500, 1, 1),        // one row
        ilTile(3, 200, 0, 500, 2, 1),        // two rows of one band
    };
    for (const ilTile& box : boxes) {
        SCOPED_TRACE(testing::Message() << "box " << box.x << ", " << box.y << ", " << box.nx << " x " << box.ny);
        ExpectMaskIsThePixelRoads(lasso, box);
    }
}

// A quadrilateral with a slit in each of its rows between two row
// sub-lines, each slit reaching a pixel further left than the one above: the
// row pass leaves the slits' pixels 255, the column pass finds them soft,
// and deciding each such pixel waits on the one below and to its left, down
// past all 300 slits, while the row pass goes on writing rows past two
// bands' worth. Beside the slits, a lasso whose notches are cleaned only
// once those rows are decided.
TEST(ShapeFillRenderer, MaskReadsBackTheCoverageWhereTheRefinementWaitsOnRowsFarBelow)
{
    const int kSlits = 300;
    Lcg rng(5);
    std::vector<std::vector<Point>> loops = {{{2.1f, 2.1f}, {637.9f, 2.1f}, {637.9f, 437.9f}, {30.7f, 437.9f}},
                                             paintcore_shapes_testing::RandomLasso(rng, 1500, 500.3f, 250.6f, 120.0f)};
    for (int k = 0; k < kSlits; ++k) {
        const float left = float(kSlits + 40 - k) + 0.6f, right = 349.4f;
        const float top = float(100 + k) + 0.3f, bottom = float(100 + k) + 0.45f;
        loops.push_back({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
    }
    std::vector<Point> points;
    for (const std::vector<Point>& loop : loops)
        points.insert(points.end(), loop.begin(), loop.end());
    ShapeEdge* edges = new ShapeEdge[points.size()];
    size_t at = 0;
    for (const std::vector<Point>& loop : loops)
        for (size_t i = 0; i < loop.size(); ++i) {
            const Point& a = loop[i];
            const Point& b = loop[(i + 1) % loop.size()];
            edges[at++] = {a.x, a.y, b.x - a.x, b.y - a.y};
        }
    ExpectMaskIsThePixelRoads(edges, int(points.size()), ilTile(0, 0, 0, 640, 440, 1));
}

class DiagnosticHost : public PaintCoreHostCallbacks {
public:
    int debugSwitch() override { return 8110; }
};

TEST(ShapeRenderer, CountsLiveRenderersAndReportsThemInItsDiagnosticMode)
{
    const int before = ShapeRenderer::LiveCount();
    DiagnosticHost host;
    PaintCoreHostCallbacks::install(&host);
    testing::internal::CaptureStdout();
    {
        ShapeFillRenderer first;
        ShapeFillRenderer second(first);
        EXPECT_EQ(ShapeRenderer::LiveCount(), before + 2);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    PaintCoreHostCallbacks::install(nullptr);
    EXPECT_EQ(ShapeRenderer::LiveCount(), before);
    const std::string expected = "Creating shape Renderer - count = " + std::to_string(before + 1) +
                                 "\nCreating shape Renderer - count = " + std::to_string(before + 2) +
                                 "\nDestroying shape Renderer - count = " + std::to_string(before + 1) +
                                 "\nDestroying shape Renderer - count = " + std::to_string(before) + "\n";
    EXPECT_EQ(out, expected);
}

TEST(ShapeRenderer, CopiesShareTheMaskAndNullIsIgnored)
{
    ShapeFillRenderer source(Square(1.1f, 6.9f), 4, ilTile(0, 0, 0, 10, 10, 1));
    source.SetMaskDirty(true);
    ShapeFillRenderer copy(source);
    EXPECT_EQ(copy.GetMask(), source.GetMask());
    EXPECT_TRUE(copy.IsMaskDirty());
    EXPECT_EQ(copy.GetEdgeCount(), 0);
    copy.SetMask(nullptr);
    EXPECT_EQ(copy.GetMask(), source.GetMask());
}

}  // namespace
}  // namespace paintcore
