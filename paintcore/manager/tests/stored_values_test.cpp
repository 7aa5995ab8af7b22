// Values callers keep with a stack or a layer through the facade, and the
// entries that only resolve their stack.

#include "paintcore/manager/tests/layer_ops_fixture.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

namespace paintcore {
namespace {

using StoredValuesTest = LayerOpsTest;

TEST_F(StoredValuesTest, AnEmptySlotGivesZeroAndNull)
{
    const int32_t record[4] = {1, 2, 3, 4};
    const int empty = 9;
    // The setters for the mark byte and the record return their argument even though nothing is
    // stored, so their result is no sign of success. The outline flag's setter returns the stack
    // instead, which is null here.
    EXPECT_EQ(manager.SetLayerMarkByte(7, 1, empty), 7);
    EXPECT_EQ(manager.GetLayerMarkByte(1, empty), 0);
    EXPECT_FALSE(manager.QueryLayerImages(1, empty));
    EXPECT_EQ(manager.SetStackRecord(record, empty), record);
    EXPECT_FALSE(manager.NoOpLayerQuery(empty));
    EXPECT_EQ(manager.SetSelectionOutlineFlag(1, empty), nullptr);
    EXPECT_EQ(manager.GetSelectionOutlineFlag(empty), 0);
    manager.SetStackViewOption(1, empty);
    EXPECT_EQ(manager.GetStackViewOption(empty), 0);
    EXPECT_EQ(manager.GetStackCanvasSource(empty), nullptr);
    EXPECT_EQ(host.countCalls("viewOption"), 0);
}

TEST_F(StoredValuesTest, ValuesBelongToTheirLayerAndStack)
{
    Add(0);
    Add(0);
    // Only the layer at position 2 is marked; position 1 must still read 0.
    EXPECT_EQ(manager.SetLayerMarkByte(7, 2, -2), 7);
    EXPECT_EQ(manager.GetLayerMarkByte(2, -2), 7);
    EXPECT_EQ(manager.GetLayerMarkByte(1, -2), 0);
    // The byte follows the layer when it moves.
    manager.SetCurrentLayer(2, -2, 0, 0);
    // The marked layer goes from position 2 to position 1, so the 7 is now read at 1.
    manager.MoveCurrentLayerTo(1);
    EXPECT_EQ(manager.GetLayerMarkByte(1, -2), 7);
    EXPECT_TRUE(manager.QueryLayerImages(1, -2));
    EXPECT_TRUE(manager.NoOpLayerQuery(-2));
    // Written through -2 and read back through 0, which name the same stack here.
    EXPECT_EQ(manager.SetSelectionOutlineFlag(1, -2), &Stack());
    EXPECT_EQ(manager.GetSelectionOutlineFlag(0), 1);

    // A new stack in the slot starts from zero.
    manager.SetStackViewOption(1, 0);
    // The assertion that slot 0 is handed out again matters: the zeros below then show that the
    // values went away with the old stack and were not kept by slot number.
    manager.DeleteLayerStack(0);
    ASSERT_EQ(manager.CreateLayerStack(nullptr), 0);
    EXPECT_EQ(manager.GetSelectionOutlineFlag(0), 0);
    EXPECT_EQ(manager.GetStackViewOption(0), 0);
}

TEST_F(StoredValuesTest, AChangedViewOptionReachesTheHostOnce)
{
    Add(0);
    manager.SetStackViewOption(1, -2);
    // Going from 0 to 1 tells the host, repeating 1 does not, and going back to 0 does, which
    // gives two calls in total.
    manager.SetStackViewOption(1, -2);
    EXPECT_EQ(manager.GetStackViewOption(-2), 1);
    EXPECT_EQ(host.countCalls("viewOption"), 1);
    manager.SetStackViewOption(0, -2);
    EXPECT_EQ(host.countCalls("viewOption"), 2);
}

TEST_F(StoredValuesTest, TheFeatherRedrawsOnlyAShownSelection)
{
    Add(0);
    static uint32_t word = 0xff000000u;
    ilImageRef picture(new ilMBMemoryImg(&word, ilSize(1, 1, 1, 4), ilUInt8, ilInterleaved));
    manager.SetSelectionLayerActive(-2, 0);
    // The picture serves as a marker in the cache: if it is still there after the feather is set,
    // no redraw was asked for.
    manager.SetCachedComposite(picture.get(), -2);
    manager.SetSelectionFeather(2.0f, -2);
    EXPECT_EQ(manager.GetCachedComposite(-2), picture.get());
    manager.SetSelectionLayerActive(-2, 1);
    // The marker is put back after the selection becomes active, so that only the feather call can
    // account for its loss. The feather is 2.0 both times, so even an unchanged value drops the
    // composite of a shown selection.
    manager.SetCachedComposite(picture.get(), -2);
    manager.SetSelectionFeather(2.0f, -2);
    EXPECT_EQ(manager.GetCachedComposite(-2), nullptr);
}

TEST_F(StoredValuesTest, PositionFlagAndScaledImagesOfALayer)
{
    const int handle = Add(0);
    Paint(handle, ilTile(0, 0, 0, 8, 8, 1), 0xff0000ffu);
    manager.SetLayerPosition(3.0f, 4.0f, 1, 1, -2);
    PaintManager::LayerCanvasPosition placed;
    manager.GetLayerCanvasPosition(&placed, 1, -2);
    EXPECT_EQ(placed.flag, 1);
    // The thumbnail is marked out of date first, so the two ways of getting a scaled image are
    // compared while an update is pending.
    manager.MarkLayerThumbnailDirty(handle, -2);
    ilImageRef flushed, plain;
    // Both results are asserted because their pixels are read next. At half scale the 8 by 8 paint
    // shrinks to 4 by 4, so the compared box takes in more than the paint.
    ASSERT_NE(manager.GetScaledLayerImageFlushed(flushed, handle, -2, 0.5f), nullptr);
    ASSERT_NE(manager.GetScaledLayerImage(plain, handle, -2, 0.5f), nullptr);
    EXPECT_EQ(PixelsOf(flushed.get(), ilTile(0, 0, 0, 8, 8, 1)), PixelsOf(plain.get(), ilTile(0, 0, 0, 8, 8, 1)));
}

}  // namespace
}  // namespace paintcore
