// Random stacks composed through the stack's composites, checked pixel by
// pixel against the same effective layer images blended with the plain row
// loops: bit for bit in the composer's grouping (below on the background,
// the current layer, above on transparency), and within a small bound of a
// plain bottom-to-top flatten.

#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/ops/layer_blend_spans.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

constexpr int kWidth = 150;
constexpr int kHeight = 140;

using Pixels = std::vector<uint32_t>;

// The opacity is compared as a double. 0.002f is slightly more than the double 0.002, so a layer
// at exactly that value is drawn, while 0.001f is not.
bool Drawable(Layer* layer) { return layer->IsVisible() && double(layer->GetOpacity()) > 0.002; }

// One layer blended over `dst` with the plain row loop of its mode.
void BlendRows(Pixels& dst, const Pixels& src, int mode)
{
    // The length comes from `dst`, so `src` must hold at least as many pixels.
    const int n = int(dst.size());
    switch (mode) {
    case 1:
        SpanMultiply(dst.data(), src.data(), n);
        break;
    case 2:
        SpanAdd(dst.data(), src.data(), n);
        break;
    case 3:
        SpanScreen(dst.data(), src.data(), n);
        break;
    case 4:
        SpanOverlay(dst.data(), src.data(), n);
        break;
    default:
        SpanOverNormal(dst.data(), src.data(), n);
        break;
    }
}

// The effective pixels of `layer` over the canvas rectangle `box`.
Pixels Effective(Layer* layer, const ilTile& box)
{
    // Canvas coordinates become layer coordinates by taking off the offset: a box at x = 10 on a
    // layer offset by -5 is read from x = 15. The size stays the same, so pixel i of the result
    // still belongs to pixel i of `box`.
    const ilTile from(box.x - layer->GetOffsetX(), box.y - layer->GetOffsetY(), 0, box.nx, box.ny, 1);
    ilImageRef image;
    // The layer's own render supplies the pixels, so this reference checks how layers are put
    // together, not how one is rendered.
    EXPECT_EQ(layer->GetRenderImage(&from, false, true, image), 0);
    return PixelsOf(image.get(), from);
}

// `grouped` follows the composer's order and must match exactly; `flat` blends every shown layer
// straight onto the background and is only held to a bound.
struct Expected {
    Pixels grouped;
    Pixels flat;
};

// What the composer must show over `box`, from the layer list alone.
Expected Reference(LayerStack& stack, const ilTile& box, uint32_t background)
{
    Layer* current = stack.GetCurrentLayer();
    const size_t count = size_t(box.nx) * size_t(box.ny);
    Pixels below(count, background);
    Pixels flat(count, background);
    Layer* layer = stack.GetBottomLayer();
    // Masks and stencil layers below the current one are left out of both results. The current
    // layer must be reachable from the bottom, or this walk would run off the end.
    for (; layer != current; layer = layer->GetAbove()) {
        if (!Drawable(layer) || layer->IsMask() || layer->IsStencil())
            continue;
        const Pixels source = Effective(layer, box);
        BlendRows(below, source, layer->GetBlendMode());
        BlendRows(flat, source, layer->GetBlendMode());
    }
    // The current layer is drawn whatever its kind, so a mask or stencil layer shows when it is
    // the current one.
    if (Drawable(current)) {
        const Pixels source = Effective(current, box);
        BlendRows(below, source, current->GetBlendMode());
        BlendRows(flat, source, current->GetBlendMode());
    }
    // Every layer above counts here, even hidden ones, masks and stencil layers; a single other
    // mode turns the grouping off.
    bool allNormal = true;
    for (Layer* above = current->GetAbove(); above; above = above->GetAbove())
        allNormal = allNormal && above->GetBlendMode() == 0;
    Pixels above(count, 0u);
    // True while no paint layer has been met above the current one. With mask A, paint B and mask
    // C above it, A belongs to the current layer's run and C does not.
    bool ownRun = true;
    // Asks for visibility and not for Drawable, so a current layer at opacity 0.001 still takes
    // its masks.
    const bool takesMasks = !current->IsMask() && !current->IsStencil() && current->IsVisible();
    for (Layer* layer = current->GetAbove(); layer; layer = layer->GetAbove()) {
        // Stencil layers above are never shown themselves; their effect is already in the rendered
        // pixels of the layer they cut.
        bool shown = Drawable(layer) && !layer->IsStencil();
        if (allNormal && layer->IsMask())
            shown = shown && ownRun && !stack.GetMaskApplies() && takesMasks;
        // Comes before the skip below, so a hidden paint layer ends the run as well.
        if (!layer->IsMask() && !layer->IsStencil())
            ownRun = false;
        if (!shown)
            continue;
        const Pixels source = Effective(layer, box);
        // With normal modes only, the layers gather on transparency and go over `below` in one
        // step at the end. Other modes need the real backdrop and are blended onto `below`
        // directly.
        BlendRows(allNormal ? above : below, source, layer->GetBlendMode());
        BlendRows(flat, source, layer->GetBlendMode());
    }
    if (allNormal)
        BlendRows(below, above, 0);
    return {below, flat};
}

void FillRandomBoxes(ilImage* image, std::mt19937& random, int boxes, bool coverage)
{
    for (int i = 0; i < boxes; ++i) {
        // Boxes start as far out as -20 and reach up to 70 pixels, so some cross the layer's
        // origin into negative coordinates.
        const int x = int(random() % 130) - 20, y = int(random() % 120) - 20;
        const ilTile box(x, y, 0, 1 + int(random() % 70), 1 + int(random() % 70), 1);
        const uint32_t a = random() % 256;
        // One-channel images take the bare byte; colour images get a premultiplied word whose
        // channels stay at or below alpha.
        uint32_t word = a;
        if (!coverage) {
            const uint32_t r = a ? random() % (a + 1) : 0, g = a ? random() % (a + 1) : 0,
                           b = a ? random() % (a + 1) : 0;
            word = r | g << 8 | b << 16 | a << 24;
        }
        FillBoxWith(image, box, word);
    }
}

// A random stack: paint layers with stencils, mask and stencil layers,
// offsets, hidden layers, blend modes and the awkward opacities.
void BuildRandomStack(LayerStack& stack, std::mt19937& random, int layers)
{
    // The values crowd around the drawing threshold and just below full opacity, where a wrong
    // comparison would show; 1.0 is listed twice to be drawn more often.
    static const float opacities[] = {1.0f, 1.0f, 0.5f, 0.001f, 0.002f, 0.0021f, 0.998f, 0.7f};
    for (int i = 0; i < layers; ++i) {
        // The bottom layer is always paint. Above it, one kind in six is a mask and one in six a
        // stencil layer.
        const int kind = i == 0 ? 0 : int(random() % 6);
        const bool mask = kind == 4, stencil = kind == 5;
        const int x = int(random() % 41) - 20, y = int(random() % 41) - 20;
        stack.AddLayer(nullptr, nullptr, mask, stencil, 0, false, 0, LayerStack::kCurrent, false, x, y, false);
        Layer* layer = stack.GetCurrentLayer();
        FillRandomBoxes(layer->GetColorImage(), random, 1 + int(random() % 4), mask || stencil);
        if (!mask && !stencil && random() % 4 == 0) {
            // The stencil image must exist before it is filled.
            layer->EnsureStencil();
            FillRandomBoxes(layer->GetStencilImage(), random, 2, true);
        }
        // About a quarter of the layers end up with a mode other than normal, so both branches of
        // Reference get used.
        layer->SetBlendMode(random() % 3 == 0 ? int(random() % 5) : 0);
        layer->SetOpacity(opacities[random() % 8]);
        if (random() % 7 == 0)
            layer->SetVisible(false);
        // The pixels were written straight into the images, so the layer is marked modified once
        // everything is set.
        layer->SetModified(1);
    }
}

class ComposeReferenceTest : public ::testing::Test {
protected:
    // The view size is set before any test body runs, and thus before a stack asks the host for
    // it.
    ComposeReferenceTest()
    {
        host.viewWidth = kWidth;
        host.viewHeight = kHeight;
    }
    FakePaintCoreHost host;
};

TEST_F(ComposeReferenceTest, CompositeEqualsTheLayersBlendedOneByOne)
{
    int worstFlat = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::mt19937 random(seed);
        // The host and the stack are both told about transparency and must agree. Every third seed
        // uses it, with a background word of 0.
        host.showsTransparency = seed % 3 == 0;
        LayerStack stack(nullptr, 0);
        const int layers = 1 + int(random() % 12);
        BuildRandomStack(stack, random, layers);
        const kyColorRGBA colour(float(random() % 256) / 255.0f, 0.25f, 0.5f, 1.0f);
        stack.SetBackgroundColor(colour, true);
        stack.SetTransparentBackground(host.showsTransparency);
        uint32_t background = 0;
        if (!host.showsTransparency)
            colour.toPackedRGBA(&background);
        // Each layer takes its turn as the current one, which moves the border between the below
        // and above groups over the same stack.
        for (int position = 1; position <= layers; ++position) {
            stack.SetCurrentLayer(position, true, true);
            for (int round = 0; round < 3; ++round) {
                const ilTile damage(int(random() % kWidth) - 10, int(random() % kHeight) - 10, 0,
                                    1 + int(random() % 90), 1 + int(random() % 90), 1);
                // Old damage is dropped first, so the box read back comes from this round alone.
                stack.ResetPaintDamage();
                stack.AddDirtyBox(damage);
                // The box is read back from the stack because the random one may lie partly or
                // wholly off the view; a damage at x = -10 that is 5 wide leaves nothing to
                // compose.
                const ilTile box = stack.GetDirtyBox();
                if (box.empty())
                    continue;
                stack.ComposeIfNeeded();
                const Pixels shown = PixelsOf(stack.GetViewImage(), box);
                const Expected expected = Reference(stack, box, background);
                ASSERT_EQ(shown, expected.grouped) << "seed " << seed << " current " << position;
                // Compares the four 8-bit channels one at a time and keeps the largest difference
                // over all seeds, positions and rounds.
                for (size_t i = 0; i < shown.size(); ++i)
                    for (int c = 0; c < 32; c += 8)
                        worstFlat = std::max(worstFlat,
                                             std::abs(int(shown[i] >> c & 0xff) - int(expected.flat[i] >> c & 0xff)));

                // Rebuilt from the bottom without the cache: the same pixels.
                stack.GetCompositeCache().clear();
                // Clearing the cache and invalidating the layers below forces a full rebuild. The
                // box is added again so that there is damage left to compose.
                stack.InvalidateBelow();
                stack.AddDirtyBox(box);
                stack.ComposeIfNeeded();
                ASSERT_EQ(PixelsOf(stack.GetViewImage(), box), shown) << "seed " << seed << " current " << position;
            }
        }
    }
    // Normal layers above the current one are pre-composed on transparency;
    // the rounding of that grouping stays within a few steps.
    EXPECT_LE(worstFlat, 3);
}

}  // namespace
}  // namespace paintcore
