// Long random sequences of list edits on two stacks, checked after every
// step against a plain list that follows the same rules.

#include "paintcore/layers/layer_stack.h"

#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace paintcore {
namespace {

// Marks the selection layer as current in Model::current. IndexOf finds no item for it, just as
// for -1, so both take the same early exit wherever an edit needs a current layer.
constexpr int kSelection = -100;

// One layer of the reference list. `background` holds the bare bit as last toggled, and several
// items may carry it; which one counts as the background is worked out in ExpectedFlags.
struct Item {
    int handle;
    int kind;  // 0 ordinary, 1 mask, 2 stencil
    bool background;
};

// The list runs from bottom to top, so index i here is position i + 1 in the stack. Mixing up the
// two numberings is the easiest mistake to make in the edits below.
struct Model {
    std::vector<Item> list;
    int current = -1;  // a handle, -1 none, kSelection

    int IndexOf(int handle) const
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].handle == handle)
                return int(i);
        return -1;
    }
    // Inserts above `anchor` (-1: at the bottom), past the attached run when
    // asked to and the new item is ordinary.
    void InsertAbove(const Item& item, int anchor, bool skipAttached)
    {
        if (list.empty() || anchor < 0) {
            list.insert(list.begin(), item);
            return;
        }
        // With an ordinary layer at 0, a mask at 1 and a stencil at 2, an ordinary item anchored
        // at 0 moves its anchor to 2 and lands at index 3. A mask with the same anchor lands at
        // index 1, directly on its owner.
        if (skipAttached && item.kind == 0)
            while (anchor + 1 < int(list.size()) && list[size_t(anchor) + 1].kind != 0)
                ++anchor;
        list.insert(list.begin() + anchor + 1, item);
    }
    // The last remaining item stays, so a deletion cannot empty the list. If the current item
    // goes, the one below becomes current, or the one above when index is 0; this is settled
    // before the erase, while index + 1 still names that neighbour.
    void RemoveOne(int index)
    {
        if (list.size() == 1)
            return;
        if (list[size_t(index)].handle == current)
            current = list[size_t(index > 0 ? index - 1 : index + 1)].handle;
        list.erase(list.begin() + index);
    }
    // Gives the index one past the item and the masks and stencils attached above it. For a mask
    // or stencil itself that is index + 1, so it travels or is deleted alone.
    int RunEnd(int index) const
    {
        int end = index + 1;
        if (list[size_t(index)].kind == 0)
            while (end < int(list.size()) && list[size_t(end)].kind != 0)
                ++end;
        return end;
    }
};

int KindOf(const Layer* layer) { return layer->IsMask() ? 1 : layer->IsStencil() ? 2 : 0; }

// The lowest item with the bit is the background. With bits at 1 and 3, item 0 is flagged below,
// item 1 gets 0xA0 and the background flag, item 2 is flagged above, and item 3 is flagged above
// while keeping its own background flag.
uint32_t ExpectedFlags(const Model& model, size_t index)
{
    int background = -1;
    for (size_t i = 0; i < model.list.size() && background < 0; ++i)
        if (model.list[i].background)
            background = int(i);
    if (int(index) == background)
        return 0xA0u | kLayerBackgroundFlag;
    uint32_t flags = 0xA1u | (model.list[index].background ? kLayerBackgroundFlag : 0u);
    if (background >= 0)
        flags |= int(index) > background ? kLayerAboveBackgroundFlag : kLayerBelowBackgroundFlag;
    return flags;
}

// Walks the links upward and tests the downward link at every layer. A failed ASSERT leaves just
// this function, so the test asks HasFailure afterwards.
void CheckAgainst(const LayerStack& stack, const Model& model)
{
    ASSERT_EQ(stack.GetLayerCount(), int(model.list.size()));
    Layer* below = nullptr;
    size_t i = 0;
    for (Layer* layer = stack.GetBottomLayer(); layer; layer = layer->GetAbove(), ++i) {
        // Stops a chain that is longer than the list, or that loops, before it indexes past the
        // end.
        ASSERT_LT(i, model.list.size());
        ASSERT_EQ(layer->GetBelow(), below);
        EXPECT_EQ(layer->GetHandle(), model.list[i].handle) << "at " << i + 1;
        EXPECT_EQ(KindOf(layer), model.list[i].kind);
        EXPECT_EQ(layer->GetFlags(), ExpectedFlags(model, i)) << "at " << i + 1;
        if (model.list[i].kind != 0) {
            // Searches downward for the nearest ordinary item. If the search ends at index 0 on a
            // mask or stencil, nothing owns this one and null is expected.
            size_t owner = i;
            while (owner > 0 && model.list[owner].kind != 0)
                --owner;
            Layer* expectedOwner = model.list[owner].kind == 0 ? stack.FindLayer(int(owner) + 1) : nullptr;
            EXPECT_EQ(const_cast<Layer*>(layer)->FindOwner(), expectedOwner);
        }
        below = layer;
    }
    EXPECT_EQ(i, model.list.size());
    EXPECT_EQ(stack.GetTopLayer(), below);
    if (model.current == kSelection) {
        EXPECT_TRUE(stack.IsSelectionLayerCurrent());
    } else {
        EXPECT_EQ(stack.GetCurrentLayerHandle(), model.current);
        EXPECT_EQ(stack.GetCurrentLayerPosition(), model.current < 0 ? -1 : model.IndexOf(model.current) + 1);
    }
}

TEST(LayerStackModelTest, RandomEditsFollowTheReferenceList)
{
    paintcore_testing::FakePaintCoreHost host;
    LayerStack stacks[2] = {LayerStack(nullptr, 0), LayerStack(nullptr, 1)};
    Model models[2];
    // The fixed seed repeats the same edits on each run, so a reported step number can be reached
    // again.
    std::mt19937 random(20261217);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };

    for (int step = 0; step < 3000; ++step) {
        const int s = pick(0, 1);
        LayerStack& stack = stacks[s];
        Model& model = models[s];
        const int n = int(model.list.size());
        const int op = n == 0 ? 0 : pick(0, 7);
        if (op <= 1) {  // add an ordinary, mask or stencil layer on the current one
            const int kind = op == 0 ? 0 : pick(0, 2);
            stack.AddLayer(nullptr, nullptr, kind == 1, kind == 2, 0, false, 0, LayerStack::kCurrent, false, 0, 0,
                           false);
            // Adding while the selection layer is current puts the new layer on top, so the model
            // first makes its top item current.
            if (model.current == kSelection)
                model.current = n ? model.list.back().handle : -1;
            // Handles are given out by the stack, so the model reads the new one from the layer
            // that has just become current.
            model.InsertAbove({stack.GetCurrentLayerHandle(), kind, false}, model.IndexOf(model.current), true);
            model.current = stack.GetCurrentLayerHandle();
        } else if (op == 2) {  // delete any layer
            const int index = pick(0, n - 1);
            // The model ignores the second argument, so both of its values must leave the same
            // list.
            stack.DeleteLayer(model.list[size_t(index)].handle, pick(0, 1) == 1);
            const int end = model.RunEnd(index);
            // The attached items go first, each from index + 1 as the next one slides down. With
            // just an ordinary layer and its mask in the stack, the mask goes and the ordinary
            // layer is the one kept.
            for (int k = index + 1; k < end; ++k)
                model.RemoveOne(index + 1);
            model.RemoveOne(index);
        } else if (op == 3) {  // make a layer current
            int p = pick(-3, n + 3);
            stack.SetCurrentLayer(p, pick(0, 1) == 1, false);
            // With n = 4, a request for -3 selects position 1 and one for 7 becomes 5, which
            // stands for the selection layer.
            p = std::max(1, std::min(p, n + 1));
            model.current = p == n + 1 ? kSelection : model.list[size_t(p) - 1].handle;
        } else if (op == 4) {  // move within the stack
            int p = pick(-1, n + 2);
            stack.MoveCurrentLayerTo(p);
            const int c = model.IndexOf(model.current);
            if (c < 0)
                continue;
            // Noted before p is cut to n, because the two requests differ: n lands just below the
            // top layer and n + 1 lands on top of it.
            const bool aboveTop = p > n;
            if (aboveTop)
                p = n;
            else if ((p = std::max(p, 1)) == 1 && model.list[size_t(c)].kind == 1)
                p = 2;
            if (c + 1 == p)
                continue;
            const int end = model.RunEnd(c);
            const int targetHandle = model.list[size_t(p) - 1].handle;
            const bool inRun = p - 1 >= c && p - 1 < end;
            std::vector<Item> run(model.list.begin() + c, model.list.begin() + end);
            model.list.erase(model.list.begin() + c, model.list.begin() + end);
            // The run lands beneath the layer that held position p. Moving A to 3 in A, B, C, D
            // leaves B, C, D; C is now at 1, so the anchor is 0 and the result is B, A, C, D. A
            // target inside the run puts it back at c.
            int anchor = aboveTop ? int(model.list.size()) - 1 : inRun ? c - 1 : model.IndexOf(targetHandle) - 1;
            model.list.insert(model.list.begin() + anchor + 1, run.begin(), run.end());
        } else if (op == 5) {  // move into the other stack
            const int p = pick(-1, int(models[1 - s].list.size()) + 2);
            stack.MoveCurrentLayerToStack(&stacks[1 - s], p);
            const int c = model.IndexOf(model.current);
            if (c < 0)
                continue;
            const int end = model.RunEnd(c);
            std::vector<Item> run(model.list.begin() + c, model.list.begin() + end);
            model.list.erase(model.list.begin() + c, model.list.begin() + end);
            if (c > 0)
                model.current = model.list[size_t(c) - 1].handle;
            else
                model.current = model.list.empty() ? -1 : model.list[size_t(c)].handle;
            if (model.list.empty()) {
                // A stack that gives away its last layer gets a new ordinary one, whose handle
                // again comes from the stack.
                model.list.push_back({stack.GetBottomLayerHandle(), 0, false});
                model.current = model.list[0].handle;
            }
            Model& other = models[1 - s];
            const int q = std::max(p, 1);
            // Inserting at anchor + 1 gives index q - 1, which is position q. With three layers in
            // the other stack, q = 2 gives anchor 0, and q = 4 or 5 gives anchor 2, the top.
            const int anchor = q <= int(other.list.size()) ? q - 2 : int(other.list.size()) - 1;
            other.list.insert(other.list.begin() + anchor + 1, run.begin(), run.end());
            other.current = run.front().handle;
            // The check at the end of the loop covers the source stack alone, so the receiving one
            // is compared here.
            CheckAgainst(stacks[1 - s], other);
        } else if (op == 6) {  // duplicate the current layer
            stack.DuplicateCurrentLayer(false);
            const int c = model.IndexOf(model.current);
            if (c < 0)
                continue;
            // The attached masks and stencils are not copied. The copy of an ordinary layer goes
            // above them, and it starts without the background bit.
            model.InsertAbove({stack.GetCurrentLayerHandle(), model.list[size_t(c)].kind, false}, c, true);
            model.current = stack.GetCurrentLayerHandle();
        } else {  // toggle the background bit
            const int index = pick(0, n - 1);
            const bool on = !model.list[size_t(index)].background;
            stack.SetLayerFlagBits(index + 1, kLayerBackgroundFlag, on);
            stack.UpdateLayerFlags();
            model.list[size_t(index)].background = on;
        }
        CheckAgainst(stack, model);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "step " << step << " op " << op << " stack " << s;
            return;
        }
    }
}

}  // namespace
}  // namespace paintcore
