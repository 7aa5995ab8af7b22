/*
 * Exercises the proxy period of a LayerStack, in which the listed layers show working images while
 * a transform is previewed, and the direct operations that move, flip, clear, warp or transform
 * layers. A typical test adds layers holding a small square, opens a period, takes some steps,
 * ends it, and compares images, offsets, damage and refresh counts. Layers are listed by positions
 * counted from 1 at the bottom, while flipping, clearing and deleting take handles. The tests for
 * lack of memory hold resident pages and refuse new ones or their locks, and must lift the refusal
 * before they go on.
 */
#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "paintcore/memory/smart_transform/tests/pinned_pages.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "paintcore/testing/refused_page_locks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

// A transform that pans and leaves rotation and scale at their defaults, so its effect can be read
// from the offsets alone.
ViewTransform Moved(float panX, float panY)
{
    ViewTransform t;
    t.panX = panX;
    t.panY = panY;
    t.Update();
    return t;
}

// Listens to both signal lists of a proxy period.
struct CommitListener {
    // Written into the query by OnQuery: 0 turns the commit down and 1 lets it happen.
    uint8_t answer = 0;
    int queries = 0;
    std::vector<int32_t> committed;
    int commits = 0;

    // The answer goes back through the query's pointer, as the signal itself returns nothing.
    void OnQuery(const ProxyCommitQuery& query)
    {
        ++queries;
        *query.proceed = answer;
    }
    void OnCommitted(int32_t count, const int32_t* positions)
    {
        ++commits;
        // Keeps its own copy, so the test can read the positions after ExitProxy has returned.
        committed.assign(positions, positions + count);
    }
};

class LayerStackProxyTest : public ::testing::Test {
protected:
    // Declared before the stack, so the host is built first and destroyed last; the stack has its
    // host for its whole life.
    FakePaintCoreHost host;
    LayerStack stack{nullptr, 0};

    // The host repaints from the damage, so what an operation damaged stays
    // visible after it.
    LayerStackProxyTest() { stack.SetPresentThroughHost(true, false); }

    // An ordinary layer with an opaque 10 x 10 square at its origin.
    Layer* Add(float x = 0.0f, float y = 0.0f)
    {
        stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, 0, 0, false);
        Layer* layer = stack.GetCurrentLayer();
        FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 10, 10, 1), 0xFF0000FFu);
        layer->SetOffset(x, y);
        return layer;
    }

    // Opens a period over the given positions in the given order, which matters because the stack
    // treats the second one specially. Any period still open is ended first.
    void Enter(int keep, std::vector<int32_t> positions)
    {
        ProxyParms parms(keep, 1);
        stack.EnterProxy(parms, int32_t(positions.size()), positions.data());
    }
};

TEST_F(LayerStackProxyTest, EnteringAgainEndsTheFirstPeriod)
{
    Layer* bottom = Add();
    Layer* top = Add();
    // Kept to show that the layer gets back this very image, not a copy of it.
    ilImage* original = bottom->GetColorImage();
    Enter(0, {1});
    ASSERT_TRUE(stack.IsInProxy());
    EXPECT_TRUE(bottom->IsInProxy());
    EXPECT_NE(bottom->GetColorImage(), original);
    // A previewed move is dropped when the period ends: after the second Enter the bottom layer's
    // offset is 0 again, not 7.
    stack.TransformProxyLayers(Moved(7.0f, 0.0f), 1, 1);

    Enter(0, {2});
    EXPECT_FALSE(bottom->IsInProxy());
    EXPECT_EQ(bottom->GetColorImage(), original);
    EXPECT_EQ(bottom->GetOffsetX(), 0);
    EXPECT_TRUE(top->IsInProxy());
    ASSERT_EQ(stack.GetProxyCount(), 1);
    EXPECT_EQ(stack.GetProxyPositions()[0], 2);

    stack.ExitProxy();
    EXPECT_FALSE(stack.IsInProxy());
    EXPECT_FALSE(top->IsInProxy());
    EXPECT_EQ(stack.GetProxyCount(), 0);
    EXPECT_EQ(stack.GetProxyPositions(), nullptr);
}

TEST_F(LayerStackProxyTest, ExitWithoutAPeriodOnlyLeavesTheMode)
{
    Add();
    // ExitProxy with no open period must add no damage and make no host call, so both are compared
    // with the state before it.
    const ilTile damage = stack.GetDamageBox();
    host.clearCalls();
    stack.ExitProxy();
    EXPECT_FALSE(stack.IsInProxy());
    EXPECT_EQ(stack.GetDamageBox(), damage);
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(LayerStackProxyTest, CommitSignals)
{
    Add();
    Add();
    for (uint8_t answer : {uint8_t(0), uint8_t(1)}) {
        CommitListener listener;
        listener.answer = answer;
        ProxyParms parms(0, 1);
        parms.commitQuery->connect(kyRTB::bind(&listener, &CommitListener::OnQuery));
        parms.committed->connect(kyRTB::bind(&listener, &CommitListener::OnCommitted));
        // Listed top first, to show that the committed signal passes the positions in the caller's
        // order; the first one received must be 2.
        const int32_t positions[] = {2, 1};
        stack.EnterProxy(parms, 2, positions);
        // The stack owns the lists now.
        EXPECT_EQ(parms.commitQuery, nullptr);
        EXPECT_NE(stack.GetProxyParms().commitQuery, nullptr);
        stack.ExitProxy();
        // The query is sent once whatever the answer. The committed signal follows when the answer
        // was 1, so the number of commits equals the answer.
        EXPECT_EQ(listener.queries, 1);
        EXPECT_EQ(listener.commits, answer);
        EXPECT_EQ(listener.committed.size(), answer ? 2u : 0u);
        EXPECT_EQ(listener.committed.empty() ? 0 : listener.committed[0], answer ? 2 : 0);
        // Both lists end with the period, so listeners of one period hear nothing from the next.
        EXPECT_EQ(stack.GetProxyParms().commitQuery, nullptr);
        EXPECT_EQ(stack.GetProxyParms().committed, nullptr);
    }
}

TEST_F(LayerStackProxyTest, ImageStrokePeriodLeavesNoDamage)
{
    Add();
    const ilTile damage = stack.GetDamageBox();
    // With a first parameter of 1, leaving the period adds no damage. The same steps with 0 below
    // damage the whole canvas.
    Enter(1, {1});
    stack.ExitProxy();
    EXPECT_EQ(stack.GetDamageBox(), damage);
    EXPECT_FALSE(stack.IsInProxy());

    Enter(0, {1});
    stack.ExitProxy();
    EXPECT_EQ(stack.GetDamageBox(), ilTile::unite(damage, stack.GetCanvasBox()));
}

TEST_F(LayerStackProxyTest, PickupImageComesBackUnchanged)
{
    Add();
    PaintOps* ops = stack.GetCurrentPaintOps();
    ASSERT_NE(ops, nullptr);
    ilImageRef pickup(NewSmartImage(4, 0));
    ops->set_pickup_image(pickup.get());
    ASSERT_EQ(ops->get_pickup_image(), pickup.get());
    Enter(0, {1});
    // During the period the paint operations aim at the working image and have no pickup image.
    // Leaving must restore the pickup image and aim them at the layer's own image again.
    EXPECT_EQ(ops->get_pickup_image(), nullptr);
    EXPECT_EQ(ops->get_target(), stack.GetCurrentLayer()->GetColorImage());
    stack.ExitProxy();
    EXPECT_EQ(ops->get_pickup_image(), pickup.get());
    EXPECT_EQ(ops->get_target(), stack.GetCurrentLayer()->GetColorImage());
}

TEST_F(LayerStackProxyTest, RefreshingRebuildsTheProxiesAndMovesOnlyTheTarget)
{
    Add();
    PaintOps* ops = stack.GetCurrentPaintOps();
    ASSERT_NE(ops, nullptr);
    Enter(0, {1});
    ilImageRef pickup(NewSmartImage(4, 0));
    // Set inside the period, after entering has already cleared the old one, so a refresh that
    // handled it as entering does would lose it.
    ops->set_pickup_image(pickup.get());
    Layer* layer = stack.GetCurrentLayer();
    ilImage* before = layer->GetColorImage();
    // Paints over the working image, so that the refresh can be seen to discard it.
    FillBoxWith(before, ilTile(0, 0, 0, 10, 10, 1), 0xFF00FF00u);
    stack.RefreshProxyLayers();
    ilImage* rebuilt = layer->GetColorImage();
    // The proxy starts again from the layer's own pixels.
    EXPECT_EQ(PixelAt(rebuilt, 5, 5), 0xFF0000FFu);
    EXPECT_EQ(ops->get_target(), rebuilt);
    EXPECT_EQ(ops->get_pickup_image(), pickup.get());
    stack.ExitProxy();
}

// Only the second listed position is compared with the current layer.
TEST_F(LayerStackProxyTest, CompositesRebuiltUnlessCurrentIsSecondListed)
{
    Add();
    Add();
    struct Case {
        std::vector<int32_t> positions;
        int rebuilds;
    };
    // The top layer, at position 2, is current. In {1, 2} the second entry is 2, so nothing is
    // rebuilt; in {2, 1} it is 1, so both composites are; {2} has no second entry to compare.
    const Case cases[] = {{{1, 2}, 0}, {{2, 1}, 1}, {{2}, 0}};
    for (const Case& c : cases) {
        Enter(0, c.positions);
        // A planted entry: a rebuild empties the cache, and without one the entry survives the
        // step.
        stack.GetCompositeCache().push_back(CompositeCacheEntry{{1}, ilImageRef()});
        const RefreshCounts before = stack.GetRefreshCounts();
        stack.TransformProxyLayers(Moved(1.0f, 1.0f), 1, 1);
        EXPECT_EQ(stack.GetRefreshCounts().below - before.below, c.rebuilds) << c.positions.size();
        EXPECT_EQ(stack.GetRefreshCounts().above - before.above, c.rebuilds);
        EXPECT_EQ(stack.GetCompositeCache().empty(), c.rebuilds == 1);
        // Where the entry survived it is removed by hand, so that the next case also starts with
        // one entry.
        stack.GetCompositeCache().clear();
        stack.ExitProxy();
    }
}

TEST_F(LayerStackProxyTest, ListEditsEndProxyModeFirst)
{
    Layer* layer = Add();
    Enter(0, {1});
    Add();
    EXPECT_FALSE(stack.IsInProxy());
    EXPECT_FALSE(layer->IsInProxy());

    Enter(0, {1, 2});
    // The list edit must end the period for the layer that stays as well, not just for the one
    // deleted.
    stack.DeleteLayer(stack.GetLayerHandle(2), false);
    EXPECT_FALSE(stack.IsInProxy());
    EXPECT_FALSE(layer->IsInProxy());
}

TEST_F(LayerStackProxyTest, ApplyCommitsTheTransform)
{
    Layer* layer = Add(2.0f, 3.0f);
    // Planted so that the commit can be seen to drop it; a composite kept from before would show
    // the layer in its old place.
    stack.SetCachedComposite(NewSmartImage(4, 0));
    Enter(0, {1});
    stack.ExitProxy();
    const int32_t positions[] = {1};
    // Committed outside any period, straight onto the layer: 2 + 5 gives 7 and 3 - 1 gives 2.
    stack.ApplyLayerTransform(Moved(5.0f, -1.0f), 1, positions, 1, 1, true);
    EXPECT_EQ(layer->GetOffsetX(), 7);
    EXPECT_EQ(layer->GetOffsetY(), 2);
    EXPECT_EQ(stack.GetCachedComposite(), nullptr);
    EXPECT_EQ(stack.GetDamageBox(), stack.GetCanvasBox());
}

TEST_F(LayerStackProxyTest, MovesKeepAnEdgeOnTheCanvas)
{
    Layer* layer = Add(4.0f, 4.0f);
    const ilTile canvas = stack.GetCanvasBox();
    // The expected values in the cases depend on this canvas size, so the test stops here if it
    // differs.
    ASSERT_EQ(canvas, ilTile(0, 0, 0, 64, 48, 1));
    struct Case {
        float x, y;
        bool unconstrained;
        float wantX, wantY;
    };
    // The square is 10 wide, so a constrained x stays within -10 to 64 and y within -10 to 48,
    // where the square just touches the canvas edge. Thus -1000 becomes -10, 500 becomes 64 or 48,
    // and -10.25 becomes -10, while -9.5 and 12.5 keep their fractions.
    const Case cases[] = {
        {-1000.0f, 4.0f, false, -10.0f, 4.0f}, {-1000.0f, 4.0f, true, -1000.0f, 4.0f},
        {500.0f, 500.0f, false, 64.0f, 48.0f}, {-9.5f, -10.25f, false, -9.5f, -10.0f},
        {12.5f, 4.0f, false, 12.5f, 4.0f},
    };
    for (const Case& c : cases) {
        stack.TransformLayerFloat(ViewTransform(), c.x, c.y, 1, false, c.unconstrained);
        float x = 0, y = 0;
        layer->GetOffsetF(&x, &y);
        EXPECT_EQ(x, c.wantX) << c.x;
        EXPECT_EQ(y, c.wantY) << c.y;
    }
}

TEST_F(LayerStackProxyTest, MoveDamagesBothPlacesOnTheCanvas)
{
    Layer* layer = Add(4.0f, 4.0f);
    const ilTile start = stack.GetDamageBox();
    // The entry names this layer's id, so a real move must drop it and a move to the same place
    // must not.
    stack.GetCompositeCache().push_back(CompositeCacheEntry{{layer->GetId()}, ilImageRef()});

    // The current offset again changes nothing.
    stack.TransformLayerFloat(ViewTransform(), 4.0f, 4.0f, 1, true, false);
    EXPECT_EQ(stack.GetDamageBox(), start);
    EXPECT_EQ(stack.GetCompositeCache().size(), 1u);

    host.clearCalls();
    stack.TransformLayerFloat(ViewTransform(), 20.0f, -3.0f, 1, true, false);
    // The old place is (4, 4) to (14, 14). The new one is (20, -3) to (30, 7), of which y from 0
    // lies on the canvas. Together they span x 4 to 30 and y 0 to 14, hence 26 by 14.
    EXPECT_EQ(stack.GetDamageBox(), ilTile::unite(start, ilTile(4, 0, 0, 26, 14, 1)));
    EXPECT_TRUE(stack.GetCompositeCache().empty());
    EXPECT_EQ(host.countCalls("viewUpdate"), 1);
}

TEST_F(LayerStackProxyTest, MirroringTwiceRestoresTheOffset)
{
    Layer* layer = Add(5.0f, -2.0f);
    stack.MirrorLayerPosition(layer, true, false);
    EXPECT_EQ(layer->GetOffsetX(), 64 - 10 - 5);
    EXPECT_EQ(layer->GetOffsetY(), -2);
    // Across, 49 becomes 64 - 10 - 49 = 5 again. Down, -2 becomes 48 - 10 + 2 = 40, and the next
    // call takes it back to -2.
    stack.MirrorLayerPosition(layer, true, true);
    stack.MirrorLayerPosition(layer, false, true);
    EXPECT_EQ(layer->GetOffsetX(), 5);
    EXPECT_EQ(layer->GetOffsetY(), -2);
}

TEST_F(LayerStackProxyTest, CanvasOriginFoldsIntoTheLayers)
{
    Layer* layer = Add(3.0f, 4.0f);
    // No origin has been set yet, so folding it in leaves the layer where it is.
    stack.ApplyCanvasOrigin();
    EXPECT_EQ(layer->GetOffsetX(), 3);
    EXPECT_EQ(layer->GetOffsetY(), 4);
    stack.SetCanvasOrigin(10, -20);
    // The origin is added to the layer's offset, 3 + 10 = 13 and 4 - 20 = -16, and is then zero,
    // so folding it in once more would not shift the layer twice.
    stack.ApplyCanvasOrigin();
    EXPECT_EQ(layer->GetOffsetX(), 13);
    EXPECT_EQ(layer->GetOffsetY(), -16);
    // Start at 1, so the zeros below must have been written by the call.
    int x = 1, y = 1;
    stack.GetCanvasOrigin(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(LayerStackProxyTest, ClearOutsideCanvasKeepsOnlyTheCanvas)
{
    Layer* layer = Add(-5.0f, 0.0f);
    EXPECT_EQ(stack.ClearOutsideCanvas(layer->GetHandle()), 0);
    // The offset is folded into the pixels, so image and canvas coordinates now agree. The square
    // covered x -5 to 4: -1 is cleared, while 0 and 4 keep their colour.
    EXPECT_EQ(layer->GetOffsetX(), 0);
    ilImage* color = layer->GetColorImage();
    EXPECT_EQ(PixelAt(color, -1, 2), 0u);
    EXPECT_EQ(PixelAt(color, 0, 2), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(color, 4, 9), 0xFF0000FFu);
}

TEST_F(LayerStackProxyTest, TransformBoxAndPivot)
{
    int32_t x = 1, y = 1, w = 1, h = 1;
    // There is no layer at position 3, so all four outputs must be set to zero.
    stack.GetLayerTransformBox(&x, &y, &w, &h, true, 3, true, false);
    EXPECT_EQ(x + y + w + h, 0);
    Layer* layer = Add(6.0f, 7.0f);
    // The first box includes the layer's offset (6, 7); the second call gives the same content in
    // the layer's own coordinates, at (0, 0).
    stack.GetLayerTransformBox(&x, &y, &w, &h, true, 1, true, false);
    EXPECT_EQ(ilTile(x, y, 0, w, h, 1), ilTile(6, 7, 0, 10, 10, 1));
    stack.GetLayerTransformBox(&x, &y, &w, &h, false, 1, false, false);
    EXPECT_EQ(ilTile(x, y, 0, w, h, 1), ilTile(0, 0, 0, 10, 10, 1));

    stack.SetCanvasOrigin(10, 20);
    // The canvas origin is taken off the given point: 15.5 - 10 = 5.5 and 25 - 20 = 5. The layer's
    // own offset (6, 7) plays no part.
    stack.SetLayerPivot(15.5f, 25.0f, 1, 1);
    float px = 0, py = 0;
    uint8_t valid = 0;
    layer->GetPivot(&px, &py, &valid);
    EXPECT_EQ(px, 5.5f);
    EXPECT_EQ(py, 5.0f);
    EXPECT_EQ(valid, 1);
}

TEST_F(LayerStackProxyTest, FlippingOneLayerMirrorsItsPlaceAndRedraws)
{
    Layer* layer = Add(5.0f, 0.0f);
    // One column in another colour at the left edge tells a mirrored square from one that merely
    // moved.
    FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 1, 10, 1), 0xFF00FF00u);
    const int invalidations = stack.GetRefreshCounts().invalidate;
    // A flip in neither direction and a flip of an unknown handle are both ignored and cause no
    // redraw.
    stack.FlipLayerByHandle(false, false, layer->GetHandle());
    stack.FlipLayerByHandle(true, false, 12345);
    EXPECT_EQ(stack.GetRefreshCounts().invalidate, invalidations);

    stack.SetCachedComposite(NewSmartImage(4, 0));
    stack.FlipLayerByHandle(true, false, layer->GetHandle());
    // The layer bakes its offset before flipping; the content's box then
    // lands where mirroring the canvas puts it.
    ilTile box;
    layer->GetBounds(&box, false);
    EXPECT_EQ(box.x + layer->GetOffsetX(), 64 - 10 - 5);
    // The marked column was at the left edge of the box and is now its last one, at x + 9.
    EXPECT_EQ(PixelAt(layer->GetColorImage(), box.x + 9, 4), 0xFF00FF00u);
    EXPECT_EQ(stack.GetRefreshCounts().invalidate, invalidations + 1);
    EXPECT_EQ(stack.GetCachedComposite(), nullptr);
}

// A flip that cannot copy for want of page memory, whether in baking the
// offset or in mirroring the pages, leaves the layer as it was and tells
// the user once.
TEST_F(LayerStackProxyTest, FlipWithoutMemoryLeavesTheLayerAndTellsOnce)
{
    const std::string told = "reportMessage(-1, -1, 16, There is not enough memory to flip the layer.\n)";
    // At 5 the flip has an offset to bake first; at 0 there is none, so the refusal meets the
    // mirroring itself.
    for (const float offsetX : {5.0f, 0.0f}) {
        SCOPED_TRACE(offsetX);
        Layer* layer = Add(offsetX, 0.0f);
        const ilTile content(0, 0, 0, 300, 260, 1);
        FillBoxWith(layer->GetColorImage(), content, 0xFF00FF00u);
        // The corner patch makes the content uneven. Without it a flipped picture would equal the
        // old one, and the comparisons could not tell them apart.
        FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 7, 9, 1), 0xFF0000FFu);
        const std::vector<uint32_t> before = PixelsOf(layer->GetColorImage(), content);
        // Every layer's pages are held, or the cache would give theirs.
        std::vector<SmartPage*> pinned;
        for (int position = 1; position <= stack.GetLayerCount(); ++position)
            for (SmartPage* page :
                 PinResidentPages(*ilSmartImage::isSmartImage(stack.FindLayer(position)->GetColorImage())))
                pinned.push_back(page);
        const int invalidations = stack.GetRefreshCounts().invalidate;
        host.clearCalls();

        // Refuses page memory from the first request on. The call with (0, 0) ends this before the
        // pixels are read back, as the checks must not fail for want of memory themselves.
        SmartPageMemoryFailAfter(0, 1 << 30);
        stack.FlipLayerByHandle(true, true, layer->GetHandle());
        SmartPageMemoryFailAfter(0, 0);
        EXPECT_EQ(host.countCalls("reportMessage"), 1);
        EXPECT_NE(std::find(host.calls().begin(), host.calls().end(), told), host.calls().end());
        EXPECT_EQ(PixelsOf(layer->GetColorImage(), content), before);
        EXPECT_EQ(layer->GetOffsetX(), int(offsetX));
        EXPECT_EQ(stack.GetRefreshCounts().invalidate, invalidations);
        for (SmartPage* page : pinned)
            page->Unpin();

        // With memory the same flip mirrors and tells nothing.
        stack.FlipLayerByHandle(true, true, layer->GetHandle());
        // The count runs on from the failed flip, so 1 means that the second flip reported
        // nothing.
        EXPECT_EQ(host.countCalls("reportMessage"), 1);
        EXPECT_NE(PixelsOf(layer->GetColorImage(), content), before);
    }
}

// Page memory refused from any allocation on while the working copies are
// made (the content away from the origin must move): either every layer
// enters proxy mode, or none does and each shows what it showed (a layer
// whose content was moved to the origin keeps it there, its offset moved
// with it), the caller keeps the period's lists and the user is told once.
TEST_F(LayerStackProxyTest, AnEntryWithoutMemoryLeavesEveryLayerOutAndTellsOnce)
{
    const std::string told = "reportMessage(-1, -1, 16, There is not enough memory to transform the layer.\n)";
    // The list is evaluated from left to right, so layers[0] is at position 1 and layers[1] at
    // position 2.
    Layer* layers[2] = {Add(3.0f, 4.0f), Add()};
    const ilTile content(130, 140, 0, 200, 150, 1);
    for (Layer* layer : layers) {
        ASSERT_EQ(FillWithFillValue(layer->GetColorImage(), ilTile(0, 0, 0, 10, 10, 1)), 0);
        FillBoxWith(layer->GetColorImage(), content, 0xFF00FF00u);
    }
    // The pixels a layer shows over the canvas from (0, 0).
    const auto shown = [](Layer* layer) {
        // Taken in canvas terms, so moving the content to the origin and the offset with it
        // compares as equal. The content ends at x 333 and y 294 at most, within the 400 by 300
        // read here.
        return PixelsOf(layer->GetColorImage(), ilTile(-layer->GetOffsetX(), -layer->GetOffsetY(), 0, 400, 300, 1));
    };
    const std::vector<uint32_t> before[2] = {shown(layers[0]), shown(layers[1])};
    const int32_t positions[] = {1, 2};
    int refusals = 0;
    // Each round lets one more allocation through before refusing, so the failure passes through
    // every allocation of the entry in turn. The loop ends at the first round that gets in.
    for (;; ++refusals) {
        ASSERT_LT(refusals, 1000);
        // Pinned afresh in each round, because a failed entry may have moved a layer's content
        // into other pages.
        std::vector<SmartPage*> pinned;
        for (Layer* layer : layers)
            for (SmartPage* page : PinResidentPages(*ilSmartImage::isSmartImage(layer->GetColorImage())))
                pinned.push_back(page);
        host.clearCalls();
        ProxyParms parms(0, 1);
        SmartPageMemoryFailAfter(refusals, 1 << 30);
        const bool entered = stack.EnterProxy(parms, 2, positions);
        // The refusal is lifted and the pages are released before the loop can break or an
        // assertion can return, so neither outlasts its round.
        SmartPageMemoryFailAfter(0, 0);
        for (SmartPage* page : pinned)
            page->Unpin();
        if (entered)
            break;
        ASSERT_FALSE(stack.IsInProxy()) << refusals;
        // After a failed entry the lists are still the caller's, which can therefore try again
        // with the same parameters.
        ASSERT_NE(parms.committed, nullptr) << refusals;
        ASSERT_EQ(host.countCalls("reportMessage"), 1) << refusals;
        ASSERT_NE(std::find(host.calls().begin(), host.calls().end(), told), host.calls().end());
        for (int k = 0; k < 2; ++k) {
            ASSERT_FALSE(layers[k]->IsInProxy()) << refusals;
            ASSERT_EQ(shown(layers[k]), before[k]) << refusals << " layer " << k;
        }
    }
    // At least one refusal came after the first layer was in.
    EXPECT_GT(refusals, 1);
    // Calls were cleared at the start of the round, so this speaks of the successful entry alone.
    EXPECT_EQ(host.countCalls("reportMessage"), 0);
    EXPECT_TRUE(layers[0]->IsInProxy());
    EXPECT_TRUE(layers[1]->IsInProxy());
    stack.ExitProxy();
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(shown(layers[k]), before[k]) << k;
        // The content now starts at the origin; the offset keeps it in place.
        EXPECT_EQ(ImageBox(layers[k]->GetColorImage()).x, 0) << k;
    }
}

TEST_F(LayerStackProxyTest, QuadWarpPreviewAndCommit)
{
    Layer* first = Add();
    Add();
    Quad quad;
    quad.SetRect(0, 0, 20, 20);
    // The current layer is at position 2 and the second entry is 1, which is the order that makes
    // a step rebuild the composites.
    Enter(0, {2, 1});
    // Planted to follow the composite cache through the preview and the commit; neither may drop
    // it.
    stack.GetCompositeCache().push_back(CompositeCacheEntry{{first->GetId()}, ilImageRef()});
    const RefreshCounts before = stack.GetRefreshCounts();
    stack.WarpProxyLayersToQuad(quad, 1, 0, 1.0, 1.0);
    EXPECT_EQ(stack.GetRefreshCounts().below, before.below + 1);
    // Unlike the affine preview, the warp keeps the composite cache.
    EXPECT_EQ(stack.GetCompositeCache().size(), 1u);
    stack.ExitProxy();

    const int32_t positions[] = {1, 2};
    // Warps the layers themselves, with no period open, so neither is in proxy mode afterwards and
    // the whole canvas is damaged.
    stack.WarpLayersToQuad(quad, 2, positions, 1, 0, 1.0, 1.0);
    EXPECT_EQ(stack.GetCompositeCache().size(), 1u);
    ilTile box;
    first->GetBounds(&box, false);
    EXPECT_FALSE(box.empty());
    EXPECT_FALSE(first->IsInProxy());
    EXPECT_EQ(stack.GetDamageBox(), stack.GetCanvasBox());
}

// Two layers whose transform cannot be drawn for want of page memory are
// left as they were, and the user hears of it once per commit and once per
// proxy period, however many layers and steps failed.
TEST_F(LayerStackProxyTest, TransformsWithoutMemoryAreToldOnce)
{
    const ilTile content(0, 0, 0, 300, 260, 1);
    Layer* first = Add();
    Layer* second = Add(5.0f, 6.0f);
    // Held through both the failed commit and the failed period, so that neither can get memory by
    // reusing these pages, and released after ExitProxy.
    std::vector<SmartPage*> pinned;
    std::vector<std::vector<uint32_t>> before;
    for (Layer* layer : {first, second}) {
        FillBoxWith(layer->GetColorImage(), content, 0xFF00FF00u);
        before.push_back(PixelsOf(layer->GetColorImage(), content));
        for (SmartPage* page : PinResidentPages(*ilSmartImage::isSmartImage(layer->GetColorImage())))
            pinned.push_back(page);
    }
    // Scaling and turning mean that new pixels have to be drawn; a mere pan could be done by
    // changing the offset and would need no pages.
    ViewTransform grown;
    grown.scaleX = grown.scaleY = 3.0f;
    grown.rotation = 10.0f;
    grown.Update();
    const std::string told = "reportMessage(-1, -1, 16, There is not enough memory to transform the layer.\n)";
    const auto reports = [&] { return host.countCalls("reportMessage"); };
    host.clearCalls();

    SmartPageMemoryFailAfter(0, 1 << 30);
    const int32_t positions[] = {1, 2};
    stack.ApplyLayerTransform(grown, 2, positions, 1, 1, false);
    SmartPageMemoryFailAfter(0, 0);
    EXPECT_EQ(first->GetTransformStatus(), ilNoMemory);
    EXPECT_EQ(second->GetTransformStatus(), ilNoMemory);
    // Both layers failed, yet one commit makes one report.
    EXPECT_EQ(reports(), 1);
    EXPECT_NE(std::find(host.calls().begin(), host.calls().end(), told), host.calls().end());
    EXPECT_EQ(PixelsOf(first->GetColorImage(), content), before[0]);
    EXPECT_EQ(PixelsOf(second->GetColorImage(), content), before[1]);
    EXPECT_EQ(second->GetOffsetX(), 5);
    EXPECT_EQ(second->GetOffsetY(), 6);

    Enter(0, {1, 2});
    // Refused after the period has been entered, so the entry has its memory and the steps alone
    // fail.
    SmartPageMemoryFailAfter(0, 1 << 30);
    stack.TransformProxyLayers(grown, 1, 1);
    stack.TransformProxyLayers(grown, 1, 1);
    SmartPageMemoryFailAfter(0, 0);
    EXPECT_EQ(first->GetTransformStatus(), ilNoMemory);
    // One report came from the commit above and one from this period, although two steps failed on
    // two layers.
    EXPECT_EQ(reports(), 2);
    stack.ExitProxy();
    for (SmartPage* page : pinned)
        page->Unpin();

    // With memory the same commit draws and tells nothing.
    stack.ApplyLayerTransform(grown, 2, positions, 1, 1, false);
    EXPECT_EQ(first->GetTransformStatus(), 0);
    EXPECT_EQ(reports(), 2);
    // The scratch belongs to the class and not to a layer, so it would outlive this test's stack
    // if it were not released here.
    Layer::ReleaseProxyTransformScratch();
}

// A step drawn where the view shows it, over the last step's target,
// clears the rest of that target first. Where a page of it stays short of
// memory the step shows no part of the last frame beside the new one, the
// painter hears of it once however many steps fail, and the step after the
// memory returns draws again.
TEST_F(LayerStackProxyTest, AStepWhoseTargetCannotBeClearedIsToldOnceAndTheNextDraws)
{
    paintcore_test::RefusedPageLocks locks;
    Layer* layer = Add();
    FillBoxWith(layer->GetColorImage(), ilTile(0, 0, 0, 300, 260, 1), 0xFF00FF00u);
    ViewTransform turned;
    turned.scaleX = turned.scaleY = 1.1f;
    turned.rotation = 30.0f;
    turned.Update();
    // The part of the picture that the view shows. Passing it to a step makes that step draw over
    // the last target, which is the path under test.
    const ilTile viewed(100, 120, 0, 60, 50, 1);
    const auto shown = [&] {
        const ilTile box = ImageBox(layer->GetColorImage());
        std::vector<uint32_t> pixels = PixelsOf(layer->GetColorImage(), box);
        // The offset is added to the pixels, so a frame with the right pixels in the wrong place
        // does not compare as equal.
        pixels.push_back(uint32_t(layer->GetOffsetX()));
        pixels.push_back(uint32_t(layer->GetOffsetY()));
        return pixels;
    };
    const auto reports = [&] { return host.countCalls("reportMessage"); };

    Enter(0, {1});
    stack.TransformProxyLayers(turned, 1, 1);
    stack.TransformProxyLayers(turned, 1, 1, &viewed);
    ASSERT_EQ(layer->GetTransformStatus(), 0);
    // The reference: what the second, viewed step shows when no lock is refused.
    const std::vector<uint32_t> drawn = shown();
    stack.ExitProxy();

    int failed = 0;
    // Moves the refused lock through the step, one further each round, until the step finishes
    // without reaching it. The bound stops a loop that would not end.
    for (int k = 0;; ++k) {
        ASSERT_LT(k, 10000);
        Enter(0, {1});
        // Kept along with the picture after the first step, as a failed step may show either of
        // these two.
        const std::vector<uint32_t> begun = shown();
        stack.TransformProxyLayers(turned, 1, 1);
        const std::vector<uint32_t> first = shown();
        const int told = reports();
        // Armed after the entry and the first step, so that k counts the locks of the viewed step
        // alone.
        locks.Arm(k, true);
        stack.TransformProxyLayers(turned, 1, 1, &viewed);
        const int status = layer->GetTransformStatus();
        const bool refused = locks.Refused();
        // The step took fewer locks than k needs, so every failure point has been tried. Its
        // result must match the reference, and the loop ends.
        if (!refused) {
            locks.Arm(-1);
            ASSERT_EQ(status, 0);
            EXPECT_EQ(shown(), drawn);
            stack.ExitProxy();
            break;
        }
        // A refused lock need not fail the step. Where the status stays 0, the check against the
        // reference after this block still applies.
        if (status != 0) {
            ++failed;
            // A frame drawn whole: the period's first picture, or the last
            // frame where the step failed before drawing over it.
            const std::vector<uint32_t> now = shown();
            EXPECT_TRUE(now == begun || now == first) << "lock " << k;
            stack.TransformProxyLayers(turned, 1, 1, &viewed);
            // The failed step and its repeat together add one report, and the step after the
            // refusal is lifted adds none.
            EXPECT_EQ(reports(), told + 1) << "lock " << k;
            locks.Arm(-1);
            stack.TransformProxyLayers(turned, 1, 1, &viewed);
            EXPECT_EQ(layer->GetTransformStatus(), 0) << "lock " << k;
            EXPECT_EQ(reports(), told + 1) << "lock " << k;
        }
        locks.Arm(-1);
        EXPECT_EQ(shown(), drawn) << "lock " << k;
        stack.ExitProxy();
    }
    // Without at least one failed step, the checks inside that branch would not have run and the
    // test would prove nothing about them.
    EXPECT_GT(failed, 0);
    Layer::ReleaseProxyTransformScratch();
}

}  // namespace
}  // namespace paintcore
