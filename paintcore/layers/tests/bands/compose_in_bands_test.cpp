// The view and the composites under and over the current layer composed
// with their large copies shared out on threads against the same composed
// on one thread: the same bytes and the same dither left for what follows,
// over random stacks of paint, mask and stencil layers, blend modes,
// opacities, offsets, layers above the current one, the transparency shown
// or not, and damage boxes whole, partial and odd.

#include "paintcore/layers/compose_bands.h"
#include "paintcore/layers/layer_stack.h"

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

constexpr int kWidth = 613;
constexpr int kHeight = 517;

using Pixels = std::vector<uint32_t>;

uint32_t Premultiplied(std::mt19937& random)
{
    const uint32_t pick = random() % 4;
    const uint32_t a = pick == 0 ? 0u : pick == 1 ? 255u : random() % 256;
    const uint32_t r = a ? random() % (a + 1) : 0, g = a ? random() % (a + 1) : 0, b = a ? random() % (a + 1) : 0;
    return r | g << 8 | b << 16 | a << 24;
}

// A box of noise, with a box of one value over part of it: pages of many
// values and pages of one, which a copy may take as that value.
void Paint(ilImage* image, std::mt19937& random)
{
    const ilTile noise(int(random() % 200) - 60, int(random() % 200) - 60, 0, 200 + int(random() % 420),
                       150 + int(random() % 400), 1);
    Pixels words(size_t(noise.nx) * size_t(noise.ny));
    for (uint32_t& word : words)
        word = Premultiplied(random);
    WritePixels(image, noise, words);
    FillBoxWith(image, ilTile(int(random() % 300), int(random() % 300), 0, 256, 256, 1), Premultiplied(random));
}

int BuildStack(LayerStack& stack, std::mt19937& random)
{
    static const float opacities[] = {1.0f, 1.0f, 0.5f, 0.998f, 0.7f};
    const int layers = 1 + int(random() % 5);
    for (int i = 0; i < layers; ++i) {
        const int kind = i == 0 ? 0 : int(random() % 6);
        const bool mask = kind == 4, stencil = kind == 5;
        stack.AddLayer(nullptr, nullptr, mask, stencil, 0, false, 0, LayerStack::kCurrent, false,
                       int(random() % 41) - 20, int(random() % 41) - 20, false);
        Layer* layer = stack.GetCurrentLayer();
        Paint(layer->GetColorImage(), random);
        layer->SetBlendMode(random() % 2 == 0 ? int(random() % 5) : 0);
        layer->SetOpacity(opacities[random() % 5]);
        layer->SetModified(1);
    }
    return 1 + int(random() % unsigned(layers));
}

Shown ComposeFrom(LayerStack& stack, const ilTile& damage, const DitherState& dither, ComposeBands::Use use)
{
    ComposeBands::SetUse(use);
    // The composites around the current layer drawn again on this road.
    stack.GetCompositeCache().clear();
    stack.InvalidateBelow();
    stack.InvalidateAbove();
    return ComposeViewFrom(stack, ilTile(0, 0, 0, kWidth, kHeight, 1), damage, dither);
}

class ComposeInBands : public ::testing::Test {
protected:
    ComposeInBands()
    {
        host.viewWidth = kWidth;
        host.viewHeight = kHeight;
    }
    ~ComposeInBands() override { ComposeBands::SetUse(ComposeBands::Use::WhereLarge); }
    FakePaintCoreHost host;
};

TEST_F(ComposeInBands, GivesTheBytesAndDitherOfTheOneThreadCompose)
{
    for (unsigned seed = 1; seed <= 16; ++seed) {
        std::mt19937 random(seed);
        host.showsTransparency = seed % 4 == 0;
        LayerStack stack(nullptr, 0);
        const int current = BuildStack(stack, random);
        stack.SetBackgroundColor(kyColorRGBA(float(random() % 256) / 255.0f, 0.25f, 0.5f, 1.0f), true);
        stack.SetTransparentBackground(host.showsTransparency);
        stack.SetCurrentLayer(current, true, true);
        for (int round = 0; round < 4; ++round) {
            const ilTile damage = round == 0 ? ilTile(0, 0, 0, kWidth, kHeight, 1)
                                             : ilTile(int(random() % 200) - 20, int(random() % 200) - 20, 0,
                                                      1 + int(random() % 500), 130 + int(random() % 400), 1);
            DitherState dither;
            dither.ditherCounter = random() % 1000;
            dither.ditherUsed = random() % 2 == 0;
            const Shown alone = ComposeFrom(stack, damage, dither, ComposeBands::Use::OneThread);
            const Shown inBands = ComposeFrom(stack, damage, dither, ComposeBands::Use::Always);
            ASSERT_EQ(inBands.view, alone.view) << "seed " << seed << " round " << round;
            EXPECT_EQ(inBands.dither.ditherCounter, alone.dither.ditherCounter) << "seed " << seed;
            EXPECT_EQ(inBands.dither.ditherUsed, alone.dither.ditherUsed) << "seed " << seed;
        }
    }
}

}  // namespace
}  // namespace paintcore
