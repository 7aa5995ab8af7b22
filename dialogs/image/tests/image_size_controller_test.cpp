/*
 * Checks the arithmetic of the image size model without any window. A derived model replaces the
 * dialog with plain fields: the show calls write them and the read calls hand them back, so a
 * value the model puts on display is also what it reads at OK. Tests start from a current size and
 * resolution, commit or type values, then compare the model's new size with the displayed one. In
 * these tests a commit returns true when the value was out of range and had to be corrected, and
 * false when it was taken as it is.
 */
#include "dialogs/image/image_size_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::string narrow(const kyString::IString& text) { return text.asUTF8(); }

// The model with a view that records what it was told.
class RecordingImageSize : public ZnImageSizeController {
public:
    bool run(ZnSketchWindowController*) override { return false; }
    void showPixelWidth(float value, int) override { pixelWidth = value; }
    void showPixelHeight(float value, int) override { pixelHeight = value; }
    // Returns the last value shown or, when a test overwrites the field, what a user would have
    // typed. The units come from the model's own members, so a unit change needs no separate view
    // state.
    void readPixelSize(float& w, int& wu, float& h, int& hu) override
    {
        w = pixelWidth;
        h = pixelHeight;
        wu = widthUnit;
        hu = heightUnit;
    }
    void showPixelDimensionsLabel(const kyString::IString& text) override { label = narrow(text); }
    void showDocumentWidth(float value, int) override { docWidth = value; }
    void showDocumentHeight(float value, int) override { docHeight = value; }
    void readDocumentSize(float& w, int& wu, float& h, int& hu) override
    {
        w = docWidth;
        h = docHeight;
        wu = documentWidthUnit;
        hu = documentHeightUnit;
    }
    void showResolution(float value, int) override { shownResolution = value; }
    void readResolution(float& value, int& unit) override
    {
        value = shownResolution;
        unit = resolutionUnit;
    }
    void showKeepProportions(bool on) override { keepShown = on; }
    void showResample(bool on) override { resampleShown = on; }
    // All five error calls end here as one "title: message" string, so the tests can count errors
    // and compare their wording in order.
    void record(const kyString::IString& title, const kyString::IString& message)
    {
        errors.push_back(narrow(title) + ": " + narrow(message));
    }
    void showPixelWidthError(const kyString::IString& t, const kyString::IString& m) override { record(t, m); }
    void showPixelHeightError(const kyString::IString& t, const kyString::IString& m) override { record(t, m); }
    void showDocumentWidthError(const kyString::IString& t, const kyString::IString& m) override { record(t, m); }
    void showDocumentHeightError(const kyString::IString& t, const kyString::IString& m) override { record(t, m); }
    void showResolutionError(const kyString::IString& t, const kyString::IString& m) override { record(t, m); }

    float pixelWidth = 0, pixelHeight = 0, docWidth = 0, docHeight = 0, shownResolution = 0;
    bool keepShown = false, resampleShown = false;
    std::string label;
    std::vector<std::string> errors;
};

class ImageSizeModel : public ::testing::Test {
protected:
    // The current values have to be set before initialise, which fills the view from them. With
    // the defaults, 2000 x 1000 pixels at 100 pixels per inch show as 20 x 10 inches.
    void start(int width, int height, float resolution = 100.0f, int unit = 0)
    {
        model.setCurrent(width, height, resolution, unit);
        model.initialise();
    }
    RecordingImageSize model;
};

TEST_F(ImageSizeModel, KeepingProportionsTheHeightAndTheDocumentSizeFollowTheWidth)
{
    start(2000, 1000);
    EXPECT_EQ(model.documentWidthUnit, 1);
    EXPECT_FLOAT_EQ(model.docWidth, 20.0f);
    // Four bytes per pixel: 2000 x 1000 x 4 is 8000000 bytes, or 7.629 MB, which the label cuts to
    // 7.62 rather than rounding up.
    EXPECT_EQ(model.label, "Pixel Dimensions: 7.62 MB");
    EXPECT_FALSE(model.commitPixelWidth(1000.0f));
    EXPECT_EQ(model.newHeight, 500.0f);
    EXPECT_EQ(model.pixelHeight, 500.0f);
    EXPECT_FLOAT_EQ(model.docWidth, 10.0f);
    EXPECT_FLOAT_EQ(model.docHeight, 5.0f);
    EXPECT_TRUE(model.errors.empty());
    // Percent of the current side.
    model.setPixelWidthUnit(4);
    // The percentage refers to the current width of 2000, not to the 1000 committed just before,
    // so 25 gives 500.
    EXPECT_FALSE(model.commitPixelWidth(25.0f));
    EXPECT_EQ(model.newWidth, 500.0f);
    EXPECT_EQ(model.newHeight, 250.0f);
}

TEST_F(ImageSizeModel, AProportionalWidthHasTheSmallestAndLargestSideOfTheRatio)
{
    start(2000, 1000);
    // With a 2:1 ratio the pixel limit of 40960000 is reached at a width of sqrt(40960000 x 2),
    // about 9051, and a height of sqrt(40960000 / 2), about 4525. Both are well under the limit of
    // 30000 for one side.
    EXPECT_EQ(model.maxWidth(), 9051);
    EXPECT_EQ(model.maxHeight(), 4525);
    EXPECT_TRUE(model.commitPixelWidth(20.0f));
    // The smaller side may not fall below 16, so at 2:1 the width stops at 32. The 20 asked for
    // would have given a height of 10.
    EXPECT_EQ(model.newWidth, 32.0f);
    EXPECT_EQ(model.newHeight, 16.0f);
    ASSERT_EQ(model.errors.size(), 1u);
    EXPECT_EQ(model.errors[0],
              "Invalid Width: A value between 32 pixels and 9051 pixels is required. The nearest "
              "value was substituted.");
    EXPECT_EQ(model.pixelWidth, 32.0f);
    // The same whatever the size.
    model.newWidth = 100.0f;
    model.newHeight = 50.0f;
    // The limit follows from the ratio and the pixel count alone, so a smaller new size does not
    // move it.
    EXPECT_EQ(model.maxWidth(), 9051);
}

TEST_F(ImageSizeModel, WithoutProportionsThePixelLimitTakesTheOtherSide)
{
    start(8000, 4000);
    model.setKeepProportions(false);
    EXPECT_TRUE(model.commitPixelWidth(12000.0f));
    // The height stays at 4000, so the width may reach 40960000 / 4000 = 10240, and 12000 is cut
    // to that.
    EXPECT_EQ(model.newWidth, 10240.0f);
    EXPECT_EQ(model.newHeight, 4000.0f);
    // Seen from the other side, 40960000 / 10240 leaves exactly the present height of 4000.
    EXPECT_EQ(model.maxHeight(), 4000);
}

TEST_F(ImageSizeModel, AZeroSideKeepsTheLimitsFinite)
{
    start(0, 0);
    // 0 / 0 gives no ratio, so 1.0 stands in, and the proportional limit becomes sqrt(40960000) =
    // 6400.
    EXPECT_EQ(model.aspectRatio, 1.0);
    EXPECT_EQ(model.maxWidth(), 6400);
    model.setKeepProportions(false);
    // With the other side zero the pixel count sets no bound, and dividing by it must not either;
    // the limit for one side remains.
    EXPECT_EQ(model.maxWidth(), 30000);
    EXPECT_TRUE(model.commitPixelWidth(100.0f) || model.newWidth == 100.0f);
    EXPECT_TRUE(std::isfinite(model.newHeight));
}

TEST_F(ImageSizeModel, ClearingResampleResetsTheSizeAndTheResolution)
{
    start(2000, 1000);
    model.commitPixelWidth(1000.0f);
    model.commitResolution(150.0f);
    // Without resampling the pixels cannot change, so the edited width and resolution both return
    // to the current values, and proportions are shown as kept.
    model.setResample(false);
    EXPECT_FALSE(model.resample);
    EXPECT_TRUE(model.keepShown);
    EXPECT_EQ(model.newWidth, 2000.0f);
    EXPECT_EQ(model.newHeight, 1000.0f);
    EXPECT_FLOAT_EQ(model.resolution, 100.0f);
    EXPECT_FLOAT_EQ(model.shownResolution, 100.0f);
    EXPECT_FLOAT_EQ(model.docWidth, 20.0f);
}

TEST_F(ImageSizeModel, WithoutResampleTheDocumentSizeSetsTheResolution)
{
    start(1000, 500);
    model.setResample(false);
    EXPECT_FALSE(model.commitDocumentWidth(5.0f));
    // The pixel count is fixed, so 1000 pixels over 5 inches means 200 pixels per inch, and the
    // 500 pixel height becomes 2.5 inches.
    EXPECT_FLOAT_EQ(model.resolution, 200.0f);
    EXPECT_FLOAT_EQ(model.shownResolution, 200.0f);
    EXPECT_FLOAT_EQ(model.docHeight, 2.5f);
    EXPECT_EQ(model.newWidth, 1000.0f);
    EXPECT_TRUE(model.commitDocumentWidth(0.0f));
    // The zero width is reported but does not reach the resolution, which keeps its last good
    // value. The bounds in the message match 1000 pixels at 100000 and at 0.001 pixels per inch.
    EXPECT_FLOAT_EQ(model.resolution, 200.0f);
    ASSERT_EQ(model.errors.size(), 1u);
    EXPECT_EQ(model.errors[0],
              "Invalid Width: A value between 0.01 inches and 1000000 inches is required. The "
              "nearest value was substituted.");
}

TEST_F(ImageSizeModel, AResolutionBeyondTheSidesLimitIsLowered)
{
    start(2000, 1000);
    // 20 x 10 inches at 2000 pixels per inch would need 40000 x 20000 pixels, beyond both limits.
    // The lower bound of 1.6 is the 16 pixel minimum over the 10 inch side.
    EXPECT_TRUE(model.commitResolution(2000.0f));
    ASSERT_EQ(model.errors.size(), 1u);
    EXPECT_EQ(model.errors[0].rfind("Invalid Resolution: A value between 1.6 pixels/inch and ", 0), 0u)
        << model.errors[0];
    // 20 x 10 inches: no side beyond 30000 pixels and no more pixels than
    // the paint core takes.
    EXPECT_LE(model.newWidth, 30000.0f);
    // The product is taken in double because a float cannot hold every whole number of this size.
    // The next check makes sure the resolution is lowered only as far as the limit asks.
    EXPECT_LE(double(model.newWidth) * model.newHeight, 40960000.0);
    EXPECT_GT(double(model.newWidth) * model.newHeight, 40900000.0);
    EXPECT_FLOAT_EQ(model.newWidth / model.newHeight, 2.0f);
    // The document size stays; the pixel size follows.
    EXPECT_FLOAT_EQ(model.docWidth, 20.0f);
}

TEST_F(ImageSizeModel, UnitChangesOfTheDocumentWidthCarryTheHeightButNotTheReverse)
{
    start(254, 127);
    model.setDocumentWidthUnit(2);
    EXPECT_EQ(model.documentHeightUnit, 2);
    // 254 pixels at 100 per inch are 2.54 inches, or 6.4516 cm; the height of 1.27 inches later
    // reads 32.258 mm.
    EXPECT_FLOAT_EQ(model.docWidth, 6.45160f);
    model.setDocumentHeightUnit(3);
    EXPECT_EQ(model.documentWidthUnit, 2);
    EXPECT_FLOAT_EQ(model.docHeight, 32.258f);
    // The resolution unit converts the value.
    model.setResolutionUnit(6);
    // 100 pixels per inch divided by 2.54 is 39.3701 pixels per centimetre. The unknown unit 9 is
    // then ignored and 6 stays.
    EXPECT_NEAR(model.resolution, 39.3701f, 1e-3f);
    model.setResolutionUnit(9);
    EXPECT_EQ(model.resolutionUnit, 6);
}

TEST_F(ImageSizeModel, TypingOutOfRangeLeavesTheModelAndShowsNoMemory)
{
    start(2000, 1000);
    model.pixelWidthTextChanged(1000.0f);
    EXPECT_EQ(model.newHeight, 500.0f);
    // 5 is below the minimum of 32. Unlike a commit, typing substitutes nothing, since the user
    // may be halfway through a number; the last valid size stays and the label shows dashes.
    model.pixelWidthTextChanged(5.0f);
    EXPECT_EQ(model.newWidth, 1000.0f);
    EXPECT_EQ(model.newHeight, 500.0f);
    EXPECT_EQ(model.label, "Pixel Dimensions: --");
}

TEST_F(ImageSizeModel, OkStopsAtTheFirstFailingWidth)
{
    start(2000, 1000);
    model.pixelWidth = 5.0f;
    model.pixelHeight = 5.0f;
    // OK reads the fields again and checks the width first. The bad width is corrected and
    // reported, and OK is refused before the equally bad height raises a second error. The
    // corrected values are now on display, so the next OK passes.
    EXPECT_FALSE(model.onOK());
    EXPECT_EQ(model.errors.size(), 1u);
    EXPECT_EQ(model.newWidth, 32.0f);
    model.errors.clear();
    EXPECT_TRUE(model.onOK());
    EXPECT_TRUE(model.errors.empty());
}

TEST(ImageSizeResolution, RefusesAResolutionThatCannotConvert)
{
    RecordingImageSize model;
    model.setCurrent(100, 100, 0.0f, 0);
    // A resolution of zero would make every document size infinite, so 100 pixels per inch is used
    // instead.
    EXPECT_FLOAT_EQ(model.currentPixelsPerInch, 100.0f);
    model.setCurrent(100, 100, 50.0f, 3);
    EXPECT_EQ(model.resolutionUnit, 5);
    model.setCurrent(100, 100, 10.0f, 1);
    EXPECT_EQ(model.resolutionUnit, 6);
    // Unit 1 is taken as 6, pixels per centimetre: 10 x 2.54 = 25.4 pixels per inch.
    EXPECT_FLOAT_EQ(model.currentPixelsPerInch, 25.4f);
}

}  // namespace
