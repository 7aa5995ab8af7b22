#pragma once
// Long jobs (open, save, scale, rotate) run on the program's one worker
// thread while the user-interface thread waits in a loop that keeps the
// idle tasks running and, once a job turns out to be large, shows a modal
// progress window with a bar and, for cancellable jobs, a Cancel button.
// The caller gets control back when the job has ended, with its final
// state; the job object keeps its results.
#include "foundation/strings/istring.h"
#include "foundation/threads/async_task.h"
#include "foundation/threads/task_status.h"

// The job. run is called on the worker thread with the run's status, which
// it fills (sizes, start, fraction done, final state) and reads for a
// cancel between steps.
class ZnThreadedTaskWithProgress {
public:
    virtual ~ZnThreadedTaskWithProgress() = default;
    virtual void run(kyUtil::TaskStatus& status) = 0;
    // The progress window's text.
    virtual kyString::IString message() const = 0;
    // Whether the job, at the sizes it reported, is large enough for the
    // progress window.
    virtual bool needsProgressUI(const kyUtil::TaskStatus& /*status*/) const { return false; }
    virtual bool isCancellable() const { return true; }
};

// One run of a job on the worker: the status and the job (not owned).
class ZnThreadedTask : public kyThread::AsyncTask {
public:
    explicit ZnThreadedTask(ZnThreadedTaskWithProgress& job);
    void run() override { m_job.run(status); }

    kyUtil::TaskStatus status;

private:
    ZnThreadedTaskWithProgress& m_job;
};

class ZnThreadedTaskRunner;

// Shows the progress window over the main window for the runner until the
// runner reports finished, polling it every 100 ms on the program clock,
// running one idle task a tick, and calling cancel for the Cancel button.
// The application installs it; without one the runner keeps waiting in
// its own loop and shows nothing.
class ZnThreadedTaskProgressUI {
public:
    virtual ~ZnThreadedTaskProgressUI() = default;
    virtual void runModal(ZnThreadedTaskRunner& runner) = 0;
};
// Not owned; null removes it.
void setThreadedTaskProgressUI(ZnThreadedTaskProgressUI* ui);
ZnThreadedTaskProgressUI* threadedTaskProgressUI();

class ZnThreadedTaskRunner {
public:
    static constexpr int kPollMilliseconds = 100;
    // How often a tick of the runner's own wait looks whether the worker is
    // done.
    static constexpr int kSliceMilliseconds = 2;

    ZnThreadedTaskRunner() = default;
    ~ZnThreadedTaskRunner();
    ZnThreadedTaskRunner(const ZnThreadedTaskRunner&) = delete;
    ZnThreadedTaskRunner& operator=(const ZnThreadedTaskRunner&) = delete;

    // Runs the job to its end; the final state (0 succeeded, 1 failed, 2
    // cancelled, 3 when the job never set one). Main thread only.
    int run(ZnThreadedTaskWithProgress& job);

    // What the progress window asks while the job runs.
    float fractionDone() const;
    bool isFinished() const { return m_finished; }
    // A cancellable job is asked to stop (state 2) and cannot be cancelled
    // again; nothing otherwise.
    void cancel();
    bool isCancelled() const;
    bool isCancellable() const;
    kyString::IString message() const;
    // Whether this run went on to the progress window.
    bool showedProgress() const { return m_showedProgress; }

    // The loop's one wait: 100 ms on the program clock.
    static void sleepOnePoll();

private:
    // The runner's own wait: one tick, ended early once the worker is done.
    void waitOneTick() const;
    void onTaskFinished(kyThread::AsyncTask* task);

    kyRTB::Signal m_tracking;
    ZnThreadedTaskWithProgress* m_job = nullptr;
    ZnThreadedTask* m_task = nullptr;
    bool m_finished = false;
    bool m_showedProgress = false;
};

// A runner made for the one job; the final state.
int runThreadedTask(ZnThreadedTaskWithProgress& job);
// The same, and whether the progress window was shown.
int runThreadedTask(ZnThreadedTaskWithProgress& job, bool* showedProgress);
