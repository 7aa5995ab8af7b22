#include "canvas/document/threaded_task.h"

#include "canvas/controller/sketch_view_controller.h"
#include "foundation/core/program_clock.h"
#include "foundation/threads/idle_tasks.h"

namespace {

ZnThreadedTaskProgressUI* g_progressUI = nullptr;

// The readers and writers report their sizes without marking the job
// started; a reported size counts as the start.
bool hasReportedSize(const kyUtil::TaskStatus& status) { return status.isStarted() || status.stepCount() > 0; }

}  // namespace

void setThreadedTaskProgressUI(ZnThreadedTaskProgressUI* ui) { g_progressUI = ui; }

ZnThreadedTaskProgressUI* threadedTaskProgressUI() { return g_progressUI; }

ZnThreadedTask::ZnThreadedTask(ZnThreadedTaskWithProgress& job) : m_job(job)
{
    status.setCancellable(job.isCancellable());
}

ZnThreadedTaskRunner::~ZnThreadedTaskRunner() { m_tracking.disconnectAll(); }

void ZnThreadedTaskRunner::sleepOnePoll() { kyOS::clockSleepUntil(kyOS::clockDeadlineAfter(kPollMilliseconds)); }

void ZnThreadedTaskRunner::waitOneTick() const
{
    // The tick ends early once the worker is done, so a short job does not
    // wait out the rest of it; slices are counted from the tick's start, so
    // a clock moved by a whole tick still ends it at once.
    constexpr kyOS::ClockNanoseconds slice = kSliceMilliseconds * kyOS::nanosecondsPerMillisecond;
    const kyOS::ClockNanoseconds start = kyOS::clockNow();
    const kyOS::ClockNanoseconds deadline = start + kPollMilliseconds * kyOS::nanosecondsPerMillisecond;
    for (kyOS::ClockNanoseconds next = start + slice; !(m_task && m_task->isDone()); next += slice) {
        kyOS::clockSleepUntil(next < deadline ? next : deadline);
        if (kyOS::clockNow() >= deadline)
            return;
    }
}

int ZnThreadedTaskRunner::run(ZnThreadedTaskWithProgress& job)
{
    // The canvas shows a still picture while the worker changes the stack.
    ZnViewDisableScope frozenView;
    m_job = &job;
    m_finished = false;
    m_showedProgress = false;
    ky::RefPtr<ZnThreadedTask> task = new ZnThreadedTask(job);
    m_task = task.get();
    task->finished.connect(kyRTB::bind(this, &ZnThreadedTaskRunner::onTaskFinished), m_tracking);
    task->start();

    kyUtil::IdleTasks& idle = kyUtil::IdleTasks::instance();
    for (;;) {
        if (hasReportedSize(task->status) && job.needsProgressUI(task->status))
            break;
        idle.runNext();
        if (m_finished)
            break;
        waitOneTick();
    }
    if (!m_finished) {
        m_showedProgress = true;
        if (g_progressUI)
            g_progressUI->runModal(*this);
        // Without a window, or after it: wait for the finished notice.
        while (!m_finished) {
            idle.runNext();
            if (!m_finished)
                waitOneTick();
        }
    }
    const int state = task->status.state();
    m_tracking.disconnectAll();
    m_task = nullptr;
    m_job = nullptr;
    return state;
}

void ZnThreadedTaskRunner::onTaskFinished(kyThread::AsyncTask*) { m_finished = true; }

float ZnThreadedTaskRunner::fractionDone() const { return m_task ? m_task->status.fractionDone() : 0.0f; }

void ZnThreadedTaskRunner::cancel()
{
    // A job that has ended keeps its outcome.
    if (!m_task || m_task->isDone() || !m_task->status.isCancellable())
        return;
    m_task->status.setState(kyUtil::TaskStatus::cancelRequested);
    m_task->status.setCancellable(false);
}

bool ZnThreadedTaskRunner::isCancelled() const { return m_task && m_task->status.isCancelled(); }

bool ZnThreadedTaskRunner::isCancellable() const { return m_task && m_task->status.isCancellable(); }

kyString::IString ZnThreadedTaskRunner::message() const { return m_job ? m_job->message() : kyString::IString(); }

int runThreadedTask(ZnThreadedTaskWithProgress& job) { return runThreadedTask(job, nullptr); }

int runThreadedTask(ZnThreadedTaskWithProgress& job, bool* showedProgress)
{
    ZnThreadedTaskRunner runner;
    const int state = runner.run(job);
    if (showedProgress)
        *showedProgress = runner.showedProgress();
    return state;
}
