#pragma once
// kyUtil::ThreadedTask, kyUtil::ThreadedTaskQueue and kyUtil::ThreadPool:
// interfaces that run work without the caller knowing on how many threads.
// A queue runs a tree of tasks (pre-tasks, the task's own work, post-tasks);
// a pool runs a job split into parts. The installed defaults run everything
// on the calling thread; a program may install others.

namespace kyUtil {

class Progress;

class ThreadedTask {
public:
    virtual ~ThreadedTask() = default;
    // The i-th child before or after this task's own work, counted from 0;
    // null when there are no more. The queue owns every task handed to it.
    virtual ThreadedTask* preTask(int i);
    virtual void execute(int threadIndex);
    virtual ThreadedTask* postTask(int i);

    void setSkipExecute() { m_skipExecute = true; }
    void setNotCancellable() { m_notCancellable = true; }
    bool skipsExecute() const { return m_skipExecute; }
    bool isNotCancellable() const { return m_notCancellable; }

private:
    bool m_skipExecute = false;
    bool m_notCancellable = false;
};

class ThreadedTaskQueue {
public:
    // The installed queue, or the program-wide single-threaded default.
    static ThreadedTaskQueue* current();
    // Null returns to the default.
    static void setCurrent(ThreadedTaskQueue* queue);
    static ThreadedTaskQueue* defaultQueue();

    virtual ~ThreadedTaskQueue() = default;
    virtual void open() = 0;
    // Takes ownership of root and its children. False when the tree was
    // dropped because of a cancel.
    virtual bool run(ThreadedTask* root) = 0;
    // Returns when every tree handed to run has finished.
    virtual void waitAll() = 0;
    virtual void reset() = 0;
    virtual int threadCount() = 0;
    // The progress whose cancel the queue honours; not owned.
    virtual void setProgress(Progress* progress) = 0;
    virtual bool isCancelled() = 0;
};

// A job of many items, each run by itemIndex on some thread.
class RangeJob {
public:
    virtual ~RangeJob() = default;
    virtual int itemCount() = 0;
    virtual void begin(int threadCount) = 0;
    virtual void runItem(int index, int threadIndex, int threadCount) = 0;
    virtual int end() = 0;
};

// A job run once per thread.
class SingleJob {
public:
    virtual ~SingleJob() = default;
    virtual void begin(int threadCount) = 0;
    virtual void run(int threadIndex, int threadCount) = 0;
    virtual int end() = 0;
};

class ThreadPool {
public:
    static ThreadPool* current();
    static void setCurrent(ThreadPool* pool);
    static int currentThreadCount();

    explicit ThreadPool(int threadCount) : threadCount(threadCount) {}
    virtual ~ThreadPool() = default;
    // Both return the job's end().
    virtual int runParallel(RangeJob& job) = 0;
    virtual int runOnce(SingleJob& job) = 0;

    int threadCount;
};

}  // namespace kyUtil
