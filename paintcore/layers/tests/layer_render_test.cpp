/*
 * Renders single layers and short linked stacks into images and checks chosen pixels against the
 * blend arithmetic redone in the test. Pixel, coverage and opacity values are set on a layer,
 * neighbours are joined with Link, and GetRenderImage, BuildMaskComposite or RenderIntoTarget then
 * gives the picture to compare. Expected values go through the same 8-bit blend helpers in a fixed
 * order, because each step rounds and the comparisons are exact. Returned image pointers are
 * compared as well, since handing back the layer's own colour image and making a new one are
 * different outcomes.
 */
#include "layer_test_images.h"
#include "paintcore/layers/compose_layer_image.h"
#include "paintcore/layers/layer.h"
#include "paintcore/ops/blend_factor.h"

#include <gtest/gtest.h>

#include <random>

using namespace paintcore;

namespace {

// Paint layers hold four channels and coverage layers one. The tests wrap each new layer in a
// ResourceRef at once.
Layer* PaintLayer() { return new Layer(NewSmartImage(4, 0), nullptr, false, false, 1, 0, 0); }
// Exactly one of the two flags is set, so false gives a stencil layer and not a plain one.
Layer* CoverageLayer(bool mask) { return new Layer(NewSmartImage(1, 0), nullptr, mask, !mask, 1, 0, 0); }

// Both directions must be set: the layers form a doubly linked list, and one call joins just one
// pair. Longer stacks are linked pair by pair from the bottom.
void Link(Layer* below, Layer* above)
{
    below->SetAbove(above);
    above->SetBelow(below);
}

// Spreads m over all four bytes, so the source alpha is m; the factors drop the source colour and
// scale the destination by that alpha. For m = 128 the source word is 0x80808080 and a channel of
// 255 becomes 128. m must fit in a byte, or the product would carry into the neighbouring
// channels.
uint32_t Multiply(uint32_t word, uint32_t m) { return BlendGeneral32({Zero, SrcAlpha}, m * 0x01010101u, word, m); }
// Coverage copies leave pixels under full coverage alone.
uint32_t MultiplyByCoverage(uint32_t word, uint32_t m) { return m == 255 ? word : Multiply(word, m); }

// The tests fill this 16 by 16 area, so a pixel such as (30, 30) lies outside it and was never
// written.
const ilTile kBox(0, 0, 0, 16, 16, 1);

}  // namespace

TEST(LayerRender, OpaquePlainLayerIsReturnedWithoutACopy)
{
    // Full opacity, no stencil written and no neighbours: nothing has to be computed, so the
    // answer is the colour image itself and no scratch image may come into being.
    ResourceRef<Layer> layer(PaintLayer());
    FillBoxWith(layer->GetColorImage(), kBox, 0xff336699u);
    ilImageRef result;
    ASSERT_EQ(layer->GetRenderImage(nullptr, false, false, result), 0);
    EXPECT_EQ(result.get(), layer->GetColorImage());
    EXPECT_EQ(Layer::GetRenderScratch(), nullptr);
}

TEST(LayerRender, OpacityScalesEveryChannel)
{
    ResourceRef<Layer> layer(PaintLayer());
    FillBoxWith(layer->GetColorImage(), kBox, 0xffffffffu);
    layer->SetOpacity(0.9f);
    ilImageRef result;
    ASSERT_EQ(layer->GetRenderImage(nullptr, false, false, result), 0);
    EXPECT_NE(result.get(), layer->GetColorImage());
    // 0.9 of 255 is about 229.5, which becomes the byte 230. The alpha is scaled along with the
    // colours, as the pixels are premultiplied.
    EXPECT_EQ(PixelAt(result.get(), 3, 3), Multiply(0xffffffffu, 230));
    EXPECT_EQ(PixelAt(result.get(), 30, 30), 0u);
}

TEST(LayerRender, AHeldResultSurvivesTheNextRender)
{
    ResourceRef<Layer> layer(PaintLayer());
    FillBoxWith(layer->GetColorImage(), kBox, 0xffffffffu);
    layer->SetOpacity(0.5f);
    // Two separate refs are kept on purpose. While `first` is held, the second render has to use
    // another image, or the pixels behind `first` would change from 128 to 64.
    ilImageRef first;
    ASSERT_EQ(layer->GetRenderImage(nullptr, false, false, first), 0);
    layer->SetOpacity(0.25f);
    ilImageRef second;
    ASSERT_EQ(layer->GetRenderImage(nullptr, false, false, second), 0);
    EXPECT_NE(first.get(), second.get());
    // 0.5 gives 127.5 and so the byte 128; 0.25 gives 63.75 and so 64.
    EXPECT_EQ(PixelAt(first.get(), 0, 0), Multiply(0xffffffffu, 128));
    EXPECT_EQ(PixelAt(second.get(), 0, 0), Multiply(0xffffffffu, 64));
}

TEST(LayerRender, StencilLayersTakePartAboveTheThreshold)
{
    // The three values sit on the threshold, just over it, and at full opacity. The first must
    // leave no trace; the second takes part although it changes no pixel; the third cuts.
    for (float opacity : {0.002f, 0.003f, 1.0f}) {
        ResourceRef<Layer> paint(PaintLayer());
        ResourceRef<Layer> stencil(CoverageLayer(false));
        Link(paint.get(), stencil.get());
        FillBoxWith(paint->GetColorImage(), kBox, 0xffffffffu);
        FillBoxWith(stencil->GetColorImage(), ilTile(0, 0, 0, 4, 4, 1), 255);
        stencil->SetOpacity(opacity);
        ilImageRef result;
        ASSERT_EQ(paint->GetRenderImage(nullptr, false, false, result), 0);
        // Both sides are floats, so 0.002f equals the limit exactly and fails the strict
        // comparison.
        const bool takesPart = opacity > 0.002f;
        EXPECT_EQ(paint->GetStencilComposite() != nullptr, takesPart) << opacity;
        // Taking part is seen from the pointer and not from the pixels: at 0.003 the result is a
        // new image whose checked pixels still equal the colour.
        EXPECT_EQ(result.get() == paint->GetColorImage(), !takesPart) << opacity;
        // At 0.003 the coverage byte is 1, which the 8-bit multiply takes to 0.
        EXPECT_EQ(PixelAt(result.get(), 1, 1), opacity == 1.0f ? 0u : 0xffffffffu) << opacity;
        EXPECT_EQ(PixelAt(result.get(), 10, 10), 0xffffffffu) << opacity;
    }
}

TEST(LayerRender, OnlyVisibleEnabledStencilLayersCut)
{
    ResourceRef<Layer> paint(PaintLayer());
    ResourceRef<Layer> hidden(CoverageLayer(false));
    ResourceRef<Layer> shown(CoverageLayer(false));
    // The hidden layer sits between the other two, so this also checks that a layer taking no part
    // does not end the walk up to the ones above it.
    Link(paint.get(), hidden.get());
    Link(hidden.get(), shown.get());
    FillBoxWith(paint->GetColorImage(), kBox, 0xffffffffu);
    FillBoxWith(hidden->GetColorImage(), ilTile(0, 0, 0, 4, 4, 1), 255);
    FillBoxWith(shown->GetColorImage(), ilTile(8, 8, 0, 4, 4, 1), 255);
    hidden->SetVisible(false);
    ilImageRef result;
    ASSERT_EQ(paint->GetRenderImage(nullptr, false, false, result), 0);
    EXPECT_EQ(PixelAt(result.get(), 1, 1), 0xffffffffu);
    EXPECT_EQ(PixelAt(result.get(), 9, 9), 0u);
    ASSERT_NE(paint->GetStencilComposite(), nullptr);

    // With its last contributor disabled the stencil composite must go away altogether, and the
    // render goes back to returning the colour image. `result` still holds the earlier picture
    // here and has to be replaced.
    shown->SetEnabled(false);
    shown->SetModified(1);
    ASSERT_EQ(paint->GetRenderImage(nullptr, false, false, result), 0);
    EXPECT_EQ(result.get(), paint->GetColorImage());
    EXPECT_EQ(paint->GetStencilComposite(), nullptr);
}

TEST(LayerRender, MaskLayerShowsItsTintTimesCoverage)
{
    ResourceRef<Layer> mask(CoverageLayer(true));
    FillBoxWith(mask->GetColorImage(), ilTile(0, 0, 0, 4, 4, 1), 255);
    // A partial coverage of 100 beside the full one shows that the tint is scaled by coverage and
    // not merely switched on or off.
    FillBoxWith(mask->GetColorImage(), ilTile(4, 0, 0, 4, 4, 1), 100);
    mask->SetOverlayColor(kyColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    ilImageRef result;
    ASSERT_EQ(mask->GetRenderImage(nullptr, false, false, result), 0);
    const uint32_t tint = 0xff00ff00u;
    // Coverage is applied first and the 128 second. Each multiply rounds to 8 bits, so the
    // expected value repeats the two steps and does not fold them into one factor.
    EXPECT_EQ(PixelAt(result.get(), 1, 1), Multiply(Multiply(tint, 255), 128));
    EXPECT_EQ(PixelAt(result.get(), 5, 1), Multiply(Multiply(tint, 100), 128));
}

TEST(LayerRender, StencilLayerShowsTheFixedTintAtHalfOpacity)
{
    ResourceRef<Layer> stencil(CoverageLayer(false));
    FillBoxWith(stencil->GetColorImage(), ilTile(0, 0, 0, 2, 2, 1), 255);
    ilImageRef result;
    ASSERT_EQ(stencil->GetRenderImage(nullptr, false, false, result), 0);
    // The tint is taken by 128 twice even under full coverage: a channel of 255 falls to 128 and
    // then to about 64.
    EXPECT_EQ(PixelAt(result.get(), 0, 0), Multiply(Multiply(0xFF00FFFFu, 128), 128));
}

TEST(LayerRender, MaskCompositeFoldsActiveMasks)
{
    ResourceRef<Layer> paint(PaintLayer());
    ResourceRef<Layer> a(CoverageLayer(true));
    ResourceRef<Layer> b(CoverageLayer(true));
    Link(paint.get(), a.get());
    Link(a.get(), b.get());
    FillBoxWith(a->GetColorImage(), ilTile(0, 0, 0, 4, 4, 1), 255);
    FillBoxWith(b->GetColorImage(), ilTile(8, 0, 0, 4, 4, 1), 255);
    // The two masks do not overlap, so each checked pixel shows one mask alone: 255 under `a`, 255
    // scaled by 128 under `b`, and 0 at (5, 1), which neither covers.
    b->SetOpacity(0.5f);
    ilImageRef m;
    ASSERT_EQ(paint->BuildMaskComposite(kBox, false, m), 0);
    ASSERT_TRUE(m);
    EXPECT_EQ(PixelAt(m.get(), 1, 1), 255u);
    EXPECT_EQ(PixelAt(m.get(), 9, 1), BlendGeneral8({Zero, SrcAlpha}, 128, 255, 128));
    EXPECT_EQ(PixelAt(m.get(), 5, 1), 0u);
    // No active mask is a success with an empty result, whatever the flag. `m` still holds the
    // composite from above, so the call has to clear it.
    a->SetActive(false);
    b->SetActive(false);
    EXPECT_EQ(paint->BuildMaskComposite(kBox, false, m), 0);
    EXPECT_FALSE(m);
    EXPECT_EQ(paint->BuildMaskComposite(kBox, true, m), 0);
    EXPECT_FALSE(m);
}

TEST(LayerRender, RenderIntoTargetAppliesStencilAndOpacityInPlace)
{
    ResourceRef<Layer> layer(PaintLayer());
    // Only a 2 by 2 corner of the stencil is written, with 0. The rest counts as full coverage,
    // which is why (5, 5) is changed by the opacity alone.
    FillBoxWith(layer->GetStencilImage(), ilTile(0, 0, 0, 2, 2, 1), 0);
    layer->SetOpacity(0.5f);
    ilImageRef target(NewSmartImage(4, 0));
    // The layer's own colour image is never filled, so the white that gets scaled can come only
    // from the target.
    FillBoxWith(target.get(), kBox, 0xffffffffu);
    PaintOps ops(target.get(), true);
    layer->RenderIntoTarget(&kBox, &ops);
    EXPECT_EQ(PixelAt(target.get(), 0, 0), 0u);
    EXPECT_EQ(PixelAt(target.get(), 5, 5), Multiply(0xffffffffu, 128));
}

// Every layer drawn through the rules written out per pixel: colour times
// stencil, the opacity and overlay bytes, the stencil layers folded over
// each other and inverted.
TEST(LayerRender, RandomLayersMatchAPerPixelReference)
{
    // The fixed seed makes a failing round repeat, with the round and pixel named in the message.
    std::mt19937 random(20261217);
    const ilTile box(0, 0, 0, 24, 20, 1);
    const size_t n = size_t(box.nx) * size_t(box.ny);
    for (int round = 0; round < 40; ++round) {
        ResourceRef<Layer> paint(PaintLayer());
        std::vector<uint32_t> color(n), stencil(n, 255);
        for (auto& c : color) {
            const uint32_t a = random() % 256;
            // Each colour channel is drawn from 0 to alpha, which keeps the pixel premultiplied.
            // An alpha of 0 forces the whole word to 0.
            c = a << 24 | (random() % (a + 1)) << 16 | (random() % (a + 1)) << 8 | (random() % (a + 1));
        }
        WritePixels(paint->GetColorImage(), box, color);
        // Half the rounds leave the stencil image unwritten; `stencil` then stays at 255, and the
        // reference skips that step too.
        const bool stencilWritten = random() % 2;
        if (stencilWritten) {
            for (auto& s : stencil)
                s = random() % 256;
            WritePixels(paint->GetStencilImage(), box, stencil);
        }
        const float opacities[] = {1.0f, 0.999f, 0.5f, 0.9f, 0.01f};
        paint->SetOpacity(opacities[random() % 5]);

        // Up to two stencil layers, one perhaps hidden.
        std::vector<ResourceRef<Layer>> stencils, linked;
        // The stencil layers folded together, before inversion: 0 leaves a pixel whole and 255
        // removes it.
        std::vector<uint32_t> cut(n, 0);
        Layer* top = paint.get();
        const int count = int(random() % 3);
        for (int s = 0; s < count; ++s) {
            ResourceRef<Layer> layer(CoverageLayer(false));
            std::vector<uint32_t> coverage(n);
            for (auto& v : coverage)
                v = random() % 3 == 0 ? 0 : random() % 256;
            WritePixels(layer->GetColorImage(), box, coverage);
            const float so[] = {1.0f, 0.6f, 0.002f};
            layer->SetOpacity(so[random() % 3]);
            layer->SetVisible(random() % 4 != 0);
            Link(top, layer.get());
            top = layer.get();
            // `layer` goes out of scope on each pass, so this list keeps the linked layers alive
            // until the render, including those that take no part.
            linked.push_back(layer);
            // The same test the render has to make: a hidden layer, or one at 0.002, adds nothing
            // to `cut`.
            if (layer->IsVisible() && layer->GetOpacity() > kInvisibleOpacity) {
                const uint32_t k = FactorByte(layer->GetOpacity());
                for (size_t i = 0; i < n; ++i) {
                    uint32_t v = coverage[i];
                    if (layer->GetOpacity() < kOpaqueFactor)
                        v = BlendGeneral8({Zero, SrcAlpha}, k, v, k);
                    // The first layer that takes part is copied, and later ones go over it: v =
                    // 128 on a cut of 100 gives 128 + 100 * 127 / 255, about 178. The current
                    // layer joins `stencils` only after this loop, so empty() means that none came
                    // before it.
                    cut[i] = s == 0 || stencils.empty() ? BlendGeneral8({One, Zero}, v, cut[i], v)
                                                        : BlendGeneral8({One, OneMinusSrcAlpha}, v, cut[i], v);
                }
                stencils.push_back(layer);
            }
        }
        ilImageRef result;
        ASSERT_EQ(paint->GetRenderImage(nullptr, false, false, result), 0);
        const std::vector<uint32_t> got = PixelsOf(result.get(), box);
        // Rendered over a picture that holds its colour, the same pixels.
        ilImageRef target(NewSmartImage(4, 0));
        // RenderIntoTarget works on what the target already holds, so the target must start with
        // the layer's colour for the two results to agree.
        WritePixels(target.get(), box, color);
        PaintOps ops(target.get(), true);
        ASSERT_TRUE(paint->RenderIntoTarget(&box, &ops));
        ASSERT_EQ(PixelsOf(target.get(), box), got) << "round " << round << " rendered into a target";
        const float opacity = paint->GetOpacity();
        // The order is opacity, then the layer's own stencil, then the inverted cut. Swapping
        // steps could change the rounding and break the exact comparison.
        for (size_t i = 0; i < n; ++i) {
            uint32_t want = color[i];
            if (opacity < kOpaqueFactor)
                want = Multiply(want, FactorByte(opacity));
            if (stencilWritten)
                want = MultiplyByCoverage(want, stencil[i]);
            if (!stencils.empty())
                want = MultiplyByCoverage(want, 255 - cut[i]);
            ASSERT_EQ(got[i], want) << "round " << round << " pixel " << i << " opacity " << opacity << " stencils "
                                    << stencils.size() << " of " << count << " written " << stencilWritten << " s "
                                    << stencil[i] << " cut " << cut[i] << " color " << std::hex << color[i];
        }
    }
}

// Without page memory a mask composite says that it failed rather than that
// there is no mask, a stencil composite says so and keeps the last one made
// whole until it can be made again, and a render says so rather than answer
// a picture drawn in part.
TEST(LayerRender, CompositesWithoutMemoryAreToldFromNone)
{
    ResourceRef<Layer> paint(PaintLayer());
    ResourceRef<Layer> mask(CoverageLayer(true));
    ResourceRef<Layer> stencil(CoverageLayer(false));
    Link(paint.get(), stencil.get());
    Link(stencil.get(), mask.get());
    FillBoxWith(paint->GetColorImage(), kBox, 0xffffffffu);
    FillBoxWith(stencil->GetColorImage(), ilTile(0, 0, 0, 4, 4, 1), 255);
    FillBoxWith(mask->GetColorImage(), ilTile(0, 0, 0, 4, 4, 1), 255);
    // Builds a complete composite while memory is there, so there is something to keep when the
    // next update fails.
    paint->UpdateStencilComposite(nullptr);
    // Held in a ref, so the later pointer comparisons and the read at (1, 1) concern an image that
    // still exists.
    const ilImageRef last = paint->GetStencilComposite();
    ASSERT_TRUE(last);
    // New coverage and the modified mark make the composite stale; the update under failure then
    // has real work to do.
    FillBoxWith(stencil->GetColorImage(), ilTile(8, 8, 0, 4, 4, 1), 255);
    paint->SetModified(1);

    ilImageRef m, rendered;
    SwapAllPagesOut();
    // From here page memory fails at once. The results are only stored until the next call ends
    // this, because an ASSERT returning early would leave the failure switched on for later tests.
    SmartPageMemoryFailAfter(0, 1 << 30);
    const int status = paint->BuildMaskComposite(kBox, false, m);
    const int stencilStatus = paint->UpdateStencilComposite(nullptr);
    const int renderStatus = paint->GetRenderImage(nullptr, false, false, rendered);
    SmartPageMemoryFailAfter(0, 0);
    EXPECT_NE(status, 0);
    EXPECT_FALSE(m);
    EXPECT_EQ(stencilStatus, ilNoMemory);
    EXPECT_EQ(paint->GetStencilComposite(), last.get());
    // A render drawn in part is no picture, and says so.
    EXPECT_EQ(renderStatus, ilNoMemory);
    EXPECT_FALSE(rendered);

    ASSERT_EQ(paint->BuildMaskComposite(kBox, false, m), 0);
    EXPECT_EQ(PixelAt(m.get(), 1, 1), 255u);
    EXPECT_EQ(paint->UpdateStencilComposite(nullptr), 0);
    // The retry must produce a new image and not the kept one. Pixel (9, 9), cut only by the later
    // fill, must match (1, 1) of the old composite, as both lie under full coverage.
    EXPECT_NE(paint->GetStencilComposite(), last.get());
    EXPECT_EQ(PixelAt(paint->GetStencilComposite(), 9, 9), PixelAt(last.get(), 1, 1));
}
