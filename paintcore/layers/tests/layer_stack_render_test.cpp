// The pictures the host takes from a stack: the render image, render
// targets, the flattened picture and the checkerboard.

#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/shared_render_buffer.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

// The pixel word holds alpha in its top byte, then blue, green and red, so 0xff0000ff is opaque
// red.
constexpr uint32_t kRed = 0xff0000ffu;

class LayerStackRenderTest : public ::testing::Test {
protected:
    LayerStackRenderTest()
    {
        // The size is set before a test builds its stack, because the stack asks the host for its
        // view while it is being constructed.
        host.viewWidth = 100;
        host.viewHeight = 50;
    }
    // A new layer goes in above the current one and becomes current itself, which is why
    // GetCurrentLayer returns the layer just added.
    static Layer* Add(LayerStack& stack)
    {
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        return stack.GetCurrentLayer();
    }
    // The cast is unchecked, so this may be given only images that really are ilMemoryImg objects,
    // such as the ones RenderImage returns.
    static void* BufferOf(ilImage* image) { return static_cast<ilMemoryImg*>(image)->getBuffer(); }
    FakePaintCoreHost host;
};

TEST_F(LayerStackRenderTest, RenderingComposesAndResamplesTheDamage)
{
    LayerStack stack(nullptr, 0);
    Layer* layer = Add(stack);
    // Dropping the damage gathered so far means that a later change on screen can come only from a
    // box the test adds itself.
    stack.ResetPaintDamage();
    ilImage* render = stack.RenderImage(true);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->getXsize(), host.screenWidth);

    // Nothing damaged: nothing drawn, the painted flag kept.
    SetPaintedSinceRender(true);
    EXPECT_EQ(stack.RenderImage(true), render);
    EXPECT_EQ(PixelAt(render, 3, 3), 0u);
    EXPECT_TRUE(IsPaintedSinceRender());

    // Writing straight into the layer's image tells the stack nothing; the AddDirtyBox call for
    // the same box is what makes the next render pick the pixels up.
    FillBoxWith(layer->GetColorImage(), ilTile(2, 2, 0, 4, 4, 1), kRed);
    stack.AddDirtyBox(ilTile(2, 2, 0, 4, 4, 1));
    EXPECT_EQ(stack.RenderImage(true), render);
    // The damage passes through two pictures: the layers are composed into the view image, then
    // that box is resampled into the render image. With the default view both show it at the same
    // place.
    EXPECT_EQ(PixelAt(stack.GetViewImage(), 3, 3), kRed);
    EXPECT_EQ(PixelAt(render, 3, 3), kRed);
    EXPECT_EQ(PixelAt(render, 30, 30), 0u);
    // A render that draws clears the flag, while the idle render above left it set.
    EXPECT_FALSE(IsPaintedSinceRender());
}

TEST_F(LayerStackRenderTest, NavigatingTheViewSkipsComposing)
{
    LayerStack stack(nullptr, 0);
    Layer* layer = Add(stack);
    stack.ResetPaintDamage();
    // The pixel is remembered before the layer is painted, so that the skipped compose can be told
    // from a finished one.
    const uint32_t before = PixelAt(stack.GetViewImage(), 3, 3);
    FillBoxWith(layer->GetColorImage(), ilTile(2, 2, 0, 4, 4, 1), kRed);
    stack.AddDirtyBox(ilTile(2, 2, 0, 4, 4, 1));
    // The flag belongs to no stack, so it has to be switched off again before the test ends or it
    // would reach other stacks.
    SetViewNavigating(true);
    EXPECT_EQ(stack.RenderImage(false), stack.GetViewImage());
    EXPECT_EQ(PixelAt(stack.GetViewImage(), 3, 3), before);
    SetViewNavigating(false);
    // No new dirty box is added here: the damage recorded while navigating must have been kept for
    // this call to show red.
    stack.RenderImage(false);
    EXPECT_EQ(PixelAt(stack.GetViewImage(), 3, 3), kRed);
}

TEST_F(LayerStackRenderTest, ARenderTargetIsKeptUntilItChanges)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    std::vector<uint32_t> pixels(20 * 10), other(30 * 10);
    // The stack draws directly into the caller's memory, so the vector must hold width times
    // height pixels and stay alive while it is the target.
    stack.SetRenderTarget(pixels.data(), 20, 10);
    ilImage* first = stack.RenderImage(true);
    EXPECT_EQ(BufferOf(first), pixels.data());
    EXPECT_EQ(stack.GetRenderWidth(), 20);
    // Setting the same pointer and size again must not rebuild the image; the caller gets the same
    // object back.
    stack.SetRenderTarget(pixels.data(), 20, 10);
    EXPECT_EQ(stack.RenderImage(true), first);
    stack.SetRenderTarget(other.data(), 30, 10);
    EXPECT_EQ(BufferOf(stack.RenderImage(true)), other.data());
    EXPECT_EQ(stack.GetRenderWidth(), 30);

    // A null target returns the stack to the buffer shared between stacks, whose width is the
    // screen's and not the last target's.
    stack.SetRenderTarget(nullptr, 0, 0);
    EXPECT_EQ(BufferOf(stack.RenderImage(true)), TheSharedRenderBuffer().pixels.data());
    EXPECT_EQ(stack.GetRenderWidth(), host.screenWidth);
}

// A screen-size change moves the shared buffer; no stack may keep drawing
// into the old one (the address sanitizer build sees such a write).
TEST_F(LayerStackRenderTest, AMovedScreenBufferIsNeverUsedAgain)
{
    LayerStack first(nullptr, 0);
    LayerStack second(nullptr, 1);
    Layer* layer = Add(first);
    Add(second);
    // Both stacks render once at the old size, so each has an image laid over the shared buffer
    // before it moves.
    first.RenderImage(true);
    second.RenderImage(true);

    host.screenWidth = 640;
    host.screenHeight = 400;
    second.AddDirtyBox(ilTile(0, 0, 0, 4, 4, 1));
    // This render notices the new screen size and reallocates the buffer. The first stack is not
    // told, and must find out by itself at its own next render.
    second.RenderImage(true);
    ASSERT_EQ(TheSharedRenderBuffer().width, 640);

    FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 8, 8, 1), kRed);
    first.AddDirtyBox(ilTile(0, 0, 0, 8, 8, 1));
    ilImage* render = first.RenderImage(true);
    EXPECT_EQ(BufferOf(render), TheSharedRenderBuffer().pixels.data());
    EXPECT_EQ(render->getXsize(), 640);
    // The drawing operations hold a target of their own, so replacing the render image is not
    // enough; they must be pointed at the new one too.
    EXPECT_EQ(first.GetRenderOps()->get_target(), render);
    EXPECT_EQ(PixelAt(render, 4, 4), kRed);
}

TEST_F(LayerStackRenderTest, TheFlattenedPictureAlwaysHasTheBackground)
{
    LayerStack stack(nullptr, 0);
    Layer* layer = Add(stack);
    FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 4, 4, 1), kRed);
    host.showsTransparency = true;
    // Both the host and the stack ask for transparency here, and flattening must still put the
    // opaque background under the layers.
    stack.SetTransparentBackground(true);
    ilImageRef flat;
    stack.GetFlattenedImage(flat);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->getXsize(), 100);
    EXPECT_EQ(PixelAt(flat.get(), 2, 2), kRed);
    EXPECT_EQ(PixelAt(flat.get(), 50, 20), 0xffffffffu);
    // Flattening may not leave traces: the setting is still on, and the view at (50, 20), outside
    // the red box, is still clear although the flat picture is white there.
    EXPECT_TRUE(stack.GetTransparentBackground());
    EXPECT_EQ(PixelAt(stack.GetViewImage(), 50, 20), 0u);
}

TEST_F(LayerStackRenderTest, TheCheckerboardStartsBlackAtTheCanvasOrigin)
{
    LayerStack stack(nullptr, 0);
    Layer* layer = Add(stack);
    // A square size of zero draws nothing, so the layer's image stays empty.
    stack.FillCheckerboard(0);
    EXPECT_TRUE(ImageBox(layer->GetColorImage()).empty());

    // On a 100 x 50 canvas, squares of 30 need 4 columns and 2 rows, which fills 120 x 60 pixels.
    // A square is black when column plus row is even: (119, 59) is column 3, row 1, so black.
    stack.FillCheckerboard(30);
    ilImage* color = layer->GetColorImage();
    // Four columns and two rows of whole squares, past the canvas edge.
    EXPECT_EQ(PixelAt(color, 0, 0), 0xff000000u);
    EXPECT_EQ(PixelAt(color, 30, 0), 0xffffffffu);
    EXPECT_EQ(PixelAt(color, 30, 30), 0xff000000u);
    EXPECT_EQ(PixelAt(color, 90, 0), 0xffffffffu);
    EXPECT_EQ(PixelAt(color, 119, 59), 0xff000000u);
    EXPECT_EQ(PixelAt(color, 120, 59), 0u);
    EXPECT_EQ(PixelAt(color, 119, 60), 0u);
    EXPECT_EQ(PixelAt(stack.GetViewImage(), 35, 5), 0xffffffffu);
    EXPECT_EQ(PixelAt(stack.GetViewImage(), 5, 5), 0xff000000u);

    // With the shape layer flag set the fill must leave the pixels alone; otherwise the red pixel
    // at the origin would turn black.
    layer->SetFlags(layer->GetFlags() | Layer::kShapeLayerFlag);
    FillBoxWith(color, ilTile(0, 0, 0, 1, 1, 1), kRed);
    stack.FillCheckerboard(30);
    EXPECT_EQ(PixelAt(color, 0, 0), kRed);
}

TEST_F(LayerStackRenderTest, APreviewTargetScalesTheMaskToFit)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    stack.SetBackgroundColor(kyColorRGBA(0.0f, 0.0f, 1.0f, 1.0f), false);
    // The 40 x 40 box is to be shown in a target of 20 x 10 pixels, which starts out filled with
    // the background, here opaque blue.
    PreviewTarget plain = stack.CreatePreviewTarget(20, 10, ilTile(0, 0, 0, 40, 40, 1), 1);
    ASSERT_TRUE(plain.image);
    EXPECT_EQ(PixelAt(plain.image.get(), 19, 9), 0xffff0000u);
    // Without a mask there is nothing to wrap, so both members refer to the same operations
    // object.
    EXPECT_EQ(plain.ops.get(), plain.plain.get());
    EXPECT_FALSE(plain.mask);

    // In a mask 0 is selected and 255 is not. The image reads 255 by default, and its left 20
    // columns are then set to 0.
    ilImageRef mask(NewSmartImage(1, 255));
    FillBoxWith(mask.get(), ilTile(0, 0, 0, 20, 40, 1), 0);
    stack.SetMaskImage(mask.get());
    PreviewTarget masked = stack.CreatePreviewTarget(20, 10, ilTile(0, 0, 0, 40, 40, 1), 1);
    ASSERT_TRUE(masked.mask);
    // The quarter is the smaller of 20/40 and 10/40, so the whole box fits. Drawing now goes
    // through separate masking operations, with the plain ones still available beside them.
    EXPECT_NE(masked.ops.get(), masked.plain.get());
    // Scaled by a quarter: the selected left half covers five columns.
    EXPECT_EQ(PixelAt(masked.mask.get(), 2, 5), 0u);
    EXPECT_EQ(PixelAt(masked.mask.get(), 8, 5), 255u);
}

}  // namespace
}  // namespace paintcore
