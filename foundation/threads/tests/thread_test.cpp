// Threads, re-entrant mutexes and scoped locks.
#include "foundation/threads/thread.h"
#include "foundation/core/callback_signal.h"
#include "foundation/threads/thread_mutex.h"
#include "foundation/threads/thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <pthread.h>

namespace {

std::string messageOf(const kyUtil::Error& error) { return error.messageAsChar(); }

// Whether another thread could take the mutex right now.
bool lockableElsewhere(kyThread::Mutex& mutex)
{
    struct Probe {
        kyThread::Mutex* mutex;
        bool lockable;
    } probe{&mutex, false};
    pthread_t thread;
    pthread_create(
        &thread, nullptr,
        [](void* argument) -> void* {
            auto* p = static_cast<Probe*>(argument);
            if (pthread_mutex_trylock(p->mutex->native()) == 0) {
                p->lockable = true;
                pthread_mutex_unlock(p->mutex->native());
            }
            return nullptr;
        },
        &probe);
    pthread_join(thread, nullptr);
    return probe.lockable;
}

TEST(Mutex, HolderMayLockAgainAndMustUnlockAsOften)
{
    for (bool criticalSection : {true, false}) {
        kyThread::Mutex mutex(criticalSection);
        EXPECT_EQ(mutex.usesCriticalSection(), criticalSection);
        mutex.lock();
        mutex.lock();
        mutex.unlock();
        EXPECT_FALSE(lockableElsewhere(mutex));
        mutex.unlock();
        EXPECT_TRUE(lockableElsewhere(mutex));
    }
}

TEST(MutexLock, UnlocksOnDestructionOnlyWhenAskedAndLocked)
{
    kyThread::Mutex mutex;
    {
        kyThread::MutexLock neverLocked(&mutex, true);
    }
    EXPECT_TRUE(lockableElsewhere(mutex));

    {
        kyThread::MutexLock lock(&mutex, true);
        lock.lock();
        EXPECT_TRUE(lock.isLocked());
    }
    EXPECT_TRUE(lockableElsewhere(mutex));

    {
        kyThread::MutexLock lock(&mutex, false);
        lock.lock();
    }
    EXPECT_FALSE(lockableElsewhere(mutex));
    mutex.unlock();

    {
        kyThread::MutexLock lock(&mutex, true);
        lock.lock();
        lock.unlock();
        EXPECT_FALSE(lock.isLocked());
    }
    EXPECT_TRUE(lockableElsewhere(mutex));
}

TEST(Thread, FunctionFormRunsAndIsWaitedForOnce)
{
    std::atomic<int> runs{0};
    kyThread::Thread thread([](void* data) { ++*static_cast<std::atomic<int>*>(data); }, &runs);
    EXPECT_EQ(thread.runSignal(), nullptr);
    EXPECT_EQ(thread.start().code(), 0);
    EXPECT_EQ(thread.wait().code(), 0);
    EXPECT_EQ(runs.load(), 1);

    const kyUtil::Error second = thread.wait();
    EXPECT_EQ(second.code(), 2);
    EXPECT_EQ(messageOf(second), "cannot wait for a stopped thread");
}

TEST(Thread, WaitWithoutStartIsRefused)
{
    kyThread::Thread thread;
    const kyUtil::Error error = thread.wait();
    EXPECT_EQ(error.code(), 2);
    EXPECT_EQ(messageOf(error), "cannot wait for a stopped thread");
}

struct Recorder {
    std::vector<int> calls;
    void first() { calls.push_back(1); }
    void second() { calls.push_back(2); }
};

TEST(Thread, CallbackFormEmitsItsRunSignalOnTheNewThread)
{
    Recorder recorder;
    kyThread::Thread thread;
    ASSERT_NE(thread.runSignal(), nullptr);
    thread.runSignal()->connect(kyRTB::bind(&recorder, &Recorder::first));
    thread.runSignal()->connect(kyRTB::bind(&recorder, &Recorder::second));
    EXPECT_EQ(thread.start().code(), 0);
    EXPECT_EQ(thread.runSignal(), nullptr);
    EXPECT_EQ(thread.wait().code(), 0);
    // The signal calls its connections newest first.
    EXPECT_EQ(recorder.calls, (std::vector<int>{2, 1}));
}

TEST(Thread, DestroyingARunningThreadLeavesItRunning)
{
    struct Channels {
        kyThread::Queue<int> toWorker;
        kyThread::Queue<int> fromWorker;
    } channels;
    {
        kyThread::Thread thread(
            [](void* data) {
                auto* c = static_cast<Channels*>(data);
                c->fromWorker.push(c->toWorker.pop() + 1);
            },
            &channels);
        ASSERT_EQ(thread.start().code(), 0);
    }
    channels.toWorker.push(41);
    EXPECT_EQ(channels.fromWorker.pop(), 42);
}

TEST(Thread, StartDetachedRunsTheFunction)
{
    kyThread::Queue<int> done;
    EXPECT_TRUE(kyThread::startDetached([](void* data) { static_cast<kyThread::Queue<int>*>(data)->push(7); }, &done));
    EXPECT_EQ(done.pop(), 7);
}

TEST(Thread, AnExceptionLeavingTheThreadIsReportedNotFatal)
{
    kyThread::Thread thread([](void*) { throw kyUtil::Error(5, "boom"); }, nullptr);
    ASSERT_EQ(thread.start().code(), 0);
    EXPECT_EQ(thread.wait().code(), 0);
}

#if !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
TEST(Thread, AFailedStartReportsTheReasonAndDropsTheCallbacks)
{
    // A default stack no system can map makes every thread creation fail.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, SIZE_MAX / 2), 0);
    ASSERT_EQ(pthread_setattr_default_np(&attributes), 0);
    pthread_attr_destroy(&attributes);

    Recorder recorder;
    {
        kyThread::Thread thread;
        thread.runSignal()->connect(kyRTB::bind(&recorder, &Recorder::first));
        const kyUtil::Error error = thread.start();
        EXPECT_EQ(error.code(), 1);
        EXPECT_EQ(messageOf(error).rfind("_beginthread() failed: ", 0), 0u) << messageOf(error);
        EXPECT_EQ(thread.runSignal(), nullptr);
        EXPECT_EQ(thread.wait().code(), 2);
    }
    EXPECT_FALSE(kyThread::startDetached([](void*) {}, nullptr));
    EXPECT_TRUE(recorder.calls.empty());
}
#endif

}  // namespace
