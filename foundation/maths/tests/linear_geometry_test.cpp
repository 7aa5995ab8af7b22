#include "foundation/maths/linear_geometry.h"

#include "foundation/maths/tests/linear_expect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kyLinear;

TEST(LinearGeometry, SegmentParametersOfACrossing)
{
    Segment2 a, b;
    a.setFromPoints(Point2(0, 0), Point2(2, 0));
    b.setFromPoints(Point2(1, -1), Point2(1, 1));
    double t = -1, s = -1;
    bool within = false;
    EXPECT_TRUE(a.intersectParameters(b, t, s, within));
    EXPECT_EQ(0.5, t);
    EXPECT_EQ(0.5, s);
    EXPECT_TRUE(within);

    b.setFromPoints(Point2(3, -1), Point2(3, 1));
    EXPECT_TRUE(a.intersectParameters(b, t, s, within));
    EXPECT_EQ(1.5, t);
    EXPECT_FALSE(within);

    Segment2 parallel;
    parallel.setFromPoints(Point2(0, 1), Point2(2, 1));
    EXPECT_FALSE(a.intersectParameters(parallel, t, s, within));
    EXPECT_EQ(0, t);
    EXPECT_EQ(0, s);
    EXPECT_FALSE(within);
}

TEST(LinearGeometry, ClosestPointsOnSegmentsAndLines)
{
    Segment3 seg;
    seg.setFromPoints(Point3(0, 0, 0), Point3(4, 0, 0));
    double t = 0;
    expectNear(Point3(6, 0, 0), seg.closestPoint(Point3(6, 3, 0), t));
    EXPECT_EQ(1.5, t);
    expectNear(Point3(4, 0, 0), seg.closestPointClamped(Point3(6, 3, 0), 0, 1));
    Segment3 dot;
    dot.setFromPoints(Point3(1, 1, 1), Point3(1, 1, 1));
    EXPECT_EQ(0, dot.parameterOf(Point3(5, 5, 5)));

    Line3 line;
    line.setFromPoints(Point3(0, 0, 0), Point3(0, 0, 10));
    EXPECT_EQ(3, line.parameterOf(Point3(4, 0, 3)));
    EXPECT_EQ(4, line.distanceTo(Point3(4, 0, 3)));
    EXPECT_TRUE(coincides(line, Line3(Point3(0, 0, 7), UnitVec3(0, 0, -1))));
    EXPECT_FALSE(coincides(line, Line3(Point3(0, 1e-6, 7), UnitVec3(0, 0, 1))));
}

TEST(LinearGeometry, SegmentsInThePlane)
{
    double tA = 0;
    Point2 point;
    bool pointValid = true;
    // Collinear segments that only touch at an end do not overlap.
    EXPECT_FALSE(lineIntersection(Point2(0, 0), Point2(1, 0), Point2(1, 0), Point2(2, 0), tA, point, pointValid, 1e-6));
    EXPECT_EQ(-1, tA);

    EXPECT_TRUE(
        lineIntersection(Point2(0, 0), Point2(1, 0), Point2(0.5, 0), Point2(2, 0), tA, point, pointValid, 1e-6));
    EXPECT_EQ(0.5, tA);
    EXPECT_FALSE(pointValid);

    // A crossing just beyond a1 but within tol of it.
    EXPECT_TRUE(lineIntersection(Point2(0, 0), Point2(1, 0), Point2(1 + 1e-7, -1), Point2(1 + 1e-7, 1), tA, point,
                                 pointValid, 1e-6));
    EXPECT_TRUE(pointValid);
    EXPECT_NEAR(1 + 1e-7, point.x, 1e-15);

    // Lines cross outside the segments: the point says where, tA stays −1.
    EXPECT_FALSE(
        lineIntersection(Point2(0, 0), Point2(1, 0), Point2(3, -1), Point2(3, 1), tA, point, pointValid, 1e-6));
    EXPECT_EQ(-1, tA);
    EXPECT_TRUE(pointValid);
    EXPECT_NEAR(3, point.x, 1e-12);

    EXPECT_TRUE(lineIntersection(Point2(0, 0), Point2(2, 2), Point2(0, 2), Point2(2, 0), tA, point, pointValid, 1e-6));
    EXPECT_NEAR(0.5, tA, 1e-15);
    EXPECT_NEAR(1, point.y, 1e-15);

    EXPECT_FALSE(lineIntersection(Point2(0, 0), Point2(0, 0), Point2(0, 2), Point2(2, 0), tA, point, pointValid, 1e-6));
}

TEST(LinearGeometry, RayAgainstSegment)
{
    double t = -1, s = -1;
    bool determined = false;
    EXPECT_TRUE(intersectRaySegment(Point2(0, 0), Vec2(1, 0), Point2(-1, 0), Point2(0, 0), t, s, determined));
    EXPECT_TRUE(determined);
    EXPECT_EQ(0, t);
    EXPECT_EQ(1, s);

    EXPECT_TRUE(intersectRaySegment(Point2(0, 0), Vec2(2, 0), Point2(3, -1), Point2(3, 1), t, s, determined));
    EXPECT_TRUE(determined);
    EXPECT_EQ(1.5, t);
    EXPECT_EQ(0.5, s);

    EXPECT_FALSE(intersectRaySegment(Point2(0, 0), Vec2(-1, 0), Point2(3, -1), Point2(3, 1), t, s, determined));
    EXPECT_FALSE(intersectRaySegment(Point2(0, 0), Vec2(1, 0), Point2(0, 1), Point2(5, 1), t, s, determined));
    EXPECT_TRUE(determined);  // parallel and apart

    // Overlapping along the ray: no single point.
    EXPECT_TRUE(intersectRaySegment(Point2(0, 0), Vec2(1, 0), Point2(1, 0), Point2(3, 0), t, s, determined));
    EXPECT_FALSE(determined);
    EXPECT_FALSE(intersectRaySegment(Point2(0, 0), Vec2(1, 0), Point2(-3, 0), Point2(-1, 0), t, s, determined));
    EXPECT_TRUE(determined);
    EXPECT_FALSE(intersectRaySegment(Point2(0, 0), Vec2(0, 0), Point2(-3, 0), Point2(-1, 0), t, s, determined));
    EXPECT_FALSE(determined);
}

TEST(LinearGeometry, QuadraticRoots)
{
    struct Case {
        double a, b, c;
        int count;
        double r0, r1;
    };
    const Case cases[] = {
        {1, -3, 2, 2, 1, 2},    {0, 2, -4, 1, 2, 0}, {1, 0, 1, 0, 0, 0},   {1, 0, -4, 2, -2, 2},
        {1, 1e-13, 0, 2, 0, 0}, {0, 0, 5, 0, 0, 0},  {2, 4, 2, 2, -1, -1},
    };
    for (const Case& c : cases) {
        double roots[2] = {99, 99};
        ASSERT_EQ(c.count, solveQuadratic(c.a, c.b, c.c, roots)) << c.a << " " << c.b << " " << c.c;
        if (c.count >= 1) {
            EXPECT_DOUBLE_EQ(c.r0, roots[0]);
        }
        if (c.count == 2) {
            EXPECT_DOUBLE_EQ(c.r1, roots[1]);
        }
    }
}

TEST(LinearGeometry, LineThroughACylinder)
{
    double t[2] = {0, 0};
    Line3 zAxis(Point3(0, 0, 0), UnitVec3::axisZ);
    ASSERT_EQ(2, intersectCylinder(Line3(Point3(-5, 0, 0), UnitVec3::axisX), zAxis, 1, t));
    EXPECT_NEAR(4, t[0], 1e-12);
    EXPECT_NEAR(6, t[1], 1e-12);

    // Tangent: one parameter; missing or along the axis: none.
    ASSERT_EQ(1, intersectCylinder(Line3(Point3(-5, 1, 0), UnitVec3::axisX), zAxis, 1, t));
    EXPECT_NEAR(5, t[0], 1e-12);
    EXPECT_EQ(0, intersectCylinder(Line3(Point3(-5, 2, 0), UnitVec3::axisX), zAxis, 1, t));
    EXPECT_EQ(0, intersectCylinder(Line3(Point3(0, 0, 0), UnitVec3::axisZ), zAxis, 1, t));

    // A tilted axis away from the origin.
    Line3 tilted(Point3(1, 2, 3), UnitVec3(1, 0, 0));
    ASSERT_EQ(2, intersectCylinder(Line3(Point3(7, 2, -10), UnitVec3::axisZ), tilted, 2, t));
    EXPECT_NEAR(11, t[0], 1e-12);
    EXPECT_NEAR(15, t[1], 1e-12);
}

TEST(LinearGeometry, LinesAndPlanesMeeting)
{
    bool hit = true;
    Line3 a(Point3(0, 0, 0), UnitVec3::axisX);
    Line3 parallel(Point3(0, 1, 0), UnitVec3(-1, 0, 0));
    EXPECT_EQ(Point3(0, 0, 0), closestOnSecondLine(a, parallel, Tolerance::sinAngularSquared, hit));
    EXPECT_FALSE(hit);

    Line3 skew(Point3(2, -1, 3), UnitVec3::axisY);
    expectNear(Point3(2, 0, 3), closestOnSecondLine(a, skew, Tolerance::sinAngularSquared, hit));
    EXPECT_TRUE(hit);

    Plane3 floor(Point3(0, 0, 2), UnitVec3::axisZ);
    expectNear(Point3(1, 1, 2), intersectPlane(Line3(Point3(0, 0, 1), UnitVec3(1, 1, 1)), floor, 1e-12, hit));
    EXPECT_TRUE(hit);
    EXPECT_EQ(a.origin, intersectPlane(a, floor, 1e-12, hit));
    EXPECT_FALSE(hit);

    Plane3 px(Point3(1, 2, 3), UnitVec3::axisX), py(Point3(1, 2, 3), UnitVec3::axisY),
        pz(Point3(1, 2, 3), UnitVec3::axisZ);
    Line3 common = intersectPlanes(px, py, hit);
    EXPECT_TRUE(hit);
    EXPECT_EQ(0, common.distanceTo(Point3(1, 2, -40)));
    expectNear(Point3(1, 2, 3), intersectThreePlanes(px, py, pz, hit));
    EXPECT_TRUE(hit);
    intersectThreePlanes(px, px, pz, hit);
    EXPECT_FALSE(hit);
    Line3 none = intersectPlanes(px, Plane3(Point3(5, 0, 0), UnitVec3(-1, 0, 0)), hit);
    EXPECT_FALSE(hit);
    EXPECT_EQ(px.origin, none.origin);
}

TEST(LinearGeometry, PlaneQueriesAndTransforms)
{
    Plane3 p;
    p.setFromPoints(Point3(0, 0, 1), Point3(1, 0, 1), Point3(0, 1, 1));
    EXPECT_EQ(UnitVec3(0, 0, 1), p.normal);
    EXPECT_EQ(-1, p.planeConstant());
    EXPECT_EQ(-3, p.signedDistance(Point3(5, 5, -2)));
    EXPECT_EQ(3, p.distanceTo(Point3(5, 5, -2)));
    EXPECT_TRUE(p.isOnPositiveSide(Point3(0, 0, 1 - 1e-9), 1e-6));
    EXPECT_EQ(Point3(5, 5, 1), p.projectPoint(Point3(5, 5, -2)));
    EXPECT_TRUE(coincides(p, p.reversed()));

    bool valid = true;
    projectLine(Line3(Point3(0, 0, 5), UnitVec3::axisZ), p, valid);
    EXPECT_FALSE(valid);
    Line3 flat = projectLine(Line3(Point3(0, 0, 5), UnitVec3(1, 0, 1)), p, valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(Point3(0, 0, 1), flat.origin);
    EXPECT_EQ(UnitVec3(1, 0, 0), flat.direction);

    // Under a non-uniform scale the normal stays perpendicular to the plane.
    Plane3 slanted(Point3(0, 0, 0), UnitVec3(1, 1, 0));
    Matrix4x3 stretch(1.0);
    stretch.scale(4, 1, 1);
    slanted.transformBy(stretch);
    Vec3 inPlane;
    stretch.transformVector(inPlane, Vec3(1, -1, 0));
    EXPECT_NEAR(0, slanted.normal.dot(inPlane), 1e-12);
}

TEST(LinearGeometry, PlaneFrames)
{
    PlaneFrame3 f;
    f.setFromPoints(Point3(0, 0, 0), Point3(2, 0, 0), Point3(1, 1, 0));
    EXPECT_EQ(Vec3(2, 0, 0), f.uAxis);
    expectNear(Point3(0, 2, 0), Point3(f.vAxis));
    EXPECT_EQ(UnitVec3(0, 0, 1), f.normal);

    Point2 coords;
    expectNear(Point3(1, 3, 0), f.projectPoint(Point3(1, 3, 7), coords));
    EXPECT_DOUBLE_EQ(0.5, coords.x);
    EXPECT_DOUBLE_EQ(1.5, coords.y);

    PlaneFrame3 back = f.reversed();
    EXPECT_EQ(UnitVec3(0, 0, -1), back.normal);
    EXPECT_EQ(Vec3(-2, 0, 0), back.uAxis);
    EXPECT_EQ(f.vAxis, back.vAxis);
    EXPECT_TRUE(nearlyEqual(f, f));
    EXPECT_FALSE(f == back);

    PlaneFrame3 moved = f;
    Matrix4x3 m(1.0);
    m.rotateX(0.5);
    m.translate(1, 2, 3);
    moved.transformBy(m);
    EXPECT_NEAR(0, moved.uAxis.dot(moved.vAxis), 1e-12);
    EXPECT_NEAR(0, moved.normal.dot(moved.uAxis), 1e-12);
    Point3 mappedOrigin;
    m.transformPoint(mappedOrigin, f.origin);
    EXPECT_EQ(mappedOrigin, moved.origin);
}

TEST(LinearGeometry, CollinearityAndBoxClipping)
{
    EXPECT_TRUE(areCollinear(Point3(0, 0, 0), Point3(10, 0, 0), Point3(5, 0.05, 0), 0.01));
    EXPECT_FALSE(areCollinear(Point3(0, 0, 0), Point3(10, 0, 0), Point3(5, 0.05, 0), 0.001));
    EXPECT_TRUE(areCollinear(Point3(5, 0.05, 0), Point3(0, 0, 0), Point3(10, 0, 0), 0.01));
    EXPECT_TRUE(areCollinear(Point3(1, 1, 1), Point3(1, 1, 1), Point3(7, -3, 2), 1e-9));

    Segment3 seg;
    seg.setFromPoints(Point3(-1, 0.5, 0.5), Point3(2, 0.5, 0.5));
    const Box3 unit(Point3(0, 0, 0), Point3(1, 1, 1));
    Interval inside = clipToBox(seg, unit);
    EXPECT_DOUBLE_EQ(1.0 / 3, inside.min);
    EXPECT_DOUBLE_EQ(2.0 / 3, inside.max);

    seg.setFromPoints(Point3(-1, 5, 0.5), Point3(2, 5, 0.5));
    EXPECT_TRUE(clipToBox(seg, unit).isUnbounded());

    Interval range = parameterRange(unit, Line3(Point3(0, 0, 0), UnitVec3::axisX));
    EXPECT_EQ(Interval(0, 1), range);
}
