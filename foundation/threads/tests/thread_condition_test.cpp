// Condition time-outs on the program clock, and the blocking queue.
#include "foundation/threads/thread_condition.h"
#include "foundation/core/program_clock.h"
#include "foundation/threads/thread.h"
#include "foundation/threads/thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <vector>

#include <pthread.h>
#include <sched.h>

namespace {

// One thread waiting on a condition with a given time-out. It tells the test
// when it is inside the wait (it gives the mutex up only there) and records
// the program time at which the wait returned.
struct Waiter {
    kyThread::Condition condition;
    kyUtil::TimeValue timeout;
    bool waiting = false;  // guarded by the condition's mutex
    std::atomic<bool> returned{false};
    std::atomic<kyOS::ClockNanoseconds> returnedAt{0};
    std::atomic<bool> heldMutexOnReturn{false};
    kyThread::Thread thread{&Waiter::run, this};

    explicit Waiter(kyUtil::TimeValue t) : timeout(t)
    {
        EXPECT_EQ(thread.start().code(), 0);
        waitUntilInside();
    }
    ~Waiter() { thread.wait(); }

    static void run(void* data)
    {
        auto* self = static_cast<Waiter*>(data);
        kyThread::Mutex& mutex = self->condition.mutexOf();
        mutex.lock();
        self->waiting = true;
        self->condition.wait(self->timeout);
        self->returnedAt = kyOS::clockNow();
        // Unlocking a mutex one does not hold fails.
        self->heldMutexOnReturn = pthread_mutex_unlock(mutex.native()) == 0;
        self->returned = true;
    }

    void waitUntilInside()
    {
        for (;;) {
            condition.mutexOf().lock();
            const bool inside = waiting;
            condition.mutexOf().unlock();
            if (inside)
                return;
            sched_yield();
        }
    }
};

TEST(Condition, TimeOutsRunOnTheProgramClock)
{
    struct Case {
        kyUtil::TimeValue timeout;
        kyOS::ClockNanoseconds milliseconds;
    };
    const Case cases[] = {
        {{2, 0}, 2000},
        {{1, 500000}, 1500},
        {{0, 1000}, 1},
        {{0, 1999}, 1},
    };
    for (const Case& c : cases) {
        kyOS::ScopedManualClock clock(1000 * kyOS::nanosecondsPerSecond);
        const kyOS::ClockNanoseconds start = kyOS::clockNow();
        Waiter waiter(c.timeout);
        while (!waiter.returned)
            clock.advanceMilliseconds(1);
        EXPECT_GE(waiter.returnedAt - start, c.milliseconds * kyOS::nanosecondsPerMillisecond)
            << c.timeout.seconds << " s " << c.timeout.microseconds << " us";
        EXPECT_TRUE(waiter.heldMutexOnReturn);
    }
}

TEST(Condition, LessThanAMillisecondReturnsAtOnceHoldingTheMutex)
{
    for (bool manual : {false, true}) {
        kyOS::ManualClock manualClock;
        kyOS::ClockSource* previous = kyOS::replaceProgramClock(manual ? &manualClock : nullptr);
        for (int microseconds : {1, 500, 999}) {
            kyThread::Condition condition;
            condition.mutexOf().lock();
            condition.wait(kyUtil::TimeValue(0, microseconds));
            EXPECT_EQ(pthread_mutex_unlock(condition.mutexOf().native()), 0);
        }
        kyOS::replaceProgramClock(previous);
    }
}

TEST(Condition, NoTimeOutWaitsForASignalNotForTheClock)
{
    kyOS::ScopedManualClock clock;
    Waiter waiter(kyUtil::TimeValue(0, 0));
    clock.advanceMilliseconds(3600 * 1000);
    waiter.waitUntilInside();
    waiter.condition.mutexOf().lock();
    EXPECT_FALSE(waiter.returned);
    waiter.condition.signal();
    waiter.condition.mutexOf().unlock();
    while (!waiter.returned)
        sched_yield();
    EXPECT_TRUE(waiter.heldMutexOnReturn);
}

TEST(Condition, BroadcastWakesEveryWaiter)
{
    kyThread::Condition condition;
    struct Shared {
        kyThread::Condition* condition;
        int inside = 0;
        bool go = false;
    } shared{&condition};
    auto body = [](void* data) {
        auto* s = static_cast<Shared*>(data);
        s->condition->mutexOf().lock();
        ++s->inside;
        while (!s->go)
            s->condition->wait(kyUtil::TimeValue(0, 0));
        s->condition->mutexOf().unlock();
    };
    std::vector<kyThread::Thread*> threads;
    for (int i = 0; i < 3; ++i) {
        threads.push_back(new kyThread::Thread(body, &shared));
        ASSERT_EQ(threads.back()->start().code(), 0);
    }
    for (;;) {
        condition.mutexOf().lock();
        const bool allInside = shared.inside == 3;
        if (allInside)
            shared.go = true;
        condition.mutexOf().unlock();
        if (allInside)
            break;
        sched_yield();
    }
    condition.broadcast();
    for (kyThread::Thread* thread : threads) {
        EXPECT_EQ(thread->wait().code(), 0);
        delete thread;
    }
}

TEST(Queue, PopBlocksUntilThePushAndItemsLeaveInOrder)
{
    kyThread::Queue<int> queue;
    for (int i = 1; i <= 5; ++i)
        queue.push(i);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(queue.pop(), i);

    struct Shared {
        kyThread::Queue<int> requests;
        kyThread::Queue<int> answers;
    } shared;
    kyThread::Thread consumer(
        [](void* data) {
            auto* s = static_cast<Shared*>(data);
            s->answers.push(s->requests.pop());
        },
        &shared);
    ASSERT_EQ(consumer.start().code(), 0);
    shared.requests.push(17);
    EXPECT_EQ(shared.answers.pop(), 17);
    EXPECT_EQ(consumer.wait().code(), 0);
}

TEST(Queue, ManyProducersAndConsumersKeepEachProducersOrder)
{
    constexpr int producers = 4;
    constexpr int consumers = 4;
    constexpr int perProducer = 2000;
    struct Shared {
        kyThread::Queue<int> queue;
        std::atomic<int> producerIds{0};
        std::vector<std::vector<int>> received{consumers};
        std::atomic<int> consumerIds{0};
    } shared;

    auto produce = [](void* data) {
        auto* s = static_cast<Shared*>(data);
        const int id = s->producerIds++;
        for (int i = 0; i < perProducer; ++i)
            s->queue.push(id * perProducer + i);
    };
    auto consume = [](void* data) {
        auto* s = static_cast<Shared*>(data);
        std::vector<int>& mine = s->received[s->consumerIds++];
        for (int item; (item = s->queue.pop()) >= 0;)
            mine.push_back(item);
    };
    std::vector<kyThread::Thread*> threads;
    for (int i = 0; i < consumers; ++i)
        threads.push_back(new kyThread::Thread(consume, &shared));
    for (int i = 0; i < producers; ++i)
        threads.push_back(new kyThread::Thread(produce, &shared));
    for (kyThread::Thread* thread : threads)
        ASSERT_EQ(thread->start().code(), 0);
    for (int i = consumers; i < consumers + producers; ++i)
        EXPECT_EQ(threads[i]->wait().code(), 0);
    for (int i = 0; i < consumers; ++i)
        shared.queue.push(-1);
    for (int i = 0; i < consumers; ++i)
        EXPECT_EQ(threads[i]->wait().code(), 0);
    for (kyThread::Thread* thread : threads)
        delete thread;

    std::set<int> all;
    for (const std::vector<int>& got : shared.received) {
        std::vector<int> lastOf(producers, -1);
        for (int item : got) {
            const int producer = item / perProducer;
            EXPECT_GT(item, lastOf[producer]) << "a consumer saw a producer's items out of order";
            lastOf[producer] = item;
            all.insert(item);
        }
    }
    EXPECT_EQ(all.size(), static_cast<size_t>(producers * perProducer));
}

}  // namespace
