/*
 * Drives the progress window from inside its own modal loop, with a scripted task and a clock that
 * moves only when told. The fixture posts a message to the owner window, and the modal loop
 * delivers it to a handler that advances the clock tick by tick. Each tick reaches the task's done
 * question, where the test's script looks at the window and changes the task. What the script
 * recorded is checked after the loop has returned, because the window can only be inspected while
 * it is open.
 */
#include "dialogs/small/progress_dialog.h"

#include "dialogs/small/tests/small_dialog_fixture.h"
#include "foundation/core/program_clock.h"
#include "foundation/threads/idle_tasks.h"

#include <optional>
#include <vector>

namespace {

// A task whose state the test scripts; each tick of the window ends with
// the question whether the task is done, which counts the ticks.
class ScriptedTask : public ZnProgressSource {
public:
    float progress() override { return fraction; }
    bool isDone() override
    {
        // The count goes up before the script runs, so the first tick is number 1. The script runs
        // before the flag is returned, so a script that sets done ends the task in the same call.
        ++ticks;
        if (onTick)
            onTick(ticks);
        return done;
    }
    void requestCancel() override
    {
        // Turning cancellable off along with the request lets a test see the Cancel button go grey
        // after the first press.
        cancelRequested = true;
        cancellable = false;
    }
    bool isCancelRequested() override { return cancelRequested; }
    bool canCancel() override { return cancellable; }
    kyString::IString title() override
    {
        if (onTitle)
            onTitle();
        return u"Saving";
    }

    float fraction = 0;
    bool done = false;
    bool cancellable = true;
    bool cancelRequested = false;
    int ticks = 0;
    std::function<void(int)> onTick;
    std::function<void()> onTitle;
};

class CountingIdleTask : public kyUtil::IdleTask {
public:
    void run() override { ++runs; }
    int runs = 0;
};

class Progress : public SmallDialogTest {
protected:
    void SetUp() override
    {
        SmallDialogTest::SetUp();
        // Runs inside the dialog's modal loop: moves the clock a tick at a
        // time until the task is done (its tick closes the window) or the
        // script ran too long.
        spy->setHandler([this](w32::HWND, w32::UINT message, w32::WPARAM, w32::LPARAM) -> std::optional<w32::LRESULT> {
            // Only the posted WM_APP starts the clock; other messages to the owner are left alone.
            if (message != w32::WM_APP)
                return std::nullopt;
            // Done is tested before each advance, so no tick follows the one that finished the
            // task. The limit of 50 keeps a script that never finishes from looping forever.
            for (int step = 0; step < 50 && !task.done; ++step)
                w32test::advanceAndRun(clock.clock(), ZnWin32ProgressDialog::kTimerMilliseconds);
            return 0;
        });
    }
    bool run()
    {
        // Posted, not sent: a sent message would run the handler at once, before there is a
        // dialog. The posted one waits until the modal loop fetches it.
        w32::PostMessageW(owner, w32::WM_APP, 0, 0);
        return runProgressDialog(owner, &task);
    }
    static w32::HWND dialog()
    {
        // Valid only while a dialog is running, since the current controller is null afterwards.
        // Scripts may call it, the checks after run() may not.
        return static_cast<ZnWinProgressController*>(ZnProgressController::current())->dialog().hwnd();
    }
    static int bar() { return static_cast<int>(w32::SendDlgItemMessageW(dialog(), 5910, w32::PBM_GETPOS, 0, 0)); }
    static bool cancelEnabled() { return w32::IsWindowEnabled(w32::GetDlgItem(dialog(), w32::IDCANCEL)); }

    kyOS::ScopedManualClock clock;
    ScriptedTask task;
};

TEST_F(Progress, TheBarFollowsTheTaskAndTheWindowClosesAtTheTickAfterDone)
{
    std::vector<int> bars;
    std::u16string caption;
    // The bar counts in thousandths and drops the rest: 0.4567 gives 456, not 457. The full
    // fraction set at tick 1 shows as 1000 at tick 2.
    task.fraction = 0.4567f;
    task.onTick = [&](int tick) {
        bars.push_back(bar());
        if (tick == 1) {
            char16_t text[64] = {};
            w32::GetWindowTextW(dialog(), text, 64);
            caption = text;
            task.fraction = 1.0f;
        }
        if (tick == 2)
            task.done = true;
    };
    run();
    EXPECT_EQ(task.ticks, 2);
    EXPECT_EQ(bars, (std::vector<int>{456, 1000}));
    EXPECT_EQ(caption, u"Saving");
    EXPECT_EQ(ZnProgressController::current(), nullptr);
}

TEST_F(Progress, ATaskThatCannotBeCancelledDisablesCancelFromTheStart)
{
    task.cancellable = false;
    std::optional<bool> enabledAtStart;
    // The title is asked for before the script can finish the task, so this catches the button's
    // state without waiting for a later refresh.
    task.onTitle = [&] { enabledAtStart = cancelEnabled(); };
    task.onTick = [&](int) { task.done = true; };
    run();
    ASSERT_TRUE(enabledAtStart.has_value());
    EXPECT_FALSE(*enabledAtStart);
}

TEST_F(Progress, AfterCancelTheBarStaysAndTheWindowWaitsForTheTask)
{
    std::vector<int> bars;
    std::vector<bool> cancelStates;
    task.fraction = 0.2f;
    task.onTick = [&](int tick) {
        bars.push_back(bar());
        cancelStates.push_back(cancelEnabled());
        if (tick == 1) {
            w32::SendMessageW(dialog(), w32::WM_COMMAND, w32::IDCANCEL, 0);
            // The task moves on to 0.8 after the cancel, which would show as 800. The expected 200
            // at ticks 2 and 3 proves that the bar is frozen, while the third tick proves that the
            // window waits for done.
            task.fraction = 0.8f;
        }
        if (tick == 3)
            task.done = true;
    };
    run();
    EXPECT_TRUE(task.cancelRequested);
    EXPECT_EQ(task.ticks, 3);
    EXPECT_EQ(bars, (std::vector<int>{200, 200, 200}));
    EXPECT_EQ(cancelStates, (std::vector<bool>{true, false, false}));
}

TEST_F(Progress, EachTickRunsOneIdleTask)
{
    ky::RefPtr<CountingIdleTask> first(new CountingIdleTask);
    ky::RefPtr<CountingIdleTask> second(new CountingIdleTask);
    kyUtil::IdleTasks::instance().add(ky::RefPtr<kyUtil::IdleTask>(first.get()));
    kyUtil::IdleTasks::instance().add(ky::RefPtr<kyUtil::IdleTask>(second.get()));
    task.onTick = [&](int tick) { task.done = tick == 4; };
    run();
    // Only the sum is fixed: four ticks make four runs, however they are shared between the two
    // tasks.
    EXPECT_EQ(first->runs + second->runs, 4);
    // The idle task list is shared by the whole program, so both counters must be taken out before
    // later tests tick.
    kyUtil::IdleTasks::instance().remove(first.get());
    kyUtil::IdleTasks::instance().remove(second.get());
}

TEST_F(Progress, WithoutAnOwnerNothingIsShown)
{
    EXPECT_FALSE(runProgressDialog(nullptr, &task));
    EXPECT_EQ(task.ticks, 0);
}

TEST_F(Progress, WithoutASourceCancelCloses)
{
    ZnWinProgressController controller;
    // Replaces the fixture's handler, so nothing advances the clock here and the close can come
    // only from the Cancel command.
    spy->setHandler([&](w32::HWND, w32::UINT message, w32::WPARAM, w32::LPARAM) -> std::optional<w32::LRESULT> {
        if (message != w32::WM_APP)
            return std::nullopt;
        w32::SendMessageW(controller.dialog().hwnd(), w32::WM_COMMAND, w32::IDCANCEL, 0);
        return 0;
    });
    w32::PostMessageW(owner, w32::WM_APP, 0, 0);
    EXPECT_FALSE(controller.run(owner));
    EXPECT_FALSE(w32::IsWindow(controller.dialog().hwnd()));
}

}  // namespace
