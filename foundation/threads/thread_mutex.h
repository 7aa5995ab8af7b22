#pragma once
// kyThread::Mutex and kyThread::MutexLock: the program's lock and its scoped
// holder. The thread that holds a Mutex may lock it again and must unlock it
// as many times; the paint core's memory manager relies on that.

#include <pthread.h>

namespace kyThread {

class Mutex {
public:
    // Both forms are the same re-entrant lock here; the flag only records
    // which one the caller asked for. Throws kyUtil::Error code 1 with the
    // system's text when the lock cannot be created.
    explicit Mutex(bool useCriticalSection = true);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    void unlock();

    bool usesCriticalSection() const;
    // For a condition variable that waits on this lock.
    pthread_mutex_t* native();

private:
    struct Record;
    Record* m_record;
};

// Does not lock on construction. The usual pattern: construct with
// unlockOnDestruction true, lock(), work, unlock(); the destructor then
// releases the mutex only when an exception leaves the block while locked.
class MutexLock {
public:
    MutexLock(Mutex* mutex, bool unlockOnDestruction);
    ~MutexLock();
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    void lock();
    void unlock();
    bool isLocked() const { return m_locked; }

private:
    Mutex* m_mutex;
    bool m_locked = false;
    bool m_unlockOnDestruction;
};

}  // namespace kyThread
