#pragma once

// The lock of the memory manager and of each block allocator: a mutex that the
// thread holding it may take again, because the manager's allocation paths call
// one another (and the block allocators call back into the manager) while the
// lock is held. It lives inside the object that owns it, so creating one never
// allocates.

#include <pthread.h>

class PCoreMemLock {
public:
    PCoreMemLock()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(&m_mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~PCoreMemLock() { pthread_mutex_destroy(&m_mutex); }
    PCoreMemLock(const PCoreMemLock&) = delete;
    PCoreMemLock& operator=(const PCoreMemLock&) = delete;

    void lock() { pthread_mutex_lock(&m_mutex); }
    void unlock() { pthread_mutex_unlock(&m_mutex); }

private:
    pthread_mutex_t m_mutex;
};

// Holds a lock for one scope; a null lock (its creation failed) is not taken.
class PCoreMemLockGuard {
public:
    explicit PCoreMemLockGuard(PCoreMemLock* lock) : m_lock(lock)
    {
        if (m_lock)
            m_lock->lock();
    }
    ~PCoreMemLockGuard()
    {
        if (m_lock)
            m_lock->unlock();
    }
    PCoreMemLockGuard(const PCoreMemLockGuard&) = delete;
    PCoreMemLockGuard& operator=(const PCoreMemLockGuard&) = delete;

private:
    PCoreMemLock* m_lock;
};
