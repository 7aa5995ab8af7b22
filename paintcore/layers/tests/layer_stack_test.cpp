/*
 * Tests the life of a layer stack against a fake host: building and copying it, finding layers,
 * switching the current layer, moving, duplicating and deleting. Positions count from 1 at the
 * bottom, and the one just above the top is the selection layer; a handle stays with its layer
 * wherever it moves. Mask and stencil layers belong to the ordinary layer beneath them. Painting
 * goes through GetCurrentPaintOps, which is also where a mask set during a stroke takes hold
 * afterwards. Host settings must be made before the stack is constructed, since it reads them
 * then.
 */
#include "paintcore/layers/layer_stack.h"

#include "foundation/core/program_clock.h"

#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

class LayerStackTest : public ::testing::Test {
protected:
    // The host must be there before any stack and outlive it, because the stack takes a view from
    // it and gives the view back at its end.
    FakePaintCoreHost host;

    // Adds an ordinary layer (or a mask or stencil layer) on the current one.
    static int Add(LayerStack& stack, bool mask = false, bool stencil = false)
    {
        return stack.AddLayer(nullptr, nullptr, mask, stencil, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
    }

    // Walks upward from the bottom layer. The selection layer is not part of this chain, so its
    // name does not show up.
    static std::vector<std::string> Names(const LayerStack& stack)
    {
        std::vector<std::string> names;
        for (Layer* layer = stack.GetBottomLayer(); layer; layer = layer->GetAbove())
            names.push_back(layer->GetName());
        return names;
    }

    // Three ordinary layers named A, B, C from the bottom.
    static void AddABC(LayerStack& stack)
    {
        // Naming through kCurrent works because each layer added becomes the current one. C is
        // therefore current when this returns.
        for (const char* name : {"A", "B", "C"}) {
            Add(stack);
            stack.SetLayerName(LayerStack::kCurrent, name);
        }
    }
};

TEST_F(LayerStackTest, NewStackHasOnlyTheSelectionLayer)
{
    LayerStack stack(nullptr, 0);
    EXPECT_EQ(stack.GetLayerCount(), 0);
    // With no ordinary layers the position above the top is 1, so that already finds the selection
    // layer. It is not current, though, and there is nothing to paint on.
    EXPECT_NE(stack.FindLayer(1), nullptr);
    EXPECT_EQ(stack.FindLayer(1), stack.GetSelectionLayer());
    EXPECT_EQ(stack.GetCurrentLayer(), nullptr);
    EXPECT_EQ(stack.GetCurrentLayerPosition(), -1);
    EXPECT_EQ(stack.GetCurrentPaintOps(), nullptr);
}

TEST_F(LayerStackTest, PositionsOutsideTheStackAddressNothing)
{
    LayerStack stack(nullptr, 0);
    AddABC(stack);
    // With three layers, 1 to 3 are ordinary and 4 is the selection, so 0 and 5 are the nearest
    // positions outside.
    for (int position : {0, -1, -3, 5})
        EXPECT_EQ(stack.FindLayer(position), nullptr) << position;
    EXPECT_EQ(stack.GetLayerHandle(0), -1);
    // Position 4 is the selection layer here, and once it is current kCurrent leads to it as well.
    stack.SetCurrentLayer(4, false, false);
    EXPECT_EQ(stack.FindLayer(LayerStack::kCurrent), stack.GetSelectionLayer());
    EXPECT_TRUE(stack.IsSelectionLayerCurrent());
}

// Handles count per process, so only their order is checked here.
TEST_F(LayerStackTest, ADuplicateGetsTheNextHandle)
{
    LayerStack stack;
    Add(stack);
    const int first = stack.GetLayerHandle(1);
    EXPECT_GE(first, 0);
    stack.DuplicateCurrentLayer(false);
    // A duplicate is a new layer with a handle of its own, and making it may use up just one
    // number.
    EXPECT_EQ(stack.GetLayerHandle(2), first + 1);
}

// A name that fills the field gives up its end to the suffix; before, the
// suffix was cut off and the search for a free name never ended.
TEST_F(LayerStackTest, ADuplicateOfAFullLengthNameStillGetsAFreeName)
{
    LayerStack stack;
    Add(stack);
    // The field needs one place for the ending null character, so this is the longest name that
    // fits.
    const std::string full(Layer::kNameSize - 1, 'a');
    stack.GetCurrentLayer()->SetName(full.c_str());
    stack.DuplicateCurrentLayer(false);
    // The original is made current again so that its full name is duplicated a second time. "-1"
    // is taken by then, which forces the search on to "-2".
    stack.SetCurrentLayer(1, false, false);
    stack.DuplicateCurrentLayer(false);
    ASSERT_EQ(stack.GetLayerCount(), 3);
    std::vector<std::string> names;
    for (int position = 1; position <= 3; ++position)
        names.push_back(stack.FindLayer(position)->GetName());
    // Sorting takes the positions out of the comparison. The shortened names come first because
    // '-' sorts before 'a'. Each has two letters fewer than the full name to make room for the two
    // characters of the suffix.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{std::string(Layer::kNameSize - 3, 'a') + "-1",
                                               std::string(Layer::kNameSize - 3, 'a') + "-2", full}));
}

TEST_F(LayerStackTest, ConstructionAndDestructionCallTheHostInOrder)
{
    // The start value is one the check cannot accept, so the count must really have been read
    // inside the block.
    int slotReferences = -1;
    {
        LayerStack stack(nullptr, 7);
        // The screen size is asked once per process, by the first stack.
        std::vector<std::string> calls = host.calls();
        // Whether this call appears depends on which test ran first in the process, so it is
        // removed before the comparison.
        calls.erase(std::remove(calls.begin(), calls.end(), "screenSize()"), calls.end());
        const std::vector<std::string> expected = {
            "createView(7, 0)",   "refView(0)",       "backgroundColor()", "viewImage(0)",
            "viewImagePixels(0)", "viewImageSize(0)", "layersChanged(1)",  "EmitStackChanged(1)",
        };
        EXPECT_EQ(calls, expected);
        ASSERT_NE(stack.GetViewImage(), nullptr);
        EXPECT_EQ(ImageBox(stack.GetViewImage()), ilTile(0, 0, 0, 64, 48, 1));
        EXPECT_EQ(stack.GetCanvasBox(), ilTile(0, 0, 0, 64, 48, 1));
        // The list is emptied so that what remains after the block are the destructor's calls
        // alone.
        host.clearCalls();
        // The count is taken while the stack still lives. It must be 1 here and 0 after the block,
        // so the view is given back exactly once.
        slotReferences = host.views()[0]->references;
    }
    EXPECT_EQ(slotReferences, 1);
    EXPECT_EQ(host.calls(), std::vector<std::string>{"unrefView(0)"});
    EXPECT_EQ(host.views()[0]->references, 0);
}

TEST_F(LayerStackTest, BackgroundColourComesFromTheHost)
{
    // From the top byte down the value reads alpha 0x80, blue 0xFF, green 0 and red 0. Each byte
    // is divided by 255, so the alpha of 128 becomes about 0.502.
    host.background = int32_t(0x80FF0000u);  // blue, half alpha
    LayerStack stack(nullptr, 0);
    const kyColorRGBA& color = stack.GetBackgroundColor();
    EXPECT_EQ(color.r, 0.0f);
    EXPECT_EQ(color.b, 1.0f);
    EXPECT_FLOAT_EQ(color.a, 128.0f / 255.0f);
}

TEST_F(LayerStackTest, UnusableViewAnswersGiveAnEmptyView)
{
    struct Case {
        int width, height;
        bool nullPixels;
    };
    // A width of zero, a negative height and missing pixels each lead to no view image and an
    // empty canvas.
    for (Case c : {Case{0, 48, false}, Case{64, -5, false}, Case{64, 48, true}}) {
        host.viewWidth = c.width;
        host.viewHeight = c.height;
        host.nullViewPixels = c.nullPixels;
        LayerStack stack(nullptr, 0);
        EXPECT_EQ(stack.GetViewImage(), nullptr);
        EXPECT_TRUE(stack.GetCanvasBox().empty());
        // The stack must stay usable without a view: adding and duplicating still work and give
        // two layers.
        Add(stack);
        stack.DuplicateCurrentLayer(false);
        EXPECT_EQ(stack.GetLayerCount(), 2);
    }
}

TEST_F(LayerStackTest, OutlineTimerRunsOnTheProgramClock)
{
    // The manual clock has to be in place before the stack starts its timer, so that the start
    // time is taken from it.
    kyOS::ScopedManualClock clock;
    host.creationFlags = 1;
    LayerStack stack(nullptr, 0);
    EXPECT_EQ(host.countCalls("startTimer"), 1);
    // The timer is due at 100 milliseconds: at 99 nothing runs, and one more sets it off.
    clock.advanceMilliseconds(99);
    EXPECT_EQ(host.runDueTimers(), 0);
    clock.advanceMilliseconds(1);
    EXPECT_EQ(host.runDueTimers(), 1);
}

TEST_F(LayerStackTest, UndoCopyKeepsHandlesAndCurrentPosition)
{
    host.creationFlags = 1;
    LayerStack source(nullptr, 0);
    // The host's creation flag gives the source a running timer, which is what the copy is later
    // seen to stop.
    EXPECT_NE(source.GetOutlineTimer(), 0);
    AddABC(source);
    source.SetCurrentLayer(2, false, false);
    // Copying also changes the source: its outline timer is stopped, and the copy does not start
    // another, so none is left running.
    LayerStack copy(source);
    ASSERT_EQ(copy.GetLayerCount(), 3);
    for (int p = 1; p <= 3; ++p) {
        // The copy's layers are new objects under the old handles, unlike a duplicate, so a handle
        // noted earlier finds its layer in either stack.
        EXPECT_EQ(copy.GetLayerHandle(p), source.GetLayerHandle(p));
        EXPECT_NE(copy.FindLayer(p), source.FindLayer(p));
    }
    EXPECT_EQ(copy.GetSelectionLayerHandle(), source.GetSelectionLayerHandle());
    EXPECT_EQ(copy.GetCurrentLayerPosition(), 2);
    EXPECT_EQ(source.GetOutlineTimer(), 0);
    EXPECT_EQ(host.runningTimerCount(), 0);
    EXPECT_FALSE(copy.IsInProxy());
    EXPECT_FALSE(source.IsInProxy());
}

TEST_F(LayerStackTest, UndoCopyPaintsOnItsOwnLayersOnly)
{
    LayerStack source(nullptr, 0);
    AddABC(source);
    source.SetCurrentLayer(3, false, false);
    PaintOps* sourceOps = source.GetCurrentPaintOps();
    LayerStack copy(source);
    // The source moves to layer 1 after the copy was made with layer 3 current. If the two shared
    // their paint operations, this switch would redirect the copy's painting as well.
    source.SetCurrentLayer(1, false, false);
    PaintOps* sourceAfter = source.GetCurrentPaintOps();
    PaintOps* copyOps = copy.GetCurrentPaintOps();
    EXPECT_NE(copyOps, sourceOps);
    EXPECT_NE(copyOps, sourceAfter);
    const uint32_t red = 0xFF0000FFu;
    // This paints on layer 3 of the copy. The source's layer 1, where its own operations point
    // now, must stay empty.
    copyOps->fill_rect(0, 0, 4, 4, &red, nullptr);
    EXPECT_EQ(PixelAt(source.FindLayer(1)->GetColorImage(), 1, 1), 0u);
    EXPECT_EQ(sourceAfter->get_target(), source.FindLayer(1)->GetColorImage());
}

TEST_F(LayerStackTest, BackgroundLayerCannotBeUnlocked)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    // The background flag is set before locking. From then on a request to unlock is ignored,
    // while locking works as usual.
    stack.SetLayerFlagBits(1, kLayerBackgroundFlag, true);
    stack.SetLayerLocked(1, true);
    EXPECT_TRUE(stack.IsLayerLocked(1));
    stack.SetLayerLocked(1, false);
    EXPECT_TRUE(stack.IsLayerLocked(1));
}

TEST_F(LayerStackTest, OnlyTheLowestBackgroundLayerCounts)
{
    LayerStack stack(nullptr, 0);
    for (int i = 0; i < 5; ++i)
        Add(stack);
    stack.SetLayerFlagBits(2, kLayerBackgroundFlag, true);
    stack.SetLayerFlagBits(4, kLayerBackgroundFlag, true);
    stack.UpdateLayerFlags();
    // Of the two flagged layers the one at 2 counts, so layer 1 is below the background and 3 to 5
    // are above it. Layer 4 keeps its own background bit and is still marked as above. The counted
    // layer is also the one that loses the lowest bit, 0xA0 against 0xA1.
    EXPECT_EQ(stack.GetLayerFlags(1), 0xA1u | kLayerBelowBackgroundFlag);
    EXPECT_EQ(stack.GetLayerFlags(2), 0xA0u | kLayerBackgroundFlag);
    EXPECT_EQ(stack.GetLayerFlags(3), 0xA1u | kLayerAboveBackgroundFlag);
    EXPECT_EQ(stack.GetLayerFlags(4), 0xA1u | kLayerBackgroundFlag | kLayerAboveBackgroundFlag);
    EXPECT_EQ(stack.GetLayerFlags(5), 0xA1u | kLayerAboveBackgroundFlag);
    // Special layers are handled by a rule of their own. The one that is also a text layer loses
    // the paint bit but keeps 0x80 and is marked as above; the other loses 0x80 and gets no such
    // mark.
    stack.SetLayerFlags(3, kLayerSpecialFlag | kLayerPaintFlag | kLayerTextFlag | 0x80);
    stack.SetLayerFlags(5, kLayerSpecialFlag | 0x80);
    stack.UpdateLayerFlags();
    EXPECT_EQ(stack.GetLayerFlags(3), kLayerSpecialFlag | kLayerTextFlag | 0x80 | kLayerAboveBackgroundFlag);
    EXPECT_EQ(stack.GetLayerFlags(5), kLayerSpecialFlag);
}

TEST_F(LayerStackTest, HidingALayerRefreshesOnlyItsSide)
{
    LayerStack stack(nullptr, 0);
    AddABC(stack);
    stack.SetCurrentLayer(2, false, false);
    RefreshCounts before = stack.GetRefreshCounts();
    // Layer 1 lies under the current layer 2, so the picture of the layers below is rebuilt and
    // the one above is left alone.
    stack.SetLayerVisible(1, false, 1);
    EXPECT_EQ(stack.GetRefreshCounts().below, before.below + 1);
    EXPECT_EQ(stack.GetRefreshCounts().above, before.above);
    EXPECT_EQ(stack.GetRefreshCounts().invalidate, before.invalidate + 1);

    before = stack.GetRefreshCounts();
    // The current layer belongs to neither side, so hiding it refreshes none of the two.
    stack.SetLayerVisible(2, false, 1);
    EXPECT_EQ(stack.GetRefreshCounts().above, before.above);
    EXPECT_EQ(stack.GetRefreshCounts().below, before.below);

    Add(stack, true);  // a mask directly on B
    // B is made current again after the mask was added. Its mask now lies above the current layer,
    // so showing B does require the upper side to be rebuilt.
    stack.SetCurrentLayer(2, false, false);
    before = stack.GetRefreshCounts();
    stack.SetLayerVisible(2, true, 1);
    EXPECT_EQ(stack.GetRefreshCounts().above, before.above + 1);

    before = stack.GetRefreshCounts();
    stack.SetLayerVisible(2, true, 1);  // unchanged: nothing happens
    EXPECT_EQ(stack.GetRefreshCounts().invalidate, before.invalidate);
}

TEST_F(LayerStackTest, LookupByHandle)
{
    LayerStack stack(nullptr, 0);
    AddABC(stack);
    // The selection layer's handle leads to the position above the three ordinary layers. kCurrent
    // is accepted in place of a handle and gives 3, as C was added last.
    EXPECT_EQ(stack.FindLayerPositionByHandle(stack.GetSelectionLayerHandle()), 4);
    EXPECT_EQ(stack.FindLayerPositionByHandle(-1), -1);
    EXPECT_EQ(stack.FindLayerPositionByHandle(LayerStack::kCurrent), 3);
    EXPECT_EQ(stack.FindLayerPositionByHandle(stack.GetLayerHandle(2)), 2);
    EXPECT_EQ(stack.FindLayerPositionByHandle(9999), -1);
    int x = 11, y = 12;
    // An unknown handle returns null and must leave both offsets as the caller had them.
    EXPECT_EQ(stack.GetLayerImageAndOffset(9999, &x, &y), nullptr);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 12);
    EXPECT_EQ(stack.GetLayerImageAndOffset(stack.GetLayerHandle(1), &x, &y), stack.FindLayer(1)->GetColorImage());
    EXPECT_EQ(x, 0);
}

TEST_F(LayerStackTest, SettersOnMissingLayersDoNothing)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    // Earlier calls are dropped, so anything in the list afterwards was caused by the setters.
    host.clearCalls();
    stack.SetLayerName(7, "x");
    stack.SetLayerOpacity(7, 0.5f);
    stack.SetLayerBlendMode(7, 2);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(stack.GetLayerName(7), nullptr);
    // This is the answer given for a missing layer; the SetLayerOpacity call above stored nothing.
    EXPECT_EQ(stack.GetLayerOverlayOpacity(7), 0.5f);
    stack.SetLayerBlendMode(1, 2);
    EXPECT_EQ(stack.GetLayerBlendMode(1), 2);
    // Of the four setter calls, the one that reached a layer announced the change, and it did so
    // once.
    EXPECT_EQ(host.countCalls("EmitStackChanged"), 1);
}

TEST_F(LayerStackTest, ChangingALayerDropsOnlyTheCacheEntriesListingIt)
{
    LayerStack stack(nullptr, 0);
    AddABC(stack);
    const int a = stack.FindLayer(1)->GetId(), b = stack.FindLayer(2)->GetId(), c = stack.FindLayer(3)->GetId();
    // An entry lists the layers its picture was composed from. The picture may be null here, since
    // dropping an entry depends on the ids alone.
    stack.GetCompositeCache().push_back({{a, b}, nullptr});
    stack.GetCompositeCache().push_back({{c}, nullptr});
    // Layer 2 is B, so the entry for A and B goes, while the one for C stays valid and must be
    // kept.
    stack.SetLayerBlendMode(2, 1);
    ASSERT_EQ(stack.GetCompositeCache().size(), 1u);
    EXPECT_EQ(stack.GetCompositeCache()[0].layerIds, std::vector<int32_t>{c});
}

TEST_F(LayerStackTest, PaintOpsAreKeptAndFollowTheCurrentLayer)
{
    LayerStack stack(nullptr, 0);
    AddABC(stack);
    PaintOps* ops = stack.GetCurrentPaintOps();
    ASSERT_NE(ops, nullptr);
    EXPECT_EQ(stack.GetCurrentPaintOps(), ops);
    // The style is set before the layer changes, to show that it stays with the operations object
    // when its target is replaced.
    stack.SetStampBlendStyle(3);
    stack.SetCurrentLayer(1, true, false);
    // The object is reused and pointed at the new layer, so a pointer held from earlier now paints
    // on layer 1.
    EXPECT_EQ(stack.GetCurrentPaintOps(), ops);
    EXPECT_EQ(ops->get_target(), stack.FindLayer(1)->GetColorImage());
    EXPECT_EQ(ops->get_stamp_blend_style(), 3);
}

TEST_F(LayerStackTest, MaskChangesWaitForTheStrokeToEnd)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    PaintOps* plain = stack.GetCurrentPaintOps();
    ilImageRef mask(NewSmartImage(1, 0));
    // Covering some pixels gives the mask a width; without one it would count as no mask.
    FillBoxWith(mask.get(), ilTile(0, 0, 0, 8, 8, 1), 255);
    host.strokeActive = true;
    // During a stroke the new mask is only noted, and the stroke goes on with the operations it
    // began with.
    stack.SetMaskImage(mask.get());
    EXPECT_EQ(stack.GetCurrentPaintOps(), plain);
    host.strokeActive = false;
    // The mask is not set again: the first fetch after the stroke is what applies it.
    PaintOps* masked = stack.GetCurrentPaintOps();
    EXPECT_NE(masked, plain);
    EXPECT_NE(dynamic_cast<MaskingPaintOps*>(masked), nullptr);
    host.strokeActive = true;
    // Taking a mask away is put off in the same manner, and afterwards the very same plain object
    // comes back.
    stack.SetMaskImage(nullptr);
    EXPECT_EQ(stack.GetCurrentPaintOps(), masked);
    host.strokeActive = false;
    EXPECT_EQ(stack.GetCurrentPaintOps(), plain);
}

TEST_F(LayerStackTest, MaskWithoutWidthIsNoMask)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    PaintOps* plain = stack.GetCurrentPaintOps();
    // Nothing is written into this image, so its width is zero and the plain operations stay in
    // use.
    ilImageRef mask(NewSmartImage(1, 0));
    stack.SetMaskImage(mask.get());
    EXPECT_EQ(stack.GetCurrentPaintOps(), plain);
}

TEST_F(LayerStackTest, PaintingTheStencilCreatesIt)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    Layer* layer = stack.GetCurrentLayer();
    // The layer's stencil image is removed first, so the one found later must have been made by
    // fetching the paint operations.
    layer->ResetStencil();
    stack.SetPaintStencil(true);
    PaintOps* ops = stack.GetCurrentPaintOps();
    ASSERT_NE(layer->GetStencilImage(), nullptr);
    EXPECT_EQ(ops->get_target(), layer->GetStencilImage());
}

TEST_F(LayerStackTest, DeletingTheOnlyLayerEmptiesIt)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    const int handle = stack.GetLayerHandle(1);
    FillBoxWith(stack.FindLayer(1)->GetColorImage(), ilTile(0, 0, 0, 4, 4, 1), 0xFF00FF00u);
    // The last layer is not taken out; its pixels are cleared while it keeps its handle, so the
    // stack is never left without a layer.
    stack.DeleteLayer(handle, true);
    ASSERT_EQ(stack.GetLayerCount(), 1);
    EXPECT_EQ(stack.GetLayerHandle(1), handle);
    EXPECT_EQ(PixelAt(stack.FindLayer(1)->GetColorImage(), 1, 1), 0u);
}

TEST_F(LayerStackTest, DeletingAnOwnerTakesItsAttachedRun)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    Add(stack);
    const int owner = stack.GetCurrentLayerHandle();
    Add(stack, true);
    Add(stack, false, true);
    Add(stack);
    // The pile is an ordinary layer, the owner, its mask, its stencil and another ordinary layer.
    // Deleting the owner removes positions 2 to 4, so the former layer 5 is now at 2.
    stack.DeleteLayer(owner, false);
    EXPECT_EQ(stack.GetLayerCount(), 2);
    EXPECT_FALSE(stack.IsMaskLayer(2));
    // With false as the second argument the redraw is left pending.
    EXPECT_TRUE(stack.GetDeferredInvalidate());
}

TEST_F(LayerStackTest, SetCurrentLayerClampsPositions)
{
    LayerStack stack(nullptr, 0);
    AddABC(stack);
    // Too low a position, such as 0 or -2, means the bottom layer; too high a one, such as 8 with
    // three layers, means the selection layer.
    stack.SetCurrentLayer(0, false, false);
    EXPECT_EQ(stack.GetCurrentLayer(), stack.FindLayer(1));
    stack.SetCurrentLayer(3 + 5, false, false);
    EXPECT_TRUE(stack.IsSelectionLayerCurrent());
    stack.SetCurrentLayer(-2, false, false);
    EXPECT_EQ(stack.GetCurrentLayer(), stack.FindLayer(1));
}

TEST_F(LayerStackTest, MovingTheCurrentLayer)
{
    struct Case {
        int current, target;
        std::vector<std::string> order;
    };
    // The target counts in the order before the move, and the layer goes in beneath the one found
    // there. Moving A to 3 puts it under C, so 4 is needed to reach the top. A target of 0 is
    // treated as the bottom.
    const Case cases[] = {
        {1, 3, {"B", "A", "C"}}, {1, 4, {"B", "C", "A"}}, {3, 1, {"C", "A", "B"}},
        {2, 2, {"A", "B", "C"}}, {2, 0, {"B", "A", "C"}},
    };
    for (const Case& c : cases) {
        LayerStack stack(nullptr, 0);
        AddABC(stack);
        stack.SetCurrentLayer(c.current, false, false);
        Layer* moved = stack.GetCurrentLayer();
        stack.MoveCurrentLayerTo(c.target);
        EXPECT_EQ(Names(stack), c.order) << c.current << " to " << c.target;
        // The layer itself stays current under its new position; current is not a fixed number.
        EXPECT_EQ(stack.GetCurrentLayer(), moved);
    }
}

TEST_F(LayerStackTest, MaskNeverBecomesTheBottomLayer)
{
    LayerStack stack(nullptr, 0);
    AddABC(stack);
    Add(stack, true);
    stack.SetLayerName(LayerStack::kCurrent, "M");
    // A mask needs a layer beneath it to belong to, so a move to the bottom ends at position 2,
    // above A.
    stack.MoveCurrentLayerTo(1);
    EXPECT_EQ(Names(stack), (std::vector<std::string>{"A", "M", "B", "C"}));
}

TEST_F(LayerStackTest, MoveOntoItsOwnRunKeepsTheOrder)
{
    LayerStack stack(nullptr, 0);
    AddABC(stack);
    stack.SetCurrentLayer(2, false, false);
    Add(stack, true);
    stack.SetLayerName(LayerStack::kCurrent, "M");
    stack.SetCurrentLayer(2, false, false);
    // Position 3 holds B's own mask. Going in beneath it would leave B where it already is, so the
    // order must not change.
    stack.MoveCurrentLayerTo(3);
    EXPECT_EQ(Names(stack), (std::vector<std::string>{"A", "B", "M", "C"}));
}

TEST_F(LayerStackTest, DuplicateIsNamedAndPlacedAboveTheRun)
{
    LayerStack stack(nullptr, 0);
    AddABC(stack);
    stack.SetCurrentLayer(2, false, false);
    Add(stack, true);
    stack.SetLayerName(LayerStack::kCurrent, "M");
    // The bottom layer is renamed to take the name "B-1", so the duplicate of B has to move on to
    // "B-2".
    stack.SetCurrentLayer(1, false, false);
    stack.SetLayerName(LayerStack::kCurrent, "B-1");
    stack.SetCurrentLayer(2, false, false);
    // The copy goes above the mask M, not directly above B, because otherwise M would come to
    // belong to the copy. The mask itself is not duplicated.
    stack.DuplicateCurrentLayer(false);
    EXPECT_EQ(Names(stack), (std::vector<std::string>{"B-1", "B", "M", "B-2", "C"}));
    EXPECT_EQ(stack.GetCurrentLayerPosition(), 4);
}

TEST_F(LayerStackTest, DuplicateKeepsOnlyWhatTheMaskLeavesOpen)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), ilTile(0, 0, 0, 8, 8, 1), 0xFF0000FFu);
    ilImageRef mask(NewSmartImage(1, 0));
    // The left four columns are closed by 255, so the copy has nothing at x = 1 and keeps the red
    // at x = 5. The original is not cut.
    FillBoxWith(mask.get(), ilTile(0, 0, 0, 4, 8, 1), 255);
    stack.SetMaskImage(mask.get());
    stack.DuplicateCurrentLayer(false);
    ilImage* copy = stack.GetCurrentLayer()->GetColorImage();
    EXPECT_EQ(PixelAt(copy, 1, 1), 0u);
    EXPECT_EQ(PixelAt(copy, 5, 1), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(stack.FindLayer(1)->GetColorImage(), 1, 1), 0xFF0000FFu);
}

TEST_F(LayerStackTest, OneChannelImageMakesAMaskLayer)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    ilImageRef coverage(NewSmartImage(1, 0));
    FillBoxWith(coverage.get(), ilTile(0, 0, 0, 2, 2, 1), 200);
    // Neither the mask nor the stencil argument is set, so the single channel alone decides that
    // this becomes a mask layer. With the stencil argument set, the same image gives a stencil
    // layer.
    const int at =
        stack.AddLayer(coverage.get(), nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
    EXPECT_EQ(at, 2);
    EXPECT_TRUE(stack.IsMaskLayer(2));
    EXPECT_EQ(PixelAt(stack.FindLayer(2)->GetColorImage(), 1, 1), 200u);
    stack.AddLayer(coverage.get(), nullptr, false, true, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
    EXPECT_TRUE(stack.IsStencilLayer(3));
}

TEST_F(LayerStackTest, CopyLayerFromAnotherStack)
{
    LayerStack source(nullptr, 0);
    LayerStack target(nullptr, 1);
    AddABC(source);
    Add(target);
    // The copy goes above the target's current layer and its position, 2, is returned. It gets a
    // new handle, so the source's handle must not be used to find it here. An unknown handle gives
    // -1.
    EXPECT_EQ(target.CopyLayerFromStack(source.GetLayerHandle(2), &source), 2);
    EXPECT_STREQ(target.GetLayerName(2), "B");
    EXPECT_NE(target.GetLayerHandle(2), source.GetLayerHandle(2));
    EXPECT_EQ(target.CopyLayerFromStack(9999, &source), -1);
    // This replaces what the target held, including its earlier layers, and takes over which
    // position is current.
    target.CopyFrom(source);
    EXPECT_EQ(Names(target), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(target.GetCurrentLayerPosition(), 3);
}

TEST_F(LayerStackTest, TrimmingClearsBeyondTheCanvasMargin)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    ilImage* color = stack.FindLayer(1)->GetColorImage();
    // The painted strip runs from x = -400 to 399, so it reaches past the margin on both sides.
    FillBoxWith(color, ilTile(-400, 0, 0, 800, 4, 1), 0xFF0000FFu);
    stack.TrimLayerToCanvasMargin(stack.GetLayerHandle(1));
    // A margin of 256 pixels is kept around the 64 pixel wide canvas, so x from -256 to 319
    // survives and the columns at -257 and 320 are cleared.
    EXPECT_EQ(PixelAt(color, -256, 1), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(color, -257, 1), 0u);
    EXPECT_EQ(PixelAt(color, 64 + 255, 1), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(color, 64 + 256, 1), 0u);
}

}  // namespace
}  // namespace paintcore

namespace paintcore {
namespace {

// A page written pixel by pixel with one value is a page in memory until
// compacted; adding a layer with the compact byte makes it solid again.
TEST(LayerStackAddCompact, CompactTurnsUniformPagesSolid)
{
    FakePaintCoreHost host;
    for (bool compact : {false, true}) {
        LayerStack stack(nullptr, 0);
        ilImageRef source(NewSmartImage(4, 0));
        const std::vector<uint32_t> uniform(128 * 128, 0xFF204080u);
        // The source holds one uniform square of 128 x 128 pixels, given as separate pixel values
        // and not as a fill.
        source->writeTile(0, 0, 0, 128, 128, 1, uniform.data(), 0, 0, 0, 128, 128, 1);
        stack.AddLayer(source.get(), nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, compact);
        ilSmartImage* copy = ilSmartImage::isSmartImage(stack.GetCurrentLayer()->GetColorImage());
        ASSERT_NE(copy, nullptr);
        // Solidity is looked up in the layer's image. It should follow the argument, so without
        // compacting the copy must still be stored pixel by pixel.
        EXPECT_EQ(copy->isAllSolid(ilTile(0, 0, 0, 128, 128, 1), true), compact) << compact;
        // Compacting changes how the pixels are stored, never what they read as, so both rounds
        // give the same value.
        EXPECT_EQ(PixelAt(copy, 64, 64), 0xFF204080u);
    }
}

}  // namespace
}  // namespace paintcore
