/*
 * Builds small layer stacks from strings of layer kinds and checks which handles and positions the
 * iterators and neighbour lookups report for them. A test sets an iterator's public fields, calls
 * Begin, BeginMasks or BeginStencils to resolve the stack and count the matches, then drains it
 * until the handle is -1; the slot iterator is stepped without such a call. The iterators receive
 * neither manager nor stack, so they find the facade's stacks on their own. Positions count from 1
 * at the bottom of the stack.
 */
#include "paintcore/manager/iterate/layer_iterators.h"
#include "paintcore/manager/tests/facade_fixture.h"

#include "paintcore/layers/layer.h"

#include <utility>

namespace paintcore {
namespace {

class LayerIteratorsTest : public FacadeTest {
protected:
    // The walks below expect stack index 0, so the first stack has to land in slot 0; a fatal
    // failure here keeps the test body from running.
    void SetUp() override { ASSERT_EQ(manager.CreateLayerStack(nullptr), 0); }

    LayerStack& Stack() { return *manager.GetCurrentLayerStack(); }

    // Layer kinds from the bottom up, 'O' ordinary, 'M' mask, 'S' stencil;
    // returns the handles.
    std::vector<int> Build(const std::string& kinds)
    {
        std::vector<int> handles;
        for (char kind : kinds)
            handles.push_back(AddLayer(kind == 'M', kind == 'S'));
        // Reading the kinds back through the layer links proves the stacking order before a test
        // relies on it: handles[i] then belongs to the layer at position i + 1.
        std::string built;
        for (Layer* layer = Stack().GetBottomLayer(); layer; layer = layer->GetAbove())
            built += layer->IsMask() ? 'M' : layer->IsStencil() ? 'S' : 'O';
        EXPECT_EQ(built, kinds);
        return handles;
    }

    // Every (handle, position) the iterator returns, checking the stack index.
    static std::vector<std::pair<int, int>> Walk(LayerIterator& it)
    {
        std::vector<std::pair<int, int>> seen;
        // Both start at a value no walk reports, so an output the iterator leaves unwritten fails
        // the checks.
        int stackIndex = -5, position = -5;
        for (int handle; (handle = it.Next(&stackIndex, &position)) != -1;) {
            EXPECT_EQ(stackIndex, 0);
            seen.emplace_back(handle, position);
        }
        return seen;
    }

    // Takes the step as a callable because masks and stencils are drained by different methods,
    // NextMask and NextStencil.
    template <typename Next>
    static std::vector<std::pair<int, int>> WalkAttached(Next next)
    {
        std::vector<std::pair<int, int>> seen;
        int stackIndex = -5, position = -5;
        for (int handle; (handle = next(&stackIndex, &position)) != -1;)
            seen.emplace_back(handle, position);
        // The call that answers -1 must also write -1 to the position, even when the run is empty
        // and it is the first call.
        EXPECT_EQ(position, -1);
        return seen;
    }
};

TEST_F(LayerIteratorsTest, SkippingMasksWalksTheOrdinaryLayersBothWays)
{
    const std::vector<int> h = Build("OMO");
    LayerIterator up;
    up.skipMasks = 1;
    up.Begin();
    // The total counts only the layers that pass the filter, while positions stay those of the
    // full stack: the mask at 2 is passed over and the upper ordinary layer is still 3.
    EXPECT_EQ(up.total, 2);
    EXPECT_EQ(up.stackIndex, 0);
    EXPECT_EQ(Walk(up), (std::vector<std::pair<int, int>>{{h[0], 1}, {h[2], 3}}));
    EXPECT_EQ(up.remaining, 0);

    LayerIterator down;
    down.skipMasks = 1;
    down.topDown = 1;
    down.Begin();
    EXPECT_EQ(Walk(down), (std::vector<std::pair<int, int>>{{h[2], 3}, {h[0], 1}}));
}

TEST_F(LayerIteratorsTest, FiltersPickTheKindsToPassOver)
{
    const std::vector<int> h = Build("SOMSO");
    struct Case {
        uint8_t skipMasks, skipStencils;
        std::vector<int> positions;
    };
    // In SOMSO the mask is at 3 and the stencils at 1 and 4, so skipping both kinds leaves 2 and
    // 5.
    const Case cases[] = {{0, 0, {1, 2, 3, 4, 5}}, {1, 0, {1, 2, 4, 5}}, {0, 1, {2, 3, 5}}, {1, 1, {2, 5}}};
    for (const Case& c : cases) {
        LayerIterator it;
        it.skipMasks = c.skipMasks;
        it.skipStencils = c.skipStencils;
        it.Begin();
        EXPECT_EQ(it.total, int(c.positions.size()));
        std::vector<int> positions;
        for (const auto& [handle, position] : Walk(it)) {
            EXPECT_EQ(handle, h[size_t(position - 1)]);
            positions.push_back(position);
        }
        EXPECT_EQ(positions, c.positions) << int(c.skipMasks) << int(c.skipStencils);
    }
}

TEST_F(LayerIteratorsTest, AnEmptyStackOrNoStackGivesNothing)
{
    // SetUp's stack exists but has no layers yet, so Begin finds a stack and no first layer.
    LayerIterator it;
    it.Begin();
    EXPECT_EQ(it.layer, nullptr);
    int stackIndex = 0, position = 0;
    EXPECT_EQ(it.Next(&stackIndex, &position), -1);

    LayerIterator none;
    // No stack was created in slot 9; the index is set before Begin, which resolves the stack from
    // it.
    none.stackIndex = 9;
    none.Begin();
    EXPECT_EQ(none.stack, nullptr);
    EXPECT_EQ(none.Next(&stackIndex, &position), -1);
}

TEST_F(LayerIteratorsTest, MaskWalkOverTheRunAboveTheOwner)
{
    const std::vector<int> h = Build("OOOOMM");
    // The owner at 4 has its run at 5 and 6. The direction changes only the order, not the
    // positions reported.
    AttachedLayerIterator down;
    down.ownerPosition = 4;
    down.topDown = 1;
    down.BeginMasks();
    EXPECT_EQ(down.count, 2);
    EXPECT_EQ(WalkAttached([&](int* s, int* p) { return down.NextMask(s, p); }),
              (std::vector<std::pair<int, int>>{{h[5], 6}, {h[4], 5}}));

    AttachedLayerIterator up;
    up.ownerPosition = 4;
    up.BeginMasks();
    EXPECT_EQ(WalkAttached([&](int* s, int* p) { return up.NextMask(s, p); }),
              (std::vector<std::pair<int, int>>{{h[4], 5}, {h[5], 6}}));

    // The layer directly above position 2 is ordinary, so the run is empty although masks exist
    // higher up.
    AttachedLayerIterator bare;
    bare.ownerPosition = 2;
    bare.BeginMasks();
    EXPECT_EQ(bare.count, 0);
    EXPECT_TRUE(WalkAttached([&](int* s, int* p) { return bare.NextMask(s, p); }).empty());
}

TEST_F(LayerIteratorsTest, StencilWalkPassesOverMasksOnceStarted)
{
    const std::vector<int> h = Build("OSMS");
    AttachedLayerIterator stencils;
    stencils.ownerPosition = 1;
    stencils.BeginStencils();
    EXPECT_EQ(stencils.count, 2);
    EXPECT_EQ(WalkAttached([&](int* s, int* p) { return stencils.NextStencil(s, p); }),
              (std::vector<std::pair<int, int>>{{h[1], 2}, {h[3], 4}}));

    // The run starts with a stencil, so a mask walk ends at once.
    AttachedLayerIterator masks;
    masks.ownerPosition = 1;
    masks.BeginMasks();
    // The count covers the mask at position 3 even though the walk never reaches it, so it is no
    // promise of how many steps follow.
    EXPECT_EQ(masks.count, 1);
    EXPECT_TRUE(WalkAttached([&](int* s, int* p) { return masks.NextMask(s, p); }).empty());
}

TEST_F(LayerIteratorsTest, NeighbourAndOwnerLookups)
{
    // The second argument of the lookups skips masks and the third skips stencils. From the top
    // layer at 5, skipping only stencils passes 4 and stops at the mask at 3; skipping both goes
    // on to the ordinary layer at 2.
    const std::vector<int> h = Build("MOMSO");
    EXPECT_EQ(FindLayerHandleBelow(h[4], 0, 0), h[3]);
    EXPECT_EQ(FindLayerHandleBelow(h[4], 1, 1), h[1]);
    EXPECT_EQ(FindLayerHandleBelow(h[4], 0, 1), h[2]);
    EXPECT_EQ(FindLayerHandleBelow(h[1], 1, 0), -1);
    EXPECT_EQ(FindLayerHandleAbove(h[1], 1, 1), h[4]);
    EXPECT_EQ(FindLayerHandleAbove(h[4], 0, 0), -1);
    EXPECT_EQ(FindLayerHandleAbove(-12345, 0, 0), -1);

    // An ordinary layer is its own owner. The stencil at 4 looks down past the mask at 3 to the
    // layer at 2, and the mask at 1 has nothing beneath it to own it.
    EXPECT_EQ(FindOwnerLayerHandle(h[1]), h[1]);
    EXPECT_EQ(FindOwnerLayerHandle(h[3]), h[1]);
    EXPECT_EQ(FindOwnerLayerHandle(h[0]), -1);
    EXPECT_EQ(FindOwnerLayerHandle(-12345), -1);
}

TEST_F(LayerIteratorsTest, SlotWalkStopsAtTheCountOrTheEnd)
{
    // Fills slots 1 to 7 and then empties 1 to 6, leaving a gap between the stacks in 0 and 7 that
    // the walk must cross.
    for (int i = 1; i < 8; ++i)
        manager.CreateLayerStack(nullptr);
    for (int i = 1; i < 7; ++i)
        manager.DeleteLayerStack(i);
    StackSlotIterator it;
    // One more than the two stacks present, so the walk ends by running out of slots, and that
    // ending also brings the remaining count to 0.
    it.remaining = 3;
    EXPECT_EQ(it.Next(), 0);
    EXPECT_EQ(it.Next(), 7);
    EXPECT_EQ(it.Next(), -1);
    EXPECT_EQ(it.remaining, 0);

    // Here the count ends the walk first: the stack in slot 7 is never reached.
    StackSlotIterator one;
    one.remaining = 1;
    EXPECT_EQ(one.Next(), 0);
    EXPECT_EQ(one.Next(), -1);
}

}  // namespace
}  // namespace paintcore
