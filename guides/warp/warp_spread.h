#pragma once

// How the engine shares a loop with its workers: chunks taken from a shared
// counter by this thread and by the workers that wake while it still works,
// so that a busy machine never makes it wait for a thread that has not
// begun.

#include "guides/warp/warp_engine.h"

#include "foundation/files/system_info.h"
#include "paintcore/memory/workers/worker_crew.h"

#include <algorithm>
#include <atomic>

template <class Body>
void WarpEngine::spread(size_t count, size_t chunk, const Body& body)
{
    if (count == 0 || chunk == 0)
        return;
    // Unthreaded, the loop runs whole, as one.
    if (!threaded) {
        body(size_t(0), count);
        return;
    }
    struct Work {
        const Body* body;
        size_t count, chunk;
        std::atomic<size_t> next{0};
    } work{&body, count, chunk};
    const auto job = [](void* data, int) {
        Work& w = *static_cast<Work*>(data);
        for (size_t first = w.next.fetch_add(w.chunk); first < w.count; first = w.next.fetch_add(w.chunk))
            (*w.body)(first, std::min(first + w.chunk, w.count));
    };
    const size_t chunks = (count + chunk - 1) / chunk;
    const size_t cpus = std::max<size_t>(kyOS::SystemInfo::instance().logicalCPUs(), 1);
    const size_t helpers = std::min(chunks, cpus) - 1;
    if (helpers == 0) {
        job(&work, 0);
        return;
    }
    workerCrew().RunAlongside(job, &work, static_cast<int>(helpers));
}
