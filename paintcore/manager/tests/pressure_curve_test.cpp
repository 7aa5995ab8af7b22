// The pen pressure curve (dead zone, power-law response, smoothing) and the
// facade's one curve per raw range. The defaults are read from the
// environment once per process; each test runs in a process of its own.
// Full pressure lands on the second-last table entry (the stretched fraction
// rounds to just below 1 in float): from rest it reads 0.798, "about 0.8".

#include "paintcore/manager/pressure/pressure_curve.h"
#include "paintcore/manager/tests/facade_fixture.h"

#include <cmath>
#include <cstdlib>

namespace paintcore {
namespace {

constexpr float kAbout = 0.0025f;

TEST(PressureCurveTest, DefaultsDeadZoneAndSmoothingFromRest)
{
    PressureCurve curve(0, 1024);
    EXPECT_NEAR(curve.Map(1024), 0.8f, kAbout);
    EXPECT_NEAR(curve.Map(1024), 0.96f, kAbout);
    // Table entry 421 of 1024, blended with 0.96.
    const float entry = static_cast<float>(std::pow(421.0 / 1023.0, 2.1));
    EXPECT_NEAR(curve.Map(512), 0.316f, kAbout);
    EXPECT_NEAR(entry, 0.155f, kAbout);
    EXPECT_NEAR(curve.Map(512), 0.187f, 1e-3);
    // A fraction of 0.098, below the threshold 0.15.
    EXPECT_EQ(curve.Map(100), 0.0f);
}

TEST(PressureCurveTest, EqualEndsWorkOnTheRangeUpTo1024)
{
    PressureCurve curve(300, 300);
    EXPECT_NEAR(curve.Map(1024), 0.8f, kAbout);
    EXPECT_EQ(curve.GetRawMinimum(), 0);
    EXPECT_EQ(curve.GetRawMaximum(), 1024);
}

TEST(PressureCurveTest, RawValuesOutsideTheRangeAreClamped)
{
    PressureCurve low(100, 1124), atMinimum(100, 1124), high(100, 1124), atMaximum(100, 1124);
    EXPECT_EQ(low.Map(-5), atMinimum.Map(100));
    EXPECT_EQ(high.Map(60000), atMaximum.Map(1124));
    EXPECT_NEAR(high.Map(60000), 0.96f, kAbout);
}

TEST(PressureCurveTest, AtTheThresholdTheOutputBlendsWithoutTheCut)
{
    PressureCurve curve(0, 1024);
    curve.SetThreshold(0.25f);
    const float full = curve.Map(1024);
    ASSERT_NEAR(full, 0.8f, kAbout);
    // Exactly the threshold: table entry 0 blended with 0.8, although the
    // result lies below the threshold.
    EXPECT_FLOAT_EQ(curve.Map(256), full * 0.2f);
    // Just below it the decayed output is cut.
    EXPECT_EQ(curve.Map(255), 0.0f);
}

TEST(PressureCurveTest, SettersClampOrFallBackToTheDefaults)
{
    PressureCurve curve(0, 1024);
    curve.SetThreshold(0.0f);
    EXPECT_FLOAT_EQ(curve.GetThreshold(), 3.0f / 1024.0f);
    curve.SetThreshold(1.0f);
    EXPECT_FLOAT_EQ(curve.GetThreshold(), 1.0f - 1.0f / 1024.0f);
    curve.SetThreshold(1.5f);
    EXPECT_FLOAT_EQ(curve.GetThreshold(), 0.15f);
    curve.SetHardness(-1.0f);
    EXPECT_FLOAT_EQ(curve.GetHardness(), 0.5f);
    curve.SetSmoothness(3.0f);
    EXPECT_FLOAT_EQ(curve.GetSmoothness(), 0.95f);
    curve.SetSmoothness(-3.0f);
    EXPECT_EQ(curve.GetSmoothness(), 0.0f);
}

// The environment's values are used as they are: a hardness of 2 is out of
// range for the setter, which then falls back to that same default.
TEST(PressureCurveTest, EnvironmentDefaultsApplyUnvalidated)
{
    setenv("SID_PRESSURE_HARDNESS", "2", 1);
    setenv("SID_PRESSURE_THRESHOLD", "0", 1);
    setenv("SID_PRESSURE_SMOOTHNESS", "1", 1);
    PressureCurve curve(0, 1024);
    const float out = curve.Map(1000);
    EXPECT_FLOAT_EQ(curve.GetHardness(), 2.0f);
    EXPECT_FLOAT_EQ(curve.GetThreshold(), 3.0f / 1024.0f);
    EXPECT_FLOAT_EQ(curve.GetSmoothness(), 0.95f);
    // Exponent 8 * 2 * 2 + 0.1 = 32.1, from rest.
    const float t = 3.0f / 1024.0f;
    const int index = static_cast<int>((1000.0f / 1024.0f - t) * (1.0f / (1.0f - t)) * 1023.0f);
    const float entry = static_cast<float>(std::pow(static_cast<double>(float(index) * (1.0f / 1023.0f)), 32.1));
    EXPECT_FLOAT_EQ(out, entry * 0.05f);
}

TEST(PressureCurveTest, ATextThatIsNoNumberReadsAsZero)
{
    setenv("SID_PRESSURE_SMOOTHNESS", "soft", 1);
    PressureCurve curve(0, 1024);
    EXPECT_NEAR(curve.Map(1024), 1.0f, kAbout);
}

class FacadePressureTest : public FacadeTest {};

TEST_F(FacadePressureTest, OneCurvePerRawRange)
{
    EXPECT_EQ(manager.MapPressure(1024), 0.0f);
    manager.SetPressureRange(0, 1024);
    const PressureCurve* first = manager.GetPressureCurve();
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(manager.MapPressure(1024), 0.8f, kAbout);
    // The same range keeps the curve and its smoothing state.
    manager.SetPressureRange(0, 1024);
    EXPECT_EQ(manager.GetPressureCurve(), first);
    EXPECT_NEAR(manager.MapPressure(1024), 0.96f, kAbout);
    // Another range starts a new curve from rest.
    manager.SetPressureRange(0, 2048);
    EXPECT_NEAR(manager.MapPressure(2048), 0.8f, kAbout);
    EXPECT_EQ(manager.GetPressureCurve()->GetRawMaximum(), 2048);
    // Equal ends work on 0..1024 but are remembered as given.
    manager.SetPressureRange(5, 5);
    const PressureCurve* equalEnds = manager.GetPressureCurve();
    EXPECT_NEAR(manager.MapPressure(1024), 0.8f, kAbout);
    manager.SetPressureRange(5, 5);
    EXPECT_EQ(manager.GetPressureCurve(), equalEnds);
}

}  // namespace
}  // namespace paintcore
