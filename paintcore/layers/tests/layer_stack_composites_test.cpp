// What the composites around the current layer hold, the composite cache,
// and the display settings that rebuild them.

#include "paintcore/layers/composite_cache.h"
#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "paintcore/ops/blend_factor.h"
#include "paintcore/ops/layer_blend_spans.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

constexpr uint32_t kRed = 0xff0000ffu;
constexpr uint32_t kBlue = 0xffff0000u;

class LayerStackCompositesTest : public ::testing::Test {
protected:
    LayerStackCompositesTest()
    {
        host.viewWidth = 40;
        host.viewHeight = 30;
    }
    static Layer* Add(LayerStack& stack, bool mask = false, bool stencil = false)
    {
        stack.AddLayer(nullptr, nullptr, mask, stencil, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        return stack.GetCurrentLayer();
    }
    // A layer with one opaque box of `word`.
    static Layer* AddFilled(LayerStack& stack, uint32_t word, const ilTile& box = ilTile(0, 0, 0, 10, 10, 1))
    {
        Layer* layer = Add(stack);
        FillBoxWith(layer->GetColorImage(), box, word);
        return layer;
    }
    static uint32_t Compose(LayerStack& stack, int x, int y)
    {
        stack.AddDirtyBox(stack.GetCanvasBox());
        stack.ComposeIfNeeded();
        stack.ResetPaintDamage();
        return PixelAt(stack.GetViewImage(), x, y);
    }
    FakePaintCoreHost host;
};

TEST_F(LayerStackCompositesTest, TheBottomLayerIsDrawnOnTheBackgroundColour)
{
    LayerStack stack(nullptr, 0);
    stack.SetBackgroundColor(kyColorRGBA(0.0f, 1.0f, 0.0f, 1.0f), true);
    Layer* layer = AddFilled(stack, 0x80000080u);  // half-transparent red
    stack.SetCurrentLayer(1, true, true);
    EXPECT_EQ(stack.GetBelowComposite(), nullptr);
    (void)layer;
    EXPECT_EQ(Compose(stack, 2, 2), 0xff007f80u);
    EXPECT_EQ(Compose(stack, 20, 20), 0xff00ff00u);
}

TEST_F(LayerStackCompositesTest, OpacityThresholdDecidesWhoIsDrawn)
{
    const struct {
        float opacity;
        bool drawn;
    } cases[] = {{0.001f, false}, {0.002f, true}, {0.0021f, true}, {0.5f, true}};
    for (const auto& c : cases) {
        LayerStack stack(nullptr, 0);
        AddFilled(stack, kRed)->SetOpacity(c.opacity);
        Add(stack);
        stack.Invalidate(true, true);
        EXPECT_EQ(stack.GetBelowComposite() != nullptr, c.drawn) << c.opacity;
    }
}

TEST_F(LayerStackCompositesTest, AMultiplyLayerAboveIsDrawnLayerByLayer)
{
    LayerStack stack(nullptr, 0);
    AddFilled(stack, 0xff808080u);
    AddFilled(stack, 0xff8080ffu)->SetBlendMode(1);
    stack.SetCurrentLayer(1, true, true);
    EXPECT_FALSE(stack.GetAboveAllNormal());
    EXPECT_EQ(stack.GetAboveComposite(), nullptr);
    uint32_t multiplied = 0xff808080u;
    const uint32_t over = 0xff8080ffu;
    SpanMultiply(&multiplied, &over, 1);
    EXPECT_EQ(Compose(stack, 5, 5), multiplied);

    stack.GetCurrentLayer()->GetAbove()->SetBlendMode(0);
    stack.InvalidateAbove();
    EXPECT_TRUE(stack.GetAboveAllNormal());
    EXPECT_NE(stack.GetAboveComposite(), nullptr);
}

// A mask layer shows as its tint over its owner only while that owner is
// current, visible and an ordinary layer.
TEST_F(LayerStackCompositesTest, MaskLayersShowOnlyOverTheirCurrentOwner)
{
    LayerStack stack(nullptr, 0);
    Layer* owner = AddFilled(stack, kBlue);
    Layer* mask = Add(stack, true);
    FillBoxWith(mask->GetColorImage(), ilTile(0, 0, 0, 10, 10, 1), 0xff);
    stack.SetCurrentLayer(1, true, true);
    EXPECT_NE(Compose(stack, 5, 5), kBlue);

    owner->SetVisible(false);
    stack.InvalidateAbove();
    EXPECT_EQ(Compose(stack, 5, 5), 0xffffffffu);
    owner->SetVisible(true);

    // The current layer is the mask itself.
    stack.SetCurrentLayer(2, true, true);
    EXPECT_EQ(stack.GetAboveComposite(), nullptr);

    // Another ordinary layer between the current one and the mask.
    LayerStack other(nullptr, 1);
    AddFilled(other, kBlue);
    Add(other);
    FillBoxWith(Add(other, true)->GetColorImage(), ilTile(0, 0, 0, 10, 10, 1), 0xff);
    other.SetCurrentLayer(1, true, true);
    EXPECT_EQ(Compose(other, 5, 5), kBlue);
}

TEST_F(LayerStackCompositesTest, TheSelectionLayerJoinsOnlyInCompositeModeZero)
{
    LayerStack stack(nullptr, 0);
    AddFilled(stack, kBlue);
    FillBoxWith(stack.GetSelectionLayer()->GetColorImage(), ilTile(0, 0, 0, 4, 4, 1), 0xff);
    stack.InvalidateAbove();
    EXPECT_TRUE(stack.GetMaskApplies());
    EXPECT_NE(stack.GetAboveComposite(), nullptr);

    stack.SetCompositeMode(1);
    EXPECT_EQ(stack.GetAboveComposite(), nullptr);
    stack.SetCompositeMode(0);
    EXPECT_NE(stack.GetAboveComposite(), nullptr);

    stack.GetSelectionLayer()->SetActive(false);
    stack.InvalidateAbove();
    EXPECT_FALSE(stack.GetMaskApplies());
    EXPECT_EQ(stack.GetAboveComposite(), nullptr);
}

TEST_F(LayerStackCompositesTest, TheCacheKeepsSnapshotsThreeLayersApart)
{
    LayerStack stack(nullptr, 0);
    for (int i = 0; i < 8; ++i)
        AddFilled(stack, 0xff000000u | uint32_t(20 * i), ilTile(i, 0, 0, 1, 5, 1));
    stack.GetCompositeCache().clear();
    stack.SetCurrentLayer(7, true, true);
    std::vector<size_t> sizes;
    for (const CompositeCacheEntry& entry : stack.GetCompositeCache())
        sizes.push_back(entry.layerIds.size());
    EXPECT_EQ(sizes, (std::vector<size_t>{3, 6}));

    // Changed behind the cache's back: a restart from the six-layer snapshot
    // does not see it, while the former current layer is drawn.
    FillBoxWith(stack.FindLayer(2)->GetColorImage(), ilTile(1, 0, 0, 1, 5, 1), kRed);
    stack.SetCurrentLayer(8, true, true);
    EXPECT_EQ(PixelAt(stack.GetBelowComposite(), 1, 1), 0xff000014u);
    EXPECT_EQ(PixelAt(stack.GetBelowComposite(), 6, 1), 0xff000078u);

    // Changing layer 5 drops the six-layer entry only.
    stack.RecordChangedLayer(stack.FindLayer(5));
    ASSERT_EQ(stack.GetCompositeCache().size(), 1u);
    EXPECT_EQ(stack.GetCompositeCache()[0].layerIds.size(), 3u);
}

TEST_F(LayerStackCompositesTest, ABackgroundOfTheSamePackedWordKeepsTheCache)
{
    LayerStack stack(nullptr, 0);
    for (int i = 0; i < 4; ++i)
        AddFilled(stack, kRed);
    stack.SetBackgroundColor(kyColorRGBA(1.0f, 1.0f, 1.0f, 1.0f), true);
    ASSERT_FALSE(stack.GetCompositeCache().empty());
    stack.SetBackgroundColor(kyColorRGBA(0.9999f, 1.0f, 1.0f, 1.0f), true);
    EXPECT_FALSE(stack.GetCompositeCache().empty());
    stack.SetBackgroundColor(kyColorRGBA(0.5f, 1.0f, 1.0f, 1.0f), false);
    EXPECT_TRUE(stack.GetCompositeCache().empty());
}

TEST_F(LayerStackCompositesTest, ATransparentViewShowsNoBackground)
{
    LayerStack stack(nullptr, 0);
    AddFilled(stack, kRed);
    host.showsTransparency = true;
    stack.SetTransparentBackground(true);
    EXPECT_EQ(host.countCalls("viewOption"), 1);
    EXPECT_EQ(Compose(stack, 20, 20), 0u);
    EXPECT_EQ(Compose(stack, 5, 5), kRed);
    stack.SetTransparentBackground(true);
    EXPECT_EQ(host.countCalls("viewOption"), 1);
}

TEST_F(LayerStackCompositesTest, TintsReachMaskAndStencilLayers)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    Layer* mask = Add(stack, true);
    Layer* stencil = Add(stack, false, true);
    stack.SetMaskTint(kyColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
    stack.SetMaskOverlayOpacity(0.25f);
    EXPECT_EQ(mask->GetOverlayColor().b, 1.0f);
    EXPECT_EQ(mask->GetOverlayOpacity(), 0.25f);
    EXPECT_EQ(stencil->GetOverlayOpacity(), 0.25f);
    EXPECT_EQ(stencil->GetOverlayColor().b, 0.0f);

    stack.SetSelectionTint(kyColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(stack.GetSelectionLayer()->GetOverlayColor().g, 1.0f);
}

TEST_F(LayerStackCompositesTest, EditingTheStencilRetargetsThePaintOperations)
{
    LayerStack stack(nullptr, 0);
    Layer* layer = Add(stack);
    EXPECT_EQ(stack.GetCurrentPaintOps()->get_target(), layer->GetColorImage());
    stack.SetEditing(true);
    EXPECT_EQ(stack.GetCurrentPaintOps()->get_target(), layer->GetStencilImage());
    host.strokeActive = true;
    stack.SetEditing(false);
    EXPECT_TRUE(stack.GetPaintStencil());
}

// During a stroke under a selection the composer shows the layer through the
// masking operations' work picture: paint only where the mask selects.
TEST_F(LayerStackCompositesTest, AMaskedStrokeShowsThroughTheMask)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    ilImageRef mask(NewSmartImage(1, 255));
    FillBoxWith(mask.get(), ilTile(0, 0, 0, 10, 20, 1), 0);
    stack.SetMaskImage(mask.get());
    PaintOps* ops = stack.GetCurrentPaintOps();
    ASSERT_NE(dynamic_cast<MaskingPaintOps*>(ops), nullptr);
    host.strokeActive = true;  // the mask stays as it is while a stroke runs
    ops->begin_stroke();
    ops->set_blend_factors(One, Zero);
    const uint32_t red = kRed;
    ops->fill_rect(0, 0, 20, 20, &red, nullptr);
    EXPECT_EQ(Compose(stack, 5, 5), kRed);
    EXPECT_EQ(Compose(stack, 15, 5), 0xffffffffu);
    ops->end_stroke();
    host.strokeActive = false;
}

// Wet paint in a coverage layer shows in the layer's tint. A compose refused
// memory at any step either shows what it shows with memory or leaves the
// box to be composed again: never a frame taken as finished that is not.
TEST_F(LayerStackCompositesTest, WetPaintNotComposedWholeIsComposedAgain)
{
    // Wet paint on a coverage layer shows in its tint; on a paint layer's
    // stencil, through a render of the layer with the stencil being painted.
    for (const bool stencil : {false, true}) {
        SCOPED_TRACE(stencil ? "stencil" : "coverage");
        LayerStack stack(nullptr, 0);
        AddFilled(stack, kBlue, ilTile(0, 0, 0, 40, 30, 1));
        if (stencil) {
            AddFilled(stack, kRed, ilTile(0, 0, 0, 40, 30, 1))->SetOpacity(0.5f);
            stack.SetEditing(true);
        } else {
            Layer* coverage = Add(stack, true);
            coverage->SetOverlayColor(kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
        }
        ilImageRef mask(NewSmartImage(1, 255));
        FillBoxWith(mask.get(), ilTile(0, 0, 0, 10, 20, 1), 0);
        stack.SetMaskImage(mask.get());
        PaintOps* ops = stack.GetCurrentPaintOps();
        ASSERT_NE(dynamic_cast<MaskingPaintOps*>(ops), nullptr);
        // Wet paint is shown while the operations hold a mask picture.
        ops->set_mask_image(mask.get());
        host.strokeActive = true;
        ops->begin_stroke();
        ops->set_blend_factors(One, Zero);
        // A full stencil would show the layer as it is.
        const uint32_t paint = stencil ? 0x40404040u : 0xffffffffu;
        ops->fill_rect(0, 0, 20, 20, &paint, nullptr);
        const uint32_t made = Compose(stack, 5, 5);
        const uint32_t beside = PixelAt(stack.GetViewImage(), 15, 5);
        EXPECT_NE(made, stencil ? PixelAt(stack.GetViewImage(), 30, 5) : kBlue);
        EXPECT_TRUE(stack.GetDirtyBox().empty());

        int refusals = 0;
        for (int n = 0; n < 1000; ++n) {
            FillBoxWith(stack.GetViewImage(), stack.GetCanvasBox(), 0);
            SwapAllPagesOut();
            SmartPageMemoryFailAfter(n, 1 << 30);
            stack.AddDirtyBox(stack.GetCanvasBox());
            stack.ComposeIfNeeded();
            stack.ResetPaintDamage();
            SmartPageMemoryFailAfter(0, 0);
            const ilTile again = stack.GetDirtyBox();
            if (again.empty()) {
                EXPECT_EQ(PixelAt(stack.GetViewImage(), 5, 5), made) << n;
                EXPECT_EQ(PixelAt(stack.GetViewImage(), 15, 5), beside) << n;
                break;
            }
            ++refusals;
            EXPECT_FALSE(ilTile::intersect(again, ilTile(5, 5, 0, 1, 1, 1)).empty()) << n;
            stack.ResetPaintDamage();
        }
        EXPECT_GT(refusals, 0);
        ops->end_stroke();
        host.strokeActive = false;
    }
}

TEST_F(LayerStackCompositesTest, ACompositeBelowThatCannotBeFilledIsBuiltAgain)
{
    // A transparent view: the composite's fill shows the background colour
    // around the canvas and nothing on it, so a canvas fill that is not
    // whole would show the background where the layers leave the canvas
    // clear.
    LayerStack stack(nullptr, 0);
    host.showsTransparency = true;
    stack.SetTransparentBackground(true);
    stack.SetBackgroundColor(kyColorRGBA(0.0f, 1.0f, 0.0f, 1.0f), true);
    // An empty layer below draws without page memory of its own.
    Add(stack);
    Layer* top = AddFilled(stack, kRed);
    stack.SetCurrentLayer(2, true, true);
    ASSERT_NE(stack.GetBelowComposite(), nullptr);
    ASSERT_EQ(PixelAt(stack.GetBelowComposite(), 20, 20), 0u);
    stack.ResetPaintDamage();

    int refusals = 0;
    for (int n = 0; n < 100; ++n) {
        std::vector<SmartPage*> pinned = PinResidentPages(*ilSmartImage::isSmartImage(top->GetColorImage()));
        SmartPageMemoryFailAfter(n, 1 << 30);
        stack.InvalidateBelow();
        SmartPageMemoryFailAfter(0, 0);
        for (SmartPage* page : pinned)
            page->Unpin();
        if (ilImage* below = stack.GetBelowComposite()) {
            EXPECT_EQ(PixelAt(below, 20, 20), 0u) << n;
            EXPECT_TRUE(stack.GetDirtyBox().empty()) << n;
            break;
        }
        ++refusals;
        EXPECT_TRUE(stack.GetDirtyBox().contains(stack.GetCanvasBox())) << n;
        stack.ResetPaintDamage();
    }
    EXPECT_GT(refusals, 0);
}

TEST(CompositeCacheTest, StoreAndFindFollowTheListRules)
{
    std::vector<CompositeCacheEntry> cache;
    ilImageRef image(NewSmartImage(4, 0));
    FillBoxWith(image.get(), ilTile(0, 0, 0, 2, 2, 1), kRed);
    CompositeCache::Store(cache, {1, 2}, image.get());
    EXPECT_TRUE(cache.empty());
    CompositeCache::Store(cache, {1, 2, 3}, image.get());
    CompositeCache::Store(cache, {1, 2, 3, 4}, image.get());
    CompositeCache::Store(cache, {1, 2, 3, 4, 5}, image.get());
    CompositeCache::Store(cache, {7, 8, 9}, image.get());
    CompositeCache::Store(cache, {1, 2, 3, 4, 5, 6}, image.get());
    ASSERT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache[2].layerIds.size(), 6u);

    ilImageRef target(NewSmartImage(4, 0));
    int32_t last = 0;
    using CompositeCache::Lookup;
    EXPECT_EQ(CompositeCache::Find(cache, {1, 2, 3, 4, 5, 6, 10}, &last, target.get()), Lookup::Copied);
    EXPECT_EQ(last, 6);
    EXPECT_EQ(PixelAt(target.get(), 1, 1), kRed);
    EXPECT_EQ(CompositeCache::Find(cache, {1, 2, 3, 4, 5}, &last, target.get()), Lookup::Copied);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(CompositeCache::Find(cache, {1, 2}, &last, target.get()), Lookup::Nothing);
    EXPECT_EQ(CompositeCache::Find(cache, {2, 1, 3}, &last, target.get()), Lookup::Nothing);

    // Without page memory a snapshot found is told from none found, and one
    // that cannot be copied is not stored. (A picture in plain memory: the
    // smart ones lend their pages.)
    std::vector<uint32_t> words(64 * 64, kRed);
    ilImageRef plain(new ilMBMemoryImg(words.data(), ilSize(64, 64, 1, 4), ilUInt8, ilInterleaved));
    cache.push_back(CompositeCacheEntry{{21, 22, 23}, plain});
    ilImageRef empty(NewSmartImage(4, 0));
    // Every page held: none can be paged out to give its memory.
    std::vector<SmartPage*> pinned;
    for (ilImage* held : {image.get(), target.get(), cache[0].image.get(), cache[1].image.get(), cache[2].image.get()})
        for (SmartPage* page : PinResidentPages(*ilSmartImage::isSmartImage(held)))
            pinned.push_back(page);
    SmartPageMemoryFailAfter(0, 1 << 30);
    EXPECT_EQ(CompositeCache::Find(cache, {21, 22, 23, 24}, &last, empty.get()), Lookup::NotCopied);
    EXPECT_EQ(last, 23);
    EXPECT_EQ(CompositeCache::Find(cache, {2, 1, 3}, &last, empty.get()), Lookup::Nothing);
    CompositeCache::Store(cache, {31, 32, 33}, plain.get());
    SmartPageMemoryFailAfter(0, 0);
    for (SmartPage* page : pinned)
        page->Unpin();
    EXPECT_EQ(cache.size(), 4u);
    cache.pop_back();

    // The stored picture is a copy.
    FillBoxWith(image.get(), ilTile(0, 0, 0, 2, 2, 1), kBlue);
    EXPECT_EQ(PixelAt(cache[0].image.get(), 1, 1), kRed);
}

}  // namespace
}  // namespace paintcore
