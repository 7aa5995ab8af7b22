/*
 * Checks the manager's duties around painting: one-time start-up, size limits, the undo switch and
 * database, the delayed palette refresh, the debug dump, the stamp cache budget and the stack
 * signal. Several tests look at first-use state, such as a manager not yet started or without an
 * undo database, and so depend on nothing having used the instance before them. The delay tests
 * run on a manual clock: a test advances the time, then asks the fake host to run the timers that
 * have come due.
 */
#include "foundation/core/program_clock.h"
#include "paintcore/manager/tests/facade_fixture.h"
#include "paintcore/manager/undo/pnt_undo_database.h"
#include "paintcore/manager/undo/pnt_undo_layer_stack.h"

#include <cstdlib>

namespace paintcore {
namespace {

using FacadeInstanceTest = FacadeTest;

TEST_F(FacadeInstanceTest, StartupRunsItsBodyOnce)
{
    EXPECT_FALSE(manager.IsStarted());
    EXPECT_EQ(manager.viewFilterKinds[0], 0);
    manager.Startup();
    EXPECT_TRUE(manager.IsStarted());
    EXPECT_EQ(manager.viewFilterKinds[0], 1);
    EXPECT_EQ(manager.viewFilterKinds[1], 1);
    EXPECT_EQ(manager.filteredSourceDirty, 1);
    // Both values are cleared by hand, so a second run of the start-up body would show by setting
    // them to 1 again.
    manager.viewFilterKinds[0] = 0;
    manager.filteredSourceDirty = 0;
    manager.Startup();
    EXPECT_EQ(manager.viewFilterKinds[0], 0);
    EXPECT_EQ(manager.filteredSourceDirty, 0);
}

// The start-up's warm-up stroke leaves no stroke open behind it.
TEST_F(FacadeInstanceTest, TheWarmUpStrokeEndsTheStrokeItBegins)
{
    // The depth is compared with its value before the call, so the test does not depend on it
    // starting at zero.
    const int before = PaintOps::stroke_depth();
    manager.Startup();
    EXPECT_EQ(PaintOps::stroke_depth(), before);
}

TEST_F(FacadeInstanceTest, ImageSizeLimits)
{
    struct Case {
        int width, height;
        bool allowed;
    };
    // Two limits apply, one on each side and one on the area. 30000 x 1365 is 40,950,000 pixels
    // and passes, as does 6400 x 6400 with 40,960,000, but 30000 x 1366 with 40,980,000 does not.
    // 30001 x 1 fails on its side alone, and a zero or negative side is refused.
    const Case cases[] = {{30000, 1365, true}, {30000, 1366, false}, {30001, 1, false}, {0, 10, false},
                          {10, -1, false},     {6400, 6400, true},   {1, 30000, true}};
    for (const Case& c : cases)
        EXPECT_EQ(manager.IsImageSizeAllowed(c.width, c.height), c.allowed) << c.width << "x" << c.height;
    // The first value limits a side, the second the area: 50 x 100 is exactly 5000 and still
    // allowed, 51 x 100 is 5100, and 101 x 1 breaks only the side limit.
    manager.SetImageSizeLimits(100, 5000);
    EXPECT_TRUE(manager.IsImageSizeAllowed(50, 100));
    EXPECT_FALSE(manager.IsImageSizeAllowed(51, 100));
    EXPECT_FALSE(manager.IsImageSizeAllowed(101, 1));
}

TEST_F(FacadeInstanceTest, SuspendingUndoReturnsThePreviousState)
{
    ::unsetenv("SID_UNDO_DISABLE");
    EXPECT_TRUE(manager.IsUndoEnabled());
    // The result is the earlier suspended state, not the new one: false here, then true when the
    // suspension is lifted. A caller can hand it back later to restore what it found.
    EXPECT_FALSE(manager.SetUndoSuspended(true));
    EXPECT_FALSE(manager.IsUndoEnabled());
    EXPECT_TRUE(manager.SetUndoSuspended(false));
    EXPECT_TRUE(manager.IsUndoEnabled());
}

// Each value runs in a process of its own, so the variable is read fresh.
class UndoEnvironmentTest : public FacadeTest, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(UndoEnvironmentTest, OnlyOneDisablesUndoForTheWholeRun)
{
    ::setenv("SID_UNDO_DISABLE", GetParam().first, 1);
    EXPECT_EQ(manager.IsUndoEnabled(), GetParam().second);
    ::unsetenv("SID_UNDO_DISABLE");
    // The first query fixes the answer for the process, so removing the variable afterwards
    // changes nothing.
    EXPECT_EQ(manager.IsUndoEnabled(), GetParam().second);
}

// The match is exact: "yes" and a 1 followed by a space both leave undo enabled.
INSTANTIATE_TEST_SUITE_P(Values, UndoEnvironmentTest,
                         ::testing::Values(std::make_pair("1", false), std::make_pair("0", true),
                                           std::make_pair("yes", true), std::make_pair("", true),
                                           std::make_pair("1 ", true)));

TEST_F(FacadeInstanceTest, ThereIsOneUndoDatabase)
{
    EXPECT_EQ(manager.GetUndoDatabase(), nullptr);
    ASSERT_TRUE(manager.CreateUndoDatabase(nullptr));
    PntUndoDatabase* list = manager.GetUndoDatabase();
    EXPECT_NE(dynamic_cast<PntUndoList*>(list), nullptr);
    // While a database exists, both ways of creating one refuse and leave the existing one in
    // place.
    EXPECT_FALSE(manager.CreateUndoQueue());
    EXPECT_FALSE(manager.CreateUndoDatabase(nullptr));
    EXPECT_EQ(manager.GetUndoDatabase(), list);
}

TEST_F(FacadeInstanceTest, PushStackUndoPushesOnlyWhenAskedAndEnabled)
{
    ASSERT_TRUE(manager.CreateUndoDatabase(nullptr));
    // Index -2 means the current stack; before any stack exists there is nothing to record, so the
    // result is null.
    EXPECT_EQ(manager.PushStackUndo(-2, true), nullptr);
    manager.CreateLayerStack(nullptr);
    LayerStack* original = manager.GetCurrentLayerStack();

    PntUndoLayerStack* kept = manager.PushStackUndo(-2, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(manager.GetUndoDatabase()->GetCount(), 0);
    // The record keeps the stack as it was; the slot holds a copy.
    EXPECT_NE(manager.GetCurrentLayerStack(), original);
    EXPECT_EQ(kept->GetStackIndex(), 0);
    kept->release();

    manager.SetUndoSuspended(true);
    // Suspended undo keeps the record out of the database even though a push was asked for, but
    // the record is still made and returned.
    PntUndoLayerStack* unpushed = manager.PushStackUndo(0, true);
    EXPECT_EQ(manager.GetUndoDatabase()->GetCount(), 0);
    unpushed->release();

    manager.SetUndoSuspended(false);
    PntUndoLayerStack* pushed = manager.PushStackUndo(0, true);
    EXPECT_EQ(manager.GetUndoDatabase()->GetCount(), 1);
    // The caller holds a reference of its own even after a push, so it releases the record in all
    // three cases.
    pushed->release();
}

class DeferredRedrawTest : public FacadeTest {
protected:
    // Time stands still unless a test advances it, which makes the delays exact to the
    // millisecond.
    kyOS::ScopedManualClock clock;
};

TEST_F(DeferredRedrawTest, EndEditRefreshesThePalettesAfterTheDelay)
{
    manager.CreateLayerStack(nullptr);
    host.clearCalls();
    manager.EndEdit();
    manager.EndEdit();
    // The second EndEdit stops the pending timer and starts a new one, so a run of edits leads to
    // one refresh, counted from the last edit.
    EXPECT_EQ(Calls({"startTimer", "stopTimer"}),
              (std::vector<std::string>{"startTimer(2030, 1)", "stopTimer(1)", "startTimer(2030, 1)"}));
    clock.advanceMilliseconds(2029);
    host.runDueTimers();
    EXPECT_EQ(host.countCalls("refreshPalettes"), 0);
    clock.advanceMilliseconds(1);
    host.runDueTimers();
    EXPECT_EQ(host.countCalls("refreshPalettes"), 1);
    EXPECT_EQ(host.runningTimerCount(), 0);
    // -1 means that no timer is pending.
    EXPECT_EQ(manager.GetDeferredRedrawTimer(), -1);
}

TEST_F(DeferredRedrawTest, ABusyHostPostponesTheRefresh)
{
    manager.EndEdit();
    host.busy = true;
    clock.advanceMilliseconds(2030);
    host.runDueTimers();
    EXPECT_EQ(host.countCalls("refreshPalettes"), 0);
    // The timer that came due while the host was busy has been replaced by another, so the refresh
    // is put off, not lost.
    EXPECT_EQ(host.runningTimerCount(), 1);
    host.busy = false;
    clock.advanceMilliseconds(2030);
    host.runDueTimers();
    EXPECT_EQ(host.countCalls("refreshPalettes"), 1);
}

TEST_F(DeferredRedrawTest, NoTimerStartsDuringAStroke)
{
    manager.SetStrokeActive(true);
    manager.EndEdit();
    EXPECT_EQ(host.countCalls("startTimer"), 0);
}

TEST_F(DeferredRedrawTest, RestartUsesTheShorterDelayAndFlushStops)
{
    // With no refresh pending there is nothing to restart, so no timer may start.
    manager.RestartDeferredRedraw();
    EXPECT_EQ(host.countCalls("startTimer"), 0);
    manager.EndEdit();
    host.clearCalls();
    manager.RestartDeferredRedraw();
    // The whole call log is compared, so the restart must do nothing else on the host: the pending
    // timer goes and one of 1030 ms takes its place.
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"stopTimer(1)", "startTimer(1030, 1)"}));
    manager.FlushDeferredRedraw();
    EXPECT_EQ(host.runningTimerCount(), 0);
    EXPECT_EQ(manager.GetDeferredRedrawTimer(), -1);
}

TEST_F(FacadeInstanceTest, DumpStacksPrintsOnlyAtTheTraceLevel)
{
    manager.CreateLayerStack(nullptr);
    manager.CreateLayerStack(nullptr);
    // Deleting stack 0 does not renumber the other one, so the dump must begin with stack 1.
    manager.DeleteLayerStack(0);
    ::testing::internal::CaptureStdout();
    manager.DumpStacks();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    host.debugMode = PaintManager::kTraceLevel;
    ::testing::internal::CaptureStdout();
    manager.DumpStacks();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix check.
    EXPECT_EQ(out.rfind("========== PaintManager [begin] ==========\n===== LayerStack [1] =====\n", 0), 0u) << out;
    EXPECT_NE(out.find("========== PaintManager [end] ===========\n"), std::string::npos);
    EXPECT_EQ(out.find("LayerStack [0]"), std::string::npos);
}

TEST_F(FacadeInstanceTest, StampCacheBudgetIgnoresNonPositiveValues)
{
    const int start = manager.GetStampImageCacheBudget();
    EXPECT_GT(start, 0);
    manager.SetStampImageCacheBudget(0);
    EXPECT_EQ(manager.GetStampImageCacheBudget(), start);
    manager.SetStampImageCacheBudget(4096);
    EXPECT_EQ(manager.GetStampImageCacheBudget(), 4096);
}

// Writes down what the current-stack signal carries.
struct SignalRecorder : kyRTB::FunctionArg<bool> {
    explicit SignalRecorder(std::vector<bool>* values) : values(values) {}
    void call(bool value) override { values->push_back(value); }
    // Not owned; the vector must outlive the connection.
    std::vector<bool>* values;
};

TEST_F(FacadeInstanceTest, TheFacadeServesTheStacks)
{
    std::vector<bool> emitted;
    manager.currentStackSignal.connect(new SignalRecorder(&emitted));
    manager.CreateLayerStack(nullptr);
    manager.CreateLayerStack(nullptr);
    // Drops whatever creating the stacks emitted, leaving only the signal of the switch below.
    emitted.clear();
    manager.SetCurrentLayerStack(0);
    EXPECT_EQ(emitted, std::vector<bool>{true});
    EXPECT_EQ(manager.GetBackgroundColor(-2), &manager.GetCurrentLayerStack()->GetBackgroundColor());
    // An index without a stack gives null rather than a default colour.
    EXPECT_EQ(manager.GetBackgroundColor(5), nullptr);
    // The toggle returns the new mode, and the creation flags follow it.
    EXPECT_EQ(manager.ToggleCompositeMode(), 1);
    EXPECT_EQ(manager.GetStackCreationFlags(), 1);
    EXPECT_EQ(manager.ToggleCompositeMode(), 0);
    // The manager outlives this test while the recorder points at a local vector, so the
    // connection must go before the vector does.
    manager.currentStackSignal.disconnectAll();
}

}  // namespace
}  // namespace paintcore
