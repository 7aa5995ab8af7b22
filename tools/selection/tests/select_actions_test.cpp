// The selection tools' recorded actions: a recorded selection replays to
// the same pixels, the selection events do their steps when an action is
// replayed, the drag flag spans the activation, and committing pending
// work goes through a recorded commit.
#include "tools/selection/tests/select_fixture.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "services/actions/action_manager.h"
#include "tools/selection/select_actions.h"
#include "tools/selection/xform_selection.h"

using namespace select_test;

namespace {

constexpr std::uint32_t kBlue = 0xFFFF0000u;

class SelectActions : public SelectFixture {
protected:
    SelectActions()
    {
        setSelectionClipboard(&clipboard);
        paintRedSquare();
    }
    ~SelectActions() override { setSelectionClipboard(nullptr); }
    static std::pair<float, float> view(float x, float y)
    {
        imageToView(x, y);
        return {x, y};
    }
    std::string lastGroupName() const
    {
        kyUndo::Manager* undo = kyUndo::Manager::global();
        kyUndo::Group* last = undo->groupCount(false) > 0 ? undo->groupAt(-1) : nullptr;
        return last ? last->name() : "";
    }
    KeptClipboard clipboard;
    kyActionManager& actions = kyActionManager::instance();
};

TEST_F(SelectActions, ARecordedSelectLiftMoveAndCommitReplaysToTheSameLayer)
{
    tools->setCurrentTool(kBrushToolId);
    const std::vector<std::uint32_t> before = layerPixels();
    actions.startRecording();
    tools->setCurrentTool(kRectSelectToolId);
    selectAroundTheSquare();
    ASSERT_EQ(tool()->selectionState(), 4);
    moveBy(10, 5);
    // Deactivation commits the moved selection through its recorded event.
    tools->setCurrentTool(kBrushToolId);
    actions.stopRecording();
    ASSERT_EQ(paint.GetLayerCount(stack), 1);
    const std::vector<std::uint32_t> recorded = layerPixels();
    ASSERT_NE(recorded, before);

    // The picture as it was before the recording.
    const ilTile whole(0, 0, 0, kSide, kSide, 1);
    paint.GetCurrentLayerImage(stack)->writeTile(whole, before.data(), whole);
    kyActionPlaybackResult result;
    ASSERT_TRUE(actions.play(result));
    EXPECT_EQ(result.failureCount(), 0);
    EXPECT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_TRUE(layerPixels() == recorded) << "the replay gives the same pixels";
    EXPECT_EQ(tool()->selectionState(), 0);
}

TEST_F(SelectActions, AReplayedLassoActionPastesAtItsPasteEvent)
{
    ilImageRef blue(new ilMBMemoryImg(ilSize(10, 10, 1, 4), ilUInt8, ilInterleaved));
    std::vector<std::uint32_t> pixels(100, kBlue);
    const ilTile whole(0, 0, 0, 10, 10, 1);
    blue->writeTile(whole, pixels.data(), whole);
    clipboard.kept = blue;
    tools->setCurrentTool(kBrushToolId);
    ZnLassoAction recorded(false);
    recorded.addEvent(new ZnSimpleFloatEvent(kPointActivate, 0, 0));
    recorded.addEvent(new ZnSelectEvent(kSelectPaste, 0, 0));
    auto* lasso = dynamic_cast<ZnSelect*>(tools->toolById(kLassoToolId));
    ASSERT_NE(lasso, nullptr);
    EXPECT_TRUE(lasso->isFloating()) << "pasted when the event was handled";
    EXPECT_EQ(paint.GetLayerCount(stack), 2);
    EXPECT_TRUE(actions.isInteractionActive()) << "the drag flag holds from the activation";
    recorded.addEvent(new ZnSimpleFloatEvent(kPointDeactivate, 0, 0));
    EXPECT_FALSE(actions.isInteractionActive()) << "and ends with the deactivation";
    EXPECT_EQ(paint.GetLayerCount(stack), 1) << "the paste merged at the deactivation";

    // Replayed with playback stopped: the drag flag carries the replay
    // from the activation to the deactivation, and no further.
    clearLayer();
    const std::vector<std::uint32_t> before = layerPixels();
    const auto [x, y] = view(100, 100);
    recorded.addEvent(new ZnSimpleFloatEvent(kPointPenDown, x, y));
    ASSERT_EQ(lasso->selectionState(), 1);
    lasso->reset();
    actions.setInteractionActive(true);
    ASSERT_TRUE(recorded.perform());
    EXPECT_FALSE(actions.isInteractionActive());
    EXPECT_NE(layerPixels(), before) << "pasted and merged again";
    EXPECT_EQ(lasso->selectionState(), 0) << "the press after the deactivation was not replayed";
}

TEST_F(SelectActions, PendingWorkIsCommittedThroughARecordedCommit)
{
    selectAroundTheSquare();
    ASSERT_EQ(tool()->selectionState(), 4);
    tools->finishPendingOperations(1);
    EXPECT_EQ(tool()->selectionState(), 0);
    EXPECT_EQ(paint.GetLayerCount(stack), 1);
    EXPECT_EQ(lastGroupName(), "Commit");

    // The main window's requests are recorded events that do the step.
    clipboard.kept = paint.GetCurrentLayerImage(stack);
    tool()->requestSelectAll();
    EXPECT_EQ(tool()->selectionState(), 4);
    EXPECT_EQ(lastGroupName(), "SelectAll");
    tool()->requestPaste();
    EXPECT_TRUE(tool()->isFloating());
    EXPECT_EQ(lastGroupName(), "Paste");
}

}  // namespace
