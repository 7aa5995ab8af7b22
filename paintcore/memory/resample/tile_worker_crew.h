#pragma once

// Worker threads that stay up between the tile-by-tile draws of one begun
// shader, so that a mesh handed over in many batches starts its threads
// once instead of once a batch. The shader stops them when it ends.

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
    // Runs job(data) on every crew thread and on the caller at once and
    // returns when all of them have finished. One call at a time.
    void RunOnAll(Job job, void* data);

private:
    static void Entry(void* self);
    void Loop();

    std::mutex lock;
    std::condition_variable wake, finished;
    Job job = nullptr;
    void* data = nullptr;
    uint64_t generation = 0;
    int running = 0;
    bool stopping = false;
    std::vector<std::unique_ptr<kyThread::Thread>> threads;
};

}  // namespace paintcore
