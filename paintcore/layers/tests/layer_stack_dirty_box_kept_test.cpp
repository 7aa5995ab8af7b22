// The damage box a stack answers stands until something it comes from
// changes. Twin stacks take the same random changes of every kind (paint,
// damage, clears, a layer's place, visibility and opacity, layers added,
// deleted, moved and made current, the canvas origin); after each, one
// answers the box it kept where it may, the other works it out on every
// ask. Every ask of a frame answers the same boxes on both, and both compose
// the same view.

#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/layer.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 90;
constexpr int kKinds = 12;

ilTile RandomBox(std::mt19937& random)
{
    return ilTile(int(random() % (kWidth + 40)) - 20, int(random() % (kHeight + 40)) - 20, 0, 1 + int(random() % 30),
                  1 + int(random() % 30), 1);
}

uint32_t RandomOpaque(std::mt19937& random) { return 0xff000000u | uint32_t(random() & 0xffffffu); }

struct Change {
    int kind;
    ilTile box;
    uint32_t word;
    int a, b;
};

Change RandomChange(std::mt19937& random)
{
    const int roll = int(random() % 20);
    // Paint most often, as a stroke's frames do.
    const int kind = roll < 8 ? 0 : roll - 8;
    return Change{kind, RandomBox(random), RandomOpaque(random), int(random() % 9) - 4, int(random() % 9) - 4};
}

struct Twin {
    explicit Twin(unsigned seed) : stack(nullptr, 0), render(std::size_t(kWidth) * kHeight)
    {
        std::mt19937 random(seed);
        for (int i = 0; i < 2; ++i) {
            Add();
            FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), RandomBox(random), RandomOpaque(random));
        }
        stack.SetRenderTarget(render.data(), kWidth, kHeight);
        stack.AddDirtyBox(ilTile(0, 0, 0, kWidth, kHeight, 1));
        stack.ComposeIfNeeded();
        stack.ResetPaintDamage();
    }

    void Add()
    {
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
    }
    int Position(int roll) const { return 1 + (roll + 8) % stack.GetLayerCount(); }

    void Apply(const Change& c)
    {
        switch (c.kind) {
        case 0:
            if (PaintOps* ops = stack.GetCurrentPaintOps())
                ops->fill_rect(c.box.x, c.box.y, c.box.nx, c.box.ny, &c.word, nullptr);
            break;
        case 1:
            FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), c.box, c.word);
            stack.AddDirtyBox(c.box);
            break;
        case 2:
            if (PaintOps* ops = stack.GetCurrentPaintOps())
                ops->clear_dirty_box();
            break;
        case 3:
            stack.ResetPaintDamage();
            break;
        case 4:
            stack.GetCurrentLayer()->SetOffset(float(c.a * 3), float(c.b * 3));
            break;
        case 5:
            stack.SetLayerVisible(Position(c.a), c.b % 2 != 0, 0);
            break;
        case 6:
            stack.SetLayerOpacity(Position(c.a), 0.25f * float(1 + (c.b + 4) % 4));
            break;
        case 7:
            if (stack.GetLayerCount() < 4)
                Add();
            break;
        case 8:
            if (stack.GetLayerCount() > 1)
                stack.DeleteLayer(stack.GetCurrentLayer()->GetHandle(), true);
            break;
        case 9:
            stack.MoveCurrentLayerTo(Position(c.a));
            break;
        case 10:
            stack.SetCurrentLayer(Position(c.a), true, true);
            break;
        default:
            stack.SetCanvasOrigin(c.a, c.b);
            break;
        }
    }

    // The frame's asks as the canvas makes them: after the stroke's sample,
    // for the window's damage, then twice more around the compose.
    std::vector<ilTile> Frame()
    {
        std::vector<ilTile> answers;
        answers.push_back(stack.GetDirtyBox());
        ilTile inView;
        stack.GetDirtyBoxInView(&inView);
        answers.push_back(inView);
        answers.push_back(stack.GetDirtyBox());
        answers.push_back(stack.GetLastDirtyBox());
        stack.ComposeIfNeeded();
        answers.push_back(stack.GetDirtyBox());
        return answers;
    }

    LayerStack stack;
    std::vector<uint32_t> render;
};

TEST(DirtyBoxKept, EveryKindOfChangeReachesTheBoxAsWorkingItOutAgainWould)
{
    FakePaintCoreHost host;
    host.viewWidth = kWidth;
    host.viewHeight = kHeight;
    const ilTile whole(0, 0, 0, kWidth, kHeight, 1);
    std::vector<int> seen(kKinds, 0);
    for (unsigned seed = 1; seed <= 16; ++seed) {
        Twin kept(seed), worked(seed);
        std::mt19937 random(seed * 104729u);
        for (int frame = 0; frame < 40; ++frame) {
            const Change change = RandomChange(random);
            ++seen[std::size_t(change.kind)];
            kept.Apply(change);
            worked.Apply(change);
            const std::vector<ilTile> answers = kept.Frame();
            const bool before = LayerStack::SetDirtyBoxKept(false);
            const std::vector<ilTile> workedAnswers = worked.Frame();
            LayerStack::SetDirtyBoxKept(before);
            ASSERT_EQ(answers, workedAnswers) << "seed " << seed << " frame " << frame << " kind " << change.kind;
            ASSERT_EQ(PixelsOf(kept.stack.GetViewImage(), whole), PixelsOf(worked.stack.GetViewImage(), whole))
                << "seed " << seed << " frame " << frame << " kind " << change.kind;
            if (frame % 4 == 3) {
                kept.stack.ClearDamage();
                worked.stack.ClearDamage();
            }
        }
    }
    for (int kind = 0; kind < kKinds; ++kind)
        EXPECT_GT(seen[std::size_t(kind)], 10) << "kind " << kind;
}

// Paint between two asks of one frame grows the box, and the stroke moves
// with its layer.
TEST(DirtyBoxKept, PaintOrAMoveBetweenTwoAsksReachesTheBox)
{
    FakePaintCoreHost host;
    host.viewWidth = kWidth;
    host.viewHeight = kHeight;
    Twin twin(5);
    PaintOps* ops = twin.stack.GetCurrentPaintOps();
    ASSERT_NE(ops, nullptr);
    const uint32_t word = 0xff0000ffu;
    ops->fill_rect(10, 10, 4, 4, &word, nullptr);
    const ilTile first = twin.stack.GetDirtyBox();
    ops->fill_rect(50, 40, 4, 4, &word, nullptr);
    const ilTile second = twin.stack.GetDirtyBox();
    EXPECT_TRUE(second.contains(first));
    EXPECT_TRUE(second.contains(ilTile(50, 40, 0, 4, 4, 1)));
    twin.stack.GetCurrentLayer()->SetOffset(30.0f, 20.0f);
    const ilTile moved = twin.stack.GetDirtyBox();
    EXPECT_TRUE(moved.contains(ilTile(80, 60, 0, 4, 4, 1))) << "the stroke moves with its layer";
}

}  // namespace
}  // namespace paintcore
