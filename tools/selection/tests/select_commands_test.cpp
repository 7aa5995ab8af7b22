// Select all and clear: the whole-canvas polygon and box, and clearing the
// selected pixels only, or the whole layer without a selection, as one
// undo step each.
#include "tools/selection/tests/select_fixture.h"

#include "actions/undo/layer_commands.h"
#include "canvas/document/edit_actions.h"
#include "platform/w32/core/message_beep.h"

#include <vector>

using namespace select_test;

namespace {

class SelectCommands : public SelectFixture {
protected:
    std::uint32_t pixel(int x, int y) const
    {
        std::uint32_t value = 0;
        const ilTile one(x, y, 0, 1, 1, 1);
        paint.GetCurrentLayerImage(stack)->readTile(one, &value, one);
        return value;
    }
    int groups() const { return kyUndo::Manager::global()->groupCount(false); }
};

TEST_F(SelectCommands, SelectAllTakesTheWholeCanvas)
{
    select(20, 20, 60, 60);
    const int before = groups();
    tool()->selectAll();
    EXPECT_EQ(groups(), before + 1);
    ilTile box;
    ASSERT_TRUE(tool()->selectionBox(&box));
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.nx, kSide);
    EXPECT_EQ(box.ny, kSide);
    int n = 0;
    const tools::SelectionPoint* p = tool()->points(&n);
    ASSERT_EQ(n, 4);
    const float s = float(kSide);
    const tools::SelectionPoint expected[] = {{0, s}, {s, s}, {s, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i].x, expected[i].x) << i;
        EXPECT_EQ(p[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(std::string(kyUndo::Manager::global()->groupAt(-1)->name()), "SelectAll");
}

TEST_F(SelectCommands, ClearWithASelectionClearsOnlyInside)
{
    select(40, 40, 120, 100);
    ilTile box;
    ASSERT_TRUE(tool()->selectionBox(&box));
    const int before = groups();
    tool()->clear();
    EXPECT_EQ(groups(), before + 1);
    EXPECT_EQ(std::string(kyUndo::Manager::global()->groupAt(-1)->name()), "Clear");
    EXPECT_EQ(pixel(box.x + box.nx / 2, box.y + box.ny / 2), 0u);
    EXPECT_EQ(pixel(box.x + 2, box.y + 2), 0u);
    EXPECT_EQ(pixel(box.x - 5, box.y + box.ny / 2), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(box.x + box.nx + 5, box.y + 5), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(5, 5), 0xFFFFFFFFu);
    EXPECT_FALSE(tool()->hasSelection());
}

TEST_F(SelectCommands, ClearWithoutASelectionClearsTheLayer)
{
    // A selection that ended leaves no mask behind.
    select(40, 40, 120, 100);
    select(10, 10, 10, 10);
    ASSERT_FALSE(tool()->hasSelection());
    tool()->clear();
    EXPECT_EQ(pixel(5, 5), 0u);
    EXPECT_EQ(pixel(80, 70), 0u);
    EXPECT_EQ(pixel(kSide - 1, kSide - 1), 0u);
}

}  // namespace

namespace {

// A clear of a plain selection refused page memory from each allocation on
// in turn: a selection the paint core could not commit afterwards (it told
// the user) stays; one that ends leaves the paint core's selection
// committed.
TEST_F(SelectCommands, AClearWhoseSelectionCannotBeCommittedKeepsIt)
{
    tool()->toggleTransformMode(0, 0);
    const std::vector<std::uint32_t> white(std::size_t(kSide) * kSide, kWhite);
    const ilTile whole(0, 0, 0, kSide, kSide, 1);
    int kept = 0;
    for (int refusals = 0; refusals < 200; ++refusals) {
        SCOPED_TRACE(refusals);
        paint.GetCurrentLayerImage(stack)->writeTile(whole, white.data(), whole);
        select(40, 40, 120, 100);
        ASSERT_TRUE(tool()->hasSelection());
        ilTile box;
        ASSERT_TRUE(tool()->selectionBox(&box));
        refusingFrom(refusals, [&] { tool()->clear(); });
        if (tool()->hasSelection()) {
            ++kept;
            continue;
        }
        EXPECT_TRUE(selectionCommitted());
        if (HasFailure())
            return;
        // Cleared whole: the refusals came too late to stop anything.
        if (pixel(box.x + box.nx / 2, box.y + box.ny / 2) == 0u && pixel(5, 5) == kWhite && refusals > 0)
            break;
    }
    EXPECT_GT(kept, 0);
}

// A clear of a plain selection whose mask cannot be made for want of page
// memory clears nothing: the old mask would choose what goes. The selection
// stays, the history has no step of it, and the user is told once (the
// paint core tells with a beep).
TEST_F(SelectCommands, AClearWhoseMaskCannotBeMadeClearsNothing)
{
    tool()->toggleTransformMode(0, 0);
    select(40, 40, 120, 100);
    ASSERT_TRUE(tool()->isPlainSelection());
    const int before = groups();
    const bool inPlay = paint.IsSelectionActive(stack);
    w32::detail::forgetBeeps();
    SwapEverythingOut();
    refusingFrom(0, [&] { tool()->clear(); });
    EXPECT_EQ(messages.size() + w32::detail::beepsSoFar().size(), 1u);
    EXPECT_TRUE(tool()->isPlainSelection());
    EXPECT_EQ(groups(), before);
    EXPECT_EQ(pixel(80, 70), kWhite);
    EXPECT_EQ(pixel(5, 5), kWhite);
    EXPECT_EQ(paint.IsSelectionActive(stack), inPlay);
    // With memory the same clear goes through.
    tool()->clear();
    EXPECT_EQ(pixel(80, 70), 0u);
    EXPECT_EQ(pixel(5, 5), kWhite);
    EXPECT_FALSE(tool()->hasSelection());
}

TEST_F(SelectCommands, TheClearEditReachesTheRectangleSelection)
{
    tool()->toggleTransformMode(0, 0);
    select(40, 40, 120, 100);
    ilTile box;
    ASSERT_TRUE(tool()->selectionBox(&box));
    EXPECT_EQ(selectionEditTool(), kRectSelectToolId);
    // No clipboard takes the copy here, so cut keeps the pixels.
    ZnCutAction().perform();
    EXPECT_EQ(pixel(box.x + box.nx / 2, box.y + box.ny / 2), 0xFFFFFFFFu);
    ZnClearAction().perform();
    EXPECT_EQ(pixel(box.x + box.nx / 2, box.y + box.ny / 2), 0u);
    EXPECT_EQ(pixel(5, 5), 0xFFFFFFFFu);
}

}  // namespace

namespace {

TEST_F(SelectCommands, CropToSelectionCutsTheCanvasToTheBoxInOneStep)
{
    select(40, 40, 120, 100);
    ilTile box;
    ASSERT_TRUE(tool()->selectionBox(&box));
    const int before = groups();
    tool()->cropToSelection();
    EXPECT_EQ(groups(), before + 1);
    EXPECT_EQ(std::string(kyUndo::Manager::global()->groupAt(-1)->name()), "Crop");
    int x = 0, y = 0, w = 0, h = 0;
    paint.GetCanvasSize(&x, &y, &w, &h, -2);
    EXPECT_EQ(w, box.nx);
    EXPECT_EQ(h, box.ny);
    EXPECT_FALSE(tool()->hasSelection());

    ASSERT_TRUE(kyUndo::Manager::global()->undoIt(nullptr));
    paint.GetCanvasSize(&x, &y, &w, &h, -2);
    EXPECT_EQ(w, kSide);
    EXPECT_EQ(h, kSide);
    EXPECT_TRUE(tool()->hasSelection());
}

TEST_F(SelectCommands, CropWithoutASelectionDoesNothing)
{
    const int before = groups();
    tool()->cropToSelection();
    EXPECT_EQ(groups(), before);
    int x = 0, y = 0, w = 0, h = 0;
    paint.GetCanvasSize(&x, &y, &w, &h, -2);
    EXPECT_EQ(w, kSide);
}

TEST_F(SelectCommands, ARememberedSelectionComesBackAndUndoesWithTheLayerOperationInOneStep)
{
    select(40, 40, 120, 100);
    ASSERT_EQ(tool()->selectionState(), 4);
    ilTile box;
    ASSERT_TRUE(tool()->selectionBox(&box));
    const int steps = kyUndo::Manager::global()->groupCount(true);

    tool()->rememberSelection();
    ASSERT_TRUE(tool()->hasRememberedSelection());
    // What the layer panel does around a press on a layer row: the floating
    // selection is committed, the layer operation runs in a step of its own.
    hoverAt(195, 195);
    press(195, 195);
    release(195, 195);
    ASSERT_EQ(tool()->selectionState(), 0);
    ASSERT_TRUE(performLayerTransparency(0.5f, 1.0f, paint.GetCurrentLayerPosition(stack), nullptr, false));
    tool()->restoreRememberedSelection();
    EXPECT_FALSE(tool()->hasRememberedSelection());
    EXPECT_EQ(tool()->selectionState(), 4) << "lifted again";
    ilTile again;
    ASSERT_TRUE(tool()->selectionBox(&again));
    EXPECT_EQ(again.x, box.x);
    EXPECT_EQ(again.nx, box.nx);
    EXPECT_EQ(kyUndo::Manager::global()->groupCount(true), steps + 1) << "one user step";

    // One undo takes the restore, the layer operation and the commit back.
    ASSERT_TRUE(kyUndo::Manager::global()->undoIt(nullptr));
    EXPECT_FLOAT_EQ(paint.GetLayerOpacity(-2, stack), 1.0f);
    EXPECT_EQ(tool()->selectionState(), 4);
}

TEST_F(SelectCommands, ThroughTheToolManagerASelectionFollowsThePressedLayerRow)
{
    // A second, empty layer above the painted one becomes current.
    paint.AddLayer(nullptr, nullptr, 0, 0, 1, stack, 0, 0, 0, paintcore::LayerStack::kCurrent, 1, 0, 0);
    ASSERT_EQ(paint.GetLayerCount(stack), 2);
    select(40, 40, 120, 100);
    ASSERT_EQ(tool()->selectionState(), 4);
    ASSERT_EQ(paint.GetLayerCount(stack), 3);
    const int steps = kyUndo::Manager::global()->groupCount(true);

    // The layer panel's press on the lower row: remember, commit, choose
    // the row, restore.
    tools->rememberSelection();
    tools->finishPendingOperations(1);
    ASSERT_EQ(paint.GetLayerCount(stack), 2) << "committed on the upper layer";
    paint.SetCurrentLayer(1, stack, 1, 0);
    tools->restoreRememberedSelection();
    EXPECT_EQ(tool()->selectionState(), 4) << "lifted from the lower layer";
    EXPECT_EQ(paint.GetLayerCount(stack), 3);
    EXPECT_EQ(paint.GetCurrentLayerPosition(stack), 2) << "the floating layer above its source";
    EXPECT_EQ(kyUndo::Manager::global()->groupCount(true), steps + 1) << "one user step";

    // Onto a layer that takes no paint the selection is forgotten.
    tools->rememberSelection();
    tools->finishPendingOperations(1);
    tools->discardRememberedSelection();
    EXPECT_FALSE(tool()->hasRememberedSelection());
    EXPECT_EQ(tool()->selectionState(), 0);
}

TEST_F(SelectCommands, NothingRememberedRestoresNothing)
{
    const int groups = kyUndo::Manager::global()->groupCount(false);
    tool()->rememberSelection();  // no selection
    EXPECT_FALSE(tool()->hasRememberedSelection());
    tool()->restoreRememberedSelection();
    EXPECT_EQ(kyUndo::Manager::global()->groupCount(false), groups);
    EXPECT_EQ(tool()->selectionState(), 0);
}

}  // namespace
