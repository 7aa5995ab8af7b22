// Where the composite below holds one value (over a damaged rect, or over
// whole pages of it, the rect then composed in parts) it is laid with the
// current layer as its background instead of being copied under it: the
// view's bytes and the random dither that follows must be those of the
// copy of the whole rect, over random stacks, blend modes, opacities,
// offsets and rects.

#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/uniform_below_boxes.h"

#include "paintcore/layers/tests/composed_view.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/ops/dither.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 400;

using Pixels = std::vector<uint32_t>;

uint32_t RandomPremultiplied(std::mt19937& random, bool opaque)
{
    const uint32_t a = opaque ? 255u : random() % 256;
    const uint32_t r = a ? random() % (a + 1) : 0, g = a ? random() % (a + 1) : 0, b = a ? random() % (a + 1) : 0;
    return r | g << 8 | b << 16 | a << 24;
}

void FillRandomBoxes(ilImage* image, std::mt19937& random, int boxes)
{
    for (int i = 0; i < boxes; ++i) {
        const ilTile box(int(random() % 480) - 30, int(random() % 370) - 30, 0, 1 + int(random() % 200),
                         1 + int(random() % 200), 1);
        FillBoxWith(image, box, RandomPremultiplied(random, random() % 2 == 0));
    }
}

// Layers under the current one that leave the composite below of one value
// over wide parts (nothing, a whole fill, or a fill with a few boxes), the
// current layer with boxes, a stencil, a blend mode, an opacity and an
// offset, and sometimes layers over it.
int BuildStack(LayerStack& stack, std::mt19937& random)
{
    static const float opacities[] = {1.0f, 1.0f, 0.5f, 0.998f, 0.7f};
    const int under = int(random() % 3);
    for (int i = 0; i < under; ++i) {
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        Layer* layer = stack.GetCurrentLayer();
        if (random() % 3 != 0)
            FillBoxWith(layer->GetColorImage(), ilTile(-64, -64, 0, kWidth + 128, kHeight + 128, 1),
                        RandomPremultiplied(random, random() % 3 != 0));
        if (random() % 2 == 0)
            FillRandomBoxes(layer->GetColorImage(), random, 1 + int(random() % 2));
        layer->SetBlendMode(random() % 4 == 0 ? int(random() % 5) : 0);
        layer->SetModified(1);
    }
    const int x = int(random() % 41) - 20, y = int(random() % 41) - 20;
    stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, x, y, false);
    Layer* current = stack.GetCurrentLayer();
    FillRandomBoxes(current->GetColorImage(), random, 1 + int(random() % 4));
    if (random() % 4 == 0) {
        current->EnsureStencil();
        FillBoxWith(current->GetStencilImage(), ilTile(int(random() % 400), int(random() % 300), 0, 80, 60, 1),
                    random() % 256);
    }
    current->SetBlendMode(random() % 2 == 0 ? int(random() % 5) : 0);
    current->SetOpacity(opacities[random() % 5]);
    current->SetModified(1);
    const int position = under + 1;
    if (random() % 3 == 0) {
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        Layer* above = stack.GetCurrentLayer();
        FillRandomBoxes(above->GetColorImage(), random, 1);
        above->SetBlendMode(random() % 2 == 0 ? int(random() % 5) : 0);
        above->SetModified(1);
    }
    return position;
}

Shown ComposeFrom(LayerStack& stack, const ilTile& damage, const DitherState& dither)
{
    return ComposeViewFrom(stack, ilTile(0, 0, 0, kWidth, kHeight, 1), damage, dither);
}

class ComposeOntoUniformBelow : public ::testing::Test {
protected:
    ComposeOntoUniformBelow()
    {
        host.viewWidth = kWidth;
        host.viewHeight = kHeight;
    }
    ~ComposeOntoUniformBelow() override { LayerStack::SetUniformBelowAsBackground(true); }
    FakePaintCoreHost host;
};

TEST_F(ComposeOntoUniformBelow, GivesTheBytesAndDitherOfTheCopiedComposite)
{
    int laidOnto = 0, composedInParts = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        host.showsTransparency = seed % 5 == 0;
        LayerStack stack(nullptr, 0);
        const int current = BuildStack(stack, random);
        stack.SetBackgroundColor(kyColorRGBA(float(random() % 256) / 255.0f, 0.25f, 0.5f, 1.0f), true);
        stack.SetTransparentBackground(host.showsTransparency);
        stack.SetCurrentLayer(current, true, true);
        for (int round = 0; round < 6; ++round) {
            // Rects of every size, some on the page grid, some reaching past
            // the view.
            const bool aligned = round % 3 == 0;
            const ilTile damage = aligned ? ilTile(128 * int(random() % 3), 128 * int(random() % 2), 0,
                                                   128 * (1 + int(random() % 3)), 128 * (1 + int(random() % 2)), 1)
                                          : ilTile(int(random() % kWidth) - 20, int(random() % kHeight) - 20, 0,
                                                   1 + int(random() % 450), 1 + int(random() % 400), 1);
            DitherState dither;
            dither.ditherCounter = random() % 1000;
            dither.ditherUsed = random() % 2 == 0;
            LayerStack::SetUniformBelowAsBackground(false);
            const Shown copied = ComposeFrom(stack, damage, dither);
            LayerStack::SetUniformBelowAsBackground(true);
            const Shown laid = ComposeFrom(stack, damage, dither);
            ASSERT_EQ(laid.view, copied.view) << "seed " << seed << " round " << round;
            EXPECT_EQ(laid.dither.ditherCounter, copied.dither.ditherCounter) << "seed " << seed;
            EXPECT_EQ(laid.dither.ditherUsed, copied.dither.ditherUsed) << "seed " << seed;
            ilPixel value;
            std::vector<ilTile> parts;
            auto* below = ilSmartImage::isSmartImage(stack.GetBelowComposite());
            if (!host.showsTransparency && below && below->isUniform(damage, value, false))
                ++laidOnto;
            if (!host.showsTransparency && below && SplitAtUniformPages(below, damage, parts))
                ++composedInParts;
        }
    }
    // The stacks do reach the roads under test.
    EXPECT_GT(laidOnto, 20);
    EXPECT_GT(composedInParts, 20);
}

// The parts cover the box once: every pixel in exactly one part, none
// outside.
TEST(SplitAtUniformPages, CoversTheBoxOnce)
{
    int splits = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        ilSmartImage image(ilPixel(ilUInt8, 4, nullptr));
        if (random() % 2 == 0)
            FillBoxWith(&image, ilTile(-300, -300, 0, 1200, 1200, 1), 0xff102030u);
        for (int i = 0; i < 1 + int(random() % 3); ++i)
            FillBoxWith(&image,
                        ilTile(int(random() % 600) - 200, int(random() % 600) - 200, 0, 1 + int(random() % 300),
                               1 + int(random() % 300), 1),
                        random() % 3 == 0 ? 0xff102030u : RandomPremultiplied(random, false));
        const ilTile box(int(random() % 600) - 300, int(random() % 600) - 300, 0, 1 + int(random() % 700),
                         1 + int(random() % 700), 1);
        std::vector<ilTile> parts;
        if (!SplitAtUniformPages(&image, box, parts))
            continue;
        ++splits;
        std::vector<int> covered(size_t(box.nx) * size_t(box.ny), 0);
        for (const ilTile& part : parts) {
            ASSERT_FALSE(part.empty()) << "seed " << seed;
            ASSERT_TRUE(box.contains(part)) << "seed " << seed;
            for (int y = part.y; y < part.y + part.ny; ++y)
                for (int x = part.x; x < part.x + part.nx; ++x)
                    ++covered[size_t(y - box.y) * size_t(box.nx) + size_t(x - box.x)];
        }
        for (int count : covered)
            ASSERT_EQ(count, 1) << "seed " << seed;
    }
    EXPECT_GT(splits, 15);
}

}  // namespace
}  // namespace paintcore
