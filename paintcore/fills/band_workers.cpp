#include "paintcore/fills/band_workers.h"

#include "foundation/files/system_info.h"
#include "foundation/threads/thread.h"
#include "paintcore/fills/pixel_page_cache.h"

#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace paintcore {

std::vector<RowBand> PageRowBands(int32_t top, int32_t end)
{
    std::vector<RowBand> bands;
    for (int32_t y = top; y < end;) {
        const int32_t bandEnd = std::min(end, (y & ~(PixelPageCache::kPageSize - 1)) + PixelPageCache::kPageSize);
        bands.push_back(RowBand{y, bandEnd});
        y = bandEnd;
    }
    return bands;
}

int BandParts(size_t bands, size_t pixels)
{
    constexpr size_t kWorthThreads = size_t(1) << 20;
    if (pixels < kWorthThreads || bands < 2)
        return 1;
    const unsigned machine = std::max(1u, kyOS::SystemInfo::instance().logicalCPUs());
    // On a machine with half again as much work waiting as it has
    // processors, a band's thread is taken off its processor for longer than
    // the whole pass takes on one, and the pass waits for it: the work stays
    // on the calling thread.
    double load = 0.0;
    if (getloadavg(&load, 1) == 1 && load > 1.5 * double(machine))
        return 1;
    // The processors this process may run on, where it is kept to fewer
    // than the machine has: more threads than that only wait for each other.
    size_t cpus = machine;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        cpus = std::min(cpus, size_t(CPU_COUNT(&allowed)));
    // Past four the passes, bound by memory, gain little against the fill's
    // growth, which stays on one thread, and every thread more is one more
    // that a busy machine may keep a band waiting on.
    constexpr size_t kMostParts = 4;
    return int(std::min(std::min(bands, cpus), kMostParts));
}

// The current pass in one word: its number, how many bands it has and the
// next band to take, so that one compare-and-swap both finds the pass still
// running and takes a band of it.
namespace {

constexpr int kBandBits = 24;
constexpr uint64_t kBandMask = (uint64_t(1) << kBandBits) - 1;

uint64_t Ticket(uint64_t pass, size_t bands, size_t next)
{
    return pass << (2 * kBandBits) | uint64_t(bands) << kBandBits | uint64_t(next);
}
size_t BandsOf(uint64_t ticket) { return size_t((ticket >> kBandBits) & kBandMask); }
size_t NextOf(uint64_t ticket) { return size_t(ticket & kBandMask); }

}  // namespace

struct BandWorkers::Shared {
    std::mutex lock;
    std::condition_variable wake, done;
    std::atomic<uint64_t> ticket{0};
    // Written before the pass's ticket and read only by a thread that took
    // a band of it: they do not change until all its bands are done.
    const std::function<void(size_t, int)>* work = nullptr;
    std::atomic<size_t> finished{0};
    uint64_t pass = 0;  // under the lock, for the threads' sleep
    bool stopping = false;
    // Set once a pass has waited on the threads for longer than the caller
    // worked on it: the machine is keeping them from running, and the passes
    // left run on the calling thread alone.
    bool alone = false;

    // A thread's hold on the state it shares: the last one out, or the
    // workers, lets it go.
    struct Helper {
        std::shared_ptr<Shared> shared;
        int part;
    };
    int helpers = 0;

    // Takes the next band of the running pass, if one is left.
    bool Take(uint64_t& taken)
    {
        uint64_t t = ticket.load(std::memory_order_acquire);
        while (NextOf(t) < BandsOf(t))
            if (ticket.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
                taken = t;
                return true;
            }
        return false;
    }
    // Works on bands while any is left.
    void WorkOn(int part)
    {
        for (uint64_t t = 0; Take(t);) {
            (*work)(NextOf(t), part);
            if (finished.fetch_add(1, std::memory_order_acq_rel) + 1 == BandsOf(t)) {
                const std::lock_guard<std::mutex> hold(lock);
                done.notify_all();
            }
        }
    }
    static void Loop(void* data)
    {
        const std::unique_ptr<Helper> helper(static_cast<Helper*>(data));
        Shared& shared = *helper->shared;
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> hold(shared.lock);
                shared.wake.wait(hold, [&] { return shared.stopping || shared.pass != seen; });
                if (shared.stopping)
                    return;
                seen = shared.pass;
            }
            shared.WorkOn(helper->part);
        }
    }
};

BandWorkers::BandWorkers() = default;

// The threads are told to stop and left to end on their own: on a busy
// machine a sleeping thread may not run for a while, and the fill does not
// wait for it.
BandWorkers::~BandWorkers()
{
    if (!shared)
        return;
    {
        const std::lock_guard<std::mutex> hold(shared->lock);
        shared->stopping = true;
    }
    shared->wake.notify_all();
}

int BandWorkers::Parts(size_t bands, size_t pixels)
{
    const int parts = BandParts(bands, pixels);
    if (parts <= 1)
        return 1;
    if (!shared) {
        shared = std::make_shared<Shared>();
        for (int i = 1; i < parts; ++i) {
            auto* helper = new Shared::Helper{shared, i};
            // A thread that cannot be started leaves its share to the others.
            if (!kyThread::startDetached(&Shared::Loop, helper)) {
                delete helper;
                break;
            }
            ++shared->helpers;
        }
    }
    return shared->helpers + 1;
}

void BandWorkers::Run(int parts, size_t bands, const std::function<void(size_t band, int part)>& work)
{
    // The threads' part numbers are those Parts counted.
    if (bands < 2 || !shared || shared->alone || parts != shared->helpers + 1 || parts <= 1) {
        for (size_t band = 0; band < bands; ++band)
            work(band, 0);
        return;
    }
    Shared& s = *shared;
    s.work = &work;
    s.finished.store(0, std::memory_order_relaxed);
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        ++s.pass;
        s.ticket.store(Ticket(s.pass, bands, 0), std::memory_order_release);
    }
    s.wake.notify_all();
    const auto start = std::chrono::steady_clock::now();
    s.WorkOn(0);
    const auto worked = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> hold(s.lock);
    s.done.wait(hold, [&] { return s.finished.load(std::memory_order_acquire) == bands; });
    if (std::chrono::steady_clock::now() - worked > worked - start)
        s.alone = true;
}

}  // namespace paintcore
