// The enable and check queries of the menu items.
#include "app/commands/application_commands.h"
#include "recording_targets.h"
#include "windows/modeless/editor_controllers.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

// A present document can be saved if it has no path or has changes. With the path "/p/saved.tif",
// 0 changes give false and 1 change gives true.
TEST(CanSave, UntitledOrChangedDocumentsOnly)
{
    struct {
        bool present;
        const char16_t* path;
        int changes;
        bool expected;
    } cases[] = {
        {true, u"", 0, true},               // new untitled document, no change yet
        {true, u"/p/saved.tif", 0, false},  // just saved
        {true, u"/p/saved.tif", 1, true},   // changed after the save
        {false, u"", 0, false},             // no document
    };
    for (const auto& c : cases) {
        // Built anew for each row, so no document state carries over from the row before.
        RecordingTargets targets;
        targets.document.present = c.present;
        targets.document.path = c.path;
        targets.document.changes = c.changes;
        EXPECT_EQ(ZnApplicationCommands().canSave(), c.expected) << narrow(c.path) << " " << c.changes;
    }
}

// Of the three layer flags, the first must be true and the other two false for the layer to take
// paint. Clearing follows that answer exactly, while pasting also needs an image on the clipboard,
// which is why the first two rows differ only in the paste column.
TEST(LayerQueries, PaintableLayerIsVisibleUnlockedAndNotText)
{
    struct {
        ZnLayerState layer;
        bool clipboardImage;
        bool paintable;
        bool paste;
    } cases[] = {
        {{true, false, false}, true, true, true},    {{true, false, false}, false, true, false},
        {{false, false, false}, true, false, false}, {{true, true, false}, true, false, false},
        {{true, false, true}, true, false, false},
    };
    for (const auto& c : cases) {
        RecordingTargets targets;
        targets.document.layer = c.layer;
        targets.services.clipboardImage = c.clipboardImage;
        ZnApplicationCommands commands;
        EXPECT_EQ(commands.isCurrentLayerPaintable(), c.paintable);
        EXPECT_EQ(commands.canClear(), c.paintable);
        EXPECT_EQ(commands.canPaste(), c.paste);
    }
}

TEST(SelectionQueries, OnlySelectionToolsHaveAnActiveSelection)
{
    RecordingTargets targets;
    // Tool 5 is listed as having a selection too, yet must give false below: the query also
    // depends on which tool is current, and 5 is not a selection tool.
    targets.tools.selections = {2, 8, 5};
    ZnApplicationCommands commands;
    for (int tool : {2, 8}) {
        targets.tools.current = tool;
        EXPECT_TRUE(commands.hasActiveSelection()) << tool;
    }
    targets.tools.current = 5;
    EXPECT_FALSE(commands.hasActiveSelection());
    // Having no current tool must also count as having no selection, although the list of
    // selections is unchanged.
    targets.tools.current = kToolNone;
    EXPECT_FALSE(commands.hasActiveSelection());
}

TEST(SelectionQueries, CopyMergedNeedsAnUntransformedSelection)
{
    RecordingTargets targets;
    targets.tools.current = 2;
    targets.tools.selections = {2};
    ZnApplicationCommands commands;
    // The transform is still untouched here, so this is the case that must be allowed.
    EXPECT_TRUE(commands.canCopyMerged());
    // The three matrices are a shift by 3, a quarter turn and a scaling by 2. Each is enough on
    // its own to rule out the merged copy.
    for (ZnAffine moved : {ZnAffine{1, 0, 0, 1, 3, 0}, ZnAffine{0, 1, -1, 0, 0, 0}, ZnAffine{2, 0, 0, 2, 0, 0}}) {
        targets.tools.transform = moved;
        EXPECT_FALSE(commands.canCopyMerged());
        // The selection itself stays active, which shows that the transform alone caused the
        // refusal.
        EXPECT_TRUE(commands.hasActiveSelection());
    }
}

// Starts from defaults that allow adjusting, then breaks one condition at a time.
TEST(AdjustQuery, NeedsAPaintableLayerAnExtentAndNoSelection)
{
    RecordingTargets targets;
    ZnApplicationCommands commands;
    EXPECT_TRUE(commands.canAdjustImage());
    targets.document.depth = 0;
    EXPECT_FALSE(commands.canAdjustImage());
    // The depth is restored first, so that the selection is the only reason left for the last
    // refusal.
    targets.document.depth = 1;
    targets.tools.current = 8;
    targets.tools.selections = {8};
    EXPECT_FALSE(commands.canAdjustImage());
}

// Stands in for a real editor window and keeps just its visibility, which the test reads directly.
class CountingEditor : public ZnEditorController {
public:
    bool isShown() override { return shown; }
    void show() override { shown = true; }
    void hide() override { shown = false; }
    bool shown = false;
};

// The pane toggles on each call, but the palette takes part only while QMP_SHOW_PALETTE_UI is set.
// Both variables are cleared first, because values from the surrounding environment would change
// the outcome.
TEST(PanelCommands, PaneAndForcedPaletteToggleTogether)
{
    RecordingTargets targets;
    CountingEditor pane, palette;
    ZnEditorControllers& editors = ZnEditorControllers::installed();
    editors.toolPane = &pane;
    editors.toolPalette = &palette;
    ZnApplicationCommands commands;

    ::unsetenv("QMP_HIDE_PANE_UI");
    ::unsetenv("QMP_SHOW_PALETTE_UI");
    commands.toggleToolbar();
    EXPECT_TRUE(pane.shown);
    EXPECT_FALSE(palette.shown);
    EXPECT_TRUE(commands.isToolbarShown());

    ::setenv("QMP_SHOW_PALETTE_UI", "1", 1);
    // Each editor flips its own state: the pane goes from shown to hidden, while the palette, left
    // out of the first call, goes from hidden to shown.
    commands.toggleToolbar();
    EXPECT_FALSE(pane.shown);
    EXPECT_TRUE(palette.shown);
    // The installed controllers are shared and point to the two local editors, so they are reset
    // before those go out of scope.
    editors = ZnEditorControllers();
}

TEST(RecordingQueries, FollowTheActionManager)
{
    RecordingTargets targets;
    ZnApplicationCommands commands;
    EXPECT_TRUE(commands.canStartRecording());
    EXPECT_FALSE(commands.canStopRecordingOrPlayback());
    EXPECT_FALSE(commands.canPlayRecording());
    commands.startRecording();
    // Gives the recording an action to hold, so that it can be played once it is stopped.
    commands.fileNew();
    EXPECT_FALSE(commands.canStartRecording());
    EXPECT_TRUE(commands.canStopRecordingOrPlayback());
    // Still false although an action was just submitted, because recording is under way.
    EXPECT_FALSE(commands.canPlayRecording());
    commands.stopRecordingOrPlayback();
    EXPECT_TRUE(commands.canPlayRecording());
    // The stop command sets this flag even when it ended a recording and nothing was playing.
    EXPECT_TRUE(commands.isStopPlaybackRequested());
}

TEST(ViewQueries, PassTheViewAndLayerPaneAnswersThrough)
{
    RecordingTargets targets;
    ZnApplicationCommands commands;
    // The rondel counts as shown whenever the nub is not, and the nub is off by default.
    EXPECT_TRUE(commands.isRondelShown());
    targets.window.nub = true;
    EXPECT_FALSE(commands.isRondelShown());
    // The opposite answers for 593 and 592 show that each query passes its own number to the
    // window.
    EXPECT_TRUE(commands.layerMarkingCommandEnabled593());
    EXPECT_FALSE(commands.layerMarkingCommandEnabled592());
    commands.toggleCoordinateSystems();
    EXPECT_TRUE(commands.areCoordinateSystemsShown());
    commands.togglePresentationMode();
    EXPECT_TRUE(commands.isPresentationMode());
}

}  // namespace
