/*
 * Checks the plane and space matrices by transforming known points and comparing results with
 * values worked out by hand or with a second way of computing them. Points act as rows multiplied
 * from the left, so the translation sits in the last row and the left factor of a product acts
 * first. Each test builds its own matrices, mostly from an identity that later calls modify in
 * place. Exact comparison is used where the arithmetic must agree bit for bit, and a tolerance
 * where sines, cosines or divisions round.
 */
#include "foundation/maths/linear_matrix.h"
#include "foundation/maths/linear_geometry.h"

#include "foundation/maths/tests/linear_expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace kyLinear;

namespace {
const double kPi = 3.141592653589793;

// The generator comes by reference, so each call advances it and the next matrix differs.
// Translation entries are random too.
Matrix4x3 randomMatrix(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(-5, 5);
    Matrix4x3 m;
    for (int i = 0; i < 12; ++i)
        m.data()[i] = u(rng);
    return m;
}
}  // namespace

TEST(LinearMatrix, InvertScaleWithTranslation)
{
    // The matrix maps x to 2x + 2 and y to 4y + 4. Solving for the source gives 0.5x - 1 and 0.25y
    // - 1, so the inverse translation is -1 in both, not the plain negation of (2, 4).
    Matrix3x2 m(1.0);
    m.scale(2, 4);
    m.tx = 2;
    m.ty = 4;
    ASSERT_TRUE(m.invert());
    Matrix3x2 expected(1.0);
    expected.scale(0.5, 0.25);
    expected.tx = -1;
    expected.ty = -1;
    EXPECT_TRUE(nearlyEqual(expected, m, 1e-15));
}

TEST(LinearMatrix, PivotingSwapsRows)
{
    // The zeros expected on the diagonal of the inverse require default construction to leave m00
    // and m11 at zero. With a zero first pivot, elimination without a row exchange would divide by
    // zero, although the determinant is -1.
    Matrix3x2 swap;
    swap.m01 = 1;
    swap.m10 = 1;
    Matrix3x2 inverse = swap;
    ASSERT_TRUE(inverse.invert());
    EXPECT_EQ(0, inverse.m00);
    EXPECT_EQ(1, inverse.m01);
    EXPECT_EQ(1, inverse.m10);
    EXPECT_EQ(0, inverse.m11);

    // A zero leading entry of a space matrix needs a row exchange too.
    Matrix4x3 m(1.0);
    m.m00 = 0;
    m.m01 = 1;
    m.m10 = 1;
    m.m11 = 0;
    m.tz = 3;
    Matrix4x3 inv = m;
    ASSERT_TRUE(inv.invert());
    EXPECT_TRUE(nearlyEqual(Matrix4x3::product(m, inv), Matrix4x3::identity, 1e-15));
}

TEST(LinearMatrix, SingularMatricesAreLeftUntouched)
{
    Matrix4x3 m(1.0);
    m.m11 = 0;  // with m01 = m21 = 0, column 1 is zero
    m.m02 = 2;
    m.tx = 7;
    // Every inversion below must fail and keep this value, translation included, so a caller can
    // go on using the matrix after a false result.
    const Matrix4x3 before = m;
    EXPECT_FALSE(m.isInvertible());
    EXPECT_FALSE(m.invert());
    EXPECT_EQ(before, m);
    EXPECT_FALSE(m.invertByCofactors());
    EXPECT_EQ(before, m);
    // inverse() has no status to return: for a singular matrix it hands back the original, so
    // callers who need to know must ask isInvertible() first.
    EXPECT_EQ(before, m.inverse());

    Matrix4x3 normal;
    bool ok = true;
    // On failure the output receives the whole source matrix, with tx = 7 still in it, whereas a
    // successful normal matrix has no translation.
    m.normalMatrix(normal, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(before, normal);

    Matrix3x2 flat(0.0);
    flat.tx = 1;
    EXPECT_FALSE(flat.invert());
    EXPECT_EQ(1, flat.tx);
}

TEST(LinearMatrix, ProductWithInverseIsIdentity)
{
    std::mt19937 rng(11);
    int tested = 0;
    for (int i = 0; i < 500; ++i) {
        Matrix4x3 m = randomMatrix(rng);
        // Nearly singular matrices magnify rounding beyond the tolerances below, so they are
        // skipped.
        if (std::fabs(m.determinant()) < 0.1)
            continue;
        ++tested;
        Matrix4x3 gj = m.inverse();
        Matrix4x3 cof = m;
        ASSERT_TRUE(cof.invertByCofactors());
        // Both orders are checked, and the elimination result is then compared with the cofactor
        // one, which reaches the inverse by different arithmetic.
        EXPECT_TRUE(nearlyEqual(Matrix4x3::product(m, gj), Matrix4x3::identity, 1e-9));
        EXPECT_TRUE(nearlyEqual(Matrix4x3::product(gj, m), Matrix4x3::identity, 1e-9));
        EXPECT_TRUE(nearlyEqual(gj, cof, 1e-8));

        // Six stored values of the space matrix serve merely as random plane input. Their
        // determinant is unrelated to the one tested above, hence the separate check.
        Matrix3x2 plane;
        for (int k = 0; k < 6; ++k)
            plane.data()[k] = m.data()[k];
        if (std::fabs(plane.m00 * plane.m11 - plane.m01 * plane.m10) < 0.1)
            continue;
        Matrix3x2 planeInverse = plane.inverse();
        EXPECT_TRUE(nearlyEqual(Matrix3x2::product(plane, planeInverse), Matrix3x2::identity, 1e-9));
    }
    // Guards against the skip above quietly emptying the test.
    EXPECT_GT(tested, 400);
}

TEST(LinearMatrix, TransformIntoItsOwnSourceGivesTheResult)
{
    Matrix3x2 m(1.0);
    m.rotate(kPi / 2);
    m.tx = 10;
    // Rotating (1, 2) by a quarter turn gives (-2, 1), and adding tx = 10 gives (8, 1). Output and
    // input may be the same object, so x must not be overwritten before y has been computed from
    // it.
    Point2 p(1, 2);
    Point2 separate;
    m.transformPoint(separate, p);
    m.transformPoint(p, p);
    EXPECT_EQ(separate, p);
    EXPECT_NEAR(8, p.x, 1e-12);
    EXPECT_NEAR(1, p.y, 1e-12);
    // Vectors ignore the translation: tx = 10 leaves no trace in the result.
    Vec2 v(1, 0);
    m.transformVector(v, v);
    EXPECT_NEAR(0, v.x, 1e-15);
    EXPECT_NEAR(1, v.y, 1e-15);

    Matrix4x3 s(1.0);
    s.rotateX(0.3);
    s.translate(1, 2, 3);
    Point3 q(4, 5, 6);
    Point3 qSeparate;
    s.transformPoint(qSeparate, q);
    s.transformPoint(q, q);
    EXPECT_EQ(qSeparate, q);
    Vec3 w(4, 5, 6), wSeparate;
    s.transformVector(wSeparate, w);
    s.transformVector(w, w);
    EXPECT_EQ(wSeparate, w);
    // The weight passes through unchanged, in place as well as into a separate result.
    HPoint3 h(1, 2, 3, 2), hSeparate;
    s.transformHPoint(hSeparate, h);
    s.transformHPoint(h, h);
    EXPECT_EQ(hSeparate, h);
    EXPECT_EQ(2, h.w);
}

TEST(LinearMatrix, RotationsTurnCounterClockwise)
{
    Point3 p;
    Matrix4x3 about(1.0);
    about.rotate(kPi / 2, UnitVec3::axisZ);
    about.transformPoint(p, Point3(1, 0, 0));
    expectNear(Point3(0, 1, 0), p);

    Matrix4x3 z(1.0);
    z.rotateZ(kPi / 2);
    z.transformPoint(p, Point3(1, 0, 0));
    expectNear(Point3(0, 1, 0), p);

    // The axes follow the cycle x to y to z to x: a quarter turn about x takes y to z, and about y
    // takes z to x, which guards the sign of the sine in each.
    Matrix4x3 x(1.0);
    x.rotateX(kPi / 2);
    x.transformPoint(p, Point3(0, 1, 0));
    expectNear(Point3(0, 0, 1), p);

    Matrix4x3 y(1.0);
    y.rotateY(kPi / 2);
    y.transformPoint(p, Point3(0, 0, 1));
    expectNear(Point3(1, 0, 0), p);

    // The general rotation agrees with turning the point directly.
    UnitVec3 axis(1, 2, 3);
    Matrix4x3 general(1.0);
    general.rotate(0.7, axis);
    general.transformPoint(p, Point3(3, -1, 2));
    expectNear(rotateAboutAxis(Point3(3, -1, 2), axis, 0.7), p);
}

TEST(LinearMatrix, NewStepsActBeforeTheOldOnes)
{
    Matrix3x2 m(1.0);
    // The later translate acts first: the origin moves to (1, 0) and is then turned to (0, 1). The
    // other order would leave it at (1, 0).
    m.rotate(kPi / 2);
    m.translate(1, 0);
    EXPECT_NEAR(0, m.getOrigin().x, 1e-15);
    EXPECT_NEAR(1, m.getOrigin().y, 1e-15);

    Matrix4x3 a(1.0), b(1.0);
    a.scale(2);
    b.translate(1, 0, 0);
    Point3 p;
    // (1, 1, 1) becomes (2, 2, 2) and then (3, 2, 2); moving first would give (4, 2, 2).
    Matrix4x3::product(a, b).transformPoint(p, Point3(1, 1, 1));  // scale, then move
    EXPECT_EQ(Point3(3, 2, 2), p);
    Matrix4x3 c = a;
    c.concat(b);
    EXPECT_EQ(Matrix4x3::product(a, b), c);
    c = a;
    // concat adds a step after the existing ones, preConcat before them, as rotate and translate
    // do.
    c.preConcat(b);
    EXPECT_EQ(Matrix4x3::product(b, a), c);
}

TEST(LinearMatrix, RotateOntoAndAboutALine)
{
    Matrix4x3 m(1.0);
    m.rotateOnto(UnitVec3(1, 0, 0), UnitVec3(1, 0, 0));
    EXPECT_EQ(Matrix4x3::identity, m);

    // Opposite directions have a zero cross product and so no axis of their own; the half turn
    // uses the perpendicular of the first direction instead. This call builds on m still being the
    // identity.
    m.rotateOnto(UnitVec3(1, 0, 0), UnitVec3(-1, 0, 0));
    Matrix4x3 half(1.0);
    half.rotate(kPi, UnitVec3(Vec3(1, 0, 0).perpendicular()));
    EXPECT_TRUE(nearlyEqual(half, m, 1e-15));
    Vec3 v;
    m.transformVector(v, Vec3(1, 0, 0));
    EXPECT_NEAR(-1, v.x, 1e-15);

    Matrix4x3 onto(1.0);
    // The turn keeps length, so (1, 1, 0) lands on the z axis at the square root of 2.
    onto.rotateOnto(UnitVec3(1, 1, 0), UnitVec3(0, 0, 1));
    onto.transformVector(v, Vec3(1, 1, 0));
    EXPECT_NEAR(0, v.x, 1e-12);
    EXPECT_NEAR(0, v.y, 1e-12);
    EXPECT_NEAR(std::sqrt(2.0), v.z, 1e-12);

    Matrix4x3 line(1.0);
    line.rotateAboutLine(kPi / 2, Line3(Point3(1, 1, 0), UnitVec3::axisZ));
    Point3 p;
    // A point on the line stays put. (2, 1, 0) lies one unit from it along x and ends one unit
    // along y, at (1, 2, 0).
    line.transformPoint(p, Point3(1, 1, 5));
    expectNear(Point3(1, 1, 5), p);
    line.transformPoint(p, Point3(2, 1, 0));
    expectNear(Point3(1, 2, 0), p);
}

TEST(LinearMatrix, ReflectionAndNormalMatrices)
{
    Matrix4x3 mirror(1.0);
    // The mirror plane is z = 1, so z = 3, two above it, goes to -1.
    mirror.reflect(Plane3(Point3(0, 0, 1), UnitVec3::axisZ));
    Point3 p;
    mirror.transformPoint(p, Point3(1, 2, 3));
    EXPECT_EQ(Point3(1, 2, -1), p);

    Matrix4x3 flip(1.0);
    flip.scale(-1, 1, 1);
    flip.tx = 5;
    Matrix4x3 oriented, plain;
    bool ok = false;
    flip.orientedNormalMatrix(oriented, ok);
    EXPECT_TRUE(ok);
    // The plain normal matrix of this mirroring scale is the diagonal (-1, 1, 1). The determinant
    // is negative, so the oriented form has the opposite sign, (1, -1, -1). Both drop tx = 5.
    Matrix4x3 expected(1.0);
    expected.m11 = -1;
    expected.m22 = -1;
    EXPECT_EQ(expected, oriented);
    flip.normalMatrix(plain, ok);
    EXPECT_TRUE(ok);
    expected = Matrix4x3(1.0);
    expected.m00 = -1;
    EXPECT_EQ(expected, plain);
}

TEST(LinearMatrix, BuildingBlocks)
{
    // The fourth column is ignored, which the nines make visible. The determinant is 1*2 - 2*(-2)
    // + 3*(-3) = -3.
    double rows[4][4] = {{1, 2, 3, 9}, {4, 5, 6, 9}, {7, 8, 10, 9}, {11, 12, 13, 1}};
    Matrix4x3 m(rows);
    EXPECT_EQ(10, m.m22);
    EXPECT_EQ(13, m.tz);
    EXPECT_DOUBLE_EQ(-3, m.determinant());
    float twelve[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5f, 0, 0};
    EXPECT_EQ(0.5, Matrix4x3(twelve).tx);

    Vec3 a(1, 2, 3), b(-2, 0, 5);
    Vec3 out;
    // The skew matrix of b turns a into a x b, not b x a; swapping the operands would flip the
    // sign.
    Matrix4x3::skew(b).transformVector(out, a);
    EXPECT_EQ(cross(a, b), out);
    Matrix4x3 outer = Matrix4x3::outerProduct(a, b);
    EXPECT_EQ(-6, outer.m20);
    EXPECT_EQ(15, outer.m22);

    Matrix4x3 t = m;
    t.transposeLinear();
    EXPECT_EQ(4, t.m01);
    // Transposing the linear part also clears the translation, which was 11.
    EXPECT_EQ(0, t.tx);
    EXPECT_EQ(2 * m, m + m);
    EXPECT_EQ(Matrix4x3(0.0), m - m);
    EXPECT_EQ(m * 3.0, 3.0 * m);

    Point3 origin;
    Vec3 xAxis, yAxis, zAxis;
    m.getFrame(origin, xAxis, yAxis, zAxis);
    Matrix4x3 rebuilt;
    rebuilt.setFrame(origin, xAxis, yAxis, zAxis);
    EXPECT_EQ(m, rebuilt);
}
