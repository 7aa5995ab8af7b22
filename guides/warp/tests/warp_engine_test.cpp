/*
 * Checks the grid side of WarpEngine without rendering a picture. Corners, sample step and
 * interactive mode go in through setters that mark the grid stale, and regenerate then builds a
 * lattice of nodes, each with a canvas position, a parameter in the unit square and a biased copy
 * of that parameter. The tests compare these arrays, and the mappings that read them, with numbers
 * worked out by hand, with a homography solved separately in double, or with a second engine held
 * to one thread. Every test builds its own engines, so none depends on the order in which they
 * run.
 */
#include "guides/warp/warp_engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

using kyLinear::Point2;
using kyLinear::Point2f;
using kyLinear::Vec3f;

namespace {

// The fields follow the argument order of WarpEngine::setCorners, and the tables below fill them
// by position, so reordering them would silently turn or cross the quads. With y pointing up the
// order runs counter-clockwise.
struct Corners {
    Vec3f leftTop, leftBottom, rightBottom, rightTop;
};

// (x, y) is the bottom left corner, because y grows upwards: box(50, 40, 400, 300) has its leftTop
// at (50, 340).
Corners box(float x, float y, float w, float h)
{
    return {Vec3f(x, y + h, 0), Vec3f(x, y, 0), Vec3f(x + w, y, 0), Vec3f(x + w, y + h, 0)};
}

// The corners must be set before regenerate, which does nothing while there are none.
void place(WarpEngine& engine, const Corners& c)
{
    engine.setCorners(c.leftTop, c.leftBottom, c.rightBottom, c.rightTop);
    engine.regenerate();
}

// Nodes are stored row by row from the bottom left corner, so with 101 columns row 1, column 2 is
// index 103. The column count is read from the engine at each call, since a rebuild can change it.
size_t node(const WarpEngine& e, int row, int column) { return size_t(row) * size_t(e.getColumns()) + size_t(column); }

// The projective map of the unit square onto a quad (lb, rb, rt, lt), solved
// in double from the four correspondences, and its inverse applied to a point.
struct Homography {
    // Row by row, with the last entry fixed at 1: x = (h0 u + h1 v + h2) / (h6 u + h7 v + 1), and
    // y likewise from h3 to h5.
    std::array<double, 9> h{};
    explicit Homography(const Corners& c)
    {
        const double x0 = c.leftBottom.x, y0 = c.leftBottom.y, x1 = c.rightBottom.x, y1 = c.rightBottom.y;
        const double x2 = c.rightTop.x, y2 = c.rightTop.y, x3 = c.leftTop.x, y3 = c.leftTop.y;
        // Both sums are zero for a parallelogram. Then g and k vanish and the map is plainly
        // affine.
        const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
        const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
        // Zero when rightBottom, rightTop and leftTop lie on one line, so this needs a quad that
        // is truly convex.
        const double den = dx1 * dy2 - dx2 * dy1;
        // For the trapezoid (0, 0), (400, 0), (280, 300), (120, 300): sx = -240, sy = 0 and den =
        // -48000, which gives g = 0 and k = 1.5.
        const double g = (sx * dy2 - dx2 * sy) / den, k = (dx1 * sy - sx * dy1) / den;
        h = {x1 - x0 + g * x1, x3 - x0 + k * x3, x0, y1 - y0 + g * y1, y3 - y0 + k * y3, y0, g, k, 1};
    }
    // Unit-square point of an image point, through the inverse matrix.
    Point2 inverse(double px, double py) const
    {
        const double a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7], m = h[8];
        // These are the entries of the adjugate, not of the inverse itself. The missing factor of
        // one over the determinant cancels when inverse divides by w.
        const double i00 = e * m - f * k, i01 = c * k - b * m, i02 = b * f - c * e;
        const double i10 = f * g - d * m, i11 = a * m - c * g, i12 = c * d - a * f;
        const double i20 = d * k - e * g, i21 = b * g - a * k, i22 = a * e - b * d;
        const double w = i20 * px + i21 * py + i22;
        return Point2((i00 * px + i01 * py + i02) / w, (i10 * px + i11 * py + i12) / w);
    }
};

}  // namespace

TEST(WarpGrid, CellCountsFollowTheLongerEdgesAndTheInteractiveCap)
{
    // The counts are of nodes, one more than the cells. A fine grid has a cell for each whole 4
    // pixels, and at least one: 401 gives 100 cells, 7 gives 1. The interactive counts stop at 50
    // cells until 128 pixel cells need more: 6463 / 128 is just under 50.5 and stays at 50, while
    // 6464 / 128 is 50.5 and becomes 51, hence 52 columns.
    struct Case {
        float w, h;
        bool interactive;
        int columns, rows;
    } cases[] = {
        {400, 300, false, 101, 76}, {400, 300, true, 51, 51},  {6400, 300, true, 51, 51},
        {6463, 300, true, 51, 51},  {6464, 300, true, 52, 51}, {12800, 300, true, 101, 51},
        {3, 2, false, 2, 2},        {3, 2, true, 2, 2},        {401, 7, false, 101, 2},
    };
    for (const Case& c : cases) {
        WarpEngine engine;
        // Set before the grid is built, since a change of mode makes an existing grid stale.
        engine.setInteractive(c.interactive);
        place(engine, box(10, 20, c.w, c.h));
        EXPECT_EQ(engine.getColumns(), c.columns) << c.w << " x " << c.h << " " << c.interactive;
        EXPECT_EQ(engine.getRows(), c.rows) << c.w << " x " << c.h << " " << c.interactive;
        EXPECT_EQ(engine.getPositions().size(), size_t(c.columns) * size_t(c.rows));
    }
}

TEST(WarpGrid, RegenerateRebuildsOnlyAStaleGridAndPrintsItsTime)
{
    WarpEngine engine;
    EXPECT_FALSE(engine.regenerate()) << "no corners yet";
    engine.setCorners(Vec3f(0, 30, 0), Vec3f(0, 0, 0), Vec3f(40, 0, 0), Vec3f(40, 30, 0));
    // One capture spans both calls, so that a line printed by the second would show up too.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(engine.regenerate());
    EXPECT_FALSE(engine.regenerate());
    const std::string out = testing::internal::GetCapturedStdout();
    // rfind with position 0 can match only at the very start, so this tests a prefix.
    EXPECT_EQ(out.rfind("generateGrip time cost: ", 0), 0u) << out;
    // Searching from index 1 skips the line found at index 0 and finds only a repeat.
    EXPECT_EQ(out.find("generateGrip", 1), std::string::npos) << "printed once";
    ilTile mesh;
    engine.meshBounds(mesh);
    EXPECT_EQ(mesh, ilTile(0, 0, 0, 40, 30, 1));
}

TEST(WarpGrid, AnUprightRectangleGivesTheUniformLattice)
{
    WarpEngine engine;
    place(engine, box(50, 40, 400, 300));
    ASSERT_TRUE(engine.isConvex());
    for (int i = 0; i < engine.getRows(); ++i)
        for (int j = 0; j < engine.getColumns(); ++j) {
            const Point2f& p = engine.getParams()[node(engine, i, j)];
            const Point2f& q = engine.getPositions()[node(engine, i, j)];
            ASSERT_NEAR(p.x, float(j) / float(engine.getColumns() - 1), 1e-6) << i << "," << j;
            ASSERT_NEAR(p.y, float(i) / float(engine.getRows() - 1), 1e-6) << i << "," << j;
            // Both sides divide evenly by the 4 pixel step, so nodes fall on whole pixels: the
            // last one, row 75 and column 100, is at (450, 340).
            ASSERT_NEAR(q.x, 50 + 4 * j, 1e-4);
            ASSERT_NEAR(q.y, 40 + 4 * i, 1e-4);
        }
}

// Node positions are taken as the engine gives them, and each node's parameter is compared with
// the reference's inverse at that position. An error in the perspective therefore shows as a wrong
// source point under a node.
TEST(WarpGrid, AConvexQuadIsMappedByItsPerspective)
{
    const Corners quads[] = {
        {Vec3f(120, 300, 0), Vec3f(0, 0, 0), Vec3f(400, 0, 0), Vec3f(280, 300, 0)},    // trapezoid
        {Vec3f(-20, 260, 0), Vec3f(10, 5, 0), Vec3f(380, 40, 0), Vec3f(330, 310, 0)},  // general
    };
    for (const Corners& c : quads) {
        WarpEngine engine;
        place(engine, c);
        ASSERT_TRUE(engine.isConvex());
        const Homography reference(c);
        double worst = 0;
        for (size_t n = 0; n < engine.getPositions().size(); ++n) {
            const Point2f& p = engine.getPositions()[n];
            const Point2 expected = reference.inverse(p.x, p.y);
            worst = std::fmax(worst, std::fabs(engine.getParams()[n].x - expected.x));
            worst = std::fmax(worst, std::fabs(engine.getParams()[n].y - expected.y));
        }
        EXPECT_LT(worst, 2e-4);
    }
    // Rows of the source crowd towards the short top edge of the trapezoid:
    // the middle row of nodes holds source rows below the middle.
    WarpEngine engine;
    place(engine, quads[0]);
    // Half way up, at y = 150, the perspective gives 750 v / (1 + 1.5 v) = 150, so v is about
    // 0.286. A bilinear grid would have 0.5 here, and the bound of 0.45 tells the two apart.
    EXPECT_LT(engine.getParams()[node(engine, engine.getRows() / 2, engine.getColumns() / 2)].y, 0.45f);
}

TEST(WarpGrid, ConcaveCrossedAndDegenerateQuadsStayBilinear)
{
    // The first quad is concave because its leftTop (250, 120) lies below the diagonal from
    // leftBottom to rightTop, which is at y = 187.5 there. In the second the left and right edges
    // cross at (200, 150).
    const Corners quads[] = {
        {Vec3f(250, 120, 0), Vec3f(0, 0, 0), Vec3f(400, 0, 0), Vec3f(400, 300, 0)},  // concave at leftTop
        {Vec3f(400, 300, 0), Vec3f(0, 0, 0), Vec3f(400, 0, 0), Vec3f(0, 300, 0)},    // crossed
        {Vec3f(30, 30, 0), Vec3f(0, 0, 0), Vec3f(10, 10, 0), Vec3f(20, 20, 0)},      // on one line
    };
    for (const Corners& c : quads) {
        WarpEngine engine;
        place(engine, c);
        EXPECT_FALSE(engine.isConvex());
        // The row parameter below is divided by getRows() - 1, which needs two rows or more.
        ASSERT_GE(engine.getRows(), 2);
        for (int i = 0; i < engine.getRows(); ++i)
            for (int j = 0; j < engine.getColumns(); ++j) {
                const Point2f& p = engine.getParams()[node(engine, i, j)];
                ASSERT_NEAR(p.x, float(j) / float(engine.getColumns() - 1), 1e-5);
                ASSERT_NEAR(p.y, float(i) / float(engine.getRows() - 1), 1e-5);
            }
    }
}

// The grid's loops shared out over the engine's workers (a grid of about
// 900 x 700 nodes, large enough to be shared) give the nodes, parameters and
// mesh box of running each loop whole on one thread, for a convex quad (the
// perspective) and a concave one, with a bias.
TEST(WarpGrid, ASharedGridIsTheGridOfOneThread)
{
    const Corners quads[] = {
        {Vec3f(300, 2900, 0), Vec3f(-15, 4, 0), Vec3f(3600, 0, 0), Vec3f(2800, 2700, 0)},
        {Vec3f(2500, 1200, 0), Vec3f(0, 0, 0), Vec3f(3600, 7, 0), Vec3f(3500, 2800, 0)},
    };
    for (const Corners& c : quads) {
        WarpEngine shared, alone;
        // Must come before place, which builds the grid.
        alone.setThreaded(false);
        for (WarpEngine* e : {&shared, &alone}) {
            e->setBias(Point2f(0.3f, 0.7f), false);
            place(*e, c);
        }
        // A small grid might not be shared out at all, and the comparisons would then prove
        // nothing about the workers.
        ASSERT_GT(shared.getPositions().size(), 500000u);
        ASSERT_EQ(shared.getRows(), alone.getRows());
        ASSERT_EQ(shared.getColumns(), alone.getColumns());
        // Compares bits, not values within a tolerance: sharing the loops may not change even the
        // last rounding. The sizes are compared first because memcmp reads as many bytes from b as
        // a holds.
        const auto same = [](const std::vector<Point2f>& a, const std::vector<Point2f>& b) {
            return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Point2f)) == 0;
        };
        EXPECT_TRUE(same(shared.getPositions(), alone.getPositions()));
        EXPECT_TRUE(same(shared.getParams(), alone.getParams()));
        EXPECT_TRUE(same(shared.getBiasedParams(), alone.getBiasedParams()));
        ilTile a, b;
        shared.meshBounds(a);
        alone.meshBounds(b);
        EXPECT_EQ(a, b);
    }
}

TEST(WarpBias, TheBiasRemapsEachCoordinateOnItsOwn)
{
    WarpEngine engine;
    place(engine, box(0, 0, 400, 300));
    float u = 0, v = 0;
    // (100, 150) is the parameter (0.25, 0.5): u becomes u^0.5, v stays.
    ASSERT_TRUE(engine.moveBias(Vec3f(100, 150, 0), u, v, true));
    EXPECT_NEAR(u, 0.25f, 1e-6);
    EXPECT_NEAR(v, 0.5f, 1e-6);
    for (size_t n = 0; n < engine.getParams().size(); ++n) {
        ASSERT_NEAR(engine.getBiasedParams()[n].x, std::sqrt(engine.getParams()[n].x), 1e-5);
        // Exact equality, because a direction picked at 0.5 has to keep its values untouched,
        // without a rounding error from a power of 1.
        ASSERT_EQ(engine.getBiasedParams()[n].y, engine.getParams()[n].y);
    }
    // Column 25 of 100 cells has u = 0.25, the very point that was picked.
    EXPECT_NEAR(engine.getBiasedParams()[node(engine, 0, 25)].x, 0.5f, 1e-6);

    // The mirrored branch: 0.75 goes to 0.5 as well.
    ASSERT_TRUE(engine.moveBias(Vec3f(300, 150, 0), u, v, true));
    EXPECT_NEAR(engine.getBiasedParams()[node(engine, 0, 75)].x, 0.5f, 1e-6);

    // At the parameter edges (0 and 1) nothing is remapped in that direction.
    for (float x : {0.0f, 400.0f}) {
        // No power moves 0 or 1 to 0.5, so u must come through bit for bit. In the other direction
        // y = 75 is v = 0.25, which again gives the square root.
        ASSERT_TRUE(engine.moveBias(Vec3f(x, 75, 0), u, v, true));
        for (size_t n = 0; n < engine.getParams().size(); ++n) {
            ASSERT_EQ(engine.getBiasedParams()[n].x, engine.getParams()[n].x);
            ASSERT_NEAR(engine.getBiasedParams()[n].y, std::sqrt(engine.getParams()[n].y), 1e-5);
        }
    }
}

TEST(WarpBias, APointOutsideTheMeshOrOnTheBiasChangesNothing)
{
    WarpEngine engine;
    place(engine, box(0, 0, 400, 300));
    float u = 0, v = 0;
    EXPECT_FALSE(engine.moveBias(Vec3f(-5, 150, 0), u, v, true));
    EXPECT_EQ(engine.getBias(), Point2f(0.5f, 0.5f));

    ilTile out;
    (void)out;
    // True says that the point hit the mesh, not that the bias moved: (200, 150) is already the
    // parameter (0.5, 0.5).
    ASSERT_TRUE(engine.moveBias(Vec3f(200, 150, 0), u, v, true));
    EXPECT_EQ(engine.getBias(), Point2f(0.5f, 0.5f));

    // A deferred move rebuilds the grid when it is next used.
    ASSERT_TRUE(engine.moveBias(Vec3f(100, 150, 0), u, v, false));
    // Asked before biasPosition, because that use of the grid rebuilds it.
    EXPECT_TRUE(engine.isGridStale());
    Vec3f at;
    ASSERT_TRUE(engine.biasPosition(at));
    EXPECT_NEAR(at.x, 100, 1e-3);
    EXPECT_NEAR(at.y, 150, 1e-3);
    EXPECT_NEAR(engine.getBiasedParams()[node(engine, 0, 25)].x, 0.5f, 1e-6);
}

TEST(WarpMapping, ParametersAndCanvasPointsMapBothWays)
{
    WarpEngine engine;
    Point2f p;
    float u = 0, v = 0;
    EXPECT_FALSE(engine.paramToCanvas(0.5f, 0.5f, p, true)) << "no grid";
    EXPECT_FALSE(engine.canvasToParam(Point2(1, 1), u, v, true));

    place(engine, box(0, 0, 400, 300));
    // Outside the parameter square: extrapolated from the nearest cell.
    ASSERT_TRUE(engine.paramToCanvas(1.2f, 0.5f, p, true));
    // 1.2 x 400 = 480, past the right edge at 400.
    EXPECT_NEAR(p.x, 480, 0.05);
    EXPECT_NEAR(p.y, 150, 0.05);
    // The way back does not extrapolate: a point one pixel outside the mesh has no parameter.
    EXPECT_FALSE(engine.canvasToParam(Point2(401, 10), u, v, true));

    const Corners trapezoid{Vec3f(120, 300, 0), Vec3f(0, 0, 0), Vec3f(400, 0, 0), Vec3f(280, 300, 0)};
    place(engine, trapezoid);
    // The round trip shows that the two mappings undo each other, also between nodes. It would not
    // notice a wrong perspective, which AConvexQuadIsMappedByItsPerspective covers.
    for (float pu : {0.1f, 0.37f, 0.5f, 0.93f})
        for (float pv : {0.05f, 0.5f, 0.81f}) {
            ASSERT_TRUE(engine.paramToCanvas(pu, pv, p, true));
            ASSERT_TRUE(engine.canvasToParam(Point2(p.x, p.y), u, v, true));
            EXPECT_NEAR(u, pu, 1e-4);
            EXPECT_NEAR(v, pv, 1e-4);
        }
}

TEST(WarpMapping, ADegenerateCellAnswersItsCentre)
{
    WarpEngine engine;
    place(engine, Corners{Vec3f(0, 40, 0), Vec3f(0, 0, 0), Vec3f(40, 40, 0), Vec3f(40, 80, 0)});
    // A quad folded onto one line: every cell has zero area.
    engine.setCorners(Vec3f(20, 20, 0), Vec3f(0, 0, 0), Vec3f(40, 40, 0), Vec3f(20, 20, 0));
    engine.regenerate();
    // Starting values outside 0 to 1 make the range checks fail if the call succeeds without
    // writing its results.
    float u = -1, v = -1;
    // (10, 10) lies on the line y = x that the whole quad has collapsed to. Solving for a position
    // inside a cell without area would divide by zero, so the checks ask for finite values within
    // the unit square.
    ASSERT_TRUE(engine.canvasToParam(Point2(10, 10), u, v, true));
    EXPECT_TRUE(std::isfinite(u) && std::isfinite(v));
    EXPECT_GE(u, 0);
    EXPECT_LE(u, 1);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 1);
}

TEST(WarpEngineState, SettingsMarkTheGridAndTheOutputStale)
{
    WarpEngine engine;
    EXPECT_TRUE(engine.isOutputStale());
    EXPECT_EQ(engine.getFilterKind(), 0);
    Vec3f a, b, c, d;
    EXPECT_FALSE(engine.corners(a, b, c, d));
    place(engine, box(0, 0, 8, 8));
    ASSERT_TRUE(engine.corners(a, b, c, d));
    EXPECT_EQ(a, Vec3f(0, 8, 0));
    EXPECT_EQ(b, Vec3f(0, 0, 0));
    EXPECT_EQ(c, Vec3f(8, 0, 0));
    EXPECT_EQ(d, Vec3f(8, 8, 0));
    // False is the starting mode, and setting a value again must not cost a rebuild.
    engine.setInteractive(false);
    EXPECT_FALSE(engine.isGridStale()) << "unchanged";
    engine.setInteractive(true);
    EXPECT_TRUE(engine.isGridStale());
    // Clears the mark left by the mode change, so that the next checks see the sample step alone.
    // The step starts at 4, so only the change to 2 counts.
    engine.regenerate();
    engine.setSampleStep(4);
    EXPECT_FALSE(engine.isGridStale());
    engine.setSampleStep(2);
    EXPECT_TRUE(engine.isGridStale());

    engine.setFilter(3, 4, 4);
    ASSERT_NE(engine.obtainFilter(), nullptr);
    EXPECT_EQ(engine.obtainFilter()->GetKind(), 3);
    engine.setFilter(9, 4, 4);
    EXPECT_EQ(engine.obtainFilter(), nullptr) << "no such kind";
}

TEST(WarpEngineState, DumpParametersPrintsCornersAndBias)
{
    WarpEngine engine;
    testing::internal::CaptureStdout();
    engine.dumpParameters();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "===== warpEngine parameters BEGIN====== \nERROR: invalid boundary points \n"
              "ERROR: invalid Bias Position \n===== warpEngine parameters END====== \n");
    // No regenerate follows, so the dump has to work out the bias position from the corners alone.
    // The starting bias (0.5, 0.5) puts it at (20, 15), the middle of the 40 x 30 box.
    engine.setCorners(Vec3f(0, 30, 0), Vec3f(0, 0, 0), Vec3f(40, 0, 0), Vec3f(40, 30, 0));
    testing::internal::CaptureStdout();
    engine.dumpParameters();
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("leftTop: (0, 30), leftBottom: (0, 0), rightBottom: (40, 0), rightTop: (40, 30) \n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Bias: (20, 15) \n"), std::string::npos) << out;
}
