// The view's compose reads the stack's damage once and composes that box.
// Reading it a second time first, as a caller that asks for the box before
// composing does, must change nothing: twin stacks, one read once and one
// read twice, compose the same bytes and leave the same dither state, over
// random stacks, strokes and damage.

#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/ops/dither.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

// The host's view gets this size, and boxes are drawn around it so that some cross its edges.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Paint operations whose stroke box the test grows, as dabs do.
class StrokeOps : public PaintOps {
public:
    // Built on an existing layer's target, so the dabs concern the image that layer paints into.
    explicit StrokeOps(ilImage* target) : PaintOps(target, false) {}
    // Only the stroke box grows here; the pixels are written apart, by Twin::Apply.
    void Dab(const ilTile& box) { add_damage_boxes(box); }
};

ilTile RandomBox(std::mt19937& random, int reach)
{
    // x runs from -15 to 144 and y from -15 to 104, so a box may hang over an edge or miss the
    // view: x = -15 with a width of 10 ends at -5.
    return ilTile(int(random() % kWidth) - 15, int(random() % kHeight) - 15, 0, 1 + int(random() % reach),
                  1 + int(random() % reach), 1);
}

uint32_t RandomPremultiplied(std::mt19937& random)
{
    // Colour channels never exceed alpha, as premultiplied pixels require; alpha 0 gives the word
    // 0.
    const uint32_t a = random() % 256;
    const auto channel = [&] { return a ? uint32_t(random() % (a + 1)) : 0u; };
    const uint32_t r = channel(), g = channel(), b = channel();
    return r | g << 8 | b << 16 | a << 24;
}

// One step of a frame: what paints or damages the twins, the same on both.
struct Step {
    // 0 is a dab, 1 a fill reported as a dirty box, 2 clears the stroke box, and any other value
    // resets the paint damage. The last two ignore `box` and `word`.
    int kind;
    ilTile box;
    uint32_t word;
};

// A stack with its stroke operations, built from the seed alone, so two twins with one seed start
// out equal.
struct Twin {
    explicit Twin(unsigned seed) : stack(nullptr, 0)
    {
        std::mt19937 random(seed);
        const int layers = 1 + int(random() % 3);
        for (int i = 0; i < layers; ++i) {
            stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false,
                           int(random() % 21) - 10, int(random() % 21) - 10, false);
            Layer* layer = stack.GetCurrentLayer();
            for (int n = 0; n < 3; ++n)
                FillBoxWith(layer->GetColorImage(), RandomBox(random, 60), RandomPremultiplied(random));
            layer->SetOpacity(random() % 3 ? 1.0f : 0.6f);
            layer->SetBlendMode(random() % 4 ? 0 : int(random() % 5));
        }
        // Positions count from 1. The layer is chosen before its paint operations are fetched
        // below, since those belong to the current layer.
        stack.SetCurrentLayer(1 + int(random() % layers), true, true);
        PaintOps* layerOps = stack.GetCurrentPaintOps();
        ops = new StrokeOps(layerOps->get_target());
        // The test's operations go in behind the layer's own, which lets Dab add to the stroke
        // damage directly.
        layerOps->set_impl(ops, true);
        stack.ResetPaintDamage();
        // The whole view is composed once and the damage dropped, so the frames that follow start
        // from a finished picture and compose only what their steps touch.
        stack.AddDirtyBox(ilTile(0, 0, 0, kWidth, kHeight, 1));
        stack.ComposeIfNeeded();
        stack.ResetPaintDamage();
    }

    void Apply(const Step& step)
    {
        switch (step.kind) {
        case 0:
            // A dab: the layer's pixels change and the stroke box grows.
            FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), step.box, step.word);
            ops->Dab(step.box);
            break;
        case 1:
            FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), step.box, step.word);
            stack.AddDirtyBox(step.box);
            break;
        case 2:
            ops->clear_dirty_box();
            break;
        default:
            stack.ResetPaintDamage();
            break;
        }
    }

    LayerStack stack;
    StrokeOps* ops = nullptr;
};

bool SameDither(const DitherState& a, const DitherState& b)
{
    // Compares the counter, the used mark and all three word tables, since a difference in any of
    // them could alter later dithering.
    return a.ditherCounter == b.ditherCounter && a.ditherUsed == b.ditherUsed &&
           std::memcmp(a.ditherWords32, b.ditherWords32, sizeof a.ditherWords32) == 0 &&
           std::memcmp(a.ditherWords14, b.ditherWords14, sizeof a.ditherWords14) == 0 &&
           std::memcmp(a.ditherWords8, b.ditherWords8, sizeof a.ditherWords8) == 0;
}

TEST(ComposeDamageRead, ASecondReadOfTheDamageChangesNoComposedByteNorTheDither)
{
    // The host and its view size must be in place before the first stack is built, and it outlives
    // the twins made inside the loop.
    FakePaintCoreHost host;
    host.viewWidth = kWidth;
    host.viewHeight = kHeight;
    const ilTile whole(0, 0, 0, kWidth, kHeight, 1);
    int composed = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Twin once(seed), twice(seed);
        std::mt19937 random(seed * 7919u);
        for (int frame = 0; frame < 12; ++frame) {
            const int steps = 1 + int(random() % 4);
            for (int i = 0; i < steps; ++i) {
                const int roll = int(random() % 10);
                // Of ten rolls six are dabs, two are fills, one clears the stroke box and one
                // resets the damage. Each step is drawn once and given to both twins.
                const Step step{roll < 6   ? 0
                                : roll < 8 ? 1
                                : roll < 9 ? 2
                                           : 3,
                                RandomBox(random, 30), RandomPremultiplied(random)};
                once.Apply(step);
                twice.Apply(step);
            }
            // The dither state belongs to the thread and so is shared by the twins. It is saved
            // here and put back before the second compose, which would otherwise start where the
            // first one left off.
            const DitherState start = threadDither();
            const ilTile damage = once.stack.GetDirtyBox();
            composed += damage.empty() ? 0 : 1;
            once.stack.ComposeIfNeeded();
            const DitherState afterOnce = threadDither();

            threadDither() = start;
            EXPECT_EQ(twice.stack.GetDirtyBox(), damage) << "seed " << seed << " frame " << frame;
            // The extra read: `twice` has its box read two times before composing, `once` a single
            // time.
            twice.stack.GetDirtyBox();
            twice.stack.ComposeIfNeeded();
            EXPECT_TRUE(SameDither(threadDither(), afterOnce)) << "seed " << seed << " frame " << frame;
            // The whole view is compared and not just the damage, so a pixel written outside the
            // box shows up too.
            ASSERT_EQ(PixelsOf(once.stack.GetViewImage(), whole), PixelsOf(twice.stack.GetViewImage(), whole))
                << "seed " << seed << " frame " << frame;
            // Damage is reset only every third frame; in between it carries over from one compose
            // to the next.
            if (frame % 3 == 2) {
                once.stack.ResetPaintDamage();
                twice.stack.ResetPaintDamage();
            }
        }
    }
    // Of the 240 frames more than 100 must have had damage, or the comparisons would have proved
    // little.
    EXPECT_GT(composed, 100);
}

}  // namespace
}  // namespace paintcore
