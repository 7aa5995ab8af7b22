/*
 * Fills, empties and switches the manager's numbered layer stack slots through the facade, and
 * checks both the returned indices and the calls the fake host records. A test starts with no
 * stack at all, so the first one created lands in slot 0, and creating a stack also makes it
 * current. Passing -2 as a stack index means the current stack, while -1 reports that there is
 * none. Host calls pile up until they are cleared, so tests that compare the whole list clear it
 * after their setup.
 */
#include "paintcore/manager/tests/facade_fixture.h"

namespace paintcore {
namespace {

using StackSlotsTest = FacadeTest;

TEST_F(StackSlotsTest, SlotsFillInOrderAndAFreedSlotIsReused)
{
    for (int i = 0; i < PaintManager::kStackSlots; ++i)
        ASSERT_EQ(manager.CreateLayerStack(nullptr), i);
    EXPECT_EQ(manager.GetCurrentStackIndex(), 511);
    host.clearCalls();
    // With all 512 slots taken, creation fails with -1 and leaves no trace at the host, not even a
    // request for a view.
    EXPECT_EQ(manager.CreateLayerStack(nullptr), -1);
    EXPECT_TRUE(host.calls().empty());
    manager.DeleteLayerStack(7);
    EXPECT_FALSE(manager.IsStackSlotUsed(7));
    // Slot 7 is the only free one, so it must be the one handed out, and it takes over as current
    // from 511.
    EXPECT_EQ(manager.CreateLayerStack(nullptr), 7);
    EXPECT_EQ(manager.GetCurrentStackIndex(), 7);
}

TEST_F(StackSlotsTest, CreatingMakesTheViewAndTheStackCurrentWithoutTellingTheHost)
{
    EXPECT_EQ(manager.GetCurrentStackIndex(), -1);
    EXPECT_EQ(manager.CreateLayerStack(nullptr), 0);
    EXPECT_EQ(host.countCalls("createView"), 1);
    EXPECT_EQ(host.countCalls("stackChanged"), 0);
    EXPECT_EQ(manager.GetCurrentLayerStack(), manager.GetLayerStack(0));
}

TEST_F(StackSlotsTest, MinusTwoResolvesToTheCurrentIndex)
{
    // The index is passed by reference and rewritten: -2 becomes the real slot number, or -1 when
    // no stack is current.
    int index = -2;
    EXPECT_EQ(manager.ResolveLayerStack(index), nullptr);
    EXPECT_EQ(index, -1);
    for (int i = 0; i < 4; ++i)
        manager.CreateLayerStack(nullptr);
    index = -2;
    EXPECT_EQ(manager.ResolveLayerStack(index), manager.GetLayerStack(3));
    EXPECT_EQ(index, 3);
    // 512 is one past the last slot; 4 is in range but empty, because the loop filled 0 to 3.
    for (int bad : {-1, -3, 512, 4})
        EXPECT_EQ(manager.GetLayerStack(bad), nullptr) << bad;
}

TEST_F(StackSlotsTest, SwitchingTellsTheStackAndTheHostOnce)
{
    manager.CreateLayerStack(nullptr);
    manager.CreateLayerStack(nullptr);
    host.clearCalls();
    // A refused index is returned just like an accepted one, so the return value does not tell
    // whether the switch happened; the current index does.
    for (int ignored : {-2, -1, 512, 9})
        EXPECT_EQ(manager.SetCurrentLayerStack(ignored), ignored);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(manager.GetCurrentStackIndex(), 1);

    EXPECT_EQ(manager.SetCurrentLayerStack(0), 0);
    EXPECT_EQ(manager.GetCurrentStackIndex(), 0);
    EXPECT_EQ(Calls({"layersChanged", "currentStackNotification", "stackChanged"}),
              (std::vector<std::string>{"layersChanged(1)", "currentStackNotification(1)", "stackChanged()"}));
    host.clearCalls();
    // Choosing the stack that is already current is silent.
    manager.SetCurrentLayerStack(0);
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(StackSlotsTest, DeletingAnotherStackKeepsTheCurrentOneAndRecordsNothing)
{
    // The database must exist before the deletion, or a count of 0 would prove nothing.
    ASSERT_TRUE(manager.CreateUndoDatabase(nullptr));
    manager.CreateLayerStack(nullptr);
    manager.CreateLayerStack(nullptr);
    host.clearCalls();
    manager.DeleteLayerStack(0);
    EXPECT_EQ(manager.GetCurrentStackIndex(), 1);
    EXPECT_EQ(manager.GetUndoDatabase()->GetCount(), 0);
    // Only the stack's own release of its view: no notification.
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"unrefView(0)"}));
}

TEST_F(StackSlotsTest, DeletingTheCurrentStackRecordsItForUndo)
{
    ASSERT_TRUE(manager.CreateUndoDatabase(nullptr));
    manager.CreateLayerStack(nullptr);
    LayerStack* before = manager.GetCurrentLayerStack();
    // This extra reference keeps the stack alive whatever the deletion releases, so the pointer
    // comparison at the end cannot match a new object at a reused address.
    before->Ref();
    manager.DeleteLayerStack(-2);
    EXPECT_EQ(manager.GetCurrentStackIndex(), -1);
    EXPECT_EQ(manager.GetCurrentLayerStack(), nullptr);
    EXPECT_FALSE(manager.IsStackSlotUsed(0));
    ASSERT_EQ(manager.GetUndoDatabase()->GetCount(), 1);
    PntUndoOper* record = manager.GetUndoDatabase()->GetRecord(0);
    EXPECT_TRUE(record->NameEquals("SidLayerStack"));
    EXPECT_EQ(record->referenceCount(), 1);  // the database's only

    // Undoing puts the stack as it was back into its slot.
    record->Undo(nullptr);
    EXPECT_EQ(manager.GetLayerStack(0), before);
    before->Unref();
}

TEST_F(StackSlotsTest, FindLayerPositionSearchesEverySlot)
{
    manager.CreateLayerStack(nullptr);
    manager.CreateLayerStack(nullptr);
    AddLayer();
    const int handle = AddLayer();
    int position = 0, stackIndex = 0;
    manager.FindLayerPosition(handle, &position, &stackIndex);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(stackIndex, 1);
    // Given as a layer handle, -2 finds the current layer, here the one added last. Positions
    // count from 1.
    manager.FindLayerPosition(-2, &position, &stackIndex);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(stackIndex, 1);
    EXPECT_EQ(manager.FindStackOfLayer(handle), manager.GetLayerStack(1));
    // On a miss only the position says so: the stack index is left at 511, the last slot, which is
    // also a valid index.
    manager.FindLayerPosition(handle + 1000, &position, &stackIndex);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(stackIndex, 511);
    EXPECT_EQ(manager.FindStackOfLayer(handle + 1000), nullptr);
}

TEST_F(StackSlotsTest, UsedSlotsAreWalkedInOrder)
{
    for (int i = 0; i < 3; ++i)
        manager.CreateLayerStack(nullptr);
    manager.DeleteLayerStack(1);
    // This restarts the walk, which the manager itself remembers between calls. Slot 1 is skipped
    // because its stack was deleted.
    manager.FirstUsedStack();
    EXPECT_EQ(manager.NextUsedStack(), 0);
    EXPECT_EQ(manager.NextUsedStack(), 2);
    EXPECT_EQ(manager.NextUsedStack(), -1);
    EXPECT_EQ(manager.FindStackIndex(manager.GetLayerStack(2)), 2);
    EXPECT_EQ(manager.FindStackIndex(nullptr), -1);
}

TEST_F(StackSlotsTest, ClearingRemovesEveryLayerWithoutUndo)
{
    ASSERT_TRUE(manager.CreateUndoDatabase(nullptr));
    manager.CreateLayerStack(nullptr);
    AddLayer();
    AddLayer();
    manager.blurMode = 1;
    manager.ClearLayerStack(-2);
    EXPECT_EQ(manager.GetCurrentLayerStack()->GetLayerCount(), 0);
    EXPECT_EQ(manager.blurMode, 0);
    EXPECT_EQ(manager.GetUndoDatabase()->GetCount(), 0);
    EXPECT_EQ(host.countCalls("startTimer"), 1);
}

TEST_F(StackSlotsTest, BrushModesAreRestoredAroundAStackSwitch)
{
    manager.CreateLayerStack(nullptr);
    manager.blurMode = 1;
    manager.CreateLayerStack(nullptr);
    manager.SetCurrentLayerStack(0);
    EXPECT_EQ(manager.blurMode, 1);
    EXPECT_EQ(manager.sharpenMode, 0);
    manager.SetBlurMode(false, false);
    // Sharpen is switched on while stack 0 is current and must still be on under stack 1: the
    // modes carry across a switch instead of being kept per stack.
    manager.sharpenMode = 1;
    manager.SetCurrentLayerStack(1);
    EXPECT_EQ(manager.blurMode, 0);
    EXPECT_EQ(manager.sharpenMode, 1);
}

}  // namespace
}  // namespace paintcore
