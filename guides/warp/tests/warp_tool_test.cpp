/*
 * Drives the warp tool through a real tool manager, layer stack and undo manager, then checks
 * corner positions, layer pixels and undo groups. The geometry and turn tests call free or static
 * functions and need no fixture; the others share WarpToolTest. There, selecting tool 23 opens a
 * warp on the current layer, so it has to come before any handle is looked up. Pen calls then
 * reshape the quad, and switching to the brush tool commits it. Handle positions come in image
 * pixels from position(true) and in view pixels from position(false), and pen calls take view
 * pixels.
 */
#include "guides/warp/warp_tool.h"
#include "guides/warp/warp_frame.h"
#include "guides/warp/warp_manip.h"
#include "guides/warp/warp_tools.h"

#include "guides/snap/tests/guide_fixture.h"
#include "paintcore/layers/tests/layer_test_images.h"
#include "paintcore/memory/smart/smart_page_memory.h"
#include "tools/core/view_coordinates.h"

#include <cmath>

using kyLinear::Vec3f;

namespace {

// A 100 x 80 patch at (50, 40) on a layer of its own over the white one,
// the warp tool in the manager and an undo stack.
class WarpToolTest : public guide_test::GuideFixture {
protected:
    // Origin first, then size: the patch spans x 50 to 150 and y 40 to 120, which gives the corner
    // values expected below, with its centre at (100, 80).
    const ilTile patch{50, 40, 0, 100, 80, 1};
    // The part of the layer that pixel comparisons read. A change outside these 200 x 200 pixels
    // would go unnoticed.
    const ilTile around{0, 0, 0, 200, 200, 1};

    WarpToolTest()
    {
        kyUndo::Manager::setGlobal(kyUndo::Manager::create());
        registerWarpTool();
        warp = new ZnWarpTool(tools);
        tools->addTool(warp);
        // The new layer becomes the current one, which is what layerImage() looks up, so the patch
        // written below lands on it and not on the white layer.
        paint.GetLayerStack(stack)->AddLayer(nullptr, nullptr, false, false, 0, false, 0,
                                             paintcore::LayerStack::kCurrent, false, 0, 0, false);
        std::vector<uint32_t> words(size_t(patch.nx) * size_t(patch.ny));
        // A checkerboard of 10-pixel squares: (0, 0) sums to 0 and takes the second colour, (10,
        // 0) sums to 1 and takes the first. A flat colour would hide movement inside the quad.
        for (int y = 0; y < patch.ny; ++y)
            for (int x = 0; x < patch.nx; ++x)
                words[size_t(y) * size_t(patch.nx) + size_t(x)] = ((x / 10 + y / 10) % 2 ? 0xff2040c0u : 0xffe0c020u);
        paintcore::WritePixels(layerImage(), patch, words);
    }
    ~WarpToolTest() override
    {
        // The manager was given the tool, so the fixture does not delete it itself. The tools go
        // while the global undo manager is still set.
        tools->deleteAllTools();
        kyUndo::Manager::setGlobal(nullptr);
    }

    // Looked up afresh on each call, so a test can compare the pointer before and after a warp to
    // see whether the layer still has the same image object.
    ilImage* layerImage() { return paint.GetLayerStack(stack)->GetCurrentLayer()->GetColorImage(); }
    std::vector<uint32_t> pixels() { return paintcore::PixelsOf(layerImage(), around); }
    WarpManip& manip() { return *warp->manipulator(); }
    // The view position of an image point.
    static Vec3f inView(float x, float y)
    {
        // imageToView writes its result into its arguments, which here are this function's own
        // copies.
        imageToView(x, y);
        return Vec3f(x, y, 0);
    }
    // A drag straight through the manipulator, in view pixels.
    void dragManip(const Vec3f& from, const Vec3f& to)
    {
        // A failed ASSERT leaves only this helper, not the calling test. The drag goes through the
        // midpoint first, so a tool that added up both offsets from the press point would
        // overshoot: 20 pixels would become 10 + 20.
        ASSERT_TRUE(manip().penDown(from.x, from.y, true));
        manip().penDrag((from.x + to.x) / 2, (from.y + to.y) / 2);
        manip().penDrag(to.x, to.y);
        manip().penUp(to.x, to.y);
    }
    Vec3f corner(int type) const { return warp->manipulator()->findHandle(type)->position(true); }
    int groupCount() const { return kyUndo::Manager::global()->groupCount(false); }
    bool undo() { return kyUndo::Manager::global()->undoIt(nullptr); }
    bool redo() { return kyUndo::Manager::global()->doIt(nullptr); }

    ZnWarpTool* warp = nullptr;
};

}  // namespace

TEST(WarpFrameGeometry, EdgesAreNearOnlyBetweenTheirEnds)
{
    // The reach is 10 pixels across the segment, inclusive, and nothing past its ends: (-0.5, 3)
    // is only about 3 pixels from a, yet it is refused.
    const Vec3f a(0, 0, 0), b(100, 0, 0);
    struct Case {
        float x, y;
        bool near;
    } cases[] = {{50, 9.9f, true},  {50, -10, true},    {50, 10.5f, false}, {0.5f, 3, true},
                 {-0.5f, 3, false}, {100.5f, 0, false}, {99.5f, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(isNearSegment(c.x, c.y, a, b), c.near) << c.x << "," << c.y;
    // A segment of zero length has no direction, so even the point itself, at distance 0, is not
    // near.
    EXPECT_FALSE(isNearSegment(0, 0, a, a)) << "a point is no segment";
}

TEST(WarpFrameGeometry, InsideIsStrictlyWithinTheBoxAndTheQuad)
{
    // A diamond: its box corners lie outside it.
    const Vec3f diamond[4] = {Vec3f(50, 100, 0), Vec3f(0, 50, 0), Vec3f(50, 0, 0), Vec3f(100, 50, 0)};
    // A point is inside this diamond when |x - 50| + |y - 50| is below 50: (20, 50) gives 30,
    // while (10, 10) gives 80 although it lies in the bounding box.
    EXPECT_TRUE(quadContains(diamond, 50, 50));
    EXPECT_TRUE(quadContains(diamond, 20, 50));
    EXPECT_FALSE(quadContains(diamond, 10, 10)) << "in the box, outside the quad";
    EXPECT_FALSE(quadContains(diamond, 0, 50)) << "on the box border";
    const Vec3f square[4] = {Vec3f(0, 10, 0), Vec3f(0, 0, 0), Vec3f(10, 0, 0), Vec3f(10, 10, 0)};
    EXPECT_TRUE(quadContains(square, 3, 7));
    // On the right side exactly, so the border counts as outside here too.
    EXPECT_FALSE(quadContains(square, 10, 5));
    EXPECT_EQ(roundedBoundsOf(diamond), ilTile(0, 0, 0, 100, 100, 1));
}

TEST(WarpTurn, ATurnMapsThePressPointOntoTheCurrentOne)
{
    const Vec3f pivot(100, 100, 0);
    // Each pair is a press point and a current point. The first two are opposite quarter turns. In
    // the last, the distances to the pivot differ, about 64 and 67, so only the direction can
    // match, not the point itself.
    for (const auto& pc : {std::pair<Vec3f, Vec3f>{Vec3f(200, 100, 0), Vec3f(100, 200, 0)},
                           {Vec3f(100, 200, 0), Vec3f(200, 100, 0)},
                           {Vec3f(50, 50, 0), Vec3f(150, 50, 0)},
                           {Vec3f(150, 60, 0), Vec3f(40, 130, 0)}}) {
        const kyLinear::Matrix4x3 m = WarpManip::rotationAbout(pc.first, pc.second, pivot);
        kyLinear::Point3 q;
        m.transformPoint(q, kyLinear::Point3(pc.first.x, pc.first.y, 0));
        // The press point turns onto the ray from the pivot through the
        // current point.
        const double ax = q.x - pivot.x, ay = q.y - pivot.y;
        const double bx = pc.second.x - pivot.x, by = pc.second.y - pivot.y;
        // The cross product vanishes when both directions are parallel. Scaling the tolerance by
        // both lengths makes it a limit on the sine of the angle between them.
        EXPECT_NEAR(ax * by - ay * bx, 0, 1e-6 * std::hypot(ax, ay) * std::hypot(bx, by));
        // The cross product is also zero for opposite directions; a positive dot product rules out
        // a turn that is half a circle off.
        EXPECT_GT(ax * bx + ay * by, 0);
    }
    // A press on the pivot itself has no direction to turn from, so the result must be exactly the
    // identity.
    const kyLinear::Matrix4x3 none = WarpManip::rotationAbout(pivot, Vec3f(3, 4, 0), pivot);
    EXPECT_EQ(none, kyLinear::Matrix4x3(1.0));
}

TEST_F(WarpToolTest, ActivationOpensAWarpAndPointsHitInOrder)
{
    tools->setCurrentTool(23);
    ASSERT_TRUE(manip().isLive());
    // Four corners, the bias handle and the two buttons.
    EXPECT_EQ(manip().handleCount(), 7);
    EXPECT_EQ(corner(kWarpLeftBottom), Vec3f(50, 40, 0));
    EXPECT_EQ(corner(kWarpRightTop), Vec3f(150, 120, 0));
    // The bias handle starts at the middle of the box: (50 + 150) / 2 and (40 + 120) / 2.
    EXPECT_EQ(corner(kWarpBias), Vec3f(100, 80, 0));

    int type = kWarpNone;
    const Vec3f rt = inView(150, 120);
    EXPECT_TRUE(manip().hitTest(rt.x + 3, rt.y - 3, type));
    EXPECT_EQ(type, kWarpRightTop);
    const Vec3f ok = manip().findHandle(kWarpOkButton)->position(false);
    EXPECT_TRUE(manip().hitTest(ok.x, ok.y, type));
    EXPECT_EQ(type, kWarpOkButton);
    const Vec3f cancel = manip().findHandle(kWarpCancelButton)->position(false);
    // Cancel sits to the left of the box and OK to its right, compared in view pixels.
    EXPECT_LT(cancel.x, inView(50, 40).x);
    EXPECT_GT(ok.x, rt.x);
    const Vec3f left = inView(50, 80);
    EXPECT_TRUE(manip().hitTest(left.x + 5, left.y, type));
    EXPECT_EQ(type, kWarpLeftEdge);
    const Vec3f inside = inView(70, 80);
    // The return value is true for handles and edges only. Inside and outside answer false but
    // still set the type, so a caller has to read it in both cases.
    EXPECT_FALSE(manip().hitTest(inside.x, inside.y, type));
    EXPECT_EQ(type, kWarpInside);
    const Vec3f outside = inView(20, 170);
    EXPECT_FALSE(manip().hitTest(outside.x, outside.y, type));
    EXPECT_EQ(type, kWarpOutside);

    // The cursor follows the part under the pen.
    hoverAt(inside.x, inside.y);
    EXPECT_EQ(view->router().cursorId(), 15);
    hoverAt(outside.x, outside.y);
    EXPECT_EQ(view->router().cursorId(), 16);
    hoverAt(rt.x, rt.y);
    EXPECT_EQ(view->router().cursorId(), 9);
    // The same spot gave cursor 9 a moment ago; with the layer locked the next hover has to give
    // 13.
    paint.SetLayerLocked(1, -2, -2);
    hoverAt(rt.x, rt.y);
    EXPECT_EQ(view->router().cursorId(), 13);
}

TEST_F(WarpToolTest, AHandleIsPlacedFromItsTruncatedPositionAndHitIn48Pixels)
{
    tools->setCurrentTool(23);
    WarpHandle handle;
    WarpHandle::Images images;
    // The image is 42 pixels wide and high, hence the offset of 21 that centres the overlay item
    // below.
    images[0] = ilImageRef(new ilMBMemoryImg(ilSize(42, 42, 1, 4), ilUInt8, ilInterleaved));
    handle.init(guideOverlayView(), &images, 3);
    handle.setPosition(Vec3f(10.7f, 20.2f, 0), true);
    handle.update(true);
    ASSERT_NE(handle.overlayItem(), nullptr);
    // The image position is cut to (10, 20), not rounded to (11, 20), before it is converted; the
    // view position is then cut to whole pixels again.
    const Vec3f at = inView(10, 20);
    EXPECT_EQ(handle.overlayItem()->x, int(at.x) - 21);
    EXPECT_EQ(handle.overlayItem()->y, int(at.y) - 21);
    const float cx = float(int(at.x)), cy = float(int(at.y));
    // The hit area is not symmetric about the centre: offsets -23 and +25 hit, -24 and +26 miss.
    // It is also larger than the 42-pixel image.
    EXPECT_TRUE(handle.hitTest(cx - 23, cy - 23));
    EXPECT_FALSE(handle.hitTest(cx - 24, cy));
    EXPECT_TRUE(handle.hitTest(cx + 25, cy + 25));
    EXPECT_FALSE(handle.hitTest(cx + 26, cy));
    handle.setVisible(false);
    handle.update(false);
    EXPECT_TRUE(handle.hitTest(cx, cy)) << "a hidden handle is still hit";
    // This handle belongs to the test and not to the manipulator, so the test takes its overlay
    // item out of the view itself.
    handle.removeOverlay();
}

TEST_F(WarpToolTest, DragsMoveACornerAnEdgeOrTheWholeQuad)
{
    tools->setCurrentTool(23);
    // A corner moves freely and alone; its neighbour at the left top must stay.
    dragManip(inView(150, 120), inView(130, 125));
    EXPECT_EQ(corner(kWarpRightTop), Vec3f(130, 125, 0));
    EXPECT_EQ(corner(kWarpLeftTop), Vec3f(50, 120, 0));

    const Vec3f bottom = inView(100, 40);
    // Pressed 3 pixels off the edge and released 13 off. Only the difference of 10 counts, so the
    // edge goes from y = 40 to 50 without jumping to the pen, and both its corners move alike.
    dragManip(Vec3f(bottom.x, bottom.y + 3, 0), Vec3f(bottom.x, bottom.y + 13, 0));
    EXPECT_EQ(corner(kWarpLeftBottom), Vec3f(50, 50, 0));
    EXPECT_EQ(corner(kWarpRightBottom), Vec3f(150, 50, 0));
    EXPECT_EQ(corner(kWarpRightTop), Vec3f(130, 125, 0));

    // Clear of the grips and the edges.
    dragManip(inView(65, 85), inView(70, 83));
    // The whole quad shifts by (5, -2), including the corners that earlier drags had moved: (50,
    // 50) becomes (55, 48).
    EXPECT_EQ(corner(kWarpLeftBottom), Vec3f(55, 48, 0));
    EXPECT_EQ(corner(kWarpRightTop), Vec3f(135, 123, 0));

    // A press on a button and a drag change nothing.
    const Vec3f ok = manip().findHandle(kWarpOkButton)->position(false);
    dragManip(ok, Vec3f(ok.x - 40, ok.y, 0));
    EXPECT_EQ(corner(kWarpRightTop), Vec3f(135, 123, 0));
    // The release was 40 pixels away from the OK button, and the warp is still set to commit.
    EXPECT_TRUE(warp->commitsOnEnd());
}

TEST_F(WarpToolTest, AStepTooLargeForAnImageIsRefusedAndTheCornersStay)
{
    tools->setCurrentTool(23);
    // The refused drag would need a box 130 wide, from x = 50 to 180, over the limit of 110. The
    // later drag to (140, 110) leaves a box of 100 x 80, which fits, and shows that the warp still
    // works after a refusal.
    paint.SetImageSizeLimits(110, 110 * 110);
    const std::vector<uint32_t> before = pixels();
    dragManip(inView(150, 120), inView(180, 150));
    EXPECT_EQ(corner(kWarpRightTop), Vec3f(150, 120, 0));
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(groupCount(), 0);
    dragManip(inView(150, 120), inView(140, 110));
    EXPECT_EQ(corner(kWarpRightTop), Vec3f(140, 110, 0));
}

TEST_F(WarpToolTest, ShiftHoldsTheAxisTheFirstMovementChose)
{
    tools->setCurrentTool(23);
    const Vec3f rt = inView(150, 120);
    // The larger movement picks the axis, and a tie such as (6, 6) goes to x. constrainToAxis
    // changes its coordinates in place, putting the held one back to the press value.
    struct Case {
        float dx, dy, expectX, expectY;
    } cases[] = {{10, 4, 10, 0}, {4, 10, 0, 10}, {6, 6, 6, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(manip().penDown(rt.x, rt.y, true));
        float x = rt.x + c.dx, y = rt.y + c.dy;
        manip().constrainToAxis(true, x, y);
        EXPECT_EQ(x - rt.x, c.expectX) << c.dx << "," << c.dy;
        EXPECT_EQ(y - rt.y, c.expectY) << c.dx << "," << c.dy;
        // The lock stays for the rest of the drag.
        float x2 = rt.x + 30, y2 = rt.y + 30;
        manip().constrainToAxis(true, x2, y2);
        EXPECT_TRUE(x2 == rt.x || y2 == rt.y);
        // Ends this case's axis lock so the next case can choose again. Releasing at the press
        // point leaves the corner where the next press expects it.
        manip().penUp(rt.x, rt.y);
    }
    // Without Shift, and for a turn, nothing is held.
    const Vec3f outside = inView(20, 170);
    ASSERT_TRUE(manip().penDown(outside.x, outside.y, true));
    float x = outside.x + 10, y = outside.y + 4;
    manip().constrainToAxis(true, x, y);
    // The same (10, 4) movement on a corner would have held y.
    EXPECT_EQ(y, outside.y + 4);
    manip().penUp(x, y);
}

TEST_F(WarpToolTest, TwoDragsAndACommitAreOneWarpLayerStepThatUndoesToTheOriginal)
{
    const std::vector<uint32_t> original = pixels();
    tools->setCurrentTool(23);
    dragManip(inView(150, 120), inView(120, 120));
    const std::vector<uint32_t> afterFirst = pixels();
    EXPECT_NE(afterFirst, original);
    dragManip(inView(50, 40), inView(60, 30));
    ASSERT_NE(manip().getUndoGroup(), nullptr);
    // While the warp is open, each drag is a command of its own in the manipulator's group, which
    // lets undo and redo move one drag at a time.
    EXPECT_EQ(manip().getUndoGroup()->commandCount(), 2);

    // Undo while open steps back one drag.
    ASSERT_TRUE(undo());
    // Only the second drag is taken back; the right top corner keeps the result of the first.
    EXPECT_EQ(corner(kWarpLeftBottom), Vec3f(50, 40, 0));
    EXPECT_EQ(corner(kWarpRightTop), Vec3f(120, 120, 0));
    ASSERT_TRUE(redo());
    EXPECT_EQ(corner(kWarpLeftBottom), Vec3f(60, 30, 0));

    tools->setCurrentTool(kBrushToolId);  // leaving the tool commits
    EXPECT_FALSE(manip().isActive());
    ASSERT_EQ(groupCount(), 1);
    kyUndo::Group* group = kyUndo::Manager::global()->groupAt(0);
    EXPECT_STREQ(group->name(), "WarpLayer");
    // The commit replaces the two drag commands with a single one, so the one undo below must
    // bring back the pixels from before both drags.
    EXPECT_EQ(group->commandCount(), 1);
    const std::vector<uint32_t> committed = pixels();
    EXPECT_NE(committed, original);

    ASSERT_TRUE(undo());
    EXPECT_EQ(pixels(), original);
    ASSERT_TRUE(redo());
    EXPECT_EQ(pixels(), committed);
}

// A redo of a closed warp whose layer cannot take it for want of memory
// answers failure: the layer stays as the undo left it and the history,
// which no longer matches it, is given up.
TEST_F(WarpToolTest, ARedoThatCannotCommitFailsAndLeavesTheLayerUndone)
{
    const std::vector<uint32_t> original = pixels();
    tools->setCurrentTool(23);
    dragManip(inView(150, 120), inView(120, 120));
    tools->setCurrentTool(kBrushToolId);
    ASSERT_EQ(groupCount(), 1);
    ASSERT_TRUE(undo());
    ASSERT_EQ(pixels(), original);
    // With the pages swapped out, the redo has to ask for memory, and the next call makes such
    // requests fail from the first one on.
    brush_test::SwapEverythingOut();
    SmartPageMemoryFailAfter(0, 1 << 30);
    const bool redone = redo();
    // Normal memory is restored before the pixels are read back, as reading may need pages as
    // well.
    SmartPageMemoryFailAfter(0, 0);
    EXPECT_FALSE(redone);
    EXPECT_FALSE(manip().isActive());
    EXPECT_EQ(pixels(), original);
    EXPECT_EQ(groupCount(), 0);
}

// An activation over an open warp that can be neither committed nor set
// aside for want of memory refuses: the open warp stays as it was.
TEST_F(WarpToolTest, AnActivationOverAWarpThatCannotBeSetAsideRefuses)
{
    tools->setCurrentTool(23);
    dragManip(inView(150, 120), inView(120, 120));
    const std::vector<uint32_t> warped = pixels();
    brush_test::SwapEverythingOut();
    SmartPageMemoryFailAfter(0, 1 << 30);
    // Leaving the tool tries to commit and fails, so the brush is selected while the warp is still
    // open. The activation below then meets that open warp.
    tools->setCurrentTool(kBrushToolId);
    const bool open = manip().isActive();
    const bool activated = warp->activate();
    // Both results are kept in locals and checked only after this call. An ASSERT that returned
    // earlier would leave allocation failing for later tests.
    SmartPageMemoryFailAfter(0, 0);
    ASSERT_TRUE(open) << "the commit was refused";
    EXPECT_FALSE(activated);
    EXPECT_TRUE(manip().isActive());
    EXPECT_EQ(pixels(), warped);
}

TEST_F(WarpToolTest, CancelRestoresTheLayerAndLeavesNoStep)
{
    const std::vector<uint32_t> original = pixels();
    // Taken before the warp opens: cancelling must give the layer this very image object back, not
    // a copy with equal pixels.
    ilImage* colour = layerImage();
    tools->setCurrentTool(23);
    dragManip(inView(150, 120), inView(110, 100));
    EXPECT_NE(pixels(), original);
    const Vec3f cancel = manip().findHandle(kWarpCancelButton)->position(false);
    // Released beside the button: nothing happens.
    manip().penDown(cancel.x, cancel.y, true);
    manip().penUp(cancel.x + 40, cancel.y);
    EXPECT_TRUE(warp->commitsOnEnd());
    // A click on the button only marks the warp for discarding. It is closed, and the layer
    // restored, when the tool is left through returnToPreviousTool().
    manip().penDown(cancel.x, cancel.y, true);
    manip().penUp(cancel.x, cancel.y);
    EXPECT_FALSE(warp->commitsOnEnd());
    warp->returnToPreviousTool();
    EXPECT_EQ(tools->currentTool()->id(), kBrushToolId);
    EXPECT_FALSE(manip().isActive());
    EXPECT_EQ(pixels(), original);
    EXPECT_EQ(layerImage(), colour);
    EXPECT_EQ(groupCount(), 0);
}

TEST_F(WarpToolTest, ClosingAWarpWithoutADragTouchesNothing)
{
    const std::vector<uint32_t> original = pixels();
    ilImage* colour = layerImage();
    tools->setCurrentTool(23);
    // Closes the warp without a change of tool. As nothing was dragged, the layer keeps its image
    // object and no undo group is added.
    tools->finishPendingOperations(0);
    EXPECT_FALSE(manip().isActive());
    EXPECT_EQ(tools->currentTool()->id(), 23) << "the tool stays current";
    EXPECT_EQ(layerImage(), colour);
    EXPECT_EQ(pixels(), original);
    EXPECT_EQ(groupCount(), 0);
}

TEST_F(WarpToolTest, AWarpOnAnEmptyLayerEndsInactiveAndGivesThePreviousToolBack)
{
    // The new layer lies over the patch and becomes current, so the activation finds nothing to
    // warp and creates no handles.
    paint.GetLayerStack(stack)->AddLayer(nullptr, nullptr, false, false, 0, false, 0, paintcore::LayerStack::kCurrent,
                                         false, 0, 0, false);
    tools->setCurrentTool(23);
    EXPECT_FALSE(manip().isActive());
    EXPECT_EQ(manip().handleCount(), 0);
    EXPECT_FALSE(warp->commitsOnEnd());
    warp->returnToPreviousTool();
    EXPECT_EQ(tools->currentTool()->id(), kBrushToolId);
}

TEST_F(WarpToolTest, AViewChangeMovesTheFrameButNotTheCorners)
{
    tools->setCurrentTool(23);
    const Vec3f before = manip().findHandle(kWarpRightTop)->position(false);
    view->zoomAt(2.0f, 100, 100);
    // Places the handles anew in the view from their unchanged image positions; the hit test below
    // must then find the corner at its new place.
    manip().onViewChanged();
    EXPECT_EQ(corner(kWarpRightTop), Vec3f(150, 120, 0));
    const Vec3f afterZoom = manip().findHandle(kWarpRightTop)->position(false);
    EXPECT_NE(afterZoom, before);
    int type = kWarpNone;
    EXPECT_TRUE(manip().hitTest(afterZoom.x, afterZoom.y, type));
    EXPECT_EQ(type, kWarpRightTop);
}

// A recorded warp replays through the action's hooks on the tool. The
// replayed activation starts with a commit as a live one does, so a warp the
// cancel button left marked for discarding is no reason to drop the replay.
TEST_F(WarpToolTest, ARecordedWarpReplaysAndCommitsEvenAfterALiveCancel)
{
    const std::vector<uint32_t> original = pixels();
    kyActionManager& actions = kyActionManager::instance();
    actions.startRecording();
    tools->setCurrentTool(23);
    const Vec3f from = inView(150, 120), to = inView(115, 95);
    // These events go through the tool, whereas dragManip() calls the manipulator directly and
    // passes the tool by.
    press(from.x, from.y);
    drag(to.x, to.y);
    release(to.x, to.y);
    // Still recording, so the commit on leaving the tool belongs to the recorded action.
    tools->setCurrentTool(kBrushToolId);
    actions.stopRecording();
    const std::vector<uint32_t> warped = pixels();
    ASSERT_NE(warped, original);
    // The replay needs the same starting pixels; otherwise it would warp the already warped patch
    // and could not match.
    ASSERT_TRUE(undo());
    ASSERT_EQ(pixels(), original);

    tools->setCurrentTool(23);
    const Vec3f cancel = manip().findHandle(kWarpCancelButton)->position(false);
    press(cancel.x, cancel.y);
    release(cancel.x, cancel.y);
    // The cancelled warp is deliberately left open, so the replay starts while a discard is
    // pending.
    ASSERT_FALSE(warp->commitsOnEnd());

    kyActionPlaybackResult result;
    ASSERT_TRUE(actions.play(result));
    EXPECT_FALSE(manip().isActive());
    EXPECT_EQ(pixels(), warped);
}

TEST_F(WarpToolTest, SuspendHidesTheHandlesAndResumeShowsThem)
{
    tools->setCurrentTool(23);
    // Suspending only hides the handles and the outline; the warp itself stays open, so resume()
    // can show them again.
    warp->suspend();
    EXPECT_FALSE(manip().findHandle(kWarpLeftBottom)->isVisible());
    EXPECT_FALSE(manip().findHandle(kWarpOkButton)->isVisible());
    EXPECT_FALSE(manip().getFrame().isOutlineVisible());
    EXPECT_TRUE(manip().isActive());
    warp->resume();
    EXPECT_TRUE(manip().findHandle(kWarpLeftBottom)->isVisible());
    EXPECT_TRUE(manip().getFrame().isOutlineVisible());
    warp->deactivate();
    // The second call finds no open warp and must leave the manipulator inactive.
    warp->deactivate();
    EXPECT_FALSE(manip().isActive());
}
