#include "paintcore/memory/workers/worker_crew.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace paintcore {

namespace {

kyUtil::Error startThread(kyThread::Thread& thread) { return thread.start(); }

std::atomic<WorkerCrew::Starter> starter{startThread};

// The job under way in one word, so that one compare-and-swap both finds it
// still open and short of threads and joins it: its number, whether threads
// may still join it, how many crew threads it wants, how many have joined
// it and how many of their runs are under way (10 bits each: no job wants
// more than kMostWanted threads).
constexpr uint64_t kOpen = uint64_t(1) << 31;
constexpr int kCountBits = 10;
constexpr uint64_t kRuns = (uint64_t(1) << kCountBits) - 1;
constexpr uint64_t kOneJoin = uint64_t(1) << kCountBits;
constexpr int kWantedShift = 2 * kCountBits;
constexpr uint64_t kMostWanted = kRuns;
uint64_t NumberOf(uint64_t state) { return state >> 32; }
uint64_t JoinedOf(uint64_t state) { return (state >> kCountBits) & kRuns; }
uint64_t WantedOf(uint64_t state) { return (state >> kWantedShift) & kRuns; }

// How long a thread watches for the next job before it sleeps, in rounds of
// a short pause each; every few rounds it yields, so that on a busy machine
// the watching takes no processor another thread wants.
constexpr int kWatchRounds = 4096;
constexpr int kStepWatchRounds = 8 * kWatchRounds;
constexpr int kRoundsPerYield = 16;

inline void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Watches `until` for a while; true as soon as it holds.
template <class Until>
bool Watch(const Until& until, int rounds = kWatchRounds)
{
    for (int round = 0; round < rounds; ++round) {
        if (until())
            return true;
        if (round % kRoundsPerYield == kRoundsPerYield - 1)
            sched_yield();
        else
            Pause();
    }
    return until();
}

}  // namespace

struct WorkerCrew::Shared {
    std::atomic<uint64_t> state{0};
    // Written before the job's number is published and read only by a
    // thread that joined it: they do not change until every run is over.
    Job job = nullptr;
    void* data = nullptr;
    std::atomic<bool> stopping{false};
    int watchRounds;

    // Each thread sleeps on a bed of its own, so that the threads a job
    // wakes start together instead of taking one lock in turn.
    struct Bed {
        std::mutex lock;
        std::condition_variable wake;
        bool woken = false;  // under the bed's lock
    };
    std::unique_ptr<Bed[]> beds;

    std::mutex lock;
    std::condition_variable finished;
    std::vector<int> asleep;  // the seats whose threads sleep, under the lock

    Shared(int helpers, int rounds) : watchRounds(rounds), beds(new Bed[std::size_t(std::max(helpers, 0))])
    {
        asleep.reserve(std::size_t(std::max(helpers, 0)));
    }

    static void Rouse(Bed& bed)
    {
        {
            const std::lock_guard<std::mutex> hold(bed.lock);
            bed.woken = true;
        }
        bed.wake.notify_one();
    }

    // A thread's hold on the state it shares: the last one out, or the
    // crew, lets it go.
    struct Seat {
        std::shared_ptr<Shared> shared;
        int seat;
    };

    static void Entry(void* data)
    {
        const std::unique_ptr<Seat> seat(static_cast<Seat*>(data));
        seat->shared->Loop(seat->seat);
    }

    void Loop(int seat)
    {
        Bed& bed = beds[std::size_t(seat - 1)];
        uint64_t seen = 0;
        for (;;) {
            const auto next = [&] {
                return stopping.load(std::memory_order_acquire) ||
                       NumberOf(state.load(std::memory_order_acquire)) != seen;
            };
            if (!Watch(next, watchRounds)) {
                bool sleeps = false;
                {
                    const std::lock_guard<std::mutex> hold(lock);
                    if (!next()) {
                        asleep.push_back(seat);
                        sleeps = true;
                    }
                }
                if (sleeps) {
                    // Woken by a job that wants this thread, or by the
                    // crew's end; taken off the list by whoever woke it.
                    std::unique_lock<std::mutex> hold(bed.lock);
                    bed.wake.wait(hold, [&bed] { return bed.woken; });
                    bed.woken = false;
                }
            }
            if (stopping.load(std::memory_order_acquire))
                return;
            // Joins whichever job is open now and wants another thread; one
            // already closed is over without this thread, and one that has
            // had its threads would only hand this one nothing to do.
            uint64_t s = state.load(std::memory_order_acquire);
            bool joined = false;
            while ((s & kOpen) != 0 && JoinedOf(s) < WantedOf(s) && !joined)
                joined = state.compare_exchange_weak(s, s + kOneJoin + 1, std::memory_order_acq_rel,
                                                     std::memory_order_acquire);
            seen = NumberOf(s);
            if (!joined)
                continue;
            job(data, seat);
            const uint64_t left = state.fetch_sub(1, std::memory_order_acq_rel) - 1;
            if ((left & (kOpen | kRuns)) == 0) {
                const std::lock_guard<std::mutex> hold(lock);
                finished.notify_one();
            }
        }
    }
};

WorkerCrew::WorkerCrew(int helpers, LongWait longWait, Watching watching)
    : shared(std::make_shared<Shared>(helpers, watching == Watching::AcrossSteps ? kStepWatchRounds : kWatchRounds)),
      longWait(longWait)
{
    for (int i = 0; i < helpers; ++i) {
        auto* seat = new Shared::Seat{shared, size + 1};
        // Dropped once started, the thread runs on detached.
        kyThread::Thread thread(&Shared::Entry, seat);
        if (StartThread(thread).code() != 0) {
            // A thread that cannot be started leaves its share to the others.
            delete seat;
            continue;
        }
        ++size;
    }
}

WorkerCrew::~WorkerCrew()
{
    shared->stopping.store(true, std::memory_order_release);
    const std::lock_guard<std::mutex> hold(shared->lock);
    for (const int seat : shared->asleep)
        Shared::Rouse(shared->beds[std::size_t(seat - 1)]);
    shared->asleep.clear();
}

void WorkerCrew::RunAlongside(Job job, void* data, int helpers)
{
    if (helpers <= 0 || size == 0 || alone) {
        job(data, 0);
        return;
    }
    Shared& s = *shared;
    s.job = job;
    s.data = data;
    const uint64_t number = NumberOf(s.state.load(std::memory_order_relaxed)) + 1;
    const uint64_t most = std::min<uint64_t>(uint64_t(std::min(helpers, size)), kMostWanted);
    s.state.store(number << 32 | kOpen | most << kWantedShift, std::memory_order_release);
    {
        // Threads still watching join by themselves; as many sleepers are
        // woken as the job wants beyond them.
        const std::lock_guard<std::mutex> hold(s.lock);
        const int sleepers = int(s.asleep.size());
        const int wanted = std::min(std::min(helpers, size) - (size - sleepers), sleepers);
        for (int i = 0; i < wanted; ++i) {
            Shared::Rouse(s.beds[std::size_t(s.asleep.back() - 1)]);
            s.asleep.pop_back();
        }
    }
    const auto start = std::chrono::steady_clock::now();
    job(data, 0);
    const auto worked = std::chrono::steady_clock::now();
    const auto over = [&s] { return (s.state.load(std::memory_order_acquire) & kRuns) == 0; };
    if ((s.state.fetch_and(~kOpen, std::memory_order_acq_rel) & kRuns) != 0 && !Watch(over)) {
        std::unique_lock<std::mutex> hold(s.lock);
        s.finished.wait(hold, over);
    }
    if (longWait == LongWait::StayAlone && std::chrono::steady_clock::now() - worked > worked - start)
        alone = true;
}

kyUtil::Error WorkerCrew::StartThread(kyThread::Thread& thread) { return starter.load()(thread); }

void WorkerCrew::SetThreadStarter(Starter s) { starter.store(s ? s : startThread); }

}  // namespace paintcore
