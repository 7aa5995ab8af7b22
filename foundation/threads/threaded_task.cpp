#include "foundation/threads/threaded_task.h"

#include "foundation/threads/progress.h"

namespace kyUtil {

ThreadedTask* ThreadedTask::preTask(int) { return nullptr; }
void ThreadedTask::execute(int) {}
ThreadedTask* ThreadedTask::postTask(int) { return nullptr; }

namespace {

// Runs each tree at once, depth first, on the calling thread.
class SimpleQueue : public ThreadedTaskQueue {
public:
    void open() override { m_isOpen = true; }

    bool run(ThreadedTask* root) override
    {
        m_idle = false;
        return runTree(root);
    }

    void waitAll() override { m_idle = true; }

    void reset() override
    {
        m_isOpen = false;
        m_checkCancel = true;
        m_progress = nullptr;
    }

    int threadCount() override { return 1; }
    void setProgress(Progress* progress) override { m_progress = progress; }

    bool isCancelled() override
    {
        if (!m_progress || !m_checkCancel)
            return false;
        return m_progress->isCancelled();
    }

private:
    bool runTree(ThreadedTask* task)
    {
        if (isCancelled()) {
            delete task;
            return false;
        }
        // From a task that must not be interrupted on, cancellation is no
        // longer consulted until the queue is reset.
        if (task->isNotCancellable())
            m_checkCancel = false;
        for (int i = 0;; ++i) {
            ThreadedTask* child = task->preTask(i);
            if (!child || !runTree(child))
                break;
        }
        if (!task->skipsExecute() && !isCancelled())
            task->execute(0);
        for (int i = 0;; ++i) {
            ThreadedTask* child = task->postTask(i);
            if (!child || !runTree(child))
                break;
        }
        delete task;
        return true;
    }

    bool m_isOpen = false;
    bool m_idle = true;
    bool m_checkCancel = true;
    Progress* m_progress = nullptr;
};

class SimpleThreadPool : public ThreadPool {
public:
    SimpleThreadPool() : ThreadPool(1) {}

    int runParallel(RangeJob& job) override
    {
        job.begin(1);
        const int count = job.itemCount();
        for (int i = 0; i < count; ++i)
            job.runItem(i, 0, 1);
        return job.end();
    }

    int runOnce(SingleJob& job) override
    {
        job.begin(1);
        job.run(0, 1);
        return job.end();
    }
};

ThreadedTaskQueue* installedQueue = nullptr;
ThreadPool* installedPool = nullptr;

}  // namespace

ThreadedTaskQueue* ThreadedTaskQueue::defaultQueue()
{
    static SimpleQueue queue;
    return &queue;
}

ThreadedTaskQueue* ThreadedTaskQueue::current() { return installedQueue ? installedQueue : defaultQueue(); }

void ThreadedTaskQueue::setCurrent(ThreadedTaskQueue* queue) { installedQueue = queue; }

ThreadPool* ThreadPool::current()
{
    static SimpleThreadPool pool;
    return installedPool ? installedPool : &pool;
}

void ThreadPool::setCurrent(ThreadPool* pool) { installedPool = pool; }

int ThreadPool::currentThreadCount() { return current()->threadCount; }

}  // namespace kyUtil
