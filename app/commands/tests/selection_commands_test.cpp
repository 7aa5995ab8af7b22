// Paste, Select All, the crop commands and the symmetry toggles.
#include "app/commands/application_commands.h"
#include "recording_targets.h"

#include <gtest/gtest.h>

namespace {

// The first case is a hidden layer, the second a visible but locked one. An empty log also shows
// that the refusal comes before any open shape is finished or pending work committed.
TEST(Paste, HiddenOrLockedLayerNeitherSwitchesToolsNorPastes)
{
    for (ZnLayerState layer : {ZnLayerState{false, false, false}, ZnLayerState{true, true, false}}) {
        RecordingTargets targets;
        // Tool 1 is not the one paste works with, so a paste that went ahead would have to change
        // it.
        targets.tools.current = 1;
        targets.document.layer = layer;
        ZnApplicationCommands().paste();
        EXPECT_TRUE(targets.log.empty());
        EXPECT_EQ(targets.tools.current, 1);
    }
}

TEST(Paste, FinishesOpenShapesThenPastesWithRectangleSelection)
{
    RecordingTargets targets;
    targets.tools.current = 20;
    targets.tools.existing = {17, 18, 19, 20};
    // The order written here has no effect, as the set is only asked whether it holds an id. Tool
    // 18 exists but is not active, so it gets no line, and the current tool 20 is finished before
    // the switch to 2.
    targets.tools.active = {20, 17, 19};
    ZnApplicationCommands().paste();
    EXPECT_EQ(targets.log,
              (CallLog{"finish shape 17", "finish shape 19", "finish shape 20", "tool 2", "paste with 2"}));
}

TEST(SelectAll, SwitchesToRectangleSelectionUnlessTheSecondSelectionToolIsCurrent)
{
    // With tool 2 already current the switch is still made and logged; only tool 8 is left in
    // place.
    struct {
        int current;
        CallLog expected;
    } cases[] = {
        {1, {"tool 2", "select all with 2"}},
        {2, {"tool 2", "select all with 2"}},
        {8, {"select all with 8"}},
    };
    for (const auto& c : cases) {
        RecordingTargets targets;
        targets.tools.current = c.current;
        // No visibility or lock test for Select All.
        targets.document.layer = ZnLayerState{false, true, false};
        ZnApplicationCommands().selectAll();
        EXPECT_EQ(targets.log, c.expected) << c.current;
    }
}

TEST(CropToSelection, UsesTheCurrentSelectionToolWithoutCommitting)
{
    // Tool 5 stands for a tool that is not a selection tool: nothing is cropped and no other tool
    // is chosen for it.
    struct {
        int current;
        CallLog expected;
    } cases[] = {{8, {"crop to selection with 8"}}, {2, {"crop to selection with 2"}}, {5, {}}};
    for (const auto& c : cases) {
        RecordingTargets targets;
        targets.tools.current = c.current;
        ZnApplicationCommands().cropToSelection();
        EXPECT_EQ(targets.log, c.expected) << c.current;
    }
}

TEST(Rotate, ClockwiseRefreshesAnActiveSymmetryToolCounterClockwiseDoesNot)
{
    RecordingTargets targets;
    targets.tools.existing = {15};
    targets.tools.active = {15};
    ZnApplicationCommands commands;
    commands.rotateCanvasRight();
    commands.rotateCanvasLeft();
    // Both rotations commit first, and the refresh follows the rotation it belongs to.
    EXPECT_EQ(targets.log, (CallLog{"commit", "perform Rotate right", "refresh 15", "commit", "perform Rotate left"}));
}

TEST(Symmetry, TogglesTheFlagAndRefreshesOrActivatesTheTool)
{
    // In the last case there is no symmetry tool, so the flag's own line ends the log; the flag
    // must turn all the same.
    struct {
        std::set<int> existing;
        std::set<int> active;
        const char* last;
    } cases[] = {
        {{15}, {15}, "refresh 15"},
        {{15}, {}, "activate 15"},
        {{}, {}, "toggle symmetry Y"},
    };
    for (const auto& c : cases) {
        RecordingTargets targets;
        targets.tools.existing = c.existing;
        targets.tools.active = c.active;
        ZnApplicationCommands commands;
        commands.toggleSymmetryY();
        EXPECT_EQ(targets.log.front(), "commit");
        EXPECT_EQ(targets.log.back(), c.last);
        // Read back through the window's stored flags, which shows that Y changed and X was left
        // alone.
        EXPECT_TRUE(commands.isSymmetryYOn());
        EXPECT_FALSE(commands.isSymmetryXOn());
    }
}

}  // namespace
