#pragma once

// The memory manager and each block allocator hold a kyThread::Mutex in
// critical-section mode, which the thread holding it may take again: the
// manager's allocation paths call one another (and the block allocators call
// back into the manager) while the lock is held.

#include "foundation/threads/thread_mutex.h"

// Holds a lock for one scope; a null lock (its creation failed) is not taken.
class PCoreMemLockGuard {
public:
    explicit PCoreMemLockGuard(kyThread::Mutex* lock) : m_lock(lock, true)
    {
        if (lock != nullptr)
            m_lock.lock();
    }

private:
    kyThread::MutexLock m_lock;
};
