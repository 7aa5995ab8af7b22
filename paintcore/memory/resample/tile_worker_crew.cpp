/*
 * Shares one job at a time between a caller and parked threads. The caller publishes it under the
 * lock with a new generation number, wakes threads and runs it too, then closes it and waits for
 * the runs that joined.
 */
#include "paintcore/memory/resample/tile_worker_crew.h"

#include "paintcore/memory/resample/resample4_thread.h"

namespace paintcore {

TileWorkerCrew::TileWorkerCrew(int helpers)
{
    threads.reserve(static_cast<size_t>(helpers > 0 ? helpers : 0));
    for (int i = 0; i < helpers; ++i) {
        auto thread = std::make_unique<kyThread::Thread>(&TileWorkerCrew::Entry, this);
        if (Resample4Thread::Start(*thread).code() == 0)
            threads.push_back(std::move(thread));
    }
}

TileWorkerCrew::~TileWorkerCrew()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    wake.notify_all();
    // Every thread here was started and is joined once, the case in which
    // wait cannot fail.
    for (std::unique_ptr<kyThread::Thread>& thread : threads)
        thread->wait();
}

void TileWorkerCrew::RunAlongside(Job j, void* d, int helpers)
{
    {
        std::lock_guard<std::mutex> hold(lock);
        job = j;
        data = d;
        open = true;
        ++generation;
    }
    if (helpers >= Size())
        wake.notify_all();
    else
        for (int i = 0; i < helpers; ++i)
            wake.notify_one();
    j(d);
    std::unique_lock<std::mutex> hold(lock);
    // Closing under the lock fixes the set of runs: a thread that wakes later goes back to
    // waiting, so joined can only fall from here.
    open = false;
    finished.wait(hold, [this] { return joined == 0; });
}

void TileWorkerCrew::Entry(void* self) { static_cast<TileWorkerCrew*>(self)->Loop(); }

void TileWorkerCrew::Loop()
{
    uint64_t seen = 0;
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        // Comparing generations keeps a thread from taking the same job twice, and lets one that
        // was not waiting at the notify still see the new job.
        wake.wait(hold, [&] { return stopping || generation != seen; });
        if (stopping)
            return;
        seen = generation;
        // Too late: the caller has finished this job without us.
        if (!open)
            continue;
        // Counted before the lock is released, so the caller cannot see zero and return while this
        // run still uses data.
        ++joined;
        const Job j = job;
        void* const d = data;
        hold.unlock();
        j(d);
        hold.lock();
        if (--joined == 0 && !open)
            finished.notify_one();
    }
}

}  // namespace paintcore
