#include "foundation/threads/idle_tasks.h"

#include "foundation/containers/container_list_of.h"
#include "foundation/containers/container_tree_of.h"

namespace kyUtil {

namespace {

class IdleTasksImpl : public IdleTasks {
public:
    using List = kyContainer::ListOf<IdleTask*>;

    ~IdleTasksImpl() override
    {
        for (IdleTask* task : m_tasks)
            task->release();
    }

    void add(ky::RefPtr<IdleTask> task) override
    {
        if (!task || m_index.find(task.get()) != m_index.end())
            return;
        task->retain();
        List::iterator node = m_tasks.pushBack(task.get());
        m_index.insert(task.get(), node.node());
        if (m_tasks.size() == 1)
            activeChanged.emit();
    }

    void remove(IdleTask* task) override
    {
        auto found = m_index.find(task);
        if (found == m_index.end())
            return;
        List::iterator node(found.value());
        if (m_cursor == node)
            ++m_cursor;
        m_index.erase(found);
        m_tasks.erase(node);
        task->release();
        if (m_tasks.empty())
            activeChanged.emit();
    }

    void runNext() override
    {
        if (m_tasks.empty())
            return;
        if (m_cursor == m_tasks.end())
            m_cursor = m_tasks.begin();
        ky::RefPtr<IdleTask> task(*m_cursor);
        ++m_cursor;
        task->run();
        if (task->isFinished())
            remove(task.get());
    }

    bool hasTasks() override { return !m_tasks.empty(); }

private:
    List m_tasks;  // each entry holds a reference
    kyContainer::MapOf<IdleTask*, kyContainer::ListNode*> m_index;
    List::iterator m_cursor = m_tasks.end();  // the task to run next
};

}  // namespace

IdleTasks& IdleTasks::instance()
{
    // Lives until exit and is never torn down: releasing the watchers at
    // exit could delete an asynchronous task that the worker is still
    // running.
    static IdleTasksImpl* tasks = new IdleTasksImpl;
    return *tasks;
}

}  // namespace kyUtil
