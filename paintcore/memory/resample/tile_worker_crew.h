#pragma once

// Worker threads that stay up between the tile-by-tile draws of one begun
// shader, so that a mesh handed over in many batches starts its threads
// once instead of once a batch. The shader stops them when it ends.
//
// On a busy machine a woken thread may not run for a while: a job is shared
// only with the threads that start it while the caller still works on it,
// so the caller never waits for a thread that has not begun.

#include "foundation/threads/thread.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace paintcore {

class TileWorkerCrew {
public:
    using Job = void (*)(void* data);

    // Up to `helpers` threads; fewer when some cannot be started (see
    // Resample4Thread::Start, which tests replace).
    explicit TileWorkerCrew(int helpers);
    // Stops and joins every thread.
    ~TileWorkerCrew();
    TileWorkerCrew(const TileWorkerCrew&) = delete;
    TileWorkerCrew& operator=(const TileWorkerCrew&) = delete;

    int Size() const { return static_cast<int>(threads.size()); }
    // Runs job(data) on the caller and on up to `helpers` crew threads that
    // start it before the caller's own run has returned, and returns when
    // every run that started has finished. The job must finish the whole
    // work however many runs share it (threads take work from a shared
    // counter). One call at a time.
    void RunAlongside(Job job, void* data, int helpers);

private:
    static void Entry(void* self);
    void Loop();

    std::mutex lock;
    std::condition_variable wake, finished;
    Job job = nullptr;
    void* data = nullptr;
    uint64_t generation = 0;
    // Whether threads may still join the current job, and how many runs
    // of it are under way on crew threads.
    bool open = false;
    int joined = 0;
    bool stopping = false;
    std::vector<std::unique_ptr<kyThread::Thread>> threads;
};

}  // namespace paintcore
