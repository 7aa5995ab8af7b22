// The asynchronous task pool: one worker, start order, notices on the main
// thread through the idle-task list.
#include "foundation/threads/async_task.h"
#include "foundation/core/error.h"
#include "foundation/threads/idle_tasks.h"
#include "foundation/threads/thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include <pthread.h>
#include <sched.h>

namespace {

struct Journal {
    kyThread::Mutex mutex;
    std::vector<std::string> events;  // guarded by mutex
    void add(const std::string& event)
    {
        mutex.lock();
        events.push_back(event);
        mutex.unlock();
    }
    // The events whose text starts with prefix, in order.
    std::vector<std::string> copy(const std::string& prefix = "")
    {
        mutex.lock();
        std::vector<std::string> result;
        for (const std::string& event : events)
            if (event.rfind(prefix, 0) == 0)
                result.push_back(event);
        mutex.unlock();
        return result;
    }
};

class RecordingTask : public kyThread::AsyncTask {
public:
    RecordingTask(Journal& journal, std::string name, kyThread::Queue<int>* gate = nullptr)
        : m_journal(journal), m_name(std::move(name)), m_gate(gate)
    {}
    ~RecordingTask() override { m_journal.add("delete " + m_name); }
    void run() override
    {
        m_journal.add("begin " + m_name);
        if (m_gate)
            m_gate->pop();
        if (m_name == "throws")
            throw kyUtil::Error(1, "task failed");
        m_journal.add("end " + m_name);
    }

private:
    Journal& m_journal;
    std::string m_name;
    kyThread::Queue<int>* m_gate;
};

struct Notices {
    pthread_t mainThread = pthread_self();
    std::vector<kyThread::AsyncTask*> tasks;
    bool allOnMainThread = true;
    void onFinished(kyThread::AsyncTask* task)
    {
        allOnMainThread = allOnMainThread && pthread_equal(pthread_self(), mainThread);
        tasks.push_back(task);
    }
};

void pumpIdleTasksUntil(const std::vector<kyThread::AsyncTask*>& notices, size_t count)
{
    while (notices.size() < count) {
        kyUtil::IdleTasks::instance().runNext();
        sched_yield();
    }
}

TEST(AsyncTask, TasksRunOneAfterAnotherInStartOrderAndNoticeOnTheMainThread)
{
    Journal journal;
    Notices notices;
    kyThread::Queue<int> gate;
    auto* first = new RecordingTask(journal, "first", &gate);
    auto* second = new RecordingTask(journal, "second");
    for (kyThread::AsyncTask* task : {first, second})
        task->finished.connect(kyRTB::bind(&notices, &Notices::onFinished));
    first->start();
    second->start();
    // The second cannot begin while the first is held at its gate.
    while (journal.copy().empty())
        sched_yield();
    gate.push(1);

    pumpIdleTasksUntil(notices.tasks, 2);
    EXPECT_TRUE(notices.allOnMainThread);
    // Notices come in the idle list's turns, which need not be start order.
    EXPECT_EQ(std::set<kyThread::AsyncTask*>(notices.tasks.begin(), notices.tasks.end()),
              (std::set<kyThread::AsyncTask*>{first, second}));
    std::vector<std::string> runs;
    for (const std::string& event : journal.copy())
        if (event.rfind("delete", 0) != 0)
            runs.push_back(event);
    EXPECT_EQ(runs, (std::vector<std::string>{"begin first", "end first", "begin second", "end second"}));
    EXPECT_EQ(journal.copy("delete").size(), 2u);
    EXPECT_FALSE(kyUtil::IdleTasks::instance().hasTasks());
}

TEST(AsyncTask, ATaskNobodyHoldsStillRunsAndIsDeletedAfterItsNotice)
{
    Journal journal;
    Notices notices;
    auto* task = new RecordingTask(journal, "orphan");
    task->finished.connect(kyRTB::bind(&notices, &Notices::onFinished));
    task->start();
    pumpIdleTasksUntil(notices.tasks, 1);
    EXPECT_EQ(journal.copy(), (std::vector<std::string>{"begin orphan", "end orphan", "delete orphan"}));
}

TEST(AsyncTask, WithoutIdlePassesTheNoticeNeverComes)
{
    Journal journal;
    Notices notices;
    ky::RefPtr<kyThread::AsyncTask> task = new RecordingTask(journal, "quiet");
    task->finished.connect(kyRTB::bind(&notices, &Notices::onFinished));
    task->start();
    while (!task->isDone())
        sched_yield();
    EXPECT_TRUE(notices.tasks.empty());
    EXPECT_TRUE(kyUtil::IdleTasks::instance().hasTasks());

    kyUtil::IdleTasks::instance().runNext();
    EXPECT_EQ(notices.tasks.size(), 1u);
    EXPECT_FALSE(kyUtil::IdleTasks::instance().hasTasks());
}

TEST(AsyncTask, AThrowingTaskIsReportedAndTheWorkerCarriesOn)
{
    Journal journal;
    Notices notices;
    auto* failing = new RecordingTask(journal, "throws");
    auto* next = new RecordingTask(journal, "next");
    for (kyThread::AsyncTask* task : {failing, next})
        task->finished.connect(kyRTB::bind(&notices, &Notices::onFinished));
    testing::internal::CaptureStderr();
    failing->start();
    next->start();
    pumpIdleTasksUntil(notices.tasks, 2);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("task failed"), std::string::npos) << report;
    EXPECT_EQ(journal.copy("begin"), (std::vector<std::string>{"begin throws", "begin next"}));
    EXPECT_EQ(journal.copy("end"), (std::vector<std::string>{"end next"}));
    EXPECT_EQ(journal.copy("delete").size(), 2u);
}

}  // namespace
