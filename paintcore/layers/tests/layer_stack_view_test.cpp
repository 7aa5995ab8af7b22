/*
 * Checks how a LayerStack relates view, canvas and layer coordinates, and how it follows the host
 * view's size. A view point reaches the canvas by undoing the view transform and then the origin,
 * and reaches a layer by also dropping that layer's whole offset. The paint clip and the hit test
 * depend on the same layer offsets. Layer positions count from 1 at the bottom.
 */
#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <algorithm>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

class LayerStackViewTest : public ::testing::Test {
protected:
    // Outlives the stack in a test body, since locals there are destroyed before fixture members.
    FakePaintCoreHost host;

    static Layer* Add(LayerStack& stack, float x = 0.0f, float y = 0.0f)
    {
        // Adding makes the new layer current, so the next line fetches the layer just added.
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        Layer* layer = stack.GetCurrentLayer();
        layer->SetOffset(x, y);
        return layer;
    }

    static const ilTile& ClipOf(PaintOps* ops) { return (ops->get_impl() ? ops->get_impl() : ops)->get_clip_box(); }
};

TEST_F(LayerStackViewTest, CanvasOriginSeparatesViewAndCanvas)
{
    LayerStack stack(nullptr, 0);
    stack.SetCanvasOrigin(10, 20);
    EXPECT_EQ(stack.GetCanvasBox(), ilTile(-10, -20, 0, 64, 48, 1));

    float x = 0.0f, y = 0.0f;
    stack.ImageToView(&x, &y);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 20.0f);
    stack.ViewToImage(&x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);

    // Layer points drop the whole part of the layer's offset only.
    Add(stack, 3.75f, -4.5f);
    x = 10.5f;
    y = 20.0f;
    // View (10.5, 20) is canvas (0.5, 0). The offset truncates toward zero to (3, -4), giving
    // (-2.5, 4); rounding down would take -4.5 to -5 and give y = 5.
    stack.ViewToLayer(&x, &y, LayerStack::kCurrent);
    EXPECT_EQ(x, -2.5f);
    EXPECT_EQ(y, 4.0f);
    stack.LayerToView(&x, &y, 1);
    EXPECT_EQ(x, 10.5f);
    EXPECT_EQ(y, 20.0f);

    // A position without a layer counts as offset 0.
    x = 10.0f;
    y = 20.0f;
    stack.ViewToLayer(&x, &y, 7);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(LayerStackViewTest, ViewTransformAppliesAfterTheOrigin)
{
    LayerStack stack(nullptr, 0);
    stack.SetCanvasOrigin(1, 1);
    ViewTransform t;
    t.scaleX = t.scaleY = 2.0f;
    t.panX = 10.0f;
    t.panY = 4.0f;
    t.Update();
    stack.SetViewTransform(t);
    float x = 2.0f, y = 4.0f;
    stack.ImageToView(&x, &y);
    // The origin is added first, then the scale, then the pan is subtracted: (2 + 1) * 2 - 10 = -4
    // and (4 + 1) * 2 - 4 = 6.
    EXPECT_EQ(x, -4.0f);
    EXPECT_EQ(y, 6.0f);
    stack.ViewToImage(&x, &y);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 4.0f);
}

TEST_F(LayerStackViewTest, EverySetViewTransformMarksTheViewChanged)
{
    LayerStack stack(nullptr, 0);
    EXPECT_FALSE(stack.GetViewChanged());
    // Setting the transform already in use still counts as a change; equal values are not filtered
    // out.
    stack.SetViewTransform(stack.GetViewTransform());
    EXPECT_TRUE(stack.GetViewChanged());
}

TEST_F(LayerStackViewTest, PaintClipIsTheCanvasGrownBy256InLayerTerms)
{
    host.viewWidth = 800;
    host.viewHeight = 600;
    LayerStack stack(nullptr, 0);
    Add(stack, 30.7f, -5.2f);
    PaintOps* ops = stack.GetCurrentPaintOps();
    ASSERT_NE(ops, nullptr);
    EXPECT_EQ(stack.GetCanvasBox(), ilTile(0, 0, 0, 800, 600, 1));
    // Growing 800 x 600 by 256 per side gives 1312 x 1112 at (-256, -256). Subtracting the
    // truncated offset (30, -5) moves the corner to (-286, -251).
    EXPECT_EQ(ClipOf(ops), ilTile(-286, -251, 0, 1312, 1112, 1));

    // The box set by hand does not outlast the refresh from the view.
    stack.SetCanvasBox(ilTile(5, 5, 0, 10, 10, 1), 1);
    EXPECT_EQ(*stack.GetCanvasBoxAddress(), ilTile(0, 0, 0, 800, 600, 1));
}

TEST_F(LayerStackViewTest, RebuildFollowsANewHostImage)
{
    LayerStack stack(nullptr, 0);
    paintcore_testing::FakeView* view = host.views().back().get();
    view->width = 100;
    view->height = 80;
    view->pixels.assign(100 * 80, 0u);
    const int invalidations = stack.GetRefreshCounts().invalidate;
    stack.SetPresentThroughHost(true, false);  // keeps the damage visible
    // Forgets earlier calls, so the count below covers the rebuild alone.
    host.clearCalls();
    stack.RebuildComposite();
    EXPECT_EQ(stack.GetViewImage()->getXsize(), 100);
    EXPECT_EQ(*stack.GetCanvasBoxAddress(), ilTile(0, 0, 0, 100, 80, 1));
    EXPECT_EQ(stack.GetDamageBox(), ilTile(0, 0, 0, 100, 80, 1));
    EXPECT_EQ(stack.GetRefreshCounts().invalidate, invalidations + 1);
    EXPECT_EQ(std::count(host.calls().begin(), host.calls().end(), "layersChanged(1)"), 1);
}

TEST_F(LayerStackViewTest, FindLayerAtPointUsesTheAlphaThreshold)
{
    LayerStack stack(nullptr, 0);
    Layer* bottom = Add(stack);
    FillBoxWith(bottom->GetColorImage(), ilTile(5, 5, 0, 1, 1, 1), 0xFF000000u);
    Layer* top = Add(stack, 3.0f, 0.0f);
    // Layer column 2 plus offset 3 puts this pixel at canvas (5, 5), right over the bottom one.
    FillBoxWith(top->GetColorImage(), ilTile(2, 5, 0, 1, 1, 1), 0x7F000000u);

    struct Case {
        float threshold;
        bool bottomVisible;
        int position;
    };
    // Alpha 0x7F is 127. A threshold of 0.5 is 127.5 in byte terms and still hits, so it is cut to
    // 127 and compared inclusively; 0.51 becomes 130 and falls through to the bottom layer. With
    // that hidden, the result is -1.
    const Case cases[] = {{0.5f, true, 2}, {0.51f, true, 1}, {0.51f, false, -1}, {1.0f, true, 1}};
    for (const Case& c : cases) {
        bottom->SetVisible(c.bottomVisible);
        EXPECT_EQ(stack.FindLayerAtPoint(5, 5, false, c.threshold), c.position) << c.threshold;
    }
    // A hidden layer with full alpha is passed over; so are shape layers
    // when asked.
    bottom->SetVisible(true);
    top->SetFlagBits(Layer::kShapeLayerFlag, true);
    EXPECT_EQ(stack.FindLayerAtPoint(5, 5, true, 0.5f), 1);
    EXPECT_EQ(stack.FindLayerAtPoint(40, 40, false, 0.01f), -1);
}

TEST_F(LayerStackViewTest, ThumbnailQueries)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    Add(stack);
    EXPECT_EQ(stack.CountStaleLayers(), 2);
    EXPECT_TRUE(stack.IsThumbnailDirty(1));
    // Asking for the scaled image refreshes that layer's thumbnail, which lowers the stale count
    // from 2 to 1.
    EXPECT_NE(stack.GetScaledLayerImage(1, 1.0f).get(), nullptr);
    EXPECT_EQ(stack.CountStaleLayers(), 1);
    EXPECT_EQ(stack.GetScaledLayerImage(5, 1.0f).get(), nullptr);

    EXPECT_FALSE(stack.IsThumbnailDirty(1));
    stack.MarkThumbnailDirty(1);
    EXPECT_TRUE(stack.IsThumbnailDirty(1));
    EXPECT_FALSE(stack.IsThumbnailDirty(9));
}

}  // namespace
}  // namespace paintcore
