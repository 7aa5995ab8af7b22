#include "paintcore/stamps/stamp_shape.h"
#include "paintcore/stamps/stamp_tables.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace paintcore;

namespace {

constexpr float kPi = 3.14159265358979f;

void ExpectNear(const StampMatrix& m, const StampMatrix& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(m.a, expected.a, tolerance);
    EXPECT_NEAR(m.b, expected.b, tolerance);
    EXPECT_NEAR(m.c, expected.c, tolerance);
    EXPECT_NEAR(m.d, expected.d, tolerance);
}

TEST(StampMatrix, InverseAndProducts)
{
    StampMatrix singular{1, 2, 2, 4};
    EXPECT_FALSE(singular.Invert());
    EXPECT_EQ(singular, (StampMatrix{1, 2, 2, 4}));

    const StampMatrix m{2, 1, -1, 3};
    StampMatrix inverse = m;
    ASSERT_TRUE(inverse.Invert());
    StampMatrix product = m;
    product.RightMultiply(inverse);
    ExpectNear(product, StampMatrix());

    StampMatrix left = m;
    left.LeftMultiply(StampMatrix::Diagonal(2, 3));
    StampMatrix rows = m;
    rows.ScaleRows(2, 3);
    EXPECT_EQ(left, rows);
    StampMatrix right = m;
    right.RightMultiply(StampMatrix::Diagonal(2, 3));
    EXPECT_EQ(right, (StampMatrix{4, 3, -2, 9}));
}

TEST(StampMatrix, DecompositionRecomposes)
{
    struct Case {
        float sx, sy, shear, theta;
    };
    for (const Case& c : {Case{10, 5, 0, 0.3f}, Case{3, 7, 0.4f, -2.0f}, Case{1, 1, -1.2f, 3.0f}}) {
        const StampMatrix m = StampMatrix::ShearRotationScale(c.sx, c.sy, c.shear, c.theta);
        float sx, sy, shear, theta;
        m.Decompose(sx, sy, shear, theta);
        EXPECT_NEAR(sx, c.sx, 1e-4f);
        EXPECT_NEAR(sy, c.sy, 1e-4f);
        EXPECT_NEAR(shear, c.shear, 1e-4f);
        EXPECT_NEAR(theta, c.theta, 1e-4f);
    }
    ExpectNear(StampMatrix::ShearRotationScale(4, 2, 0, 0.5f), StampMatrix::RotationScale(4, 2, 0.5f));
}

StampMatrix ShapeOf(float radius, float aspect, float rotation, const StampMatrix& extra = StampMatrix())
{
    Stamp stamp;
    stamp.SetSize(radius);
    stamp.SetAspect(aspect);
    stamp.SetRotation(rotation);
    stamp.SetMatrix(extra);
    return ComputeStampMatrix(stamp);
}

TEST(StampShape, RotationFallsInThreeDegreeSteps)
{
    EXPECT_EQ(ShapeOf(10, 1, 1), ShapeOf(10, 1, 0));
    EXPECT_EQ(ShapeOf(10, 0.5f, 44), ShapeOf(10, 0.5f, 45));
    EXPECT_EQ(ShapeOf(10, 0.5f, -46.4f), ShapeOf(10, 0.5f, -45));
    EXPECT_NE(ShapeOf(10, 0.5f, 46.6f), ShapeOf(10, 0.5f, 45));
    ExpectNear(ShapeOf(10, 0.5f, 30), StampMatrix::RotationScale(10, 5, -30 * kPi / 180));
}

TEST(StampShape, SizesInSixteenthsUpToTheSmallStampLimit)
{
    EXPECT_EQ(ShapeOf(10.0625f, 0.33f, 0), StampMatrix::Diagonal(10.0625f, 3.3125f));
    EXPECT_EQ(ShapeOf(60.4375f, 0.5f, 0), StampMatrix::Diagonal(60, 30));
    // An extra matrix always rounds to whole pixels and keeps its shear in
    // tenths.
    const StampMatrix sheared = ShapeOf(10, 1, 0, StampMatrix{1, 0.33f, 0, 1});
    float sx, sy, shear, theta;
    sheared.Decompose(sx, sy, shear, theta);
    EXPECT_NEAR(sx, std::round(sx), 1e-4f);
    EXPECT_NEAR(sy, std::round(sy), 1e-4f);
    EXPECT_NEAR(shear * 10, std::round(shear * 10), 1e-3f);
    EXPECT_NEAR(theta * 180 / kPi / 3, std::round(theta * 180 / kPi / 3), 1e-3f);
    const StampMatrix extreme = ShapeOf(10, 1, 0, StampMatrix{1, 5, 0, 1});
    extreme.Decompose(sx, sy, shear, theta);
    EXPECT_NEAR(std::fabs(shear), 1.5f, 1e-4f);
}

TEST(StampShape, LutSizeAndSubPixel)
{
    EXPECT_EQ(StampLutSize(5), 80);
    EXPECT_EQ(StampLutSize(56), 899);
    EXPECT_EQ(StampLutSize(56.2f), 915);
    EXPECT_EQ(StampLutSize(255), 4095);
    EXPECT_EQ(QuantiseSubPixel(0.5f, 0.999f, 10), (SubPixel{127, 254}));
    EXPECT_EQ(QuantiseSubPixel(0.5f, 0.5f, 57), SubPixel());
}

TEST(StampTables, OpacityLevelsAreDenseNearZero)
{
    const float* levels = OpacityLevels();
    EXPECT_EQ(levels[0], 0.0f);
    EXPECT_NEAR(levels[1], 0.01119f, 1e-5f);
    EXPECT_NEAR(levels[18], 0.51371f, 1e-5f);
    EXPECT_NEAR(levels[24], 1.0f, 1e-6f);
    struct Case {
        float opacity;
        int level;
    };
    for (const Case& c : {Case{0, 0}, Case{0.01f, 1}, Case{0.02f, 2}, Case{0.03f, 2}, Case{0.04f, 3}, Case{0.1f, 7},
                          Case{0.5f, 18}, Case{0.75f, 21}, Case{0.99f, 24}, Case{1, 24}})
        EXPECT_EQ(OpacityLevelOf(c.opacity), c.level) << c.opacity;
}

TEST(StampTables, DistancesInProfileUnits)
{
    const uint16_t* table = RadialDistanceTable();
    auto at = [&](int column, int row) { return table[row * kRadialTableSide + column]; };
    EXPECT_EQ(at(255, 255), 0);
    EXPECT_EQ(at(256, 255), 16);
    EXPECT_EQ(at(255, 0), 4087);
    EXPECT_EQ(at(0, 0), 4096);
    EXPECT_EQ(at(511, 511), 4096);
}

TEST(StampTables, TableSquareRootKeepsElevenBits)
{
    for (float v : {1e-6f, 0.5f, 1.0f, 2.0f, 3.0f, 1000.0f, 12345.678f, 16.7e6f}) {
        const float root = TableSqrt(v);
        EXPECT_NEAR(root, std::sqrt(v), std::sqrt(v) / 2048) << v;
    }
    EXPECT_EQ(TableSqrt(4.0f), 2.0f);
    EXPECT_EQ(TableSqrt(-3.0f), -3.0f);
}

}  // namespace
