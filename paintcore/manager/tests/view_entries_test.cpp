/*
 * Drives the manager's view entry points: placements, coordinate conversions, update locks, damage
 * and display flags. The tests first create stacks through the manager and then address them by
 * index, where -2 stands for the current stack. Many write through one form and read through the
 * other, so both must reach the same stack. One test creates no stack and pins down what the
 * entries do then.
 */
#include "paintcore/manager/tests/facade_fixture.h"

namespace paintcore {
namespace {

using ViewEntriesTest = FacadeTest;

TEST_F(ViewEntriesTest, PansAreStoredAsWholeNumbersRoundingHalvesAwayFromZero)
{
    manager.CreateLayerStack(nullptr);
    struct Case {
        float panX, panY, storedX, storedY;
    };
    // The halves tell the rounding rule apart from its neighbours: rounding to even would store
    // 2.5 as 2, and floor(x + 0.5) would store -2.5 as -2. The pan of -0.4 may come out as
    // negative zero, which still compares equal to 0.0f.
    for (const Case& c :
         {Case{2.5f, -2.5f, 3.0f, -3.0f}, Case{2.4f, -0.5f, 2.0f, -1.0f}, Case{-0.4f, 0.4f, 0.0f, 0.0f}}) {
        ViewTransform transform = Placement(c.panX, c.panY, 0.75f);
        transform.rotation = 30.0f;
        transform.centerX = 1.5f;
        manager.SetViewTransform(&transform, -2);
        const ViewTransform* stored = manager.GetViewTransform(0);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->panX, c.storedX) << c.panX;
        EXPECT_EQ(stored->panY, c.storedY) << c.panY;
        // Everything else is kept as given, the cache included.
        EXPECT_EQ(stored->scaleX, 0.75f);
        EXPECT_EQ(stored->rotation, 30.0f);
        EXPECT_EQ(stored->centerX, 1.5f);
        EXPECT_EQ(stored->inverseScaleX, transform.inverseScaleX);
    }
}

TEST_F(ViewEntriesTest, BoxesFollowTheStoredPlacementByMode)
{
    manager.CreateLayerStack(nullptr);
    const ViewTransform half = Placement(0.0f, 0.0f, 0.5f);
    manager.SetViewTransform(&half, 0);
    struct Case {
        int mode, x, y, width, height;
    };
    // At scale 0.5, modes 0 and 2 move the corner from 10 to 5, and the 5 wide box, which then
    // spans 5 to 7.5, is expected as 3 wide. Mode 1 leaves the box as it was. In all three cases
    // the z of 7 and the depth of 2 must survive.
    for (const Case& c : {Case{0, 5, 5, 3, 3}, Case{2, 5, 5, 3, 3}, Case{1, 10, 10, 5, 5}}) {
        ilTile box(10, 10, 7, 5, 5, 2);
        manager.GetViewTransform(-2)->ImageBoxToView(&box, c.mode, 0);
        EXPECT_EQ(box, ilTile(c.x, c.y, 7, c.width, c.height, 2)) << "mode " << c.mode;
    }
}

TEST_F(ViewEntriesTest, PointsPassThroughTheCanvasOriginAndThePlacement)
{
    manager.CreateLayerStack(nullptr);
    const ViewTransform zoomed = Placement(10.0f, 4.0f, 2.0f);
    manager.SetViewTransform(&zoomed, -2);
    manager.SetCanvasOrigin(1, 2, -2);
    int originX = 0, originY = 0;
    manager.GetCanvasOrigin(&originX, &originY, 0);
    EXPECT_EQ(originX, 1);
    EXPECT_EQ(originY, 2);

    float x = 3.0f, y = 5.0f;
    // The expected values follow (image + origin) * scale - pan: x is (3 + 1) * 2 - 10 = -2 and y
    // is (5 + 2) * 2 - 4 = 10. The way back must undo the steps in reverse order, so x is (-2 +
    // 10) / 2 - 1 = 3.
    manager.ImageToView(&x, &y, -2);
    EXPECT_EQ(x, -2.0f);
    EXPECT_EQ(y, 10.0f);
    manager.ViewToImage(&x, &y, 0);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 5.0f);
}

TEST_F(ViewEntriesTest, WithoutAStackEveryEntryIsNeutral)
{
    // The conversions must leave the point alone for the current-stack index as well as for plain
    // indices such as 5 and 512.
    float x = 3.0f, y = 4.0f;
    manager.ImageToView(&x, &y, -2);
    manager.ViewToImage(&x, &y, 5);
    manager.ViewToLayer(&x, &y, 1, -2);
    manager.LayerToView(&x, &y, 1, 512);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 4.0f);
    // The two kinds of output differ without a stack: the origin is left as the caller set it,
    // while the box entries below overwrite theirs with zeros. The nonzero starting values make
    // both visible.
    int originX = 9, originY = 9;
    manager.GetCanvasOrigin(&originX, &originY, -2);
    EXPECT_EQ(originX, 9);
    ilTile box(1, 2, 3, 4, 5, 6);
    manager.GetStackDirtyBox(&box, 3);
    EXPECT_EQ(box, ilTile(0, 0, 0, 0, 0, 0));
    box = ilTile(1, 2, 3, 4, 5, 6);
    manager.GetStackCompositeRect(&box, -2);
    EXPECT_EQ(box, ilTile(0, 0, 0, 0, 0, 0));
    // These calls return nothing to check; they have to run without a stack, and the empty host
    // call list at the end shows that the host was not called.
    manager.AddDirtyRect(ilTile(0, 0, 0, 4, 4, 1), -2);
    manager.LockUpdates(-2);
    manager.UnlockUpdates(-2);
    manager.UpdateCurrentView();
    manager.InvalidateCurrentStack(1, 1);
    EXPECT_EQ(manager.GetViewTransform(-2), nullptr);
    EXPECT_EQ(manager.GetStackView(0), nullptr);
    EXPECT_EQ(manager.RenderStackImage(-2, 1), nullptr);
    EXPECT_EQ(manager.GetStackCompositeImage(0), nullptr);
    EXPECT_EQ(manager.GetCurrentCanvasBox(), nullptr);
    EXPECT_EQ(manager.GetStackPresentFlag(-2), 0);
    EXPECT_EQ(manager.GetStackComposeFlag(-2), 0);
    EXPECT_EQ(manager.GetCurrentStackViewerParms(), nullptr);
    EXPECT_EQ(manager.PrepareStackCompositeBuffers(-2), 0);
    EXPECT_EQ(manager.RenderStackViewImage(0), nullptr);
    ilImageRef flattened;
    EXPECT_EQ(manager.RenderLayersWithFlags(flattened, -2, 0xffff), nullptr);
    EXPECT_EQ(flattened.get(), nullptr);
    manager.SyncCurrentViewTransform();
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(ViewEntriesTest, UpdatesRebuildOnlyWhenTheLastLockIsReleased)
{
    manager.CreateLayerStack(nullptr);
    AddLayer();
    LayerStack* stack = manager.GetLayerStack(0);
    // Both locks land on the same stack, since stack 0 is the current one, so the count is 2. The
    // refresh counts are read only afterwards, which keeps rebuilds from adding the layer out of
    // the comparison.
    manager.LockUpdates(-2);
    manager.LockUpdates(0);
    const RefreshCounts before = stack->GetRefreshCounts();
    manager.UnlockUpdates(-2);
    EXPECT_EQ(stack->GetRefreshCounts().below, before.below);
    EXPECT_EQ(stack->GetRefreshCounts().above, before.above);
    EXPECT_EQ(stack->GetUpdateLockCount(), 1);

    // Clearing the damage first proves that the full canvas damage found below comes from the last
    // unlock and not from earlier work.
    stack->ResetPaintDamage();
    manager.UnlockUpdates(0);
    EXPECT_EQ(stack->GetRefreshCounts().below, before.below + 1);
    EXPECT_EQ(stack->GetRefreshCounts().above, before.above + 1);
    EXPECT_EQ(stack->GetUpdateLockCount(), 0);
    EXPECT_EQ(stack->GetDamageBox(), stack->GetCanvasBox());
    // An unlock without a lock leaves the count at zero.
    manager.UnlockUpdates(0);
    EXPECT_EQ(stack->GetUpdateLockCount(), 0);
}

TEST_F(ViewEntriesTest, DamageIsUnitedIntoTheStackBox)
{
    manager.CreateLayerStack(nullptr);
    LayerStack* stack = manager.GetLayerStack(0);
    // Damage left from creating the stack would widen the union, so the test starts from none.
    stack->ResetPaintDamage();
    manager.AddDirtyRect(ilTile(2, 3, 0, 4, 5, 1), -2);
    manager.AddDirtyRect(ilTile(10, 1, 0, 2, 2, 1), 0);
    // The boxes cover x 2 to 6 and 10 to 12, y 3 to 8 and 1 to 3. Their union runs from 2 to 12
    // and from 1 to 8, which is 10 wide and 7 high, gap included.
    EXPECT_EQ(stack->GetDamageBox(), ilTile(2, 1, 0, 10, 7, 1));
    ilTile box;
    manager.GetStackDirtyBox(&box, 0);
    EXPECT_EQ(box, ilTile(2, 1, 0, 10, 7, 1));
    manager.RequestFullRedraw(-2);
    EXPECT_TRUE(stack->GetFullRedraw());
}

TEST_F(ViewEntriesTest, DisplayFlagsAreKeptPerStack)
{
    manager.CreateLayerStack(nullptr);
    manager.CreateLayerStack(nullptr);
    manager.SetStackDisplayFlags(0, 1, 0);
    EXPECT_EQ(manager.GetStackPresentFlag(0), 1);
    EXPECT_EQ(manager.GetStackComposeFlag(0), 0);
    EXPECT_EQ(manager.GetStackPresentFlag(1), 0);
    // Besides clearing the present flag, this call has to raise the compose flag: stack 0 had it
    // at 0 just before and must now report 1.
    manager.SetAllStacksPresentFlag(0);
    for (int index : {0, 1}) {
        EXPECT_EQ(manager.GetStackPresentFlag(index), 0) << index;
        EXPECT_EQ(manager.GetStackComposeFlag(index), 1) << index;
    }
}

TEST_F(ViewEntriesTest, ViewerParmsAreThoseOfTheBoundView)
{
    // The two integers only lend distinct addresses; the test compares the resulting pointers and
    // never reads through them.
    int first = 0, second = 0;
    auto* parms = reinterpret_cast<ViewerParms*>(&first);
    manager.CreateLayerStack(parms);
    EXPECT_EQ(manager.GetStackViewerParms(0), parms);
    EXPECT_EQ(manager.GetCurrentStackViewerParms(), parms);
    // The current-stack index is not accepted here.
    EXPECT_EQ(manager.GetStackViewerParms(-2), nullptr);
    EXPECT_EQ(manager.GetStackViewerParms(1), nullptr);

    auto* other = reinterpret_cast<ViewerParms*>(&second);
    manager.AttachStackView(other, -2);
    EXPECT_EQ(manager.GetStackViewerParms(0), other);
    EXPECT_EQ(manager.GetStackView(0), host.views()[0].get());
}

TEST_F(ViewEntriesTest, AReplacementIsShownWhereAndAsTheOldStackWas)
{
    int tag = 0;
    auto* parms = reinterpret_cast<ViewerParms*>(&tag);
    manager.CreateLayerStack(parms);
    const ViewTransform placed = Placement(7.0f, -3.0f, 2.0f);
    manager.SetViewTransform(&placed, 0);
    manager.CreateLayerStack(nullptr);
    LayerStack* replacement = manager.GetLayerStack(1);
    // The replacement was created as a second stack, so slot 0 is made current again; otherwise
    // the check of the current stack below would not show what the replacement did to slot 0.
    manager.SetCurrentLayerStack(0);

    // The replacement was created with null viewer parameters and no placement of its own, so the
    // values read back from slot 0 must have been carried over from the old stack.
    manager.ReplaceLayerStack(replacement, 0);
    EXPECT_EQ(manager.GetCurrentLayerStack(), replacement);
    EXPECT_EQ(manager.GetStackViewerParms(0), parms);
    EXPECT_EQ(*manager.GetViewTransform(0), placed);
    EXPECT_TRUE(replacement->GetViewChanged());
}

}  // namespace
}  // namespace paintcore
