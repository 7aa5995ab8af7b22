// Quads and the solvers that map destination points back to the unit square.

#include "paintcore/memory/image/il_quad.h"

#include <gtest/gtest.h>

namespace {

void expectPoint(QuadSolver& solver, float x, float y, float u, float v, float tolerance = 1e-4f)
{
    ASSERT_TRUE(solver.solve(x, y));
    EXPECT_NEAR(x, u, tolerance);
    EXPECT_NEAR(y, v, tolerance);
}

// Corners in quad order: origin, origin + height, opposite, origin + width.
Quad quadOf(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    Quad q;
    const float v[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
    for (int i = 0; i < 8; ++i)
        q.pts[i] = v[i];
    return q;
}

}  // namespace

TEST(Quad, RectRotateAndBounds)
{
    Quad q;
    q.SetRect(0, 0, 10, 5);
    const float expected[8] = {0, 0, 0, 5, 10, 5, 10, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(q.pts[i], expected[i]);

    Quad r = quadOf(1, 0, 1, 0, 1, 0, 1, 0);
    r.Rotate(90);
    EXPECT_NEAR(r.x(0), 0, 1e-6);
    EXPECT_NEAR(r.y(0), 1, 1e-6);

    Quad box;
    quadOf(3, -1, -2, 4, 5, 7, 6, 0).BoundingQuad(box);
    const float bounds[8] = {-2, -1, -2, 7, 6, 7, 6, -1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(box.pts[i], bounds[i]);
    EXPECT_TRUE(quadOf(0, 0, 1, 3, 5, 3, 4, 0).isParallelogram());
    EXPECT_FALSE(quadOf(0, 0, 1, 3, 5, 4, 4, 0).isParallelogram());
}

TEST(CornerWarpSolver, MapsCornersToUnitSquare)
{
    // Convex, no two edges parallel.
    const Quad q = quadOf(1, 2, 0, 9, 11, 12, 8, 1);
    CornerWarpSolver solver(1, 1, 1, 1, q);
    expectPoint(solver, 1, 2, 0, 0);
    expectPoint(solver, 8, 1, 1, 0);
    expectPoint(solver, 11, 12, 1, 1);
    expectPoint(solver, 0, 9, 0, 1);
    // The bilinear image of (0.5, 0.5) is the average of the corners.
    expectPoint(solver, 5, 6, 0.5f, 0.5f);
}

TEST(CornerWarpSolver, TrapezoidsTakeTheLinearCases)
{
    // C0-C3 and C1-C2 parallel (both horizontal).
    const Quad horizontal = quadOf(0, 0, 2, 4, 6, 4, 10, 0);
    CornerWarpSolver a(1, 1, 1, 1, horizontal);
    expectPoint(a, 0, 0, 0, 0);
    expectPoint(a, 10, 0, 1, 0);
    expectPoint(a, 6, 4, 1, 1);
    expectPoint(a, 2, 4, 0, 1);
    // C0-C1 and C3-C2 parallel (both vertical).
    const Quad vertical = quadOf(0, 0, 0, 10, 4, 8, 4, 2);
    CornerWarpSolver b(1, 1, 1, 1, vertical);
    expectPoint(b, 0, 0, 0, 0);
    expectPoint(b, 4, 2, 1, 0);
    expectPoint(b, 4, 8, 1, 1);
    expectPoint(b, 0, 10, 0, 1);
}

TEST(PerspectiveWarpSolver, RectangleAndBias)
{
    Quad rect;
    rect.SetRect(0, 0, 40, 20);
    PerspectiveWarpSolver solver(100, 50, 1, 1, rect);
    expectPoint(solver, 20, 10, 0.5f, 0.5f);

    PerspectiveWarpSolver biased(100, 50, 2, 1, rect);
    float x = 20, y = 10;
    ASSERT_TRUE(biased.MapPoint(x, y));
    EXPECT_NEAR(x, 25, 1e-4);
    EXPECT_NEAR(y, 25, 1e-4);

    // A true perspective quad maps its corners to the unit square too.
    const Quad keystone = quadOf(0, 0, 3, 10, 7, 10, 10, 0);
    PerspectiveWarpSolver p(1, 1, 1, 1, keystone);
    expectPoint(p, 0, 0, 0, 0, 1e-3f);
    expectPoint(p, 10, 0, 1, 0, 1e-3f);
    expectPoint(p, 7, 10, 1, 1, 1e-3f);
    expectPoint(p, 3, 10, 0, 1, 1e-3f);
}

TEST(PerspectiveWarpSolver, FarPointsLandOutside)
{
    Quad rect;
    rect.SetRect(0, 0, 10, 10);
    PerspectiveWarpSolver solver(8, 8, 1, 1, rect);
    float x = 1000, y = -1000;
    ASSERT_TRUE(solver.solve(x, y));
    EXPECT_EQ(x, 9);  // width + 1
    EXPECT_EQ(y, 9);
}
