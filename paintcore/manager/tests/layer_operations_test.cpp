// Adding, deleting, merging and addressing layers through the facade, with
// the undo records each change leaves.

#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/manager/tests/layer_ops_fixture.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <cstdlib>
#include <functional>

namespace paintcore {
namespace {

// Words hold alpha in the top byte, then blue, green and red, so red is the lowest byte.
constexpr uint32_t kRed = 0xff0000ffu;
constexpr uint32_t kBlue = 0xffff0000u;

TEST_F(LayerOpsTest, AddingReturnsTheHandleAndMovesTheLayerOnlyForAnOffset)
{
    // Layers of another stack first, so that handles and positions differ.
    ASSERT_EQ(manager.CreateLayerStack(nullptr), 1);
    Add(0);
    Add(0);
    // Add works on the current stack, so slot 0 must be current again before the layers under test
    // are added.
    manager.SetCurrentLayerStack(0);
    const int first = Add();
    // The same arguments as Add passes except for the eighth, an x offset of 10.
    const int second = manager.AddLayer(nullptr, nullptr, 0, 0, 1, -2, 0, 10, 0, -2, 1, 0, 1);
    // Handles, not positions: the second layer sits at position 2.
    EXPECT_EQ(manager.GetLayerHandle(1, 0), first);
    EXPECT_EQ(manager.GetLayerHandle(2, 0), second);
    EXPECT_NE(second, 2);
    int x = -1, y = -1;
    manager.GetLayerOffset(&x, &y, 1, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    manager.GetLayerOffsetByHandle(&x, &y, second);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 0);
    // One record for each of the two recorded adds; creating stack 1 and filling it with Add(0)
    // left none.
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"SidLayerStack", "SidLayerStack"}));
    // Without the record flag nothing is recorded.
    Add(0);
    EXPECT_EQ(RecordCount(), 2);
}

// A layer added from a picture, or a duplicate, whose copy finds no page
// memory from any allocation on adds no layer and no undo step; with memory
// each goes through.
TEST_F(LayerOpsTest, ALayerWhoseCopyFailsIsNotAddedAndRecordsNothing)
{
    const int first = Add();
    Paint(first, ilTile(3, 4, 0, 150, 140, 1), 0xff0000ffu);
    ilImageRef picture(NewSmartImage(4, 0));
    FillBoxWith(picture.get(), ilTile(5, 6, 0, 140, 130, 1), 0xff00ff00u);
    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    // Each run answers false when it was refused, which is what keeps RefuseMemoryUntilDone trying
    // with a later allocation.
    const Case cases[] = {
        {"picture", [&] { return manager.AddLayer(picture.get(), nullptr, 0, 0, 1, -2, 0, 0, 0, -2, 1, 0, 0) != -1; }},
        {"duplicate", [&] { return manager.DuplicateCurrentLayer(1, -2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, because the redo at the end of the first leaves its added
        // layer in the stack.
        const StackState before = Snapshot();
        const int newest = NewestRecord();
        // The picture is handed over as well so that its pages are pinned; otherwise they could be
        // evicted to supply the memory being refused.
        const int refusals = RefuseMemoryUntilDone(
            c.run,
            [&](int n) {
                EXPECT_TRUE(Snapshot() == before) << n;
                EXPECT_EQ(NewestRecord(), newest) << n;
                // Stops the attempts at the first failed check instead of repeating the same
                // failure for later allocations.
                return !HasFailure();
            },
            picture.get());
        // At least one attempt must have been refused, or the checks above never ran; the -1 for
        // giving up fails here too.
        EXPECT_GT(refusals, 0);
        EXPECT_EQ(Stack().GetLayerCount(), int(before.layers.size()) + 1);
        EXPECT_NE(NewestRecord(), newest);
        EXPECT_TRUE(Undo());
        EXPECT_TRUE(Snapshot() == before);
        EXPECT_TRUE(Redo());
    }
}

TEST_F(LayerOpsTest, PicturesBeyondTheSizeLimitsMakeNoLayer)
{
    // The first limit is on a side and the second on the pixel count. 101 x 2 is only 202 pixels
    // but too wide; 100 x 51 has an allowed width but 5100 pixels.
    manager.SetImageSizeLimits(100, 5000);
    std::vector<uint32_t> pixels(size_t(101) * 2, kRed);
    ilImageRef wide(new ilMBMemoryImg(pixels.data(), ilSize(101, 2, 1, 4), ilUInt8, ilInterleaved));
    EXPECT_EQ(manager.AddLayer(wide.get(), nullptr, 0, 0, 1, -2, 0, 0, 0, -2, 1, 0, 1), -1);
    std::vector<uint32_t> many(size_t(100) * 51, kRed);
    ilImageRef large(new ilMBMemoryImg(many.data(), ilSize(100, 51, 1, 4), ilUInt8, ilInterleaved));
    EXPECT_EQ(manager.AddLayer(large.get(), nullptr, 0, 0, 1, -2, 0, 0, 0, -2, 1, 0, 1), -1);
    EXPECT_EQ(manager.GetLayerCount(0), 0);
    EXPECT_EQ(RecordCount(), 0);

    // A width of exactly 100 is still accepted, so the side limit is inclusive. The 200 pixels
    // come from the 202 words filled above.
    ilImageRef fits(new ilMBMemoryImg(pixels.data(), ilSize(100, 2, 1, 4), ilUInt8, ilInterleaved));
    const int handle = manager.AddLayer(fits.get(), nullptr, 0, 0, 1, -2, 0, 0, 0, -2, 1, 0, 1);
    // Fatal, because Pixel dereferences the layer it looks up without checking that one was found.
    ASSERT_NE(handle, -1);
    EXPECT_EQ(Pixel(handle, 99, 1), kRed);
}

TEST_F(LayerOpsTest, DeletingTheOnlyLayerClearsItAndOtherwiseRemovesIt)
{
    const int only = Add();
    Paint(only, ilTile(0, 0, 0, 8, 8, 1), kRed);
    // The argument names the stack, not the layer. The last layer keeps its handle and loses its
    // pixels, so the history gets a stroke record rather than a stack record.
    manager.DeleteLayer(0);
    EXPECT_EQ(manager.GetLayerCount(0), 1);
    EXPECT_EQ(Pixel(only, 4, 4), 0u);
    EXPECT_EQ(RecordNames().back(), "SidStroke");

    Add();
    // The layer just added is the current one, so it is the one removed and the first handle is
    // left at position 1.
    manager.DeleteLayer(-2);
    EXPECT_EQ(manager.GetLayerCount(0), 1);
    EXPECT_EQ(manager.GetLayerHandle(1, 0), only);
    EXPECT_EQ(RecordNames().back(), "SidLayerStack");
}

TEST_F(LayerOpsTest, HandlesAreFoundInTheStackThatHoldsThem)
{
    Add();
    ASSERT_EQ(manager.CreateLayerStack(nullptr), 1);
    const int other = Add();
    // The handle belongs to stack 1 but slot 0 is passed: the setters and getters follow the
    // handle, and asking with slot 1 gives the same answer.
    manager.SetLayerBlendMode(2, other, 0);
    manager.SetLayerXmlMetadata("<x/>", other, 0);
    EXPECT_EQ(manager.GetLayerBlendMode(other, 0), 2);
    EXPECT_STREQ(manager.GetLayerXmlMetadata(other, 0), "<x/>");
    EXPECT_EQ(manager.GetLayerBlendMode(other, 1), 2);

    int position = 0, stackIndex = 0;
    // An unknown handle overwrites both outputs, so a caller must test the position for -1 before
    // using the stack index.
    manager.FindLayerPosition(987654, &position, &stackIndex);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(stackIndex, 511);
}

TEST_F(LayerOpsTest, BlendModesOutsideTheKnownFiveAreStoredAsNormal)
{
    const int handle = Add();
    // 4 is the last accepted mode, and 5 and -1 lie just outside. Going from 4 to 5 shows that a
    // bad mode resets the stored one to 0 instead of leaving it, and the final 1 that a good mode
    // is still taken afterwards.
    for (const int mode : {4, 5, -1, 1000, 1}) {
        manager.SetLayerBlendMode(mode, handle, -2);
        EXPECT_EQ(manager.GetLayerBlendMode(handle, -2), mode >= 0 && mode <= 4 ? mode : 0) << mode;
    }
}

TEST_F(LayerOpsTest, EveryGetterIsNeutralOnAnEmptySlot)
{
    // A layer in slot 0 makes sure that the getters do not fall back to the current stack when
    // slot 7 is empty.
    Add();
    const int slot = 7;
    // The offset getter leaves its outputs alone when there is no layer, so a caller must set them
    // beforehand.
    int x = 3, y = 4;
    manager.GetLayerOffset(&x, &y, 1, slot);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(manager.GetLayerOpacity(1, slot), -1.0f);
    EXPECT_EQ(manager.GetLayerHandle(1, slot), -1);
    EXPECT_EQ(manager.GetLayerName(1, slot), nullptr);
    EXPECT_EQ(manager.GetLayerCount(slot), 0);
    EXPECT_EQ(manager.GetCurrentLayerPosition(slot), -1);
    EXPECT_EQ(manager.GetTopLayerHandle(slot), -1);
    EXPECT_EQ(manager.GetBottomLayerHandle(slot), -1);
    EXPECT_EQ(manager.GetSelectionLayerHandle(slot), -1);
    EXPECT_FALSE(manager.IsLayerVisible(1, slot));
    EXPECT_FALSE(manager.IsLayerLocked(1, slot));
    EXPECT_FALSE(manager.IsLayerActive(1, slot));
    EXPECT_FALSE(manager.IsMaskLayer(1, slot));
    EXPECT_FALSE(manager.GetLayerEditorFlag(1, slot));
    EXPECT_EQ(manager.GetPreserveTransparency(1, slot), 0);
    EXPECT_EQ(manager.GetLayerColorTag(1, slot), 0);
    EXPECT_EQ(manager.GetLayerFlags(-2, slot), 0u);
    EXPECT_EQ(manager.GetLayerBlendMode(-2, slot), 0);
    EXPECT_EQ(manager.GetLayerXmlMetadata(-2, slot), nullptr);
    EXPECT_EQ(manager.GetStackXmlMetadata(slot), nullptr);
    EXPECT_EQ(manager.GetCurrentLayerImage(slot), nullptr);
    EXPECT_EQ(manager.GetLayerThumbnailImage(-2, slot), nullptr);
    EXPECT_EQ(manager.AddLayer(nullptr, nullptr, 0, 0, 1, slot, 0, 0, 0, -2, 1, 0, 1), -1);
    EXPECT_EQ(manager.GetLayerTextObj(123456), nullptr);
    // Starts as a tile of one pixel, so the emptiness checked below has to come from the call.
    ilTile bounds(1, 1, 1, 1, 1, 1);
    manager.GetLayerBounds(&bounds, 123456);
    EXPECT_TRUE(bounds.empty());
}

TEST_F(LayerOpsTest, PropertiesAreStoredWithTheirLimits)
{
    const int handle = Add();
    // Names are cut to 127 characters, and a null name is stored as a fixed placeholder instead of
    // being ignored.
    manager.SetLayerName(std::string(200, 'n').c_str(), 1, 0);
    EXPECT_EQ(std::string(manager.GetLayerName(1, 0)), std::string(127, 'n'));
    manager.SetLayerName(nullptr, 1, 0);
    EXPECT_STREQ(manager.GetLayerName(1, 0), "__NULL LAYER NAME__");
    manager.SetLayerColorTag(5, 1, 0);
    // A tag out of range is ignored and the 5 stays, unlike a blend mode, which falls back to 0.
    manager.SetLayerColorTag(8, 1, 0);
    EXPECT_EQ(manager.GetLayerColorTag(1, 0), 5);
    manager.SetLayerOpacity(0.25f, 1, 0);
    EXPECT_EQ(manager.GetLayerOpacity(1, 0), 0.25f);
    // The flags go in before the lock calls because they decide whether the unlock below takes
    // effect.
    manager.SetLayerFlags(0x2 | 0xA0, handle, 0);
    manager.SetLayerLocked(1, 1, 0);
    manager.SetLayerLocked(0, 1, 0);
    EXPECT_TRUE(manager.IsLayerLocked(1, 0));  // a background layer stays locked
    manager.SetStackXmlMetadata("<doc/>", 0);
    EXPECT_STREQ(manager.GetStackXmlMetadata(0), "<doc/>");
    manager.SetLayerPosition(5.0f, 6.0f, 1, 1, 0);
    PaintManager::LayerCanvasPosition placed;
    manager.GetLayerCanvasPosition(&placed, 1, 0);
    EXPECT_EQ(placed.x, 5.0f);
    EXPECT_EQ(placed.y, 6.0f);
    EXPECT_EQ(placed.flag, 1);
}

TEST_F(LayerOpsTest, MergingDownTheBottomLayerRecordsNothing)
{
    const int bottom = Add();
    const int top = Add();
    // There is no layer beneath to merge into, so both layers stay, but the one named still
    // becomes current: the position goes from 2 to 1. The two records are those of the adds.
    manager.MergeLayerDown(bottom);
    EXPECT_EQ(manager.GetLayerCount(0), 2);
    EXPECT_EQ(manager.GetCurrentLayerPosition(0), 1);
    EXPECT_EQ(RecordCount(), 2);

    // Painting writes straight to the image and records nothing, so the last record checked below
    // is the merge's own.
    Paint(top, ilTile(0, 0, 0, 4, 4, 1), kRed);
    manager.MergeLayerDown(top);
    EXPECT_EQ(manager.GetLayerCount(0), 1);
    EXPECT_EQ(Pixel(bottom, 1, 1), kRed);
    EXPECT_EQ(RecordNames().back(), "SidCombo");
}

TEST_F(LayerOpsTest, WithUndoSwitchedOffMergesStillMerge)
{
    const int bottom = Add();
    const int top = Add();
    Paint(top, ilTile(0, 0, 0, 4, 4, 1), kRed);
    Add();
    // Suspended only after the adds, whose three records are the count that must not move from
    // here on.
    manager.SetUndoSuspended(true);
    const int before = RecordCount();
    manager.MergeVisibleLayers(0);
    EXPECT_EQ(manager.GetLayerCount(0), 1);
    EXPECT_EQ(Pixel(bottom, 1, 1), kRed);
    // Asks for a record, which the suspension overrides.
    Add(1);
    Paint(manager.GetLayerHandle(2, 0), ilTile(0, 0, 0, 4, 4, 1), kBlue);
    manager.MergeAllLayers(0);
    EXPECT_EQ(manager.GetLayerCount(0), 1);
    EXPECT_EQ(Pixel(bottom, 1, 1), kBlue);
    // Only one layer is left, so this merge has nothing beneath it; it must leave the count alone
    // as well.
    manager.MergeLayerDown(bottom);
    EXPECT_EQ(RecordCount(), before);
}

// Page memory refused from any allocation on, then each page lock of the
// pictures in turn (no page evicted: a refusal lands after layers are drawn
// in): a merge down, of the visible layers or of all, whose layers must be
// rendered (opacity, a stencil) and drawn over several pages, either goes
// through and makes what it makes with memory enough, or leaves the layers,
// their pixels, properties and order, the current layer and the history as
// they were, and tells the user once.
TEST_F(LayerOpsTest, AMergeWithoutMemoryChangesNothingAndTellsOnce)
{
    // Declared outside the loops because refusedLocks only points at it and each pass arms the
    // same object.
    paintcore_test::RefusedPageLocks locks;
    struct Case {
        const char* name;
        std::function<bool(int lower, int middle)> run;
    };
    const Case cases[] = {
        {"down", [&](int, int middle) { return manager.MergeLayerDown(middle); }},
        {"visible", [&](int, int) { return manager.MergeVisibleLayers(-2); }},
        {"all", [&](int, int) { return manager.MergeAllLayers(-2); }},
    };
    // Three merges, each with and without undo and with each way of refusing, make twelve passes.
    for (const bool byLock : {false, true})
        for (const bool undo : {false, true})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (undo ? " with undo" : " without undo") +
                             (byLock ? ", page locks refused" : ", page memory refused"));
                // The setup and the trial merge below need memory, so lock refusal stays off until
                // the merge under test.
                refusedLocks = nullptr;
                manager.DeleteLayerStack(0);
                ASSERT_EQ(manager.CreateLayerStack(nullptr), 0);
                const int lower = Add(0), middle = Add(0), upper = Add(0);
                // The negative corner lies off the canvas but within the margin of 16 that
                // Snapshot reads, so pixels lost there would be noticed.
                Paint(lower, ilTile(-10, -8, 0, 40, 30, 1), kRed);
                Paint(lower, ilTile(100, 5, 0, 4, 4, 1), kBlue);
                // The stencil is baked into the pixels of the layer merged into.
                FillBoxWith(LayerOf(lower)->GetStencilImage(), ilTile(-4, 0, 0, 10, 10, 1), 60);
                Paint(middle, ilTile(-12, 30, 0, 70, 10, 1), kBlue);
                Paint(middle, ilTile(60, 40, 0, 12, 6, 1), kRed);
                // Half opacity together with the stencil means this layer's pixels cannot be
                // copied as they are; the merge has to render them.
                LayerOf(middle)->SetOpacity(0.5f);
                FillBoxWith(LayerOf(middle)->GetStencilImage(), ilTile(0, 32, 0, 20, 4, 1), 100);
                Paint(upper, ilTile(20, 10, 0, 30, 30, 1), 0x80008000u);
                LayerOf(upper)->SetOpacity(0.75f);
                // Position 2 is the middle layer, not the top one the adds left current, so a
                // refused merge that moves the current layer shows up in the snapshot.
                ASSERT_TRUE(manager.SetCurrentLayer(2, -2, 1, 0) == 0);
                // What the merge makes with memory enough, and undone; a run
                // that goes through after refusals makes the same.
                manager.SetUndoSuspended(false);
                ASSERT_TRUE(c.run(lower, middle));
                const StackState made = Snapshot();
                ASSERT_TRUE(Undo());
                // Set only now, because the trial merge above needed undo to be taken back.
                manager.SetUndoSuspended(!undo);
                // The facade lets go of the old queue before it is destroyed, then gets an empty
                // one, so the trial merge's record cannot pass for one of the run under test.
                SetUndoDatabase(nullptr);
                queue.reset(new PntUndoQueue(queueLength));
                SetUndoDatabase(queue.get());
                // The pages nothing holds go out first, so that refused memory
                // reaches the pictures the merge renders.
                const auto merge = [&] {
                    // This runs once per attempt, after PinEveryLayer has pinned the resident
                    // pages of the layers, so those stay in while the rest go out.
                    SwapAllPagesOut();
                    return c.run(lower, middle);
                };
                refusedLocks = byLock ? &locks : nullptr;
                // The last argument is a lower bound that the number of refusals must exceed, so 0
                // asks for at least one refused attempt.
                ExpectWholeOrUntouched(merge, "There is not enough memory to merge the layers.\n", undo, 0);
                refusedLocks = nullptr;
                // With undo the helper ends on a redo and without it on the merge itself, so
                // either way the stack holds the merged result here.
                EXPECT_TRUE(Snapshot() == made);
            }
}

TEST_F(LayerOpsTest, ATextLayerIsCurrentWithTheTextFlagsAndItsObject)
{
    Add();
    ResourceRef<LayerTextObj> text(new LayerTextObj());
    const int handle = manager.AddTextLayer(text.get(), 3, 4, -2);
    ASSERT_NE(handle, -1);
    // -2 stands for the current layer, so this shows that adding the text layer also selected it.
    EXPECT_EQ(manager.GetLayerHandle(-2, 0), handle);
    // 0xA5 as set; recomputing the flags takes the paint bit off a text layer.
    EXPECT_EQ(manager.GetLayerFlags(handle, 0) & ~1u, 0xA4u);
    EXPECT_TRUE(manager.IsTextLayer(-2, 0));
    EXPECT_FALSE(manager.GetLayerEditorFlag(-2, 0));
    EXPECT_EQ(manager.GetLayerTextObj(handle), text.get());
    int x = 0, y = 0;
    manager.GetLayerOffsetByHandle(&x, &y, handle);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST_F(LayerOpsTest, SelectingLayersStepsAndFindsThemAtAPoint)
{
    const int bottom = Add();
    const int middle = Add();
    const int top = Add();
    Paint(middle, ilTile(10, 10, 0, 5, 5, 1), kRed);
    // The layer added last is current, so stepping starts from the top. A step below the bottom
    // layer stays there and returns its handle again, not -1.
    EXPECT_EQ(manager.SelectLayerBelow(), middle);
    EXPECT_EQ(manager.SelectLayerBelow(), bottom);
    EXPECT_EQ(manager.SelectLayerBelow(), bottom);
    EXPECT_EQ(manager.SelectLayerAbove(), middle);
    manager.SetCurrentLayer(3, 0, 0, 0);
    EXPECT_EQ(manager.GetLayerHandle(-2, 0), top);

    float vx = 12.0f, vy = 12.0f;
    // The pick takes view coordinates, so the image point (12, 12), inside the painted box, is
    // converted first. The top layer is current but empty there, and the pick passes it over for
    // the middle one.
    manager.ImageToView(&vx, &vy, 0);
    EXPECT_TRUE(manager.SelectLayerAtPoint(int(vx), int(vy), 0, 0.5f, 0));
    EXPECT_EQ(manager.GetLayerHandle(-2, 0), middle);
    EXPECT_FALSE(manager.SelectLayerAtPoint(40, 40, 0, 0.5f, 0));

    int next = 0;
    // Next means the layer beneath: middle follows top, and the bottom layer has none, which is
    // reported as -1.
    manager.GetNextLayerHandle(top, &next);
    EXPECT_EQ(next, middle);
    manager.GetNextLayerHandle(bottom, &next);
    EXPECT_EQ(next, -1);
}

TEST_F(LayerOpsTest, LayersAreCopiedBetweenStacksAndStacksRebuiltFromOthers)
{
    const int source = Add();
    Paint(source, ilTile(0, 0, 0, 3, 3, 1), kRed);
    manager.SetLayerName("copied", 1, 0);
    ASSERT_EQ(manager.CreateLayerStack(nullptr), 1);
    // An empty layer already in stack 1 puts the copy at position 2, and that position, not a
    // handle, is what the copy returns.
    manager.AddLayer(nullptr, nullptr, 0, 0, 0, 1, 0, 0, 0, -2, 1, 0, 1);
    EXPECT_EQ(manager.CopyLayerFromStack(source, 1), 2);
    EXPECT_EQ(manager.GetLayerCount(1), 2);
    EXPECT_STREQ(manager.GetLayerName(2, 1), "copied");
    // The copy gets a handle of its own, so the source's handle does not address it.
    EXPECT_NE(manager.GetLayerHandle(2, 1), source);

    ASSERT_EQ(manager.CreateLayerStack(nullptr), 2);
    // Slot 2 is the target and slot 1 the source. Null is the answer here although both layers
    // arrive, so it must not be read as a failure.
    EXPECT_EQ(manager.RebuildStackFrom(2, 1), nullptr);
    EXPECT_EQ(manager.GetLayerCount(2), 2);
    EXPECT_STREQ(manager.GetLayerName(2, 2), "copied");
    // The red was painted in stack 0 and has come through two copies, so the pixels were carried
    // along with the name.
    EXPECT_EQ(PixelAt(manager.GetLayerStack(2)->FindLayer(2)->GetColorImage(), 1, 1), kRed);
}

}  // namespace
}  // namespace paintcore
