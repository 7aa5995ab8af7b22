#include "foundation/threads/thread_condition.h"

#include "foundation/core/error.h"
#include "foundation/core/program_clock.h"
#include "foundation/files/file_error.h"
#include "foundation/strings/istring.h"

#include <atomic>
#include <cstdint>
#include <cstdio>

#include <time.h>

namespace kyThread {

struct Condition::Record {
    Mutex mutex{false};
    pthread_cond_t condition;
    // Counts signals and broadcasts, so that a waiter on a replaced clock
    // tells a real wake-up from one that only reports a clock advance.
    std::atomic<std::uint32_t> wakeCount{0};
};

namespace {

timespec toTimespec(kyOS::ClockNanoseconds time)
{
    timespec ts;
    ts.tv_sec = static_cast<time_t>(time / kyOS::nanosecondsPerSecond);
    ts.tv_nsec = static_cast<long>(time % kyOS::nanosecondsPerSecond);
    return ts;
}

}  // namespace

// Runs on the thread that advances a replaced clock. Taking the mutex makes
// sure a waiter that has just read the clock is already inside its wait.
void Condition::wakeForClock(void* context)
{
    auto* record = static_cast<Record*>(context);
    record->mutex.lock();
    pthread_cond_broadcast(&record->condition);
    record->mutex.unlock();
}

Condition::Condition() : m_record(new Record)
{
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    const int result = pthread_cond_init(&m_record->condition, &attributes);
    pthread_condattr_destroy(&attributes);
    if (result != 0) {
        delete m_record;
        throw kyUtil::Error(1, "Cannot initialize condition: Unable to create                     semaphore: %S",
                            kyOS::systemErrorText(result).c_str());
    }
    kyOS::addClockListener(&wakeForClock, m_record);
}

Condition::~Condition()
{
    kyOS::removeClockListener(&wakeForClock, m_record);
    // A destructor must not throw: the failure is reported and dropped.
    const int result = pthread_cond_destroy(&m_record->condition);
    delete m_record;
    if (result != 0) {
        kyUtil::Error error(1, kyOS::systemErrorText(result));
        std::fprintf(stderr, "kyThread::Condition: %s\n", error.messageAsChar());
    }
}

Mutex& Condition::mutexOf() { return m_record->mutex; }

void Condition::wait(const kyUtil::TimeValue& timeout)
{
    pthread_mutex_t* mutex = m_record->mutex.native();
    const std::uint32_t seen = m_record->wakeCount.load(std::memory_order_acquire);
    if (timeout.seconds == 0 && timeout.microseconds == 0) {
        // Wake-ups that only report a clock advance are not returned.
        do {
            pthread_cond_wait(&m_record->condition, mutex);
        } while (m_record->wakeCount.load(std::memory_order_acquire) == seen);
        return;
    }
    const std::int64_t milliseconds = static_cast<std::int64_t>(timeout.seconds) * 1000 + timeout.microseconds / 1000;
    const kyOS::ClockNanoseconds deadline = kyOS::clockDeadlineAfter(milliseconds);
    if (kyOS::programClockIsSystem()) {
        const timespec until = toTimespec(deadline);
        pthread_cond_timedwait(&m_record->condition, mutex, &until);
        return;
    }
    if (kyOS::clockNow() >= deadline) {
        pthread_mutex_unlock(mutex);
        pthread_mutex_lock(mutex);
        return;
    }
    do {
        pthread_cond_wait(&m_record->condition, mutex);
    } while (m_record->wakeCount.load(std::memory_order_acquire) == seen && kyOS::clockNow() < deadline);
}

void Condition::signal()
{
    m_record->wakeCount.fetch_add(1, std::memory_order_release);
    pthread_cond_signal(&m_record->condition);
}

void Condition::broadcast()
{
    m_record->wakeCount.fetch_add(1, std::memory_order_release);
    pthread_cond_broadcast(&m_record->condition);
}

}  // namespace kyThread
