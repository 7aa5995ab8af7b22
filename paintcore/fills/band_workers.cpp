#include "paintcore/fills/band_workers.h"

#include "foundation/files/system_info.h"
#include "paintcore/fills/pixel_page_cache.h"

#include <sched.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>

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

BandWorkers::BandWorkers() = default;
BandWorkers::~BandWorkers() = default;

int BandWorkers::Parts(size_t bands, size_t pixels)
{
    const int parts = BandParts(bands, pixels);
    if (parts <= 1)
        return 1;
    // A fill's passes follow one another within one operation: one that
    // waited long on its threads says the machine keeps them from running
    // for the rest of it.
    if (!crew)
        crew = std::make_unique<WorkerCrew>(parts - 1, WorkerCrew::LongWait::StayAlone);
    return crew->Size() + 1;
}

void BandWorkers::Run(int parts, size_t bands, const std::function<void(size_t band, int part)>& work)
{
    // The crew's seats are the part numbers Parts counted.
    if (bands < 2 || !crew || parts != crew->Size() + 1 || parts <= 1) {
        for (size_t band = 0; band < bands; ++band)
            work(band, 0);
        return;
    }
    struct Pass {
        const std::function<void(size_t, int)>* work;
        size_t bands;
        std::atomic<size_t> next{0};
    } pass{&work, bands};
    crew->RunAlongside(
        [](void* data, int seat) {
            Pass& p = *static_cast<Pass*>(data);
            for (size_t band; (band = p.next.fetch_add(1, std::memory_order_relaxed)) < p.bands;)
                (*p.work)(band, seat);
        },
        &pass, parts - 1);
}

}  // namespace paintcore
