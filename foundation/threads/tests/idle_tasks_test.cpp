// The idle-task list: turns, duplicates, finishing and removal.
#include "foundation/threads/idle_tasks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Journal {
    std::string runs;
    std::string deleted;
    int activeChanges = 0;
    void onActiveChanged() { ++activeChanges; }
};

class NamedTask : public kyUtil::IdleTask {
public:
    NamedTask(Journal& journal, char name, int runsBeforeFinish = -1)
        : m_journal(journal), m_name(name), m_runsLeft(runsBeforeFinish)
    {}
    ~NamedTask() override { m_journal.deleted += m_name; }
    void run() override
    {
        m_journal.runs += m_name;
        if (m_runsLeft > 0 && --m_runsLeft == 0)
            finish();
    }

private:
    Journal& m_journal;
    char m_name;
    int m_runsLeft;
};

class IdleTasksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection = tasks.activeChanged.connect(kyRTB::bind(&journal, &Journal::onActiveChanged));
    }
    void TearDown() override { tasks.activeChanged.disconnect(connection); }

    kyUtil::IdleTasks& tasks = kyUtil::IdleTasks::instance();
    Journal journal;
    kyRTB::Connection* connection = nullptr;
};

TEST_F(IdleTasksTest, TasksTakeTurnsOnePerCall)
{
    ky::RefPtr<kyUtil::IdleTask> a = new NamedTask(journal, 'A');
    ky::RefPtr<kyUtil::IdleTask> b = new NamedTask(journal, 'B');
    ky::RefPtr<kyUtil::IdleTask> c = new NamedTask(journal, 'C');
    tasks.add(a);
    tasks.add(b);
    tasks.add(c);
    for (int i = 0; i < 4; ++i)
        tasks.runNext();
    EXPECT_EQ(journal.runs, "ABCA");
    tasks.remove(a.get());
    tasks.remove(b.get());
    tasks.remove(c.get());
    EXPECT_FALSE(tasks.hasTasks());
}

TEST_F(IdleTasksTest, AddingTwiceKeepsOneEntryAndSignalsOnce)
{
    ky::RefPtr<kyUtil::IdleTask> a = new NamedTask(journal, 'A');
    tasks.add(a);
    tasks.add(a);
    EXPECT_EQ(journal.activeChanges, 1);
    tasks.runNext();
    tasks.runNext();
    EXPECT_EQ(journal.runs, "AA");
    tasks.remove(a.get());
    EXPECT_EQ(journal.activeChanges, 2);
    EXPECT_FALSE(tasks.hasTasks());
    tasks.runNext();
    EXPECT_EQ(journal.runs, "AA");
}

TEST_F(IdleTasksTest, AFinishedTaskLeavesAndIsReleased)
{
    tasks.add(new NamedTask(journal, 'A', 1));
    tasks.add(new NamedTask(journal, 'B'));
    tasks.add(new NamedTask(journal, 'C', 2));
    for (int i = 0; i < 5; ++i)
        tasks.runNext();
    // A finishes on its first run; C on its second.
    EXPECT_EQ(journal.runs, "ABCBC");
    EXPECT_EQ(journal.deleted, "AC");
    tasks.runNext();
    EXPECT_EQ(journal.runs, "ABCBCB");
}

TEST_F(IdleTasksTest, RemovingTheTaskUnderTheCursorMovesTheCursorOn)
{
    ky::RefPtr<kyUtil::IdleTask> a = new NamedTask(journal, 'A');
    ky::RefPtr<kyUtil::IdleTask> b = new NamedTask(journal, 'B');
    ky::RefPtr<kyUtil::IdleTask> c = new NamedTask(journal, 'C');
    tasks.add(a);
    tasks.add(b);
    tasks.add(c);
    tasks.runNext();  // the cursor is now on B
    tasks.remove(b.get());
    tasks.runNext();
    tasks.runNext();
    EXPECT_EQ(journal.runs, "ACA");

    // Removing a task that is not listed changes nothing.
    tasks.remove(b.get());
    tasks.remove(a.get());
    tasks.remove(c.get());
    EXPECT_EQ(journal.activeChanges, 2);
}

}  // namespace
