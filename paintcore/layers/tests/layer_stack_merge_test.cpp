// Merging layers down and together, and the flattened copy of chosen layers.

#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

// Alpha is the top byte and red the lowest, so kRed and kBlue are opaque.
constexpr uint32_t kRed = 0xff0000ffu;
constexpr uint32_t kBlue = 0xffff0000u;
constexpr int kMultiply = 1;

class LayerStackMergeTest : public ::testing::Test {
protected:
    LayerStackMergeTest()
    {
        // Set in the constructor, before a test body builds its stack, so that the canvas is 40 by
        // 30 in these tests.
        host.viewWidth = 40;
        host.viewHeight = 30;
    }
    static Layer* Add(LayerStack& stack)
    {
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        return stack.GetCurrentLayer();
    }
    // Reads the flattened canvas as 40 x 30 = 1200 pixel words, so that the picture before a merge
    // can be compared with the one after.
    static std::vector<uint32_t> Shown(LayerStack& stack)
    {
        ilImageRef flat;
        stack.GetFlattenedImage(flat);
        return PixelsOf(flat.get(), ilTile(0, 0, 0, 40, 30, 1));
    }
    FakePaintCoreHost host;
};

TEST_F(LayerStackMergeTest, MergingAHiddenLayerShowsTheResultAndDamagesTheCanvas)
{
    LayerStack stack(nullptr, 0);
    Layer* lower = Add(stack);
    Layer* upper = Add(stack);
    FillBoxWith(upper->GetColorImage(), ilTile(2, 2, 0, 4, 4, 1), kRed);
    stack.SetLayerVisible(2, false, 0);
    // Damage and recorded calls are emptied last in the setup, so that what is checked below comes
    // from the merge alone.
    stack.ClearDamage();
    host.clearCalls();

    // The upper layer is hidden, yet its pixels are merged and the result is visible. The damage
    // is the whole canvas, not just the 4 by 4 painted box, and the host is asked for one view
    // update.
    stack.MergeLayerDown(upper->GetHandle(), lower->GetHandle());
    EXPECT_EQ(stack.GetLayerCount(), 1);
    EXPECT_EQ(stack.GetCurrentLayer(), lower);
    EXPECT_TRUE(lower->IsVisible());
    EXPECT_EQ(PixelAt(lower->GetColorImage(), 3, 3), kRed);
    const ilTile damage = stack.GetDamageBox();
    EXPECT_EQ(damage.nx, stack.GetCanvasBox().nx);
    EXPECT_EQ(damage.ny, stack.GetCanvasBox().ny);
    EXPECT_EQ(host.countCalls("viewUpdate"), 1);
}

TEST_F(LayerStackMergeTest, MergingDownKeepsWhatTheCompositeShowed)
{
    LayerStack stack(nullptr, 0);
    Layer* lower = Add(stack);
    Layer* upper = Add(stack);
    std::srand(7);
    for (int i = 0; i < 40; ++i) {
        // The order in which the arguments are evaluated is unspecified, so the same seed may give
        // other boxes with another compiler. The checks compare two pictures and do not depend on
        // particular boxes.
        const ilTile box(std::rand() % 40 - 5, std::rand() % 30 - 5, 0, 1 + std::rand() % 12, 1 + std::rand() % 12, 1);
        const uint32_t a = 0xffu;
        const uint32_t word = a << 24 | uint32_t(std::rand() & 0xffffff);
        FillBoxWith(lower->GetColorImage(), box, word);
        const ilTile other(std::rand() % 40 - 5, std::rand() % 30 - 5, 0, 1 + std::rand() % 12, 1 + std::rand() % 12,
                           1);
        FillBoxWith(upper->GetColorImage(), other, 0xff000000u | uint32_t(std::rand() & 0xffffff));
    }
    // Covers the random boxes of the lower layer over the whole canvas, leaving them only where
    // they stick out past its edges. The multiply layer above therefore blends with an opaque
    // bottom, which the exact comparison below needs.
    FillBoxWith(lower->GetColorImage(), ilTile(0, 0, 0, 40, 30, 1), 0xff808080u);
    FillBoxWith(lower->GetColorImage(), ilTile(10, 10, 0, 20, 10, 1), 0xff20c0f0u);
    stack.SetLayerBlendMode(2, kMultiply);
    stack.SetLayerOpacity(2, 0.5f);
    const std::vector<uint32_t> before = Shown(stack);

    stack.MergeLayerDown(upper->GetHandle(), lower->GetHandle());
    ASSERT_EQ(stack.GetLayerCount(), 1);
    // The multiply and the half opacity are worked into the merged pixels, so the remaining layer
    // has blend mode 0 and the picture is the same to the last bit.
    EXPECT_EQ(stack.GetLayerBlendMode(1), 0);
    EXPECT_EQ(Shown(stack), before);
}

TEST_F(LayerStackMergeTest, MergingLayersOrBadHandlesChangesNothing)
{
    LayerStack stack(nullptr, 0);
    Layer* lower = Add(stack);
    Layer* upper = Add(stack);
    // Neither -1 nor 9999 is the handle of a layer here, so one call lacks its upper layer and the
    // other its lower one; both leave the two layers in place.
    stack.MergeLayerDown(-1, lower->GetHandle());
    stack.MergeLayerDown(upper->GetHandle(), 9999);
    EXPECT_EQ(stack.GetLayerCount(), 2);
    // The selection layer is never merged.
    stack.MergeLayerDown(stack.GetSelectionLayerHandle(), upper->GetHandle());
    EXPECT_EQ(stack.GetLayerCount(), 2);
}

TEST_F(LayerStackMergeTest, MergingVisibleLayersKeepsHiddenAndBackgroundLayersApart)
{
    LayerStack stack(nullptr, 0);
    Layer* hiddenBottom = Add(stack);
    Layer* target = Add(stack);
    Layer* hidden = Add(stack);
    Layer* background = Add(stack);
    Layer* top = Add(stack);
    FillBoxWith(hidden->GetColorImage(), ilTile(0, 0, 0, 4, 4, 1), kBlue);
    FillBoxWith(top->GetColorImage(), ilTile(0, 0, 0, 2, 2, 1), kRed);
    stack.SetLayerVisible(1, false, 0);
    stack.SetLayerVisible(3, false, 0);
    // The flag is added to those already set. It keeps this layer out of both merges below,
    // although it is visible.
    background->SetFlags(background->GetFlags() | kLayerBackgroundFlag);

    // The lowest visible layer, at position 2, takes in the one at position 5 and becomes current;
    // the hidden and background layers stay, so five become four. (3, 3) reads 0 because the
    // hidden layer's blue was left out.
    stack.MergeLayers(true);
    ASSERT_EQ(stack.GetLayerCount(), 4);
    EXPECT_EQ(stack.GetCurrentLayer(), target);
    EXPECT_EQ(stack.FindLayer(1), hiddenBottom);
    EXPECT_EQ(stack.FindLayer(2), target);
    EXPECT_EQ(stack.FindLayer(3), hidden);
    EXPECT_EQ(stack.FindLayer(4), background);
    EXPECT_EQ(PixelAt(target->GetColorImage(), 1, 1), kRed);
    EXPECT_EQ(PixelAt(target->GetColorImage(), 3, 3), 0u);

    // Without visibleOnly everything but the background layer goes into the
    // bottom layer.
    stack.MergeLayers(false);
    // The hidden layers now take part: the bottom one becomes visible and holds the blue that the
    // first merge left out.
    ASSERT_EQ(stack.GetLayerCount(), 2);
    EXPECT_EQ(stack.FindLayer(1), hiddenBottom);
    EXPECT_EQ(stack.FindLayer(2), background);
    EXPECT_TRUE(hiddenBottom->IsVisible());
    EXPECT_EQ(PixelAt(hiddenBottom->GetColorImage(), 3, 3), kBlue);
}

TEST_F(LayerStackMergeTest, MergingAllEqualsTheFlattenedPicture)
{
    for (int seed = 1; seed <= 4; ++seed) {
        LayerStack stack(nullptr, 0);
        std::srand(unsigned(seed));
        for (int n = 0; n < 4; ++n) {
            Layer* layer = Add(stack);
            // Multiply only agrees with the composite over an opaque bottom
            // (the composite puts the background under everything).
            if (n == 0)
                FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 40, 30, 1), 0xff406080u);
            for (int i = 0; i < 6; ++i) {
                const ilTile box(std::rand() % 40, std::rand() % 30, 0, 1 + std::rand() % 20, 1 + std::rand() % 20, 1);
                // An alpha of 0 makes the whole word 0, a transparent box. Otherwise % (a + 1)
                // gives 0 to a: with a = 100, red and green lie between 0 and 100.
                const uint32_t a = uint32_t(std::rand() % 256);
                // Premultiplied: no channel above alpha.
                const uint32_t r = a ? uint32_t(std::rand()) % (a + 1) : 0;
                const uint32_t g = a ? uint32_t(std::rand()) % (a + 1) : 0;
                FillBoxWith(layer->GetColorImage(), box, a << 24 | g << 8 | r);
            }
            // The layer added in round n stands at position n + 1. The bottom one keeps its
            // defaults; the others get blend mode 0 or 1 and an opacity from 0.01 to 1.00, never
            // 0.
            if (n > 0) {
                stack.SetLayerBlendMode(n + 1, std::rand() % 2);
                stack.SetLayerOpacity(n + 1, float(std::rand() % 100 + 1) / 100.0f);
            }
        }
        const std::vector<uint32_t> before = Shown(stack);
        stack.MergeLayers(false);
        ASSERT_EQ(stack.GetLayerCount(), 1);
        const std::vector<uint32_t> after = Shown(stack);
        for (size_t i = 0; i < before.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8) {
                // The shift binds tighter than the &, so this takes one channel at a time. A
                // difference of up to 3 out of 255 is allowed, where the single merge above has to
                // match exactly.
                const int b = int(before[i] >> shift & 0xff), c = int(after[i] >> shift & 0xff);
                ASSERT_LE(std::abs(b - c), 3) << "seed " << seed << " pixel " << i;
            }
    }
}

TEST_F(LayerStackMergeTest, FlatteningAnEmptyStackGivesTheBackgroundOverTheCanvas)
{
    LayerStack stack(nullptr, 0);
    stack.SetBackgroundColor(kyColorRGBA(0.0f, 0.0f, 1.0f, 1.0f), false);
    ilImageRef flat;
    // With no layers, bit 0x8000 of the mask brings in the background colour, up to the canvas
    // edge at column 39. The call with 0x1 lacks that bit and gives a transparent picture.
    stack.FlattenLayers(flat, 0x8000);
    ASSERT_TRUE(flat);
    EXPECT_EQ(PixelAt(flat.get(), 0, 0), kBlue);
    EXPECT_EQ(PixelAt(flat.get(), 39, 29), kBlue);
    EXPECT_EQ(PixelAt(flat.get(), 40, 29), 0u);

    stack.FlattenLayers(flat, 0x1);
    EXPECT_EQ(PixelAt(flat.get(), 5, 5), 0u);
}

TEST_F(LayerStackMergeTest, FlatteningTakesChosenLayersAndOpaqueFillsOverTheWholeCanvas)
{
    LayerStack stack(nullptr, 0);
    Layer* filled = Add(stack);
    Layer* painted = Add(stack);
    const uint8_t red[4] = {0xff, 0, 0, 0xff};
    // Nothing is painted here: the layer shows red through its fill value alone, and flattening
    // spreads that over the whole canvas.
    filled->GetColorImage()->setFillValue(ilPixel(ilUInt8, 4, red));
    FillBoxWith(painted->GetColorImage(), ilTile(3, 3, 0, 2, 2, 1), kBlue);

    ilImageRef flat;
    // A mask of -1 has every bit set, so both layers are taken. Flattening builds a separate
    // picture, and the stack keeps its two layers.
    stack.FlattenLayers(flat, -1);
    EXPECT_EQ(PixelAt(flat.get(), 0, 0), kRed);
    EXPECT_EQ(PixelAt(flat.get(), 39, 29), kRed);
    EXPECT_EQ(PixelAt(flat.get(), 4, 4), kBlue);
    EXPECT_EQ(stack.GetLayerCount(), 2);

    // Only layers whose flag word shares a bit with the mask.
    painted->SetFlags(0x4);
    stack.FlattenLayers(flat, 0x4);
    EXPECT_EQ(PixelAt(flat.get(), 4, 4), kBlue);
    EXPECT_EQ(PixelAt(flat.get(), 0, 0), 0u);
}

TEST_F(LayerStackMergeTest, UsableLayersAndTheVisibleBounds)
{
    LayerStack stack(nullptr, 0);
    Layer* layer = Add(stack);
    Layer* other = Add(stack);
    FillBoxWith(layer->GetColorImage(), ilTile(2, 3, 0, 4, 5, 1), kRed);
    FillBoxWith(other->GetColorImage(), ilTile(20, 20, 0, 2, 2, 1), kRed);
    EXPECT_TRUE(LayerStack::IsLayerUsable(layer));
    ilTile box = stack.UnionVisibleLayerBounds();
    EXPECT_EQ(box.x, 2);
    EXPECT_EQ(box.y, 3);
    // The boxes span columns 2 to 5 and 20 to 21, so the union is 22 - 2 = 20 wide; rows run from
    // 3 to 21, which makes 22 - 3 = 19.
    EXPECT_EQ(box.nx, 20);
    EXPECT_EQ(box.ny, 19);

    // An opacity of 0.001 is above zero but too low to count: the layer is no longer usable and
    // drops out of the bounds, which shrink to the first layer's 4 by 5 box.
    stack.SetLayerOpacity(2, 0.001f);
    EXPECT_FALSE(LayerStack::IsLayerUsable(other));
    box = stack.UnionVisibleLayerBounds();
    EXPECT_EQ(box.nx, 4);
    EXPECT_EQ(box.ny, 5);
    stack.SetLayerVisible(1, false, 0);
    EXPECT_FALSE(LayerStack::IsLayerUsable(layer));
}

}  // namespace
}  // namespace paintcore
