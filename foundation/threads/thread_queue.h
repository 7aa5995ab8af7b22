#pragma once
// kyThread::Queue: a blocking first-in first-out queue for any number of
// producers and consumers. The queue's lock is its condition's mutex.

#include "foundation/threads/thread_condition.h"

#include <list>
#include <utility>

namespace kyThread {

template <typename T>
class Queue {
public:
    // The condition's exceptions pass through.
    Queue() = default;
    // Items left in the queue are dropped (what they point to is not
    // deleted); like the condition's, this destructor never throws.
    virtual ~Queue() = default;
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    void push(T item)
    {
        MutexLock lock(&m_condition.mutexOf(), true);
        lock.lock();
        m_items.push_back(std::move(item));
        m_condition.signal();
        lock.unlock();
    }

    // Blocks while the queue is empty.
    T pop()
    {
        MutexLock lock(&m_condition.mutexOf(), true);
        lock.lock();
        while (m_items.empty())
            m_condition.wait(kyUtil::TimeValue(0, 0));
        T item = std::move(m_items.front());
        m_items.pop_front();
        lock.unlock();
        return item;
    }

private:
    Condition m_condition;
    std::list<T> m_items;  // oldest first
};

}  // namespace kyThread
