/*
 * Evaluates the four profile kinds at points worked out by hand, from the centre at 0 to the
 * radius at 1, and checks their equality and cloning. Profiles come either straight from their
 * constructors or from the built-in factory, whose raw pointers the tests put in a unique_ptr.
 */
#include "paintcore/stamps/linear_profile.h"
#include "paintcore/stamps/poly1d.h"
#include "paintcore/stamps/profile_factory.h"
#include "paintcore/stamps/solid_profile.h"
#include "paintcore/stamps/spline_profile.h"

#include <gtest/gtest.h>

#include <memory>

namespace paintcore {
namespace {

// Profiles are counted resources; the tests own them outright.
using Owned = std::unique_ptr<GenericFunction>;

TEST(ProfileFunctions, KindsFollowTheClassOrder)
{
    EXPECT_EQ(Poly1D().GetKind(), 0);
    EXPECT_EQ(SolidProfile(0.5f).GetKind(), 1);
    EXPECT_EQ(SplineProfile(0, nullptr).GetKind(), 2);
    EXPECT_EQ(LinearProfile(0, nullptr).GetKind(), 3);
}

TEST(ProfileFunctions, PolynomialEvaluatesByHornersRule)
{
    // Coefficients run from the constant term upwards, so the value at 0 is the first one and the
    // value at 1 is their sum, 0.00225.
    Poly1D poly(1, 0, 1.42525f, -7.01f, 4.587f);
    EXPECT_EQ(poly.GetDegree(), 4);
    EXPECT_EQ(poly.Evaluate(0), 1.0f);
    EXPECT_NEAR(poly.Evaluate(1), 0.00225f, 1e-6f);
    const double x = 0.3;
    EXPECT_NEAR(poly.EvaluateDouble(x), 1 + 1.42525 * x * x - 7.01 * x * x * x + 4.587 * x * x * x * x, 1e-6);
    // Without coefficients the degree is -1 and the value is 0 everywhere.
    Poly1D zero;
    EXPECT_EQ(zero.GetDegree(), -1);
    EXPECT_EQ(zero.Evaluate(0.5f), 0.0f);
}

TEST(ProfileFunctions, SolidProfileFallsAsAParabolaBeyondItsEdge)
{
    SolidProfile solid(0.9f);
    EXPECT_TRUE(solid.IsSolid());
    EXPECT_EQ(solid.Evaluate(0), 1.0f);
    EXPECT_EQ(solid.Evaluate(0.9f), 1.0f);
    // The falloff is 1 - ((x - 0.9) / 0.1)^2: 0.75 at 0.95, 0 at 1 and -1.25 at 1.05, as nothing
    // clamps it beyond the radius.
    EXPECT_NEAR(solid.Evaluate(0.95f), 0.75f, 1e-4f);
    EXPECT_NEAR(solid.Evaluate(1), 0.0f, 1e-4f);
    EXPECT_LT(solid.Evaluate(1.05f), 0.0f);
    // An edge of 1 leaves no falloff width, and the parabola would be 0 / 0 at x = 1, so the edge
    // itself must count as inside.
    SolidProfile full(1);
    for (float x : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(full.Evaluate(x), 1.0f);
}

TEST(ProfileFunctions, SplineIsABernsteinPolynomialEndingAtZero)
{
    const Owned spline(MakeBuiltinProfile(1, 100));
    ASSERT_TRUE(spline);
    EXPECT_NEAR(spline->Evaluate(0), 1.0f, 1e-6f);
    EXPECT_NEAR(spline->Evaluate(1), 0.0f, 1e-6f);
    // Decreasing control values give a decreasing curve.
    float previous = 2;
    for (int i = 0; i <= 100; ++i) {
        const float value = spline->Evaluate(i / 100.0f);
        EXPECT_LE(value, previous) << i;
        previous = value;
    }
    // Two points (a, b) and the implicit 0: a(1-x)^2 + 2b x(1-x).
    const ProfilePoint points[] = {{0, 0.8f}, {0.7f, 0.5f}};
    // The points' x values play no part in the curve; 0.7 is absent from the sum below, 0.45 +
    // 0.1875 = 0.6375.
    SplineProfile quadratic(2, points);
    EXPECT_NEAR(quadratic.Evaluate(0.25f), 0.8 * 0.5625 + 2 * 0.5 * 0.1875, 1e-6);
}

TEST(ProfileFunctions, LinearInterpolatesAndHoldsTheLastValue)
{
    const Owned rings(MakeBuiltinProfile(7, 100));
    ASSERT_TRUE(rings);
    for (int i = 0; i <= 20; ++i)
        EXPECT_NEAR(rings->Evaluate(i / 20.0f), i % 2, 1e-5f) << i;
    EXPECT_NEAR(rings->Evaluate(0.025f), 0.5f, 1e-4f);
    const ProfilePoint points[] = {{0.2f, 1}, {0.6f, 0.5f}};
    LinearProfile ramp(2, points);
    EXPECT_NEAR(ramp.Evaluate(0.4f), 0.75f, 1e-6f);
    // Before the first point the result is also the last point's value, not the first point's 1.
    EXPECT_EQ(ramp.Evaluate(0.1f), 0.5f);
    EXPECT_EQ(ramp.Evaluate(0.9f), 0.5f);
}

TEST(ProfileFunctions, EqualityNeedsTheSameKindAndValues)
{
    EXPECT_TRUE(SolidProfile(0.9f).Equals(SolidProfile(0.9f)));
    EXPECT_TRUE(SolidProfile(0.9f).NotEquals(SolidProfile(0.95f)));
    // Both are 1 from centre to radius, yet differ in kind; the comparison is tried from both
    // sides.
    EXPECT_FALSE(Poly1D(1).Equals(SolidProfile(1)));
    EXPECT_FALSE(SolidProfile(1).Equals(Poly1D(1)));
    const ProfilePoint a[] = {{0, 1}, {1, 0}};
    const ProfilePoint b[] = {{0.5f, 1}, {1, 0}};
    // Differing x values make splines unequal even though they do not change the curve.
    EXPECT_FALSE(SplineProfile(2, a).Equals(SplineProfile(2, b)));
    EXPECT_FALSE(SplineProfile(2, a).Equals(LinearProfile(2, a)));
    EXPECT_FALSE(LinearProfile(2, a).Equals(LinearProfile(1, a)));
    for (int index = 0; index < kBuiltinProfiles; ++index) {
        const Owned profile(MakeBuiltinProfile(index, 40));
        // The clone must be an object of its own, since both unique_ptrs delete what they hold.
        const Owned copy(profile->Clone());
        EXPECT_TRUE(copy->Equals(*profile)) << index;
        EXPECT_EQ(copy->Evaluate(0.37f), profile->Evaluate(0.37f)) << index;
    }
}

}  // namespace
}  // namespace paintcore
