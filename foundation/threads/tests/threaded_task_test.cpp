// Task status, the default threaded-task queue and the default thread pool.
#include "foundation/threads/threaded_task.h"
#include "foundation/threads/progress.h"
#include "foundation/threads/task_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TaskStatus, StartsUnfinishedAndCancellable)
{
    kyUtil::TaskStatus status;
    EXPECT_EQ(status.state(), 3);
    EXPECT_TRUE(status.isCancellable());
    EXPECT_EQ(status.fractionDone(), 0.0f);
    EXPECT_FALSE(status.isStarted());

    kyUtil::TaskStatus sizes;
    sizes.setSize(640, 480, 7);
    status.start(sizes);
    EXPECT_TRUE(status.isStarted());
    EXPECT_EQ(status.width(), 640);
    EXPECT_EQ(status.height(), 480);
    EXPECT_EQ(status.stepCount(), 7);

    status.setState(2);
    EXPECT_TRUE(status.isCancelled());
}

struct Log {
    std::vector<std::string> events;
};

class TreeTask : public kyUtil::ThreadedTask {
public:
    TreeTask(Log& log, std::string name, int preCount = 0, int postCount = 0)
        : m_log(log), m_name(std::move(name)), m_preCount(preCount), m_postCount(postCount)
    {}
    ~TreeTask() override { m_log.events.push_back("~" + m_name); }
    kyUtil::ThreadedTask* preTask(int i) override
    {
        return i < m_preCount ? new TreeTask(m_log, m_name + ".pre" + std::to_string(i)) : nullptr;
    }
    kyUtil::ThreadedTask* postTask(int i) override
    {
        return i < m_postCount ? new TreeTask(m_log, m_name + ".post" + std::to_string(i)) : nullptr;
    }
    void execute(int threadIndex) override
    {
        EXPECT_EQ(threadIndex, 0);
        m_log.events.push_back(m_name);
    }

private:
    Log& m_log;
    std::string m_name;
    int m_preCount;
    int m_postCount;
};

TEST(ThreadedTaskQueue, RunsPreTasksTheTaskAndPostTasksInOrderAndDeletesEach)
{
    kyUtil::ThreadedTaskQueue* queue = kyUtil::ThreadedTaskQueue::current();
    EXPECT_EQ(queue, kyUtil::ThreadedTaskQueue::defaultQueue());
    EXPECT_EQ(queue->threadCount(), 1);
    Log log;
    queue->open();
    EXPECT_TRUE(queue->run(new TreeTask(log, "root", 2, 1)));
    queue->waitAll();
    queue->reset();
    EXPECT_EQ(log.events, (std::vector<std::string>{"root.pre0", "~root.pre0", "root.pre1", "~root.pre1", "root",
                                                    "root.post0", "~root.post0", "~root"}));
}

TEST(ThreadedTaskQueue, ACancelledProgressDropsTheTreeUntilANotCancellableTask)
{
    kyUtil::Progress progress;
    progress.cancel();
    kyUtil::ThreadedTaskQueue* queue = kyUtil::ThreadedTaskQueue::current();
    queue->setProgress(&progress);
    EXPECT_TRUE(queue->isCancelled());

    Log log;
    EXPECT_FALSE(queue->run(new TreeTask(log, "a", 1, 1)));
    EXPECT_EQ(log.events, (std::vector<std::string>{"~a"}));

    log.events.clear();
    queue->reset();
    kyUtil::Progress later;
    queue->setProgress(&later);
    auto* steady = new TreeTask(log, "b", 1);
    steady->setNotCancellable();
    EXPECT_TRUE(queue->run(steady));
    later.cancel();
    EXPECT_TRUE(queue->run(new TreeTask(log, "c")));
    EXPECT_EQ(log.events, (std::vector<std::string>{"b.pre0", "~b.pre0", "b", "~b", "c", "~c"}));
    EXPECT_FALSE(queue->isCancelled());

    // Reset turns cancel checks back on and forgets the progress.
    queue->reset();
    EXPECT_FALSE(queue->isCancelled());
    queue->setProgress(&later);
    EXPECT_TRUE(queue->isCancelled());
    queue->reset();
}

TEST(ThreadedTaskQueue, SkipExecuteRunsOnlyTheChildren)
{
    Log log;
    auto* task = new TreeTask(log, "s", 1);
    task->setSkipExecute();
    EXPECT_TRUE(kyUtil::ThreadedTaskQueue::current()->run(task));
    EXPECT_EQ(log.events, (std::vector<std::string>{"s.pre0", "~s.pre0", "~s"}));
}

class CountingQueue : public kyUtil::ThreadedTaskQueue {
public:
    void open() override {}
    bool run(kyUtil::ThreadedTask* root) override
    {
        delete root;
        return true;
    }
    void waitAll() override {}
    void reset() override {}
    int threadCount() override { return 8; }
    void setProgress(kyUtil::Progress*) override {}
    bool isCancelled() override { return false; }
};

TEST(ThreadedTaskQueue, AnInstalledQueueReplacesTheDefaultUntilRemoved)
{
    CountingQueue mine;
    kyUtil::ThreadedTaskQueue::setCurrent(&mine);
    EXPECT_EQ(kyUtil::ThreadedTaskQueue::current(), &mine);
    kyUtil::ThreadedTaskQueue::setCurrent(nullptr);
    EXPECT_EQ(kyUtil::ThreadedTaskQueue::current(), kyUtil::ThreadedTaskQueue::defaultQueue());
}

struct Jobs : kyUtil::RangeJob, kyUtil::SingleJob {
    std::string log;
    int itemCount() override { return 3; }
    void begin(int threadCount) override { log += "b" + std::to_string(threadCount); }
    void runItem(int index, int threadIndex, int threadCount) override
    {
        log += " i" + std::to_string(index) + std::to_string(threadIndex) + std::to_string(threadCount);
    }
    void run(int threadIndex, int threadCount) override
    {
        log += " r" + std::to_string(threadIndex) + std::to_string(threadCount);
    }
    int end() override
    {
        log += " e";
        return 42;
    }
};

TEST(ThreadPool, TheDefaultRunsEveryPartOnTheCallingThread)
{
    EXPECT_EQ(kyUtil::ThreadPool::currentThreadCount(), 1);
    Jobs jobs;
    EXPECT_EQ(kyUtil::ThreadPool::current()->runParallel(static_cast<kyUtil::RangeJob&>(jobs)), 42);
    EXPECT_EQ(jobs.log, "b1 i001 i101 i201 e");
    jobs.log.clear();
    EXPECT_EQ(kyUtil::ThreadPool::current()->runOnce(static_cast<kyUtil::SingleJob&>(jobs)), 42);
    EXPECT_EQ(jobs.log, "b1 r01 e");
}

}  // namespace
