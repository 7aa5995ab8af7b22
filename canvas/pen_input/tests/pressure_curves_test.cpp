// The per-path pressure curves: the response from rest on a 0..1024 device,
// the "Pen Pressure Multiplier" lowering the top, and multipliers that
// cannot divide taken as 1.
#include "canvas/pen_input/pressure_curves.h"
#include "canvas/pen_input/pen_input_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Full pressure lands on the second-last table entry (the stretched fraction
// rounds to just below 1 in float): from rest it reads 0.798.
constexpr float kAbout = 0.005f;

float g_multiplier = 1.0f;
float multiplier() { return g_multiplier; }

class PressureCurves : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZnPenInputServices services;
        services.pressureMultiplier = multiplier;
        installPenInputServices(services);
    }
    void TearDown() override { installPenInputServices(ZnPenInputServices()); }
};

TEST_F(PressureCurves, FromRestTheCurveRisesSmoothsAndCutsBelowTheThreshold)
{
    g_multiplier = 1.0f;
    for (ZnPressurePath path : {ZnPressurePath::Ink, ZnPressurePath::Wintab, ZnPressurePath::Pointer}) {
        rebuildPressureCurve(path, 0, 1024);
        paintcore::PressureCurve& curve = pressureCurve(path);
        EXPECT_NEAR(curve.Map(1024), 0.8f, kAbout);
        EXPECT_NEAR(curve.Map(1024), 0.96f, kAbout);
        EXPECT_NEAR(curve.Map(512), 0.316f, kAbout);
        EXPECT_NEAR(curve.Map(512), 0.187f, kAbout);
        EXPECT_EQ(curve.Map(100), 0.0f);
    }
}

TEST_F(PressureCurves, AMultiplierOfTwoPutsHalfTheRangeAtTheTop)
{
    g_multiplier = 2.0f;
    rebuildPressureCurve(ZnPressurePath::Pointer, 0, 1024);
    EXPECT_EQ(pressureCurve(ZnPressurePath::Pointer).GetRawMaximum(), 512);
    EXPECT_NEAR(pressureCurve(ZnPressurePath::Pointer).Map(512), 0.8f, kAbout);
}

TEST_F(PressureCurves, AMultiplierThatCannotDivideCountsAsOne)
{
    for (float bad : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        g_multiplier = bad;
        rebuildPressureCurve(ZnPressurePath::Wintab, 0, 2047);
        EXPECT_EQ(pressureCurve(ZnPressurePath::Wintab).GetRawMaximum(), 2047) << bad;
    }
    EXPECT_EQ(dividedPressureMaximum(1023, 3.0f), 341u);
    EXPECT_EQ(dividedPressureMaximum(65535, 0.5f), 131070u);
}

}  // namespace
