// Damage boxes, update locks and the road from damage to the view.

#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/ops/layer_blend_modes.h"
#include "paintcore/testing/fake_paint_core_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using paintcore_testing::FakePaintCoreHost;

namespace paintcore {
namespace {

// Paint operations whose stroke box a test sets directly.
class MarkedOps : public PaintOps {
public:
    explicit MarkedOps(ilImage* target) : PaintOps(target, false) {}
    // Reports a box as painted without writing a pixel, so a test can choose the damage and the
    // pixels separately.
    void Mark(const ilTile& box) { add_damage_boxes(box); }
};

// Sets the host's view to 200 by 120 before a test builds its stack. The canvas comes out the same
// size, and the clipped boxes expected at x = 200 depend on that.
class LayerStackDamageTest : public ::testing::Test {
protected:
    LayerStackDamageTest()
    {
        host.viewWidth = 200;
        host.viewHeight = 120;
    }
    // The new layer becomes the current one. Its offset (x, y) is added to layer positions to get
    // canvas positions, which matters for stroke boxes, as those are marked in layer terms.
    static int Add(LayerStack& stack, int x = 0, int y = 0)
    {
        return stack.AddLayer(nullptr, nullptr, false, false, 0, false, 0, LayerStack::kCurrent, false, x, y, false);
    }
    FakePaintCoreHost host;
};

TEST_F(LayerStackDamageTest, FlushingPendingDamageGrowsItByOnePixel)
{
    LayerStack stack(nullptr, 0);
    stack.SetPendingDamage(ilTile(10, 20, 0, 5, 5, 1));
    stack.FlushPendingDamage();
    // One pixel is added on each side: 10 - 1 = 9 and 20 - 1 = 19 for the corner, 5 + 2 = 7 for
    // the size.
    EXPECT_EQ(stack.GetDamageBox(), ilTile(9, 19, 0, 7, 7, 1));

    // Clearing drops only what is still pending. The damage flushed earlier stays, and a flush
    // with nothing pending must not grow it a second time.
    stack.ClearPendingDamage();
    stack.FlushPendingDamage();
    EXPECT_EQ(stack.GetDamageBox(), ilTile(9, 19, 0, 7, 7, 1));
}

TEST_F(LayerStackDamageTest, ZoomingOutGrowsFlushedDamageFurther)
{
    LayerStack stack(nullptr, 0);
    ViewTransform quarter;
    quarter.scaleX = quarter.scaleY = 0.25f;
    stack.SetViewTransform(quarter);
    stack.SetPendingDamage(ilTile(10, 20, 0, 5, 5, 1));
    stack.FlushPendingDamage();
    // At quarter scale the margin is three pixels on each side rather than one: 10 - 3 = 7 and 5 +
    // 6 = 11.
    EXPECT_EQ(stack.GetDamageBox(), ilTile(7, 17, 0, 11, 11, 1));
}

TEST_F(LayerStackDamageTest, DamageInViewTermsIsClippedToTheRenderThenGrown)
{
    LayerStack stack(nullptr, 0);
    std::vector<uint32_t> pixels(100 * 50);
    stack.SetRenderTarget(pixels.data(), 100, 50);
    ilTile inView;
    stack.GetDirtyBoxInView(&inView);
    EXPECT_EQ(inView.nx, 0);

    stack.SetPendingDamage(ilTile(90, 40, 0, 20, 20, 1));
    stack.FlushPendingDamage();
    stack.GetDirtyBoxInView(&inView);
    // The flush grows the box to (89, 39) with size 22 by 22. Clipping to the 100 by 50 render
    // leaves 11 by 11, and the last margin of one pixel gives (88, 38) with size 13 by 13. As the
    // margin comes after the clip, the result reaches past the render's edge.
    EXPECT_EQ(inView, ilTile(88, 38, 0, 13, 13, 1));
}

TEST_F(LayerStackDamageTest, TheStrokeBoxJoinsTheDamageInCanvasTerms)
{
    LayerStack stack(nullptr, 0);
    Add(stack, 100, 50);
    PaintOps* ops = stack.GetCurrentPaintOps();
    ASSERT_NE(ops, nullptr);
    auto* marked = new MarkedOps(ops->get_target());
    ops->set_impl(marked, true);
    // Drops the damage left by adding the layer, so that the boxes below come only from the two
    // calls that follow.
    stack.ResetPaintDamage();
    marked->Mark(ilTile(0, 0, 0, 4, 4, 1));
    stack.AddDirtyBox(ilTile(10, 10, 0, 2, 2, 1));

    // The dab at (0, 0) in the layer lies at (100, 50) on the canvas and grows to (99, 49, 6, 6).
    // Joined with (10, 10, 2, 2) it spans x from 10 to 105 and y from 10 to 55, hence 95 by 45.
    EXPECT_EQ(stack.GetDirtyBox(), ilTile(10, 10, 0, 95, 45, 1));
    // Asked again during the stroke it still holds the whole stroke.
    stack.SetDirtyBox(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(stack.GetDirtyBox(), ilTile(99, 49, 0, 6, 6, 1));
    // Clipped to the canvas, but remembered whole.
    Layer* layer = stack.GetCurrentLayer();
    // The grown box now runs from x = 196 to 202, of which four columns lie on the 200 pixel wide
    // canvas. The box is worked out from the layer's offset at the time of the call, not at the
    // time of the mark.
    layer->SetOffset(197, 50);
    stack.SetDirtyBox(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(stack.GetDirtyBox(), ilTile(196, 49, 0, 4, 6, 1));
    EXPECT_EQ(stack.GetLastDirtyBox(), ilTile(196, 49, 0, 6, 6, 1));

    // The reset has to empty the stroke's own box too, since emptying the stack's box alone
    // brought the stroke back above.
    stack.ResetPaintDamage();
    EXPECT_TRUE(stack.GetDirtyBox().empty());
}

TEST_F(LayerStackDamageTest, OnlyTheLastUnlockRebuildsAndDamagesEverything)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    Add(stack);
    stack.ResetPaintDamage();
    stack.LockUpdates();
    stack.LockUpdates();
    // Adding layers may already have rebuilt composites, so the counts are compared with this
    // starting point and not with zero.
    const RefreshCounts before = stack.GetRefreshCounts();
    // RebuildComposites doubles as the unlock. Each call takes one lock off, and the rebuild waits
    // until the count reaches zero: here it goes from 2 to 1 and nothing else happens.
    stack.RebuildComposites();
    EXPECT_EQ(stack.GetUpdateLockCount(), 1);
    EXPECT_EQ(stack.GetRefreshCounts().below, before.below);
    EXPECT_TRUE(stack.GetDamageBox().empty());

    stack.RebuildComposites();
    EXPECT_EQ(stack.GetUpdateLockCount(), 0);
    EXPECT_EQ(stack.GetRefreshCounts().below, before.below + 1);
    EXPECT_EQ(stack.GetRefreshCounts().above, before.above + 1);
    EXPECT_EQ(stack.GetDamageBox(), stack.GetCanvasBox());
    // The second layer is current, so the first one is there to fill the composite below.
    EXPECT_NE(stack.GetBelowComposite(), nullptr);

    // An unlock without a lock cannot go below zero.
    stack.RebuildComposites();
    EXPECT_EQ(stack.GetUpdateLockCount(), 0);
}

TEST_F(LayerStackDamageTest, DamageDuringALockIsComposedAfterIt)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    stack.ResetPaintDamage();
    const uint32_t before = PixelAt(stack.GetViewImage(), 6, 6);
    stack.LockUpdates();
    FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), ilTile(5, 5, 0, 3, 3, 1), 0xff0000ffu);
    stack.AddDirtyBox(ilTile(5, 5, 0, 3, 3, 1));
    // Under the lock this must neither draw nor use up the damage. If the box were lost here, a
    // later compose would not know that the square had changed.
    stack.ComposeIfNeeded();
    EXPECT_EQ(PixelAt(stack.GetViewImage(), 6, 6), before);
    EXPECT_EQ(stack.GetDamageBox(), ilTile(5, 5, 0, 3, 3, 1));

    stack.RebuildComposites();
    stack.UpdateView();
    EXPECT_EQ(PixelAt(stack.GetViewImage(), 6, 6), 0xff0000ffu);
}

TEST_F(LayerStackDamageTest, PresentingThroughTheHostLeavesTheViewImage)
{
    LayerStack stack(nullptr, 0);
    Add(stack);
    const uint32_t before = PixelAt(stack.GetViewImage(), 1, 1);
    FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), ilTile(0, 0, 0, 4, 4, 1), 0xff00ff00u);
    stack.SetPresentThroughHost(true, true);
    host.clearCalls();
    stack.Invalidate(false, false);
    // The new green is in the layer but not in the view image, because the work has been handed to
    // the host as one update request. The damage stays recorded over the whole canvas.
    EXPECT_EQ(PixelAt(stack.GetViewImage(), 1, 1), before);
    EXPECT_EQ(host.countCalls("viewUpdate"), 1);
    EXPECT_EQ(stack.GetDamageBox(), stack.GetCanvasBox());

    // Once the host says that it presents the view itself, UpdateView sends it no further request.
    host.presentsView = true;
    host.clearCalls();
    stack.UpdateView();
    EXPECT_EQ(host.countCalls("viewUpdate"), 0);

    // Back on the stack's own path, the damage still held is composed into the view image, and the
    // host is told once that the image changed.
    stack.SetPresentThroughHost(false, true);
    stack.UpdateView();
    EXPECT_EQ(PixelAt(stack.GetViewImage(), 1, 1), 0xff00ff00u);
    EXPECT_EQ(host.countCalls("viewImageChanged"), 1);
}

TEST_F(LayerStackDamageTest, AFillComposesItsBoxAsAFullCompositeWouldAndLeavesTheRest)
{
    // Three layers: a translucent band below, the filled one with a closed
    // square outline, and a translucent stripe above across the square.
    LayerStack stack(nullptr, 0);
    Add(stack);
    FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), ilTile(0, 30, 0, 200, 40, 1), 0x80008000u);
    Add(stack);
    Layer* filled = stack.GetCurrentLayer();
    ilImage* image = filled->GetColorImage();
    // The four bars are 3 pixels thick and close a square of 60 by 60. The clear inside runs from
    // (43, 23) to (96, 76), which is 54 by 54 pixels.
    FillBoxWith(image, ilTile(40, 20, 0, 60, 3, 1), 0xff000000u);
    FillBoxWith(image, ilTile(40, 77, 0, 60, 3, 1), 0xff000000u);
    FillBoxWith(image, ilTile(40, 20, 0, 3, 60, 1), 0xff000000u);
    FillBoxWith(image, ilTile(97, 20, 0, 3, 60, 1), 0xff000000u);
    Add(stack);
    FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), ilTile(60, 0, 0, 10, 120, 1), 0x60600000u);
    // The top layer was current after being added. Making the filled layer current puts the band
    // in the composite below and the stripe in the one above, so the fill is composed between the
    // two.
    stack.SetCurrentLayer(stack.GetLayerPosition(filled), true, true);
    stack.RebuildComposites();
    stack.ComposeIfNeeded();
    // Without this reset the damage box read after the fill would also cover the setup.
    stack.ResetPaintDamage();
    const ilTile view(0, 0, 0, 200, 120, 1);
    const std::vector<uint32_t> before = PixelsOf(stack.GetViewImage(), view);

    LayerStack::FloodFillRecord fill;
    fill.x = 70;
    fill.y = 50;
    fill.color = kyColorRGBA(1.0f, 0.0f, 0.0f, 1.0f);
    fill.handle = stack.GetCurrentLayerHandle();
    stack.FloodFill(fill);
    const ilTile filledBox = stack.GetDamageBox();
    ASSERT_TRUE(ilTile(40, 20, 0, 60, 60, 1).contains(filledBox));
    // Read with no compose call in between, so the fill itself must have brought the view up to
    // date.
    const std::vector<uint32_t> byDamage = PixelsOf(stack.GetViewImage(), view);

    // The same layers composed afresh over the whole canvas serve as the reference picture.
    stack.RebuildComposites();
    stack.ComposeIfNeeded();
    const std::vector<uint32_t> full = PixelsOf(stack.GetViewImage(), view);
    // Every pixel the fill changed is on the screen, its last column and
    // row too, and nothing outside the filled box (with them) was touched.
    const ilTile composed(filledBox.x, filledBox.y, 0, filledBox.nx + 1, filledBox.ny + 1, 1);
    size_t changed = 0;
    for (int y = 0; y < view.ny; ++y)
        for (int x = 0; x < view.nx; ++x) {
            const size_t i = size_t(y) * size_t(view.nx) + size_t(x);
            const bool inside = composed.contains(ilTile(x, y, 0, 1, 1, 1));
            changed += byDamage[i] != before[i];
            ASSERT_EQ(byDamage[i], full[i]) << x << "," << y << (inside ? " inside" : " outside");
            if (!inside) {
                ASSERT_EQ(byDamage[i], before[i]) << x << "," << y;
            }
        }
    // The inside holds 54 * 54 = 2916 pixels and 2500 is the bar, so a fill that stopped at the
    // stripe or did nothing would fail.
    EXPECT_GT(changed, size_t(50 * 50));
}

TEST_F(LayerStackDamageTest, ClearDamageAlsoEndsAFullRedraw)
{
    LayerStack stack(nullptr, 0);
    stack.RequestFullRedraw();
    stack.AddDirtyBox(ilTile(1, 1, 0, 2, 2, 1));
    stack.AddDirtyBoxInView(ilTile(3, 3, 0, 2, 2, 1));
    stack.ResetPaintDamage();
    // A requested full redraw outlasts the reset of the paint damage, which empties the boxes
    // only. ClearDamage drops both.
    EXPECT_TRUE(stack.GetFullRedraw());
    EXPECT_TRUE(stack.GetViewDamageBox().empty());
    stack.ClearDamage();
    EXPECT_FALSE(stack.GetFullRedraw());
}

TEST_F(LayerStackDamageTest, ViewStrokeCallsReachTheHost)
{
    LayerStack stack(nullptr, 0);
    // Forgets the calls made while the stack was built, because the whole list is compared below,
    // order included.
    host.clearCalls();
    stack.BeginViewStroke(40);
    EXPECT_TRUE(stack.NotifyViewStroke());
    stack.EndViewStroke();
    EXPECT_EQ(host.calls(),
              (std::vector<std::string>{"viewStartRepaintTimer(0, 40)", "viewQuery20(0)", "viewStopRepaintTimer(0)"}));
}

// The layer is painted everywhere behind the damage's back, so the view
// shows which pixels a compose reached. A stroke's own dabs compose only the
// bands of rows they fell in; a stroke box started again, read at another
// offset or beside other damage composes the whole box.
TEST_F(LayerStackDamageTest, StrokeBandsAreComposedAloneOnlyWhileTheyHoldAllTheDamage)
{
    constexpr uint32_t kPainted = 0xff2040c0u;
    // The dabs touch rows 10 to 13 and 90 to 93, far enough apart that (80, 50) lies in the box
    // around both but in neither dab's band of rows.
    const ilTile first(10, 10, 0, 4, 4, 1), second(150, 90, 0, 4, 4, 1);
    struct Case {
        const char* name;
        // Between the dabs: reached by a whole box only.
        bool betweenComposed;
        std::function<void(LayerStack&, MarkedOps&)> damage;
    };
    const std::vector<Case> cases = {
        {"TwoDabs", false,
         [&](LayerStack&, MarkedOps& ops) {
             ops.Mark(first);
             ops.Mark(second);
         }},
        {"TwoDabsReadBetween", false,
         [&](LayerStack& stack, MarkedOps& ops) {
             ops.Mark(first);
             // Reading the box halfway through the stroke must not cost the bands: the stroke box
             // only grows afterwards, so the bands still account for all of it.
             stack.GetDirtyBox();
             ops.Mark(second);
         }},
        {"AStrokeBoxStartedAgain", true,
         [&](LayerStack& stack, MarkedOps& ops) {
             ops.Mark(first);
             stack.GetDirtyBox();
             // The first dab has already joined the stack's damage through the read. After the
             // clear, the operations know only the second dab, so their bands no longer cover
             // everything that is due.
             ops.clear_dirty_box();
             ops.Mark(second);
         }},
        {"BesideOtherDamage", true,
         [&](LayerStack& stack, MarkedOps& ops) {
             ops.Mark(first);
             ops.Mark(second);
             // This box lies within the bounds of the two dabs but in rows 20 and 21, which the
             // dabs' bands do not reach.
             stack.AddDirtyBox(ilTile(120, 20, 0, 2, 2, 1));
         }},
        {"ReadAtAnotherOffset", true,
         [&](LayerStack& stack, MarkedOps& ops) {
             ops.Mark(first);
             stack.GetDirtyBox();
             stack.GetCurrentLayer()->SetOffset(0.0f, 1.0f);
             // Marked one row higher to make up for the offset of 1, so it lands on the same
             // canvas rows as in the other cases and the same pixels can be probed.
             ops.Mark(ilTile(second.x, second.y - 1, 0, 4, 4, 1));
         }},
    };
    for (const Case& c : cases) {
        LayerStack stack(nullptr, 0);
        Add(stack);
        PaintOps* ops = stack.GetCurrentPaintOps();
        ASSERT_NE(ops, nullptr);
        auto* marked = new MarkedOps(ops->get_target());
        ops->set_impl(marked, true);
        stack.ResetPaintDamage();
        // Reads the box once while it is empty, so each case starts from the same state.
        stack.GetDirtyBox();
        FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), ilTile(0, 0, 0, 200, 120, 1), kPainted);
        c.damage(stack, *marked);
        stack.ComposeIfNeeded();
        ilImage* view = stack.GetViewImage();
        EXPECT_EQ(PixelAt(view, first.x + 1, first.y + 1), kPainted) << c.name;
        EXPECT_EQ(PixelAt(view, second.x + 1, second.y + 1), kPainted) << c.name;
        // The stroke box grows by a pixel as it joins the damage.
        EXPECT_EQ(PixelAt(view, first.x - 1, first.y + 4), kPainted) << c.name;
        EXPECT_EQ(PixelAt(view, 80, 50) == kPainted, c.betweenComposed) << c.name;
    }
}

// A small damage box is composed in one rather than in the stroke's bands:
// frame after frame of two dabs in a box of a few hundred pixels, the dabs
// in two bands of rows (and beside each other in one), on a layer at half
// opacity multiplying a painted layer below and under a screened one, the
// view image holds what the bands gave it.
TEST_F(LayerStackDamageTest, ASmallDamageBoxInOneShowsWhatItsStrokeBandsShow)
{
    // Two dabs drawn in one frame, and the colour word they are filled with. In the first frame
    // they cover rows 13 to 14 and 17 to 18. Grown by a pixel these become 12 to 15 and 16 to 19,
    // one on each side of the band edge at row 16, while the box around both is only 14 by 8
    // pixels.
    struct Dabs {
        ilTile first, second;
        uint32_t word;
    };
    // Bands of rows start every 16 rows; the boxes reach past the canvas's
    // edges too.
    const std::vector<Dabs> frames = {
        {ilTile(10, 13, 0, 2, 2, 1), ilTile(20, 17, 0, 2, 2, 1), 0xff2040c0u},
        {ilTile(40, 30, 0, 3, 2, 1), ilTile(44, 33, 0, 2, 3, 1), 0x80402010u},
        {ilTile(-1, 46, 0, 3, 3, 1), ilTile(9, 50, 0, 2, 2, 1), 0xffc0c0c0u},
        {ilTile(190, 110, 0, 2, 2, 1), ilTile(198, 118, 0, 4, 4, 1), 0xc0102030u},
        {ilTile(60, 0, 0, 2, 1, 1), ilTile(66, -2, 0, 2, 4, 1), 0xff00ff00u},
        {ilTile(100, 62, 0, 1, 1, 1), ilTile(113, 66, 0, 1, 1, 1), 0x40200810u},
    };
    const ilTile canvas(0, 0, 0, 200, 120, 1);
    auto run = [&](bool inOne) {
        // The switch belongs to the class and not to one stack, so the former value is kept and
        // put back after the frames.
        const bool before = LayerStack::SetSmallDamageInOne(inOne);
        std::vector<std::vector<uint32_t>> shown;
        LayerStack stack(nullptr, 0);
        Add(stack);
        FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), ilTile(0, 0, 0, 120, 120, 1), 0xff80a0ffu);
        Add(stack);
        Add(stack);
        stack.SetLayerBlendMode(3, int(LayerBlendMode::Screen));
        FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), ilTile(80, 0, 0, 120, 60, 1), 0x80603000u);
        stack.SetCurrentLayer(2, true, false);
        stack.SetLayerBlendMode(2, int(LayerBlendMode::Multiply));
        stack.SetLayerOpacity(2, 0.5f);
        // Blend modes and opacity were changed after the layers were stacked, so both composites
        // are rebuilt before the first frame is taken.
        stack.Invalidate(true, true);
        PaintOps* ops = stack.GetCurrentPaintOps();
        EXPECT_NE(ops, nullptr);
        if (!ops)
            return shown;
        auto* marked = new MarkedOps(ops->get_target());
        ops->set_impl(marked, true);
        stack.ClearDamage();
        for (const Dabs& dabs : frames) {
            for (const ilTile& dab : {dabs.first, dabs.second}) {
                // Here the pixels really change along with the damage, unlike in the band test
                // above.
                FillBoxWith(stack.GetCurrentLayer()->GetColorImage(), dab, dabs.word);
                marked->Mark(dab);
            }
            stack.ComposeIfNeeded();
            shown.push_back(PixelsOf(stack.GetViewImage(), canvas));
            // Only the damage is cleared. The view image carries on from frame to frame, so a
            // pixel missed in one frame can still show up as a difference in later ones.
            stack.ClearDamage();
        }
        LayerStack::SetSmallDamageInOne(before);
        return shown;
    };
    const std::vector<std::vector<uint32_t>> inOne = run(true), inBands = run(false);
    // The sizes are asserted first because the loop indexes both lists by frame.
    ASSERT_EQ(inOne.size(), frames.size());
    ASSERT_EQ(inBands.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_TRUE(inOne[i] == inBands[i]) << "frame " << i;
        if (i > 0) {
            // Each frame must also differ from the one before it. Otherwise two runs that composed
            // nothing would agree and pass.
            EXPECT_TRUE(inOne[i] != inOne[i - 1]) << "frame " << i;
        }
    }
}

}  // namespace
}  // namespace paintcore
