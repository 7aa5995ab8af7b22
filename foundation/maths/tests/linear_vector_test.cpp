/*
 * Checks tolerances, vector and point types, angles, interpolation and small scalar helpers
 * against hand-worked values. Much of it pins down degenerate input: zero vectors, invalid
 * directions, ties and opposite directions each have a fixed result that callers can rely on.
 * Direction types carry a valid flag, and the angle and interpolation functions answer invalid
 * input with a defined fallback. Random input appears once, where lengths and axial components are
 * compared instead of fixed coordinates.
 */
#include "foundation/maths/linear_vector.h"

#include "foundation/maths/tests/linear_expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace kyLinear;

namespace {
const double kPi = 3.141592653589793;
}  // namespace

TEST(LinearTolerance, AngularValuesComeFromTheAngle)
{
    // Exact equality: the stored constants must match what sin and cos give for the angle, so
    // changing the angle means changing all four.
    double radians = degreesToRadians(Tolerance::angularToleranceDegrees);
    EXPECT_EQ(Tolerance::sinAngular, std::sin(radians));
    EXPECT_EQ(Tolerance::cosAngular, std::cos(radians));
    EXPECT_EQ(Tolerance::sinAngularSquared, std::sin(radians) * std::sin(radians));
    EXPECT_EQ(Tolerance::cosAngularSquared, std::cos(radians) * std::cos(radians));
}

TEST(LinearVector, UnitVectorNormalisesAboveTheSquaredThreshold)
{
    struct Case {
        Vec3 in;
        bool valid;
        Vec3 out;
    };
    const Case cases[] = {
        {Vec3(1e-13, 0, 0), false, Vec3(0, 0, 0)},  // squared length 1e-26 is not above 1e-24
        {Vec3(1e-11, 0, 0), true, Vec3(1, 0, 0)},
        {Vec3(0, 0, 0), false, Vec3(0, 0, 0)},
        {Vec3(0, 3, -4), true, Vec3(0, 0.6, -0.8)},
    };
    for (const Case& c : cases) {
        // The constructor and normalize() share the threshold and the failure result: 1e-11
        // squares to 1e-22 and passes, while anything too short becomes the zero vector.
        UnitVec3 u(c.in);
        EXPECT_EQ(c.valid, u.valid);
        expectNear(c.out, u.vec(), 1e-15);

        Vec3 v(c.in);
        EXPECT_EQ(c.valid, v.normalize());
        expectNear(c.out, v, 1e-15);
    }
    UnitVec3 stored;
    stored.setUnit(2, 0, 0);  // the caller vouches for unit length
    EXPECT_TRUE(stored.valid);
    EXPECT_EQ(2, stored.x);
}

TEST(LinearVector, PlaneVectorsNormaliseOrReportFailure)
{
    // The failure result depends on the type: a Vec2 that is too short keeps its value, while
    // Vec2f below, like Vec3, is set to zero.
    Vec2 tiny(0, 5e-13);
    EXPECT_FALSE(tiny.normalize());
    EXPECT_EQ(Vec2(0, 5e-13), tiny);

    Vec2 v(3, 4);
    EXPECT_TRUE(v.normalize());
    EXPECT_DOUBLE_EQ(0.6, v.x);
    EXPECT_DOUBLE_EQ(0.8, v.y);

    Vec2f zero(0, 0);
    EXPECT_FALSE(zero.normalize());
    EXPECT_EQ(Vec2f(0, 0), zero);
    Vec2f tinyF(1e-7f, 0);  // squared length 1e-14 is below 1e-12: zeroed
    EXPECT_FALSE(tinyF.normalize());
    EXPECT_EQ(Vec2f(0, 0), tinyF);
}

TEST(LinearVector, ComparisonsAreExactOrStrictlyWithinTolerance)
{
    // The bound is strict, so a difference equal to the tolerance does not count as near.
    EXPECT_FALSE(nearlyEqual(Point3(0, 0, 0), Point3(1e-6, 0, 0), 1e-6));
    EXPECT_TRUE(nearlyEqual(Point3(0, 0, 0), Point3(0.9e-6, 0, 0), 1e-6));
    EXPECT_FALSE(nearlyEqual(1.0, 2.0, 1.0));
    // Equality follows floating-point rules, so a point holding NaN differs even from itself.
    Point2 nan(std::nan(""), 0);
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(Point2(1, 2) != Point2(1, 3));
}

TEST(LinearVector, DominantAxisBreaksTiesTowardsYThenZ)
{
    // x wins only when strictly largest in magnitude, and y beats z on a tie: (1, 1, 0) gives 1,
    // (2, 1, 2) gives 2 and (0, 3, 3) gives 1. Signs do not matter, so -5 beats 3.
    EXPECT_EQ(1, dominantAxis(Vec3(1, 1, 0)));
    EXPECT_EQ(2, dominantAxis(Vec3(2, 1, 2)));
    EXPECT_EQ(1, dominantAxis(Vec3(0, 3, 3)));
    EXPECT_EQ(0, dominantAxis(Vec3(-5, 3, 3)));
    // The direction keeps the sign of the dominant component, here -4, and a zero vector yields an
    // invalid direction.
    UnitVec3 d = dominantAxisDirection(Vec3(1, -4, 2));
    EXPECT_TRUE(d.valid);
    expectNear(Vec3(0, -1, 0), d.vec());
    EXPECT_FALSE(dominantAxisDirection(Vec3(0, 0, 0)).valid);
}

TEST(LinearVector, PerpendicularOfASpaceVector)
{
    // The result is not unit length: (0, 2, -2) is longer than its source, so callers who need a
    // direction must normalise it.
    EXPECT_EQ(Vec3(0, 2, -2), Vec3(1, 1, 1).perpendicular());
    EXPECT_EQ(Vec3(0, 0, -1), Vec3(1, 0, 0).perpendicular());
    Vec3 v(2, -3, 7);
    EXPECT_NEAR(0, v.dot(v.perpendicular()), 1e-12);
    // In the plane the perpendicular is a counter-clockwise quarter turn of the same length, (x,
    // y) to (-y, x).
    EXPECT_EQ(Vec2(-2, 1), Vec2(1, 2).perpendicular());
}

TEST(LinearVector, SignedAngleRunsCounterClockwise)
{
    // Angles start at 0 and run up through the full turn, so a clockwise quarter turn reads as
    // three quarters, not as a negative angle.
    EXPECT_FLOAT_EQ(static_cast<float>(3 * kPi / 2), signedAngle(Vec2f(1, 0), Vec2f(0, -1)));
    EXPECT_FLOAT_EQ(static_cast<float>(kPi / 2), signedAngle(Vec2f(1, 0), Vec2f(0, 1)));
    EXPECT_FLOAT_EQ(0, signedAngle(Vec2f(2, 0), Vec2f(5, 0)));

    float angle = 0;
    // A zero vector has no direction: the call returns false yet still writes a right angle to the
    // output.
    EXPECT_FALSE(signedAngleChecked(Vec2f(0, 0), Vec2f(1, 0), angle));
    EXPECT_FLOAT_EQ(static_cast<float>(kPi / 2), angle);
    EXPECT_TRUE(signedAngleChecked(Vec2f(0, 1), Vec2f(1, 0), angle));
    EXPECT_FLOAT_EQ(static_cast<float>(3 * kPi / 2), angle);
}

TEST(LinearVector, AnglesBetweenDirections)
{
    double angle = 0;
    // The space version has the same fallback, a right angle with a false result.
    EXPECT_FALSE(angleBetweenChecked(UnitVec3(0, 0, 0), UnitVec3(1, 0, 0), angle));
    EXPECT_EQ(1.5707963267948966, angle);
    EXPECT_TRUE(angleBetweenChecked(UnitVec3(1, 0, 0), UnitVec3(-1, 0, 0), angle));
    EXPECT_DOUBLE_EQ(kPi, angle);

    UnitVec3 down(0, -1, 0);
    // The last argument picks the range: false leaves the angle negative below the x axis, true
    // adds a full turn, -90 degrees becoming 270. An invalid direction gives 0.
    EXPECT_DOUBLE_EQ(-kPi / 2, polarAngle(down, unitX3, unitY3, false));
    EXPECT_DOUBLE_EQ(3 * kPi / 2, polarAngle(down, unitX3, unitY3, true));
    EXPECT_EQ(0, polarAngle(UnitVec3(), unitX3, unitY3, true));

    // Opposite directions count as parallel. A tilt of 1e-3 radians has a cosine near 1 - 5e-7,
    // already below the limit, and invalid directions are not parallel even to each other.
    EXPECT_TRUE(isParallel(UnitVec3(1, 0, 0), UnitVec3(-1, 0, 0), Tolerance::cosAngular));
    EXPECT_FALSE(isParallel(UnitVec3(1, 0, 0), UnitVec3(1, 1e-3, 0), Tolerance::cosAngular));
    EXPECT_FALSE(isParallel(UnitVec3(), UnitVec3(), Tolerance::cosAngular));
    EXPECT_TRUE(isPerpendicular(UnitVec3(1, 0, 0), UnitVec3(0, 0, 1), 1e-12));
}

TEST(LinearVector, SlerpOfOppositeDirectionsTurnsAboutThePerpendicular)
{
    // With no unique plane to turn in, the axis is the perpendicular of the first direction, (0,
    // 0, -1); a quarter turn about it takes x to -y.
    UnitVec3 half = slerp(UnitVec3(1, 0, 0), UnitVec3(-1, 0, 0), 0.5);
    EXPECT_TRUE(half.valid);
    expectNear(Vec3(0, -1, 0), half.vec());

    // Same direction: nothing to turn.
    UnitVec3 same = slerp(UnitVec3(0, 1, 0), UnitVec3(0, 1, 0), 0.7);
    EXPECT_EQ(UnitVec3(0, 1, 0), same);
    // An invalid end gives back the first direction.
    EXPECT_EQ(UnitVec3(0, 0, 1), slerp(UnitVec3(0, 0, 1), UnitVec3(), 0.5));

    UnitVec3 quarter = slerp(UnitVec3(1, 0, 0), UnitVec3(0, 1, 0), 0.5);
    expectNear(Vec3(std::sqrt(0.5), std::sqrt(0.5), 0), quarter.vec());

    // Length and direction are interpolated separately: the length is (2 + 4) / 2 = 3 at 45
    // degrees. A plain component average would be (1, 2, 0), whose length is about 2.24.
    Vec3 mixed = interpolateVector(Vec3(2, 0, 0), Vec3(0, 4, 0), 0.5);
    EXPECT_NEAR(3, mixed.length(), 1e-12);
    expectNear(Vec3(3 * std::sqrt(0.5), 3 * std::sqrt(0.5), 0), mixed);
}

TEST(LinearVector, RotateAboutAxisIsRightHandedAndKeepsLengths)
{
    Point3 turned = rotateAboutAxis(Point3(1, 0, 0), UnitVec3(0, 0, 1), kPi / 2);
    expectNear(Vec3(0, 1, 0), Vec3(turned));
    // An invalid axis returns the point unchanged, whatever the angle.
    EXPECT_EQ(Point3(1, 2, 3), rotateAboutAxis(Point3(1, 2, 3), UnitVec3(), 1.0));

    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-10, 10);
    for (int i = 0; i < 200; ++i) {
        // The order in which the three arguments draw from the generator is unspecified, so
        // coordinates can differ between compilers; the checks below hold for any values.
        Point3 p(u(rng), u(rng), u(rng));
        UnitVec3 axis(u(rng), u(rng), u(rng));
        double angle = u(rng);
        Point3 q = rotateAboutAxis(p, axis, angle);
        double lp = Vec3(p).length();
        EXPECT_NEAR(lp, Vec3(q).length(), 1e-12 * (1 + lp));
        // The component along the axis is unchanged.
        EXPECT_NEAR(axis.dot(Vec3(p)), axis.dot(Vec3(q)), 1e-12 * (1 + lp));
    }
}

TEST(LinearVector, CombinationsOfPoints)
{
    Point3 one[] = {Point3(1, 2, 3)};
    EXPECT_EQ(one[0], average(1, one));
    // Weights are applied as given, not divided by their sum: a single weight of 2.5 scales the
    // point.
    double w[] = {2.5};
    EXPECT_EQ(Point3(2.5, 5, 7.5), weightedSum(1, w, one));

    Point2f pts[] = {Point2f(0, 0), Point2f(1, 0), Point2f(0, 1)};
    Point2f centre = average(3, pts);
    EXPECT_EQ(1.0f / 3.0f, centre.x);
    EXPECT_EQ(1.0f / 3.0f, centre.y);

    // All four components are averaged, weight included, and toPoint3 divides by it afterwards:
    // (1, 3, 5) / 2. This is not the midpoint of the two projected points, which would be (1/3,
    // 5/3, 3).
    HPoint3 h = midpoint(HPoint3(0, 2, 4, 1), HPoint3(2, 4, 6, 3));
    EXPECT_EQ(HPoint3(1, 3, 5, 2), h);
    EXPECT_EQ(Point3(0.5, 1.5, 2.5), h.toPoint3());
    EXPECT_EQ(Vec2(5, 7), combine(2.0, Vec2(1, 2), 3.0, Vec2(1, 1)));

    const double xy[2] = {4, 5};
    // The old z of 1 must be replaced by 0, not kept.
    Point3 lifted(1, 1, 1);
    lifted.setFrom2D(xy);
    EXPECT_EQ(Point3(4, 5, 0), lifted);
    EXPECT_EQ(Vec3f(1.5f, 2, 0), Vec3f(Vec2f(1.5f, 2)));
    EXPECT_EQ(Vec3f(0.1f, 0, 0), Vec3f(Vec3(0.1, 0, 0)));
}

TEST(LinearVector, ScalarHelpers)
{
    EXPECT_EQ(2, min3(3, 2, 2));
    EXPECT_EQ(4, max4(1, 4, 4, -1));
    EXPECT_EQ(-1, min4(1, 4, 0, -1));
    EXPECT_EQ(5, clampToRange(9, 1, 5));
    EXPECT_EQ(1, clampToRange(-9, 1, 5));
    EXPECT_EQ(3, clampToRange(3, 1, 5));
    EXPECT_DOUBLE_EQ(180, radiansToDegrees(kPi));
    // The digit names the dimension; the result is the distance 5, not its square 25.
    EXPECT_EQ(5, distance2(Point2(0, 0), Point2(3, 4)));
    EXPECT_EQ(5.0f, distance3(Point3f(0, 0, 0), Point3f(0, 3, 4)));
    // The parameter is the dot product over the squared length of the second vector, 2 / 4 = 0.5
    // in the next case. A zero second vector gives 0 instead of a division by zero.
    EXPECT_EQ(0, parameterAlong(Vec3(1, 1, 1), Vec3(0, 0, 0)));
    EXPECT_EQ(0.5, parameterAlong(Vec2(1, 5), Vec2(2, 0)));
}
