/*
 * Pins down the conventions callers of Affine2D rely on: the sign of angles, the order of factors,
 * the lifetime of returned references and exact comparison. Results free of rounding are compared
 * exactly, while those that pass through a sine or cosine get a small tolerance. The decomposition
 * tests share one helper that gathers the five outputs into a struct.
 */
#include "tools/selection/affine_2d.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

struct Decomposed {
    float sx, sy, degrees, tx, ty;
};

Decomposed decompose(const Affine2D& m)
{
    Decomposed d{};
    m.decompose(&d.sx, &d.sy, &d.degrees, &d.tx, &d.ty);
    return d;
}

TEST(Affine2DDecompose, IdentityIsUnitScaleNoTurnNoMove)
{
    const Decomposed d = decompose(Affine2D());
    EXPECT_EQ(d.sx, 1.0f);
    EXPECT_EQ(d.sy, 1.0f);
    EXPECT_EQ(d.degrees, 0.0f);
    EXPECT_EQ(d.tx, 0.0f);
    EXPECT_EQ(d.ty, 0.0f);
}

TEST(Affine2DDecompose, QuarterTurnsKeepTheirSign)
{
    EXPECT_NEAR(decompose(Affine2D::rotationAbout(0, 0, 90)).degrees, 90.0f, 1e-3f);
    EXPECT_NEAR(decompose(Affine2D::rotationAbout(0, 0, -90)).degrees, -90.0f, 1e-3f);
}

TEST(Affine2DDecompose, HalfTurnSignDependsOnTheExactZero)
{
    // Setting only the diagonal keeps the other terms at exactly zero, which gives +180; both
    // signs describe the same turn.
    Affine2D flip;
    flip.set(0, 0, -1.0f);
    flip.set(1, 1, -1.0f);
    EXPECT_EQ(decompose(flip).degrees, 180.0f);
    // The float sine of the computed half turn is a tiny negative number.
    EXPECT_NEAR(decompose(Affine2D::rotationAbout(0, 0, 180)).degrees, -180.0f, 1e-3f);
}

TEST(Affine2DDecompose, ScaleAboutAPoint)
{
    // The fixed point fixes the translation, p - s * p: 7 - 2 * 7 = -7 and 11 - 3 * 11 = -22.
    const Decomposed d = decompose(Affine2D::scaleAbout(7, 11, 2, 3));
    EXPECT_EQ(d.sx, 2.0f);
    EXPECT_EQ(d.sy, 3.0f);
    EXPECT_EQ(d.degrees, 0.0f);
    EXPECT_EQ(d.tx, 7.0f - 14.0f);
    EXPECT_EQ(d.ty, 11.0f - 33.0f);
}

TEST(Affine2DMultiply, RightFactorIsAppliedFirst)
{
    const Affine2D turn = Affine2D::rotationAbout(0, 0, 90);
    // The turn takes (1, 0) to (0, 1), then the move gives (5, 1). In the other order the point
    // would end at (0, 6).
    const Affine2D m = Affine2D::multiply(Affine2D::translation(5, 0), turn);
    float x = 1.0f, y = 0.0f;
    m.transformPoint(&x, &y);
    EXPECT_NEAR(x, 5.0f, 1e-6f);
    EXPECT_NEAR(y, 1.0f, 1e-6f);
}

TEST(Affine2DMultiply, ScratchResultIsOverwrittenByTheNextCall)
{
    // Both references name one shared object, so the first reads 3 after the second call. A caller
    // that needs a result beyond the next call copies it into a value.
    const Affine2D& first = Affine2D::translation(1, 2);
    const Affine2D& second = Affine2D::translation(3, 4);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.get(0, 2), 3.0f);
}

TEST(Affine2DTransform, VectorDropsTheTranslation)
{
    const Affine2D m = Affine2D::multiply(Affine2D::translation(100, 50), Affine2D::scaleAbout(0, 0, 2, 3));
    float x = 1.0f, y = 1.0f;
    m.transformVector(&x, &y);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 3.0f);
    // The transforms write through their arguments, so the point starts again from (1, 1): scaled
    // to (2, 3), then moved by (100, 50).
    x = 1.0f;
    y = 1.0f;
    m.transformPoint(&x, &y);
    EXPECT_EQ(x, 102.0f);
    EXPECT_EQ(y, 53.0f);
}

TEST(Affine2DEquals, ExactComparisonWithSignedZeroEqual)
{
    Affine2D m;
    m.set(0, 1, -0.0f);
    EXPECT_TRUE(m.isIdentity());
    m.set(1, 2, 1e-30f);
    EXPECT_FALSE(m.isIdentity());

    // Turning there and back leaves rounding residue, so isIdentity cannot tell that a gesture was
    // merely undone by its inverse.
    const Affine2D there = Affine2D::rotationAbout(3, 4, 33);
    const Affine2D back = Affine2D::rotationAbout(3, 4, -33);
    EXPECT_FALSE(Affine2D::multiply(back, there).isIdentity());
}

TEST(Affine2DViewTransform, CarriesScaleRotationAndPan)
{
    const Affine2D turn = Affine2D::rotationAbout(0, 0, 30);
    // The turn is about the origin and adds no translation, so the pan is exactly the (12, -4)
    // applied after it.
    const Affine2D m = Affine2D::multiply(Affine2D::translation(12, -4), turn);
    const paintcore::ViewTransform& v = m.toViewTransform();
    EXPECT_NEAR(v.rotation, 30.0f, 1e-3f);
    EXPECT_NEAR(v.scaleX, 1.0f, 1e-6f);
    EXPECT_EQ(v.panX, 12.0f);
    EXPECT_EQ(v.panY, -4.0f);
    EXPECT_EQ(v.centerX, 0.0f);
}

}  // namespace
}  // namespace tools
