#include "foundation/maths/linear_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace kyLinear;

TEST(LinearBounds, UnboundedBoxStandsForTheWholePlane)
{
    Box2 all;
    all.setUnbounded();
    EXPECT_TRUE(all.isUnbounded());
    EXPECT_TRUE(all.contains(Point2(1e9, -1e9), 0));
    EXPECT_EQ(Point2(-1, -1), all.size());
    EXPECT_EQ(-1, all.area());
    all.extend(Point2(3, 4));
    EXPECT_TRUE(all.isUnbounded());
    EXPECT_EQ(0, all.distanceTo(Point2(50, 50)));

    Box2 box;
    box.setFromPoint(Point2(3, 4));
    box.extend(Point2(1, 6));
    EXPECT_EQ(Box2(Point2(1, 4), Point2(3, 6)), box);
    EXPECT_TRUE(all.containsBounds(box, 0));
    EXPECT_FALSE(box.containsBounds(all, 0));
    EXPECT_TRUE(box.overlaps(all, 0));

    Box2 intersected = box;
    intersected.intersect(all);
    EXPECT_EQ(box, intersected);
    Box2 fromAll = all;
    fromAll.intersect(box);
    EXPECT_EQ(box, fromAll);
    box.unite(all);
    EXPECT_TRUE(box.isUnbounded());

    Box3 space;
    space.setUnbounded();
    EXPECT_EQ(-1, space.volume());
    EXPECT_EQ(Vec3(-1, -1, -1), space.size());
    Interval line;
    line.setUnbounded();
    EXPECT_EQ(-1, line.length());
    EXPECT_EQ(0, gap(line, Interval(5, 6)));
}

TEST(LinearBounds, IntersectionWithToleranceKeepsSmallGaps)
{
    struct Case {
        Interval a, b;
        double tol;
        Interval expected;
    };
    const Case cases[] = {
        {Interval(0, 1), Interval(1.05, 2), 0.1, Interval(1, 1.05)},
        {Interval(0, 1), Interval(1.05, 2), 0.01, Interval(0, 0)},
        {Interval(0, 3), Interval(1, 2), 0, Interval(1, 2)},
        {Interval(1, 0), Interval(4, 5), 0, Interval(4, 5)},
        {Interval(4, 5), Interval(1, 0), 0, Interval(4, 5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, intersectWithTolerance(c.a, c.b, c.tol));

    Box2 a(Point2(0, 0), Point2(1, 1)), b(Point2(0.5, 1.05), Point2(2, 2));
    EXPECT_EQ(Box2(Point2(0.5, 1), Point2(1, 1.05)), intersectWithTolerance(a, b, 0.1));
    EXPECT_EQ(Box2(Point2(0.5, 0), Point2(1, 0)), intersectWithTolerance(a, b, 0.01));
}

TEST(LinearBounds, ContainmentAndOverlapAtTheBorder)
{
    Interval unit(0, 1);
    EXPECT_FALSE(unit.overlaps(Interval(1, 2), 0));
    EXPECT_TRUE(unit.overlaps(Interval(1, 2), 0.5));
    EXPECT_TRUE(unit.contains(1, 0));
    EXPECT_FALSE(unit.contains(1.1, 0));
    EXPECT_TRUE(unit.contains(1.1, 0.2));
    EXPECT_TRUE(unit.containsBounds(Interval(0, 1), 0));
    EXPECT_EQ(0.5, gap(unit, Interval(1.5, 3)));
    EXPECT_EQ(0.5, gap(Interval(1.5, 3), unit));
    EXPECT_EQ(0, gap(unit, Interval(0.5, 3)));

    Box3 cube(Point3(0, 0, 0), Point3(1, 1, 1));
    EXPECT_TRUE(cube.contains(Point3(1, 0, 0.5), 0));
    EXPECT_FALSE(cube.overlaps(Box3(Point3(0, 0, 1), Point3(1, 1, 2)), 0));
    EXPECT_DOUBLE_EQ(std::sqrt(3.0), cube.distanceTo(Point3(2, 2, 2)));
}

TEST(LinearBounds, DistanceBetweenBoxes)
{
    EXPECT_EQ(5, distanceBetween(Box2(Point2(0, 0), Point2(1, 1)), Box2(Point2(4, 5), Point2(6, 6))));
    Box2 all;
    all.setUnbounded();
    EXPECT_EQ(0, distanceBetween(Box2(Point2(0, 0), Point2(1, 1)), all));
    EXPECT_EQ(0, distanceBetween(Box3(Point3(0, 0, 0), Point3(2, 2, 2)), Box3(Point3(1, 1, 1), Point3(3, 3, 3))));
}

TEST(LinearBounds, RegionCodesAndSegmentClasses)
{
    const Box2 box(Point2(0, 0), Point2(1, 1));
    EXPECT_EQ(9, regionCode(box, Point2(-1, 5)));
    EXPECT_EQ(0, regionCode(box, Point2(1, 0)));
    EXPECT_EQ(6, regionCode(box, Point2(2, -1)));

    struct Case {
        Point2 p, q;
        int expected;
    };
    const Case cases[] = {
        {Point2(-1, 0.5), Point2(2, 0.5), 3},  {Point2(-1, -1), Point2(2, 2), 4},
        {Point2(-1, 0.2), Point2(-2, 0.7), 0}, {Point2(0.2, 0.2), Point2(0.7, 1), 1},
        {Point2(0.5, 0.5), Point2(5, 0.5), 2}, {Point2(0.5, 2), Point2(0.5, -2), 3},
        {Point2(-1, 0.5), Point2(0.5, 2), 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, classifySegment(box, c.p, c.q)) << c.p.x << "," << c.p.y;
}

TEST(LinearBounds, ClipRayWithinAParameterRange)
{
    const Box2 box(Point2(0, 0), Point2(1, 1));
    EXPECT_TRUE(clipRay(Point2(-1, 0.5), Vec2(1, 0.1), box, 0, 10));
    EXPECT_FALSE(clipRay(Point2(-1, 0.5), Vec2(1, 0.1), box, 0, 0.5));
    EXPECT_FALSE(clipRay(Point2(-1, 0.5), Vec2(-1, -0.1), box, 0, 10));
    EXPECT_FALSE(clipRay(Point2(-1, 3), Vec2(1, 0.1), box, 0, 100));
    Box2 all;
    all.setUnbounded();
    EXPECT_TRUE(clipRay(Point2(5, 5), Vec2(1, 1), all, 0, 1));
    // Along an axis the ray hits only when it runs through the box's slab.
    EXPECT_TRUE(clipRay(Point2(-1, 0.5), Vec2(1, 0), box, 0, 10));
    EXPECT_FALSE(clipRay(Point2(-1, 3), Vec2(1, 0), box, 0, 10));
}

TEST(LinearBounds, TriangleAgainstBox)
{
    const Point2f centre(0, 0);
    const Vec2f half(1, 1);
    // Touching in one corner point counts.
    EXPECT_TRUE(triangleOverlapsBox(centre, half, Point2f(1, 1), Point2f(2, 1), Point2f(1, 2)));
    // The nearest edge passes diagonally outside the corner.
    EXPECT_FALSE(triangleOverlapsBox(centre, half, Point2f(1.5f, 0.6f), Point2f(0.6f, 1.5f), Point2f(3, 3)));
    EXPECT_FALSE(triangleOverlapsBox(centre, half, Point2f(0.6f, 1.5f), Point2f(1.5f, 0.6f), Point2f(3, 3)));
    EXPECT_TRUE(triangleOverlapsBox(centre, half, Point2f(-5, -5), Point2f(5, -5), Point2f(0, 5)));
    EXPECT_TRUE(triangleOverlapsBox(centre, half, Point2f(0, 0), Point2f(0.1f, 0), Point2f(0, 0.1f)));
    EXPECT_FALSE(triangleOverlapsBox(centre, half, Point2f(2, -5), Point2f(3, 5), Point2f(4, 0)));
}

TEST(LinearBounds, TransformedBoxHoldsTheTransformedCorners)
{
    Box2 square(Point2(0, 0), Point2(1, 1));
    Matrix3x2 turn(1.0);
    turn.rotate(3.141592653589793 / 4);
    square.transformBy(turn);
    const double h = std::sqrt(2.0) / 2;
    EXPECT_TRUE(nearlyEqual(Box2(Point2(-h, 0), Point2(h, 2 * h)), square, 1e-15));

    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-4, 4);
    for (int i = 0; i < 200; ++i) {
        Box3 box;
        box.setFromPoint(Point3(u(rng), u(rng), u(rng)));
        box.extend(Point3(u(rng), u(rng), u(rng)));
        Matrix4x3 m;
        for (int k = 0; k < 12; ++k)
            m.data()[k] = u(rng);
        Box3 moved = box;
        moved.transformBy(m);
        for (int c = 0; c < 8; ++c) {
            Point3 corner((c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                          (c & 4) ? box.max.z : box.min.z);
            m.transformPoint(corner, corner);
            EXPECT_TRUE(moved.contains(corner, 0));
        }
        // So does every point inside.
        Point3 inside = midpoint(box.min, box.max);
        m.transformPoint(inside, inside);
        EXPECT_TRUE(moved.contains(inside, 1e-12));
    }
    Box3 all;
    all.setUnbounded();
    all.transformBy(Matrix4x3(2.0));
    EXPECT_TRUE(all.isUnbounded());
}
