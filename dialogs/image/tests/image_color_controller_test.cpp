/*
 * Checks the image colour model without a window. A subclass keeps slider values and ranges in
 * arrays, so the model's calls to show or read a value end there and a test can set a field
 * directly. The tests follow a value along its path: from slider to parameter, from parameters to
 * the paint core's adjustment, and into the copy taken by onOK that the getters return later.
 */
#include "dialogs/image/image_color_controller.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// The model over fields that hold what was shown.
class FieldsOnlyColor : public ZnImageColorController {
public:
    explicit FieldsOnlyColor(int mode) : ZnImageColorController(mode) {}
    bool run(ZnSketchWindowController*) override { return false; }
    void setValueRange(int value, int min, int max) override { ranges[size_t(value)] = {min, max}; }
    void showValue(int value, int slider) override { fields[size_t(value)] = slider; }
    int fieldValue(int value) const override { return fields[size_t(value)]; }
    bool isPreviewOn() const override { return true; }
    bool isApplyToGreyOn() const override { return grey; }
    bool isShowAllOn() const override { return true; }

    // Zeroed at the start, so a range the model does not set stays 0 to 0; the colour balance test
    // relies on this.
    std::array<int, kValueCount> fields{};
    std::array<Range, kValueCount> ranges{};
    bool grey = false;
};

TEST(ImageColorValues, SlidersBecomeParameters)
{
    struct Case {
        int value, slider;
        float parameter;
    };
    // The values differ in scale: brightness is divided by 150, so 75 gives 0.5, contrast and
    // saturation by 100, and the hue keeps its number but changes sign.
    const Case cases[] = {
        {ZnImageColorController::kBrightness, 75, 0.5f}, {ZnImageColorController::kContrast, -50, -0.5f},
        {ZnImageColorController::kHue, 180, -180.0f},    {ZnImageColorController::kHue, -30, 30.0f},
        {ZnImageColorController::kSaturation, 30, 0.3f}, {ZnImageColorController::kLightness, -100, -1.0f},
        {ZnImageColorController::kYellowBlue, 60, 0.6f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ZnImageColorController::parameterOf(c.value, c.slider), c.parameter) << c.value;
}

TEST(ImageColorValues, ValuesAreClampedToTheirRanges)
{
    FieldsOnlyColor model(0);
    model.initialise();
    EXPECT_EQ(model.ranges[0].min, -150);
    EXPECT_EQ(model.ranges[1].min, -50);
    EXPECT_EQ(model.ranges[1].max, 100);
    model.setBrightness(200);
    EXPECT_EQ(model.fields[0], 150);
    model.setContrast(-80);
    EXPECT_EQ(model.fields[1], -50);
    model.reset();
    EXPECT_EQ(model.fields[0], 0);
    EXPECT_EQ(model.fields[1], 0);
}

TEST(ImageColorValues, TheColourBalanceModeSetsOneRangeForItsThreeSliders)
{
    FieldsOnlyColor model(2);
    // Set before initialise to show that it puts the slider back to zero.
    model.fields[ZnImageColorController::kCyanRed] = 40;
    model.initialise();
    EXPECT_EQ(model.fields[ZnImageColorController::kCyanRed], 0);
    for (int value = ZnImageColorController::kCyanRed; value <= ZnImageColorController::kYellowBlue; ++value)
        EXPECT_EQ(model.ranges[size_t(value)].max, 100);
    EXPECT_EQ(model.ranges[ZnImageColorController::kBrightness].max, 0) << "not the mode's";
}

// Compares member by member, which leaves padding bytes out. memcmp goes by bits, so in a float
// array 0.0f and -0.0f count as different.
bool sameAdjustment(const paintcore::ColorAdjustParm& a, const paintcore::ColorAdjustParm& b)
{
    return a.mode == b.mode && a.subMode == b.subMode && std::memcmp(a.hue, b.hue, sizeof a.hue) == 0 &&
           std::memcmp(a.saturation, b.saturation, sizeof a.saturation) == 0 &&
           std::memcmp(a.lightness, b.lightness, sizeof a.lightness) == 0 &&
           std::memcmp(a.brightness, b.brightness, sizeof a.brightness) == 0 &&
           std::memcmp(a.contrast, b.contrast, sizeof a.contrast) == 0 &&
           std::memcmp(a.balance, b.balance, sizeof a.balance) == 0 && a.keepSaturation == b.keepSaturation;
}

TEST(ImageColorAdjustment, HueSaturationSendsALightnessOfZeroAsOneHundredth)
{
    FieldsOnlyColor model(1);
    model.fields[ZnImageColorController::kHue] = 30;
    const paintcore::ColorAdjustParm parm = model.currentAdjustment();
    // The slider stands at 0, yet 0.01 is sent; the hue of 30 arrives with its sign turned.
    EXPECT_FLOAT_EQ(parm.lightness[1], 0.01f);
    EXPECT_FLOAT_EQ(parm.hue[1], -30.0f);
    EXPECT_EQ(parm.mode, paintcore::kAdjustHueSaturationLightness);
}

TEST(ImageColorAdjustment, ColourBalanceTargetsByTheSignOfEachValue)
{
    FieldsOnlyColor model(2);
    model.fields[ZnImageColorController::kCyanRed] = -40;
    model.fields[ZnImageColorController::kMagentaGreen] = 0;
    model.fields[ZnImageColorController::kYellowBlue] = 60;
    model.grey = true;
    paintcore::ColorAdjustParm expected;
    // The sign picks the target, and the amount is sent without it: -40 gives target 1 with 0.4,
    // 60 gives target 0 with 0.6, and 0 gives target 5 with 0.0. The three ranges get the same
    // values.
    for (int range = 0; range < 3; ++range) {
        expected.SetColorBalance(range, 1, 0.4f);
        expected.SetColorBalance(range, 5, 0.0f);
        expected.SetColorBalance(range, 0, 0.6f);
    }
    expected.SetKeepSaturation(1);
    expected.SetMode(paintcore::kAdjustColorBalance);
    EXPECT_TRUE(sameAdjustment(model.currentAdjustment(), expected));
}

TEST(ImageColorCapture, OkCapturesEveryValueAndTheGreyFlag)
{
    FieldsOnlyColor model(2);
    model.fields[ZnImageColorController::kBrightness] = 75;
    model.fields[ZnImageColorController::kYellowBlue] = -20;
    model.grey = true;
    EXPECT_TRUE(model.onOK());
    // Clears the fields after onOK, so the values below can come from the captured copy alone.
    model.fields = {};
    float b = 0, c = 0, cr = 0, mg = 0, yb = 0;
    bool grey = false;
    model.brightnessContrastValues(b, c);
    model.colorBalanceValues(cr, mg, yb, grey);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(yb, -0.2f);
    EXPECT_TRUE(grey);
    float values[3];
    model.capturedParameters(values, grey);
    EXPECT_FLOAT_EQ(values[2], -0.2f);
    EXPECT_TRUE(grey);
    // The grey flag belongs to the colour balance only.
    FieldsOnlyColor brightness(0);
    brightness.grey = true;
    brightness.onOK();
    // grey is still true from the check above, so this call has to write false for the test to
    // pass.
    brightness.capturedParameters(values, grey);
    EXPECT_FALSE(grey);
}

}  // namespace
