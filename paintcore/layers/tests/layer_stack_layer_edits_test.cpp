/*
 * Exercises edits that change a layer's pixels in place, such as cropping, clearing, filling,
 * colour adjustment and mask inversion, and the lookups of layers by position and handle. A test
 * builds its own stack, paints straight into layer images, calls the stack's edits and reads
 * pixels back, with later steps building on what earlier ones left. What a clear removes depends
 * on the layer it is aimed at, on whether the selection is active and on the mask image set on the
 * stack. Pixels far off the 64 by 48 canvas are read too, because a layer's image answers its fill
 * value where nothing is stored.
 */
#include "paintcore/layers/color_adjust/color_adjust_parm.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

class LayerEditsTest : public ::testing::Test {
protected:
    // A fixture member, so it outlives the stacks, which are locals of the test bodies.
    FakePaintCoreHost host;

    // The layer goes in at the current place and becomes the current layer, so tests fetch it with
    // GetCurrentLayer() right after.
    static int Add(LayerStack& stack, bool mask = false)
    {
        return stack.AddLayer(nullptr, nullptr, mask, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
    }

    static uint32_t PixelOf(Layer* layer, int x, int y)
    {
        // The odd start value keeps a read that writes nothing from passing as a transparent 0. A
        // mask layer has one channel, so its read replaces one byte and the others keep this
        // value; callers mask the result with 0xff.
        uint32_t v = 0x12345678u;
        layer->GetColorImage()->readTile(x, y, 0, 1, 1, 1, &v, x, y, 0, 1, 1, 1);
        return v;
    }

    static void Paint(Layer* layer, const ilTile& box, uint32_t word) { layer->GetColorImage()->fillTile(box, &word); }
};

TEST_F(LayerEditsTest, CropKeepsTheBoxAndClearsAroundItOffCanvasToo)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    Layer* layer = stack.GetCurrentLayer();
    const uint32_t red = 0xff0000ffu;
    // Covers -300 to 399 both ways, well past the canvas, so that (-250, 350) holds red before the
    // crop and its 0 afterwards shows that the crop reaches off the canvas.
    Paint(layer, ilTile(-300, -300, 0, 700, 700, 1), red);
    // The box starts at 10 and is 20 wide, so 29 is the last column kept and 30 the first cleared.
    // The handle -2 stands for the current layer here.
    stack.CropLayer(ilTile(10, 10, 0, 20, 20, 1), -2);
    EXPECT_EQ(PixelOf(layer, 15, 15), red);
    EXPECT_EQ(PixelOf(layer, 29, 29), red);
    EXPECT_EQ(PixelOf(layer, 30, 15), 0u);
    EXPECT_EQ(PixelOf(layer, 5, 5), 0u);
    EXPECT_EQ(PixelOf(layer, -250, 350), 0u);

    // Clears columns and rows 12 and 13; (14, 14) is the first pixel past the corner and stays
    // red.
    stack.ClearLayerBox(ilTile(12, 12, 0, 2, 2, 1), layer->GetHandle());
    EXPECT_EQ(PixelOf(layer, 12, 13), 0u);
    EXPECT_EQ(PixelOf(layer, 14, 14), red);
}

TEST_F(LayerEditsTest, ClearingContentsRemovesOnlyTheSelectedPart)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    Layer* layer = stack.GetCurrentLayer();
    const uint32_t red = 0xff0000ffu;
    Paint(layer, ilTile(0, 0, 0, 64, 48, 1), red);
    // The mask is cleared before the box is selected, and the selection takes effect for the clear
    // once it is made active. The box spans columns 0 to 31, so 31 is emptied and 32 keeps its
    // red.
    stack.ClearSelectionMask();
    stack.SelectBox(ilTile(0, 0, 0, 32, 48, 1));
    stack.SetSelectionLayerActive(true);
    stack.ClearLayerContents(-2);
    EXPECT_EQ(PixelOf(layer, 0, 0), 0u);
    EXPECT_EQ(PixelOf(layer, 31, 47), 0u);
    EXPECT_EQ(PixelOf(layer, 32, 0), red);
    EXPECT_EQ(PixelOf(layer, 63, 47), red);

    // Without a selection everything goes, fill value too.
    stack.SetSelectionLayerActive(false);
    stack.ClearLayerContents(-2);
    EXPECT_EQ(PixelOf(layer, 40, 10), 0u);
    EXPECT_EQ(PixelOf(layer, 4000, 10), 0u);
}

TEST_F(LayerEditsTest, ClearingContentsByHandleClearsThatLayer)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    Layer* first = stack.GetCurrentLayer();
    Add(stack);
    Layer* second = stack.GetCurrentLayer();
    const uint32_t red = 0xff0000ffu;
    Paint(first, ilTile(0, 0, 0, 8, 8, 1), red);
    Paint(second, ilTile(0, 0, 0, 8, 8, 1), red);
    // With the selection inactive the clear takes the whole layer, so the handle alone decides
    // which of the two layers loses its pixels.
    stack.SetSelectionLayerActive(false);
    stack.ClearLayerContents(first->GetHandle());
    EXPECT_EQ(PixelOf(first, 3, 3), 0u);
    EXPECT_EQ(PixelOf(second, 3, 3), red);
}

TEST_F(LayerEditsTest, FillCoversTheCanvasAreaOfTheLayer)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    stack.SetFillColor(kyColorRGBA{0.0f, 1.0f, 0.0f, 1.0f});
    // The fill stops at the canvas edge: column 63 is green and column 64 stays transparent,
    // although the layer's image could hold more.
    stack.FillCurrentLayer();
    Layer* layer = stack.GetCurrentLayer();
    EXPECT_EQ(PixelOf(layer, 0, 0), 0xff00ff00u);
    EXPECT_EQ(PixelOf(layer, 63, 47), 0xff00ff00u);
    EXPECT_EQ(PixelOf(layer, 64, 20), 0u);
}

TEST_F(LayerEditsTest, AdjustingChangesTheLayerAskedForNotTheCurrentOne)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    Layer* first = stack.GetCurrentLayer();
    Add(stack);
    Layer* second = stack.GetCurrentLayer();
    ASSERT_NE(first, second);
    const uint32_t grey = 0xff646464u;
    Paint(first, ilTile(0, 0, 0, 4, 4, 1), grey);
    Paint(second, ilTile(0, 0, 0, 4, 4, 1), grey);

    ColorAdjustParm invert;
    invert.SetMode(kAdjustInvert);
    stack.AdjustLayerColors(first->GetHandle(), &invert, nullptr);
    // Inverting takes each colour channel from 255: 0x64 is 100, and 255 - 100 = 155 is 0x9b.
    // Alpha stays 0xff.
    EXPECT_EQ(PixelOf(first, 1, 1), 0xff9b9b9bu);
    EXPECT_EQ(PixelOf(second, 1, 1), grey);
    EXPECT_EQ(stack.GetCurrentLayer(), second);
}

TEST_F(LayerEditsTest, AdjustingAnEmptyLayerDamagesNothing)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    // Compared with the box from before the call instead of an empty one, so damage left by adding
    // the layer does not matter.
    const ilTile before = stack.GetDamageBox();
    ColorAdjustParm invert;
    invert.SetMode(kAdjustInvert);
    stack.AdjustLayerColors(-2, &invert, nullptr);
    EXPECT_EQ(stack.GetDamageBox(), before);
}

TEST_F(LayerEditsTest, ClearingTheLayerFollowsTheSelection)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    Layer* layer = stack.GetCurrentLayer();
    const uint32_t red = 0xff0000ffu;
    Paint(layer, ilTile(0, 0, 0, 64, 48, 1), red);
    stack.ClearSelectionMask();
    stack.SelectBox(ilTile(0, 0, 0, 32, 48, 1));
    stack.SetSelectionLayerActive(true);
    stack.ClearLayer();
    EXPECT_EQ(PixelOf(layer, 31, 20), 0u);
    EXPECT_EQ(PixelOf(layer, 32, 20), red);

    // Nothing selected: transparent everywhere, off the stored pixels too.
    stack.SetSelectionLayerActive(false);
    // Bytes run red, green, blue, alpha, so this is opaque blue. With it as the fill value, (4000,
    // -300) reads opaque although nothing is stored there, and it turns to 0 only if the clear
    // resets the fill value too.
    const uint8_t opaque[4] = {0, 0, 0xff, 0xff};
    layer->GetColorImage()->setFillValue(ilPixel(ilUInt8, 4, opaque));
    stack.ClearLayer();
    EXPECT_EQ(PixelOf(layer, 40, 10), 0u);
    EXPECT_EQ(PixelOf(layer, 4000, -300), 0u);
    // Shrinking first drops stored pixels that are empty, so an empty box afterwards means that no
    // visible pixel was left behind.
    layer->ShrinkWrap(false, false);
    EXPECT_TRUE(ImageBox(layer->GetColorImage()).empty());
}

TEST_F(LayerEditsTest, ClearingThroughALayerMaskKeepsWhatTheMaskCovers)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    Layer* layer = stack.GetCurrentLayer();
    const uint32_t red = 0xff0000ffu;
    Paint(layer, ilTile(0, 0, 0, 64, 48, 1), red);
    const uint8_t none = 0;
    // One channel, 0 by default and 255 over columns 0 to 9. In the clear below, 255 protects a
    // pixel and 0 lets it go: (5, 20) stays red and (20, 20) is emptied.
    ilImageRef mask(NewSmartImage(1, none));
    const uint8_t keep = 255;
    mask->fillTile(ilTile(0, 0, 0, 10, 48, 1), &keep);
    stack.SetMaskApplies(false);
    stack.SetMaskImage(mask.get());

    // Erasing leaves a masked layer alone and never damages.
    const ilTile before = stack.GetDamageBox();
    stack.EraseCurrentLayer();
    EXPECT_EQ(PixelOf(layer, 20, 20), red);
    EXPECT_EQ(stack.GetDamageBox(), before);

    stack.ClearLayer();
    EXPECT_EQ(PixelOf(layer, 5, 20), red);
    EXPECT_EQ(PixelOf(layer, 20, 20), 0u);

    // With the mask image gone, the same erase call does empty the layer, yet the damage box stays
    // as the clear left it.
    stack.SetMaskImage(nullptr);
    const ilTile cleared = stack.GetDamageBox();
    stack.EraseCurrentLayer();
    EXPECT_EQ(PixelOf(layer, 5, 20), 0u);
    EXPECT_EQ(stack.GetDamageBox(), cleared);
}

TEST_F(LayerEditsTest, ReplacingAnotherLayersImageKeepsTheCurrentLayer)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    Layer* first = stack.GetCurrentLayer();
    Add(stack);
    Layer* second = stack.GetCurrentLayer();
    ilImageRef picture(NewSmartImage(4, 0));
    const uint32_t blue = 0xffff0000u;
    picture->fillTile(ilTile(2, 3, 0, 4, 4, 1), &blue);

    stack.ReplaceLayerImage(picture.get(), first->GetHandle());
    EXPECT_EQ(stack.GetCurrentLayer(), second);
    // The layer does not take over the image it is given: its pixels arrive at the same place, (2,
    // 3) to (5, 6), in an image of the layer's own.
    EXPECT_NE(first->GetColorImage(), picture.get());
    EXPECT_EQ(PixelOf(first, 3, 4), blue);
    EXPECT_EQ(PixelOf(first, 1, 1), 0u);
    EXPECT_EQ(PixelOf(second, 3, 4), 0u);
}

TEST_F(LayerEditsTest, ClearingBelowAndInvertingAMask)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    Layer* below = stack.GetCurrentLayer();
    Paint(below, ilTile(0, 0, 0, 8, 8, 1), 0xff0000ffu);
    Add(stack, true);
    Layer* mask = stack.GetCurrentLayer();
    ASSERT_TRUE(mask->IsMask());

    // The current layer is the mask, so the colour layer under it is emptied, and the mask's
    // thumbnail is marked stale.
    stack.ClearLayerBelowCurrent();
    EXPECT_EQ(PixelOf(below, 4, 4), 0u);
    EXPECT_TRUE(mask->IsThumbnailStale());

    const uint8_t half = 200;
    mask->GetColorImage()->fillTile(ilTile(0, 0, 0, 4, 4, 1), &half);
    stack.InvertMaskLayer(1);  // not a mask layer: nothing happens
    EXPECT_EQ(PixelOf(mask, 1, 1) & 0xff, 200u);
    // Takes a position, not a handle: 1 is the colour layer and is left alone, 2 is the mask. 200
    // becomes 255 - 200 = 55.
    stack.InvertMaskLayer(2);
    EXPECT_EQ(PixelOf(mask, 1, 1) & 0xff, 55u);
    EXPECT_EQ(PixelOf(mask, 30, 30) & 0xff, 255u);
}

// Lookups by position, by handle and of a layer's position answer what
// walking the list up from the bottom finds, through adds at every place,
// deletes and merges.
TEST_F(LayerEditsTest, LayersByPositionFollowTheListThroughEveryEdit)
{
    LayerStack stack(nullptr, 0);
    // Walks up from the bottom, counting positions from 1, and compares every lookup with the
    // walk. An ASSERT that fails in here leaves the lambda, not the test, so the later edits still
    // run.
    const auto agrees = [&stack](const char* after) {
        int position = 1;
        for (Layer* layer = stack.GetBottomLayer(); layer; layer = layer->GetAbove(), ++position) {
            ASSERT_EQ(stack.FindLayer(position), layer) << after << ", position " << position;
            EXPECT_EQ(stack.FindLayerByHandle(layer->GetHandle()), layer) << after << ", position " << position;
            EXPECT_EQ(stack.FindLayerPositionByHandle(layer->GetHandle()), position) << after;
            EXPECT_EQ(stack.GetLayerPosition(layer), position) << after;
        }
        // After RemoveAllLayers() there is no current layer to ask about.
        if (stack.GetCurrentLayer()) {
            EXPECT_EQ(stack.GetCurrentLayerPosition(), stack.GetLayerPosition(stack.GetCurrentLayer())) << after;
        }
        // The walk ends one past the top: with 5 layers position is 6, so the count is 5 and
        // position + 1 = 7 is the first place that holds nothing.
        ASSERT_EQ(position - 1, stack.GetLayerCount()) << after;
        // One above the top is the selection layer's place.
        EXPECT_EQ(stack.FindLayer(position + 1), nullptr) << after;
        EXPECT_EQ(stack.FindLayer(0), nullptr) << after;
    };
    for (int i = 0; i < 5; ++i)
        Add(stack);
    agrees("five adds on top");
    stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, 2, false, 0, 0, false);
    agrees("an add above the second");
    const int deletedHandle = stack.GetLayerHandle(1);
    Layer* deleted = stack.FindLayer(1);
    // This extra reference keeps the layer alive through its deletion, so that asking for its
    // position afterwards uses a valid pointer. Unref() gives it back.
    deleted->Ref();
    stack.DeleteLayer(deletedHandle, false);
    agrees("the bottom deleted");
    EXPECT_EQ(stack.FindLayerByHandle(deletedHandle), nullptr) << "a deleted layer is not found by its handle";
    EXPECT_EQ(stack.GetLayerPosition(deleted), -1) << "a deleted layer has no place";
    deleted->Unref();
    stack.DeleteLayer(stack.GetLayerHandle(stack.GetLayerCount()), false);
    agrees("the top deleted");
    // Six layers less the two deleted leave four; merging the third into the second leaves three.
    stack.MergeLayerDown(stack.GetLayerHandle(3), stack.GetLayerHandle(2));
    agrees("a merge down");
    stack.RemoveAllLayers();
    agrees("all removed");
    Add(stack);
    agrees("an add after all were removed");
}

}  // namespace
}  // namespace paintcore
