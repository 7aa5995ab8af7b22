/*
 * Checks a Layer's thumbnail cache and the operations that rewrite its pixels: stencil, mask
 * inversion, opacity baking, pasting and trimming. A thumbnail is reused while its box and the
 * other request values match and nothing has marked it stale; otherwise a new image is made.
 * Applying a stencil or baking opacity moves the effect into the colour pixels and then resets its
 * source, so it is not applied twice. Tests write pixels directly into the layer's images and read
 * single pixels back.
 */
#include "layer_test_images.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/thumbnail_layout.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "paintcore/ops/blend_factor.h"

#include <gtest/gtest.h>

#include <string>

using namespace paintcore;

namespace {

Layer* PaintLayer() { return new Layer(NewSmartImage(4, 0), nullptr, false, false, 1, 0, 0); }
// Computes expected values with the blend routine itself, so that rounding agrees. The factor m is
// copied into all four bytes (128 gives 0x80808080), which needs m to be at most 255. The source
// contributes nothing, and the word is scaled by m.
uint32_t Multiply(uint32_t word, uint32_t m) { return BlendGeneral32({Zero, SrcAlpha}, m * 0x01010101u, word, m); }
Layer* MaskLayer() { return new Layer(NewSmartImage(1, 0), nullptr, true, false, 0, 0, 0); }

}  // namespace

TEST(LayerThumbnail, SizeIsClampedTo16Through256)
{
    ResourceRef<Layer> layer(PaintLayer());
    layer->SetThumbnailSize(8, 1000);
    int w = 0, h = 0;
    layer->GetThumbnailSize(&w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 256);
    ilImageRef thumb = layer->GetThumbnail(ilTile(0, 0, 0, 100, 100, 1), 0, 0, 0);
    // The image takes the clamped size exactly, even though the requested box is square.
    EXPECT_EQ(thumb->getXsize(), 16);
    EXPECT_EQ(thumb->getYsize(), 256);
    // A size change alone makes the thumbnail stale; the next request then builds one 100 high.
    layer->SetThumbnailSize(16, 100);
    EXPECT_TRUE(layer->IsThumbnailStale());
    EXPECT_EQ(layer->GetThumbnail(ilTile(0, 0, 0, 100, 100, 1), 0, 0, 0)->getYsize(), 100);
}

TEST(LayerThumbnail, SmallBoxesAreStoredRaisedSoTheyRebuild)
{
    ResourceRef<Layer> layer(PaintLayer());
    const ilTile small(0, 0, 0, 10, 10, 1);
    ilImageRef first = layer->GetThumbnail(small, 0, 0, 0);
    EXPECT_EQ(layer->GetThumbnailBox(), ilTile(0, 0, 0, 16, 16, 1));
    // The box was stored as 16 x 16, so asking again with 10 x 10 never matches it. The other
    // request values must match too, as the 1 in place of 0 shows below.
    EXPECT_FALSE(layer->IsThumbnailValid(small, 0, 0));
    EXPECT_TRUE(layer->IsThumbnailValid(ilTile(0, 0, 0, 16, 16, 1), 0, 0));
    EXPECT_FALSE(layer->IsThumbnailValid(ilTile(0, 0, 0, 16, 16, 1), 1, 0));
    EXPECT_EQ(first->getCsize(), 4);
}

TEST(LayerThumbnail, LayoutFitsScalesAndCentres)
{
    ThumbnailRequest request;
    request.canvasBox = ilTile(0, 0, 0, 1000, 500, 1);
    request.content = ilTile(200, 100, 0, 300, 200, 1);
    const ThumbnailLayout a = LayOutThumbnail(request);
    // The fitted sizes are the scaled canvas plus half a pixel: 1000 * 0.11 + 0.5 = 110.5 and 500
    // * 0.11 + 0.5 = 55.5.
    EXPECT_FLOAT_EQ(a.scale, 0.11f);
    EXPECT_FLOAT_EQ(a.fitWidth, 110.5f);
    EXPECT_FLOAT_EQ(a.fitHeight, 55.5f);
    EXPECT_EQ(a.padX, 18);
    EXPECT_EQ(a.padY, 12);
    EXPECT_FLOAT_EQ(a.destY, 100 * 0.11f + 0.5f + 3.25f);
    EXPECT_FLOAT_EQ(a.destX, 200 * 0.11f + 0.5f - 0.25f);

    // Content hanging off the canvas box is clipped; an empty layer shows a
    // single pixel at the corner.
    request.content = ilTile(-50, 0, 0, 100, 600, 1);
    // The box spans x from -50 to 50 and y from 0 to 600. Cut to the 1000 x 500 canvas, 50 columns
    // and 500 rows remain, starting at x = 0.
    const ThumbnailLayout b = LayOutThumbnail(request);
    EXPECT_EQ(b.sourceX, 0);
    EXPECT_EQ(b.width, 50);
    EXPECT_EQ(b.height, 500);
    request.content = ilTile(0, 0, 0, 0, 0, 0);
    const ThumbnailLayout c = LayOutThumbnail(request);
    EXPECT_EQ(c.width, 1);
    EXPECT_EQ(c.height, 1);
    EXPECT_EQ(c.sourceX, 0);
    EXPECT_FLOAT_EQ(c.scaledWidth, 1.0f);
    EXPECT_FLOAT_EQ(c.destX, 1.0f);
}

TEST(LayerStencil, OnlyOneChannelStencilsAreTaken)
{
    ResourceRef<Layer> layer(PaintLayer());
    ilImage* before = layer->GetStencilImage();
    ilImageRef four(NewSmartImage(4, 0));
    // A four-channel image is refused and the stencil already in place stays.
    layer->SetStencilImage(four.get());
    EXPECT_EQ(layer->GetStencilImage(), before);

    testing::internal::CaptureStdout();
    // Null prints the message but still leaves the layer with a stencil. It reads 255 throughout
    // the sampled area and counts as empty, meaning that it hides nothing.
    layer->SetStencilImage(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "New Stencil must be smart!\n");
    ASSERT_NE(layer->GetStencilImage(), nullptr);
    EXPECT_EQ(PixelAt(layer->GetStencilImage(), 12, 34), 255u);
    EXPECT_TRUE(layer->IsStencilEmpty());
}

TEST(LayerStencil, ClearResetAndApply)
{
    ResourceRef<Layer> layer(PaintLayer());
    FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 4, 4, 1), 0xffffffffu);
    layer->ClearStencil();
    EXPECT_EQ(PixelAt(layer->GetStencilImage(), 0, 0), 0u);
    // The clear covers the painted content but does not reach this far out, where the stencil
    // still reads 255.
    EXPECT_EQ(PixelAt(layer->GetStencilImage(), 5000, 0), 255u);
    EXPECT_FALSE(layer->IsStencilEmpty());
    layer->ResetStencil();
    EXPECT_EQ(PixelAt(layer->GetStencilImage(), 0, 0), 255u);

    // Only columns 0 and 1 are lowered, so column 3 shows that a stencil value of 255 leaves
    // colour unchanged.
    FillBoxWith(layer->GetStencilImage(), ilTile(0, 0, 0, 2, 4, 1), 128);
    layer->ApplyStencil();
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 0, 0), Multiply(0xffffffffu, 128));
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 3, 0), 0xffffffffu);
    // Applying puts the stencil back to 255; otherwise a second apply would scale the same pixels
    // again.
    EXPECT_EQ(PixelAt(layer->GetStencilImage(), 0, 0), 255u);
    EXPECT_TRUE(layer->IsThumbnailStale());
}

TEST(LayerStencil, InvertMaskTwiceRestores)
{
    ResourceRef<Layer> mask(MaskLayer());
    FillBoxWith(mask->GetColorImage(), ilTile(10, 10, 0, 20, 20, 1), 200);
    FillBoxWith(mask->GetColorImage(), ilTile(15, 15, 0, 2, 2, 1), 0);
    EXPECT_FALSE(mask->IsMaskFilled());
    mask->InvertMask();
    // Values become 255 minus themselves: 200 gives 55 and 0 gives 255. Pixels never painted flip
    // as well, from 0 to 255.
    EXPECT_EQ(PixelAt(mask->GetColorImage(), 10, 10), 55u);
    EXPECT_EQ(PixelAt(mask->GetColorImage(), 15, 15), 255u);
    EXPECT_EQ(PixelAt(mask->GetColorImage(), 500, 500), 255u);
    // Filled describes the area outside the painted content, not each pixel: it is true here
    // although (10, 10) holds 55.
    EXPECT_TRUE(mask->IsMaskFilled());
    mask->InvertMask();
    EXPECT_EQ(PixelAt(mask->GetColorImage(), 10, 10), 200u);
    EXPECT_EQ(PixelAt(mask->GetColorImage(), 15, 15), 0u);
    EXPECT_EQ(PixelAt(mask->GetColorImage(), 500, 500), 0u);

    // A paint layer is not a mask: nothing changes.
    ResourceRef<Layer> paint(PaintLayer());
    FillBoxWith(paint->GetColorImage(), ilTile(0, 0, 0, 1, 1, 1), 0x80402010u);
    paint->InvertMask();
    EXPECT_EQ(PixelAt(paint->GetColorImage(), 0, 0), 0x80402010u);
    EXPECT_FALSE(paint->IsMaskFilled());
}

TEST(LayerStencil, BakeOpacityScalesByTheTruncatedByte)
{
    const struct {
        // An opacity of 0.5 gives 127.5, truncated to 127, while 0.999 must leave white pixels
        // exactly as they were.
        float opacity;
        uint32_t expected;
    } cases[] = {{0.5f, Multiply(0xffffffffu, 127)}, {0.999f, 0xffffffffu}, {0.0f, 0u}};
    for (const auto& c : cases) {
        ResourceRef<Layer> layer(PaintLayer());
        FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 3, 3, 1), 0xffffffffu);
        layer->SetOpacity(c.opacity);
        layer->BakeOpacity();
        // The pixels now carry the opacity, so the layer's own value must return to 1 or it would
        // count twice.
        EXPECT_EQ(layer->GetOpacity(), 1.0f);
        EXPECT_EQ(PixelAt(layer->GetColorImage(), 1, 1), c.expected) << c.opacity;
    }
}

TEST(LayerStencil, PasteImageLaysTheImageOverTheLayer)
{
    ResourceRef<Layer> layer(PaintLayer());
    EXPECT_FALSE(layer->PasteImage(nullptr));
    FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 8, 8, 1), 0xff0000ffu);
    ilImageRef patch(NewSmartImage(4, 0));
    FillBoxWith(patch.get(), ilTile(2, 2, 0, 2, 2, 1), 0x80008000u);
    layer->GetPaintOps();
    EXPECT_TRUE(layer->PasteImage(patch.get()));
    // Source-over with premultiplied colour: the patch has alpha 128, so 127/255 of the layer
    // remains. Its low byte 255 becomes 127 (0x7f), the patch adds green 0x80, and alpha returns
    // to 255.
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 2, 2), 0xff00807fu);
    EXPECT_EQ(PixelAt(layer->GetColorImage(), 5, 5), 0xff0000ffu);
}

TEST(LayerStencil, ShrinkWrapTrimsToContent)
{
    ResourceRef<Layer> layer(PaintLayer());
    FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 300, 300, 1), 0xffffffffu);
    // Writing and then zeroing a large area leaves it touched but transparent, so the bounds must
    // come from pixel content and not from what was once written.
    FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 300, 300, 1), 0u);
    FillBoxWith(layer->GetColorImage(), ilTile(130, 140, 0, 5, 6, 1), 0xffffffffu);
    layer->ShrinkWrap(false, false);
    ilTile box;
    layer->GetBounds(&box, true);
    EXPECT_EQ(box, ilTile(130, 140, 0, 5, 6, 1));
}

TEST(LayerThumbnail, ShowsTheContentScaledAndCentred)
{
    struct {
        bool mask;
        uint32_t word, shown;
    } const cases[] = {{false, 0xff2040c0u, 0xff2040c0u}, {true, 0xffu, 0xffu}};
    for (const auto& c : cases) {
        ResourceRef<Layer> layer(c.mask ? MaskLayer() : PaintLayer());
        FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 200, 100, 1), c.word);
        // A 400 x 100 canvas box at k = 0.275: the content covers the left
        // half, centred vertically in the 62 rows.
        ilImageRef thumb = layer->GetThumbnail(ilTile(0, 0, 0, 400, 100, 1), 0, 0, 0);
        EXPECT_EQ(thumb->getCsize(), c.mask ? 1 : 4);
        // The content is about 55 columns by 28 rows. Column 27 of row 31 is near its middle,
        // column 90 lies to its right, and row 2 lies outside the centred band.
        EXPECT_EQ(PixelAt(thumb.get(), 27, 31), c.shown) << c.mask;
        EXPECT_EQ(PixelAt(thumb.get(), 90, 31), 0u) << c.mask;
        EXPECT_EQ(PixelAt(thumb.get(), 27, 2), 0u) << c.mask;
    }
}

// A holder of a thumbnail (a row keeping what it drew from it, a clone of
// the layer sharing it) keeps the picture it was given: a rebuild after a
// change makes a new one.
TEST(LayerThumbnail, ARebuildLeavesAThumbnailHandedOutUnchanged)
{
    ResourceRef<Layer> layer(PaintLayer());
    const ilTile canvas(0, 0, 0, 400, 100, 1);
    FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 200, 100, 1), 0xff2040c0u);
    ilImageRef before = layer->GetThumbnail(canvas, 0, 0, 0);
    EXPECT_EQ(layer->GetThumbnail(canvas, 0, 0, 0).get(), before.get()) << "a valid thumbnail is not rebuilt";
    FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 200, 100, 1), 0xff00ff00u);
    // The fill above wrote to the image directly, so the test marks the thumbnail stale itself.
    layer->MarkThumbnailStale();
    ilImageRef after = layer->GetThumbnail(canvas, 0, 0, 0);
    EXPECT_NE(after.get(), before.get());
    EXPECT_EQ(PixelAt(before.get(), 27, 31), 0xff2040c0u);
    EXPECT_EQ(PixelAt(after.get(), 27, 31), 0xff00ff00u);
}

// A thumbnail that cannot be drawn for want of page memory stays stale, so
// the next request draws it.
TEST(LayerThumbnail, OneThatCannotBeDrawnStaysStaleAndIsDrawnLater)
{
    ResourceRef<Layer> layer(PaintLayer());
    const ilTile canvas(0, 0, 0, 400, 100, 1);
    FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 200, 100, 1), 0xff2040c0u);
    // Pinned pages cannot be evicted, so the drawing cannot reuse their memory once allocation is
    // made to fail.
    const std::vector<SmartPage*> pinned = PinResidentPages(*ilSmartImage::isSmartImage(layer->GetColorImage()));
    SmartPageMemoryFailAfter(0, 1 << 30);
    ilImageRef refused = layer->GetThumbnail(canvas, 0, 0, 0);
    // Allocation and pins are restored before the first ASSERT, which would leave the test early
    // and carry the failure into later tests.
    SmartPageMemoryFailAfter(0, 0);
    for (SmartPage* page : pinned)
        page->Unpin();
    ASSERT_NE(refused.get(), nullptr);
    EXPECT_TRUE(layer->IsThumbnailStale());
    EXPECT_EQ(PixelAt(refused.get(), 27, 31), 0u) << "nothing half drawn";
    ilImageRef drawn = layer->GetThumbnail(canvas, 0, 0, 0);
    EXPECT_FALSE(layer->IsThumbnailStale());
    EXPECT_EQ(PixelAt(drawn.get(), 27, 31), 0xff2040c0u);
}
