// The hotkeys' tool side: held keys spring-load tools and end them, a
// second key cancels the first, one-shot keys run once, nothing happens
// while a stroke runs, and a release that came during a block is applied
// when the block ends.
#include "tools/view/tests/view_fixture.h"

using namespace view_test;

namespace {

// A stroke-shape tool (the line tool's place) that was engaged before.
struct ShapeStandIn : ZnTool {
    using ZnTool::ZnTool;
    int id() const override { return kLineToolId; }
    kyString::CString typeName() const override { return "LineTool"; }
    bool isStrokeShapeMode() const override { return true; }
    bool activate() override
    {
        // Counts calls, so a test can tell a tool that was activated again from one that stayed
        // engaged throughout.
        ++activations;
        setEngaged();
        return true;
    }
    bool deactivate() override
    {
        clearEngaged();
        return true;
    }
    int activations = 0;
};

class Hotkeys : public ViewFixture {
protected:
    ZnToolHotkeyHandler hotkeys{tools};
};

TEST_F(Hotkeys, SpaceOverTheBrushPansAndItsReleaseResumesBrushAndShapeTool)
{
    auto* shape = new ShapeStandIn(tools);
    tools->addTool(shape);
    // Activated directly instead of through setCurrentTool(), so the brush stays the current tool
    // while the shape tool is engaged on top of it. This is the first of the two activations
    // counted below.
    shape->activate();
    hotkeys.heldKeyDown(2);
    EXPECT_EQ(activeId(), kPanZoomToolId);
    EXPECT_TRUE(tools->isTemporaryTool(kPanZoomToolId));
    EXPECT_FALSE(shape->isEngaged()) << "suspended while Space is held";
    EXPECT_EQ(hotkeys.heldType, 2);
    hotkeys.heldKeyUp(2);
    EXPECT_EQ(activeId(), kBrushToolId);
    EXPECT_TRUE(shape->isEngaged());
    // One activation came from the test and one from the release of Space, which resumed the
    // suspended tool.
    EXPECT_EQ(shape->activations, 2);
    EXPECT_FALSE(hotkeys.held);
    EXPECT_EQ(hotkeys.heldType, -1);
}

TEST_F(Hotkeys, ASecondKeyCancelsTheFirstAndIsSwallowedUnlessTheFirstWasAltOrAMenuKey)
{
    hotkeys.heldKeyDown(2);
    // The second press does one thing only: it ends the hold of type 2. The key has to be pressed
    // again to have its own effect.
    hotkeys.heldKeyDown(4);  // B while Space is held
    EXPECT_EQ(activeId(), kBrushToolId);
    EXPECT_FALSE(hotkeys.held);
    EXPECT_FALSE(ZnBrushResizePad::instance().hotkeyAdjustment()) << "the B press was swallowed";

    hotkeys.heldKeyDown(6);  // key 1: marking menu 5
    EXPECT_EQ(view->router().markingMenuIndex(), 5);
    EXPECT_TRUE(view->router().markingMenuArmed());
    // A menu key replaces another one: type 6 armed menu 5, and type 7 now arms menu 0 and becomes
    // the held type.
    hotkeys.heldKeyDown(7);  // key 2 while key 1 is held
    EXPECT_EQ(view->router().markingMenuIndex(), 0);
    EXPECT_TRUE(view->router().markingMenuArmed());
    EXPECT_EQ(hotkeys.heldType, 7);
    hotkeys.heldKeyUp(6);  // the first key's release still clears the state
    EXPECT_FALSE(view->router().markingMenuArmed());
    EXPECT_FALSE(hotkeys.held);

    // With nothing held the same key type takes effect, so the earlier press was dropped because
    // of the hold and for no other reason.
    hotkeys.heldKeyDown(4);
    EXPECT_TRUE(ZnBrushResizePad::instance().hotkeyAdjustment());
    hotkeys.heldKeyUp(4);
    EXPECT_FALSE(ZnBrushResizePad::instance().hotkeyAdjustment());
    hotkeys.heldKeyDown(5);
    EXPECT_TRUE(dKeyHeld());
    // The flag is read in two places, the free function and the brush's surroundings, and both
    // must follow the key.
    EXPECT_TRUE(ZnBrush::surroundings().dKeyHeld());
    hotkeys.heldKeyUp(5);
    EXPECT_FALSE(dKeyHeld());
}

TEST_F(Hotkeys, AOneShotDuringAHoldOnlyEndsTheHold)
{
    hotkeys.heldKeyDown(2);
    hotkeys.oneShot(21);
    EXPECT_EQ(activeId(), kBrushToolId);
    EXPECT_FALSE(hotkeys.held);
    EXPECT_FLOAT_EQ(parameters.values[0], 2.0f) << "the size step did not run";
    // Type 21 adds 1 to the size, 2 to 3, now that the hold is over; the two type 20 steps below
    // take it from 3 to 1.
    hotkeys.oneShot(21);
    EXPECT_FLOAT_EQ(parameters.values[0], 3.0f);
    hotkeys.oneShot(20);
    hotkeys.oneShot(20);
    EXPECT_FLOAT_EQ(parameters.values[0], 1.0f);
}

TEST_F(Hotkeys, NothingChangesWhileAStrokeRuns)
{
    press(50, 50);
    drag(60, 50);
    // The brush stroke itself causes the block, from the press until the release.
    ASSERT_TRUE(hotkeys.isHotkeyBlocked());
    hotkeys.heldKeyDown(2);
    EXPECT_EQ(activeId(), kBrushToolId);
    EXPECT_FALSE(hotkeys.held);
    hotkeys.oneShot(21);
    EXPECT_FLOAT_EQ(parameters.values[0], 2.0f);
    release(60, 50);
    EXPECT_FALSE(hotkeys.isHotkeyBlocked());
}

TEST_F(Hotkeys, AReleaseDuringABlockIsAppliedWhenTheBlockEnds)
{
    hotkeys.heldKeyDown(2);
    ASSERT_TRUE(tools->isTemporaryTool(kPanZoomToolId));
    // Blocks the hotkeys without a running stroke, so the key can go up in the middle of a block
    // that the test ends when it chooses.
    paint.MarkStrokePending();
    hotkeys.heldKeyUp(2);
    EXPECT_TRUE(tools->isTemporaryTool(kPanZoomToolId)) << "nothing changes during the block";
    EXPECT_EQ(hotkeys.deferredRelease(), 2);
    // A refused attempt must keep the stored release, since the call after ClearStrokePending()
    // still has to find it.
    EXPECT_FALSE(hotkeys.applyDeferredRelease()) << "still blocked";
    paint.ClearStrokePending();
    EXPECT_TRUE(hotkeys.applyDeferredRelease());
    EXPECT_FALSE(tools->temporaryToolNow()) << "the spring-loaded tool does not stay behind";
    EXPECT_EQ(activeId(), kBrushToolId);
    EXPECT_FALSE(hotkeys.held);
    // The release is used up once applied; a second call finds nothing and answers false.
    EXPECT_FALSE(hotkeys.applyDeferredRelease());
}

TEST_F(Hotkeys, TheSelectedPanZoomToolBlocksWhileItDrags)
{
    tools->setCurrentTool(kPanZoomToolId);
    // The first hover puts the puck at (100, 100), the second moves into its pan band, 50 pixels
    // from the centre. The press then starts a gesture, and that gesture is what blocks the
    // hotkeys.
    hoverAt(100, 100);
    hoverAt(100, 150);
    press(100, 150);
    EXPECT_TRUE(hotkeys.isHotkeyBlocked());
    release(100, 150);
    EXPECT_FALSE(hotkeys.isHotkeyBlocked());
}

}  // namespace
