/*
 * Checks the canvas size model without a window. A test subclass takes the place of the view: it
 * records what the model tells it to show and hands back typed values when asked. The tests set
 * the current size, initialise the model, then commit values, change units or press OK, and
 * compare the model's size with the recorded texts and errors. Two further groups check the arrow
 * codes of the anchor grid and which resolutions are accepted.
 */
#include "dialogs/image/canvas_size_controller.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

std::string narrow(const kyString::IString& text) { return text.asUTF8(); }

// The model with a view that records what it was told.
class RecordingCanvasSize : public ZnCanvasSizeController {
public:
    bool run(ZnSketchWindowController*) override { return false; }
    void showCurrentSize(const kyString::IString& width, const kyString::IString& height,
                         const kyString::IString& memory) override
    {
        currentTexts = {narrow(width), narrow(height), narrow(memory)};
    }
    void showNewSize(float width, int wu, float height, int hu) override
    {
        shownWidth = width;
        shownHeight = height;
        shownWidthUnit = wu;
        shownHeightUnit = hu;
    }
    // Answers the model with the typed numbers and the model's own current units, so a test gives
    // typedWidth and typedHeight in whatever unit is active.
    void readNewSize(float& width, int& wu, float& height, int& hu) override
    {
        width = typedWidth;
        height = typedHeight;
        wu = widthUnit;
        hu = heightUnit;
    }
    void showNewMemory(const kyString::IString& text) override { memory = narrow(text); }
    void showAnchorArrows(const int codes[9]) override { arrows.assign(codes, codes + 9); }
    void showWidthError(const kyString::IString& title, const kyString::IString& message) override
    {
        errors.push_back(narrow(title) + ": " + narrow(message));
    }
    void showHeightError(const kyString::IString& title, const kyString::IString& message) override
    {
        errors.push_back(narrow(title) + ": " + narrow(message));
    }

    std::array<std::string, 3> currentTexts;
    float shownWidth = 0, shownHeight = 0;
    int shownWidthUnit = -1, shownHeightUnit = -1;
    float typedWidth = 0, typedHeight = 0;
    std::string memory;
    std::vector<int> arrows;
    std::vector<std::string> errors;
};

class CanvasSizeModel : public ::testing::Test {
protected:
    // The current size and the resolution have to be in place before initialise, which starts the
    // new size from the current one and shows the first texts. 100 pixels per inch keeps inch
    // values easy to check: 200 pixels are 2 inches.
    void start(int width, int height)
    {
        model.currentWidth = width;
        model.currentHeight = height;
        model.setResolution(100.0f, 0);
        model.initialise();
    }
    RecordingCanvasSize model;
};

TEST_F(CanvasSizeModel, StartsAtTheCurrentSizeInPixelsWithTheCentreAnchor)
{
    start(1024, 768);
    EXPECT_EQ(model.newWidth, 1024.0f);
    EXPECT_EQ(model.newHeight, 768.0f);
    EXPECT_EQ(model.currentTexts[0], "1024 pixels");
    // 1024 x 768 pixels at 4 bytes each are 3145728 bytes, exactly 3 MB.
    EXPECT_EQ(model.currentTexts[2], "3.00 MB");
    EXPECT_EQ(model.memory, "3.00 MB");
    EXPECT_EQ(model.arrows, (std::vector<int>{1, 2, 3, 4, 0, 6, 7, 8, 9}));
}

TEST_F(CanvasSizeModel, PercentIsOfTheCurrentSideAndKeepsFractionsInsideTheLimits)
{
    start(1023, 1024);
    model.setWidthUnit(4);
    EXPECT_EQ(model.heightUnit, 4);
    EXPECT_FALSE(model.commitWidth(50.0f));
    // An odd side at half passes unreported; the caller rounds it.
    EXPECT_FLOAT_EQ(model.newWidth, 511.5f);
    EXPECT_TRUE(model.errors.empty());
    // 511.5 x 1024 x 4 bytes is about 1.998 MB; the text cuts the rest off instead of rounding up
    // to 2.00.
    EXPECT_EQ(model.memory, "1.99 MB");
    // The current texts stay in pixels while the fields show percent.
    EXPECT_EQ(model.currentTexts[0], "1023 pixels");
    // Still the 100 shown at the unit change: an accepted value is not sent back to the fields.
    EXPECT_FLOAT_EQ(model.shownWidth, 100.0f);
}

TEST_F(CanvasSizeModel, SidesOutsideTheLimitsAreSubstitutedAndReported)
{
    struct Case {
        int width, height;
        bool typeWidth;
        float typed;
        float expectedWidth, expectedHeight;
        const char* error;
    };
    // The first limit comes from the pixel count: 40960000 / 2000 = 20480. Beside a side of 1024
    // the count would allow 40000, so the side limit of 30000 applies instead.
    const Case cases[] = {
        {1024, 2000, true, 30000.0f, 20480.0f, 2000.0f,
         "Invalid Width: A value between 16 pixels and 20480 pixels is required. The nearest value was substituted."},
        {1024, 1024, false, 30001.0f, 1024.0f, 30000.0f,
         "Invalid Height: A value between 16 pixels and 30000 pixels is required. The nearest value was substituted."},
        {1024, 1024, true, 3.0f, 16.0f, 1024.0f,
         "Invalid Width: A value between 16 pixels and 30000 pixels is required. The nearest value was substituted."},
        // A field without a number counts as -1.
        {1024, 1024, false, -1.0f, 1024.0f, 16.0f,
         "Invalid Height: A value between 16 pixels and 30000 pixels is required. The nearest value was substituted."},
    };
    for (const Case& c : cases) {
        RecordingCanvasSize m;
        m.currentWidth = c.width;
        m.currentHeight = c.height;
        m.initialise();
        const bool error = c.typeWidth ? m.commitWidth(c.typed) : m.commitHeight(c.typed);
        EXPECT_TRUE(error) << c.typed;
        EXPECT_EQ(m.newWidth, c.expectedWidth) << c.typed;
        EXPECT_EQ(m.newHeight, c.expectedHeight) << c.typed;
        ASSERT_EQ(m.errors.size(), 1u);
        EXPECT_EQ(m.errors[0], c.error);
        // The fields show the substitute.
        EXPECT_EQ(m.shownWidth, c.expectedWidth);
        EXPECT_EQ(m.shownHeight, c.expectedHeight);
    }
}

// The limit is the smaller of 30000 and 40960000 divided by the other side, rounded down. Beside
// 1024 that is 30000, beside 30000 it is 1365 (from 1365.33) and beside 2000 it is 20480.
TEST_F(CanvasSizeModel, TheLargestOtherSideFollowsThePixelLimit)
{
    start(1024, 1024);
    EXPECT_EQ(model.maxWidth(), 30000);
    model.commitHeight(30001.0f);
    EXPECT_EQ(model.newHeight, 30000.0f);
    EXPECT_EQ(model.maxWidth(), 1365);
    model.newHeight = 2000.0f;
    EXPECT_EQ(model.maxWidth(), 20480);
    // A zero side counts as the smallest one, never as infinite room.
    model.newWidth = 0.0f;
    EXPECT_EQ(model.maxHeight(), 30000);
}

TEST_F(CanvasSizeModel, UnitChangesOfTheWidthCarryTheHeightButNotTheReverse)
{
    start(200, 100);
    model.setWidthUnit(1);
    EXPECT_EQ(model.heightUnit, 1);
    EXPECT_FLOAT_EQ(model.shownWidth, 2.0f);
    EXPECT_FLOAT_EQ(model.shownHeight, 1.0f);
    EXPECT_EQ(model.currentTexts[0], "2 inches");
    model.setHeightUnit(2);
    EXPECT_EQ(model.widthUnit, 1);
    EXPECT_FLOAT_EQ(model.shownHeight, 2.54f);
    // Two centimetres at 100 pixels per inch.
    EXPECT_FALSE(model.commitHeight(2.0f));
    EXPECT_NEAR(model.newHeight, 78.74f, 0.01f);
}

TEST_F(CanvasSizeModel, TypingOutOfRangeLeavesTheSizeAndShowsNoMemory)
{
    start(1024, 1024);
    model.widthTextChanged(512.0f);
    EXPECT_EQ(model.newWidth, 512.0f);
    EXPECT_EQ(model.memory, "2.00 MB");
    // 5 lies below the smallest side of 16. While typing this is no error yet, since more digits
    // may follow; the last good size stays and the memory text turns to dashes.
    model.widthTextChanged(5.0f);
    EXPECT_EQ(model.newWidth, 512.0f);
    EXPECT_EQ(model.memory, "--");
    EXPECT_TRUE(model.errors.empty());
}

TEST_F(CanvasSizeModel, OkCommitsBothFieldsAndFailsOnASubstitute)
{
    start(1024, 1024);
    model.typedWidth = 800.0f;
    model.typedHeight = 600.0f;
    EXPECT_TRUE(model.onOK());
    EXPECT_EQ(model.newWidth, 800.0f);
    EXPECT_EQ(model.newHeight, 600.0f);
    // 0 is replaced by 16 and onOK returns false, so a dialog can stay open with the substitute in
    // view.
    model.typedHeight = 0.0f;
    EXPECT_FALSE(model.onOK());
    EXPECT_EQ(model.newHeight, 16.0f);
}

// The codes run row by row over the grid: 0 marks the anchor, 5 a cell without an arrow, and the
// others point towards their own place in a 3 x 3 grid numbered from 1, so 6 is right and 8 is
// down. Shrinking both ways turns a code into 10 minus itself: 6, 8 and 9 become 4, 2 and 1.
// anchorX -1 is left and anchorY 1 is top.
TEST(CanvasSizeArrows, PointOutwardsWhenGrowingAndInwardsWhenShrinking)
{
    struct Case {
        int anchorX, anchorY, dw, dh;
        std::array<int, 9> codes;
    };
    const Case cases[] = {
        // Top-left anchor: right, down, down-right beside it.
        {-1, 1, 10, 10, {0, 6, 5, 8, 9, 5, 5, 5, 5}},
        {-1, 1, -10, -10, {0, 4, 5, 2, 1, 5, 5, 5, 5}},
        // Width unchanged, height smaller: both senses reversed.
        {-1, 1, 0, -10, {0, 4, 5, 2, 1, 5, 5, 5, 5}},
        // Mixed: wider and lower reverses the vertical sense only.
        {-1, 1, 10, -10, {0, 6, 5, 2, 3, 5, 5, 5, 5}},
        {1, -1, 10, 10, {5, 5, 5, 5, 1, 2, 5, 4, 0}},
        {0, 0, 10, 10, {1, 2, 3, 4, 0, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        std::array<int, 9> codes{};
        anchorArrowCodes(c.anchorX, c.anchorY, c.dw, c.dh, codes.data());
        EXPECT_EQ(codes, c.codes) << c.anchorX << "," << c.anchorY << " " << c.dw << "," << c.dh;
    }
}

TEST(CanvasSizeResolution, RefusesValuesThatCannotConvert)
{
    RecordingCanvasSize model;
    // 10 pixels per centimetre are stored as 25.4 pixels per inch. Each of the next three calls
    // fails on one point, a zero value, an unknown unit or a negative value, and must leave 25.4
    // in place.
    model.setResolution(10.0f, 1);
    EXPECT_FLOAT_EQ(model.resolution, 25.4f);
    model.setResolution(0.0f, 0);
    model.setResolution(100.0f, 7);
    model.setResolution(-5.0f, 0);
    EXPECT_FLOAT_EQ(model.resolution, 25.4f);
}

}  // namespace
