#include "foundation/threads/thread_mutex.h"

#include "foundation/core/error.h"
#include "foundation/files/file_error.h"
#include "foundation/strings/istring.h"

namespace kyThread {

struct Mutex::Record {
    bool useCriticalSection;
    pthread_mutex_t mutex;
};

Mutex::Mutex(bool useCriticalSection) : m_record(new Record)
{
    m_record->useCriticalSection = useCriticalSection;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    const int result = pthread_mutex_init(&m_record->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    if (result != 0) {
        delete m_record;
        throw kyUtil::Error(1, kyOS::systemErrorText(result));
    }
}

Mutex::~Mutex()
{
    pthread_mutex_destroy(&m_record->mutex);
    delete m_record;
}

void Mutex::lock() { pthread_mutex_lock(&m_record->mutex); }

void Mutex::unlock() { pthread_mutex_unlock(&m_record->mutex); }

bool Mutex::usesCriticalSection() const { return m_record->useCriticalSection; }

pthread_mutex_t* Mutex::native() { return &m_record->mutex; }

MutexLock::MutexLock(Mutex* mutex, bool unlockOnDestruction)
    : m_mutex(mutex), m_unlockOnDestruction(unlockOnDestruction)
{}

MutexLock::~MutexLock()
{
    if (m_unlockOnDestruction && m_locked)
        m_mutex->unlock();
}

void MutexLock::lock()
{
    m_mutex->lock();
    m_locked = true;
}

void MutexLock::unlock()
{
    m_mutex->unlock();
    m_locked = false;
}

}  // namespace kyThread
