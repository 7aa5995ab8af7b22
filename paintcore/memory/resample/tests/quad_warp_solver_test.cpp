// The quad solvers as inverses: points made by the forward bilinear or
// projective map of the quad come back as their unit coordinates; points
// with no solution are refused; far-off perspective answers land beyond the
// output.

#include "paintcore/memory/image/il_quad.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Corners in quad order: origin, origin + height, opposite, origin + width.
Quad quadOf(std::initializer_list<float> corners)
{
    Quad q;
    int i = 0;
    for (float v : corners)
        q.pts[i++] = v;
    return q;
}

// The bilinear map: u runs from c0 towards c3, v from c0 towards c1.
void bilinearPoint(const Quad& q, double u, double v, double& x, double& y)
{
    x = (1 - u) * (1 - v) * q.x(0) + u * (1 - v) * q.x(3) + u * v * q.x(2) + (1 - u) * v * q.x(1);
    y = (1 - u) * (1 - v) * q.y(0) + u * (1 - v) * q.y(3) + u * v * q.y(2) + (1 - u) * v * q.y(1);
}

// The projective map taking the unit square's corners (0,0), (1,0), (1,1),
// (0,1) to c0, c3, c2, c1, from the 8 x 8 system of the corner equations.
void projectivePoint(const Quad& q, double u, double v, double& x, double& y)
{
    const double us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    const int corner[4] = {0, 3, 2, 1};
    double m[8][9] = {};
    for (int i = 0; i < 4; ++i) {
        const double X = q.x(corner[i]), Y = q.y(corner[i]);
        double* r = m[2 * i];
        r[0] = us[i], r[1] = vs[i], r[2] = 1, r[6] = -us[i] * X, r[7] = -vs[i] * X, r[8] = X;
        r = m[2 * i + 1];
        r[3] = us[i], r[4] = vs[i], r[5] = 1, r[6] = -us[i] * Y, r[7] = -vs[i] * Y, r[8] = Y;
    }
    for (int c = 0; c < 8; ++c) {
        int p = c;
        for (int r = c + 1; r < 8; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[p][c]))
                p = r;
        std::swap(m[c], m[p]);
        for (int r = 0; r < 8; ++r)
            if (r != c) {
                const double f = m[r][c] / m[c][c];
                for (int k = c; k < 9; ++k)
                    m[r][k] -= f * m[c][k];
            }
    }
    double h[8];
    for (int i = 0; i < 8; ++i)
        h[i] = m[i][8] / m[i][i];
    const double w = h[6] * u + h[7] * v + 1;
    x = (h[0] * u + h[1] * v + h[2]) / w;
    y = (h[3] * u + h[4] * v + h[5]) / w;
}

void expectInverse(QuadSolver& solver, double u, double v, double x, double y)
{
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    ASSERT_TRUE(solver.solve(fx, fy)) << x << " " << y;
    EXPECT_NEAR(fx, u, 2e-3) << x << " " << y;
    EXPECT_NEAR(fy, v, 2e-3) << x << " " << y;
}

}  // namespace

TEST(QuadWarpSolvers, CornerSolverInvertsTheBilinearMap)
{
    const Quad quads[] = {
        Quad().SetRect(5, -3, 40, 25),              // both pairs parallel
        quadOf({0, 0, 2, 4, 6, 4, 10, 0}),          // c0c3 parallel to c1c2
        quadOf({0, 0, 0, 10, 4, 8, 4, 2}),          // c0c1 parallel to c3c2
        quadOf({1, 2, 0, 9, 11, 12, 8, 1}),         // no parallel edges
        quadOf({-20, 5, -14, 31, 30, 42, 17, -8}),  // no parallel edges
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const Quad& q : quads) {
        CornerWarpSolver solver(1, 1, 1, 1, q);
        const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners) {
            double x, y;
            bilinearPoint(q, c[0], c[1], x, y);
            expectInverse(solver, c[0], c[1], x, y);
        }
        for (int i = 0; i < 50; ++i) {
            const double u = unit(random), v = unit(random);
            double x, y;
            bilinearPoint(q, u, v, x, y);
            expectInverse(solver, u, v, x, y);
        }
    }
}

TEST(QuadWarpSolvers, CornerSolverRefusesPointsWithoutARealSolution)
{
    // The far corner pulled in towards the origin bends the quad so that
    // points beyond it have no (u, v).
    CornerWarpSolver solver(1, 1, 1, 1, quadOf({0, 0, 0, 10, 2, 2, 10, 0}));
    for (float p : {6.0f, 8.0f, 10.0f}) {
        float x = p, y = p;
        EXPECT_FALSE(solver.solve(x, y));
        EXPECT_EQ(x, p);
        EXPECT_EQ(y, p);
    }
    expectInverse(solver, 0.0, 0.0, 0, 0);
}

TEST(QuadWarpSolvers, CornerSolverRefusesAPointWhereOnlyTheUDiscriminantIsNegative)
{
    // Near the fold of this crossed quad the discriminant of the v equation
    // rounds to a small positive value while that of the u equation comes
    // out negative: no (u, v) is to be trusted there.
    CornerWarpSolver solver(1, 1, 1, 1, quadOf({-9, -6, 19, -20, -3, 16, 16, 10}));
    float x = 12.4000015f, y = 5.20000076f;
    EXPECT_FALSE(solver.solve(x, y));
    EXPECT_EQ(x, 12.4000015f);
    EXPECT_EQ(y, 5.20000076f);
}

TEST(QuadWarpSolvers, CornerSolverIsExactOnRectanglesAndTrapezoids)
{
    struct Case {
        const char* name;
        Quad quad;
        float x, y, u, v;
    } const cases[] = {
        // A rectangle: u = (x - 5) / 40, v = (y + 3) / 16.
        {"rectangle", Quad().SetRect(5, -3, 40, 16), 15, 1, 0.25f, 0.25f},
        {"rectangle far corner", Quad().SetRect(5, -3, 40, 16), 45, 13, 1, 1},
        // c0c3 parallel to c1c2 (top and bottom edges horizontal).
        {"trapezoid, width edges parallel", quadOf({0, 0, 2, 4, 6, 4, 8, 0}), 4, 2, 0.5f, 0.5f},
        {"trapezoid, width edges parallel", quadOf({0, 0, 2, 4, 6, 4, 8, 0}), 2, 0, 0.25f, 0},
        // c0c1 parallel to c3c2 (left and right edges vertical).
        {"trapezoid, height edges parallel", quadOf({0, 0, 0, 8, 4, 6, 4, 2}), 2, 4, 0.5f, 0.5f},
        {"trapezoid, height edges parallel", quadOf({0, 0, 0, 8, 4, 6, 4, 2}), 4, 2, 1, 0},
    };
    for (const Case& c : cases) {
        CornerWarpSolver solver(1, 1, 1, 1, c.quad);
        float x = c.x, y = c.y;
        ASSERT_TRUE(solver.solve(x, y)) << c.name;
        EXPECT_FLOAT_EQ(x, c.u) << c.name;
        EXPECT_FLOAT_EQ(y, c.v) << c.name;
    }
}

TEST(QuadWarpSolvers, PerspectiveSolverInvertsTheProjectiveMap)
{
    const Quad quads[] = {
        Quad().SetRect(5, -3, 40, 25),
        quadOf({0, 0, 1, 3, 5, 3, 4, 0}),  // parallelogram
        quadOf({0, 0, 3, 10, 7, 10, 10, 0}),
        quadOf({-20, 5, -14, 31, 30, 42, 17, -8}),
    };
    std::mt19937 random(8);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const Quad& q : quads) {
        PerspectiveWarpSolver solver(10, 10, 1, 1, q);
        for (int i = 0; i < 50; ++i) {
            const double u = unit(random), v = unit(random);
            double x, y;
            projectivePoint(q, u, v, x, y);
            expectInverse(solver, u, v, x, y);
        }
    }
}

TEST(QuadWarpSolvers, PerspectiveAnswersOutsideTheKeptRangeLandBeyondTheOutput)
{
    // On a unit rectangle the unit coordinates are the point itself.
    PerspectiveWarpSolver solver(100, 60, 1, 1, Quad().SetRect(0, 0, 1, 1));
    struct Case {
        float in, u;
    } cases[] = {{1.5f, 1.5f}, {150, 101}, {-60, 101}, {-40, -40}, {100, 100}, {-50, -50}};
    for (const Case& c : cases) {
        float x = c.in, y = 0.5f;
        ASSERT_TRUE(solver.solve(x, y));
        EXPECT_EQ(x, c.u) << c.in;
        EXPECT_EQ(y, 0.5f);
    }
    float x = 0.5f, y = 61;
    ASSERT_TRUE(solver.solve(x, y));
    EXPECT_EQ(y, 61);

    // A keystone's sides meet at (5, 50/3): its vanishing line there is
    // parallel to the x axis, and its points (other than that one, where u
    // has no value) map to infinity.
    PerspectiveWarpSolver keystone(100, 60, 1, 1, quadOf({0, 0, 3, 10, 7, 10, 10, 0}));
    for (float px : {-7.0f, 30.0f}) {
        float vx = px, vy = 50.0f / 3;
        ASSERT_TRUE(keystone.solve(vx, vy));
        EXPECT_EQ(vx, 101) << px;
        EXPECT_EQ(vy, 61) << px;
    }
}
