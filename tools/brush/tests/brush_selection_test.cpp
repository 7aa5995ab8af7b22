// Choosing the brush: the eraser end's flip, the way back to the brush
// before, disabled and unknown presets, the indicator pictures, and the drag
// distance of on-canvas controls.
#include "tools/brush/brush_selection.h"
#include "tools/brush/drag_threshold.h"
#include "tools/brush/tests/brush_fixture.h"

#include "brushes/library/brush_library.h"

using namespace brush_test;

namespace {

// Keeps only the last value each call passed, so a test that needs to see a fresh call has to
// clear the field first. The -1 lies outside the command ids, meaning nothing was stored yet.
struct RecordingUI : ZnBrushUIPort {
    void storeInitialBrush(int command) override { initial = command; }
    void showToolIndicatorImage(const kyString::IString& name) override { shown = name; }
    bool hasImage(const kyString::IString& name) const override
    {
        return name == kyString::IString(u"modeIndicator_Mine.png");
    }
    int initial = -1;
    kyString::IString shown;
};

class BrushSelection : public BrushFixture {
protected:
    BrushSelection()
    {
        ZnBrushLibrary& library = ZnBrushLibrary::instance();
        // The library is a singleton that outlives each test, so the groups are built only while
        // its command map is empty.
        if (library.commandMap().empty())
            library.buildDefaultGroups();
        setBrushUIPort(&ui);
    }
    // The body runs before the member ui is destroyed, so the port never points at a dead object.
    ~BrushSelection() override { setBrushUIPort(nullptr); }
    RecordingUI ui;
};

TEST_F(BrushSelection, ABrushChosenWithTheEraserEndDownWaitsForThePenToTurn)
{
    selectBrush(2);
    flipToEraserBrush();
    EXPECT_TRUE(eraserFlipActive());
    EXPECT_EQ(appliedBrushCommand(), kEraserBrushCommand);
    // With the flip active the choice changes the current command and is stored, while the eraser
    // stays applied; its zero paint opacity below shows that. Only flipping back applies command
    // 4.
    selectBrush(4);
    EXPECT_EQ(currentBrushCommand(), 4);
    EXPECT_EQ(ui.initial, 4) << "stored for the next start";
    EXPECT_EQ(appliedBrushCommand(), kEraserBrushCommand);
    EXPECT_EQ(currentBrushParameters().paint.paintOpacity, 0.0f);
    flipBackFromEraserBrush();
    EXPECT_FALSE(eraserFlipActive());
    EXPECT_EQ(appliedBrushCommand(), 4);
    EXPECT_EQ(currentBrushParameters().mediaType, ZnBrushLibrary::instance().brushForCommand(4).mediaType);
}

TEST_F(BrushSelection, ThePreviousBrushSwapsAndAnUnknownIdSelectsThePencil)
{
    selectBrush(1);
    selectBrush(3);
    // Each call swaps current and previous: after 1 then 3 the first gives 1 and remembers 3, the
    // second gives 3 again.
    selectPreviousBrush();
    EXPECT_EQ(currentBrushCommand(), 1);
    selectPreviousBrush();
    EXPECT_EQ(currentBrushCommand(), 3);
    // An id without a preset falls back to command 0, which also becomes the last non-eraser
    // brush; the eraser chosen next must leave that 0 alone.
    selectBrush(55555);
    EXPECT_EQ(currentBrushCommand(), 0);
    EXPECT_EQ(lastNonEraserBrushCommand(), 0);
    selectBrush(kEraserBrushCommand);
    EXPECT_EQ(lastNonEraserBrushCommand(), 0) << "an eraser is not remembered as a painting brush";
}

TEST_F(BrushSelection, TheIndicatorShowsTheAppliedBrushWhileTheBrushIsActive)
{
    struct Case {
        int type;
        const char16_t* image;
    };
    for (const Case& c :
         {Case{EraserMedia, u"modeIndicator_hardEraser.png"}, Case{MarkerMedia, u"modeIndicator_marker.png"},
          Case{PencilMedia, u"modeIndicator_pencil.png"}}) {
        int command = -1;
        // Takes the first preset of the media type without a personalized icon, so that the image
        // expected is the one for the type. If none matches, command stays -1 and the assertion
        // ends the test.
        for (const auto& entry : ZnBrushLibrary::instance().commandMap())
            if (entry.second->current().mediaType == c.type && entry.second->current().personalizedIcon.isEmpty()) {
                command = entry.first;
                break;
            }
        ASSERT_GE(command, 0) << c.type;
        EXPECT_EQ(modeIndicatorImageName(command), kyString::IString(c.image));
        selectBrush(command);
        EXPECT_EQ(ui.shown, kyString::IString(c.image));
    }
    // Not while another tool is current.
    tools->setCurrentTool(kScrollToolId);
    // The loop left the pencil's image name here; cleared, it stays empty only if selectBrush
    // shows nothing.
    ui.shown = kyString::IString();
    selectBrush(0);
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST(DragThreshold, SixteenPixelsTimesTheScaleKeptPerHundredth)
{
    EXPECT_EQ(dragThresholdForScale(1.0f), 16);
    EXPECT_EQ(dragThresholdForScale(1.25f), 20);
    EXPECT_EQ(dragThresholdForScale(1.5f), 24);
    EXPECT_EQ(dragThresholdForScale(2.0f), 32);
    // 1.031 is stored first under 103; 1.039 alone would give 17.
    EXPECT_EQ(dragThresholdForScale(1.031f), 16);
    // 16 * 1.031 = 16.496 gives 16 and 16 * 1.039 = 16.624 would give 17, but both scales share
    // key 103, so the first result is returned for both.
    EXPECT_EQ(dragThresholdForScale(1.039f), 16);
}

// The first call must find nothing kept under 103, since a 16 already there would be returned in
// place of 17.
TEST(DragThreshold, TheFloatNearestOnePointZeroThreeFallsUnderKey102)
{
    // 1.039 first stores 17 under 103; 1.03, slightly less than 1.03 as a
    // float, does not find it.
    EXPECT_EQ(dragThresholdForScale(1.039f), 17);
    EXPECT_EQ(dragThresholdForScale(1.03f), 16);
    EXPECT_EQ(dragThresholdForScale(1.035f), 17);
}

}  // namespace
