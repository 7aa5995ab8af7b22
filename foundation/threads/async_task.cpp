#include "foundation/threads/async_task.h"

#include "foundation/core/exception_report.h"
#include "foundation/threads/idle_tasks.h"
#include "foundation/threads/thread.h"
#include "foundation/threads/thread_queue.h"

namespace kyThread {

namespace {

// Watches one task from the idle-task list and delivers its finished notice
// on the main thread once the worker is through with it.
class PollingWait : public kyUtil::IdleTask {
public:
    explicit PollingWait(AsyncTask* task) : m_task(task) {}

    void run() override
    {
        if (!m_task->isDone())
            return;
        m_task->finished.emit<AsyncTask*>(m_task.get());
        finish();
    }

private:
    ky::RefPtr<AsyncTask> m_task;
};

void runReportingFailures(AsyncTask* task)
{
    // A failing task must not take the worker, and the program, with it.
    try {
        task->run();
    } catch (...) {
        kyUtil::reportCaughtException("kyThread::AsyncTask: run failed");
    }
}

// One worker thread, whatever the number of processors.
class AsyncThreadPool {
public:
    AsyncThreadPool() : m_worker(new Thread)
    {
        m_worker->runSignal()->connect(kyRTB::bind(this, &AsyncThreadPool::workerLoop), m_trackingSignal);
        // Without a worker, tasks queue up and are never run.
        m_worker->start();
    }

    virtual ~AsyncThreadPool()
    {
        m_queue.push(nullptr);
        m_worker->wait();
        delete m_worker;
    }

    void enqueue(AsyncTask* task)
    {
        // The watcher is registered first, so no task finishes unwatched.
        ky::RefPtr<kyUtil::IdleTask> watcher = new PollingWait(task);
        kyUtil::IdleTasks::instance().add(watcher);
        m_queue.push(task);
    }

private:
    void workerLoop()
    {
        while (AsyncTask* task = m_queue.pop()) {
            runReportingFailures(task);
            // The last touch of the task on this thread.
            task->setDone();
        }
    }

    kyRTB::Signal m_trackingSignal;
    Queue<AsyncTask*> m_queue;  // a null entry ends the worker
    Thread* m_worker;
};

AsyncThreadPool* sharedPool = nullptr;  // main thread only; lives until exit

}  // namespace

AsyncTask::~AsyncTask() { finished.disconnectAll(); }

void AsyncTask::start()
{
    if (!sharedPool)
        sharedPool = new AsyncThreadPool;
    sharedPool->enqueue(this);
}

}  // namespace kyThread
