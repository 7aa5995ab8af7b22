/*
 * Cuts rows into page-aligned bands and shares them out among threads. Parts settles the thread
 * count and starts the crew, so it comes before Run; without a crew, Run does all bands on the
 * calling thread. Threads draw band numbers from one atomic counter, so a band goes to a single
 * thread.
 */
#include "paintcore/fills/band_parts.h"

#include "foundation/files/system_info.h"
#include "paintcore/fills/pixel_page_cache.h"
#include "paintcore/memory/resample/tile_worker_crew.h"

#include <algorithm>
#include <atomic>

namespace paintcore {

std::vector<RowBand> PageRowBands(int32_t top, int32_t end)
{
    std::vector<RowBand> bands;
    for (int32_t y = top; y < end;) {
        // The mask needs a power-of-two page size. It rounds down for negative rows too, so a
        // first band starting inside a page ends at that page's edge.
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
    const size_t cpus = std::max(1u, kyOS::SystemInfo::instance().logicalCPUs());
    return int(std::min(bands, cpus));
}

BandWorkers::BandWorkers() = default;
BandWorkers::~BandWorkers() = default;

int BandWorkers::Parts(size_t bands, size_t pixels)
{
    const int parts = BandParts(bands, pixels);
    if (parts <= 1)
        return 1;
    // The first pass worth sharing fixes the crew's size. If it starts two threads, a later pass
    // worth eight parts still gets three.
    if (!crew)
        crew = std::make_unique<TileWorkerCrew>(parts - 1);
    return std::min(parts, crew->Size() + 1);
}

namespace {

struct BandJob {
    const std::function<void(size_t, int)>* work;
    size_t bands;
    int most;
    std::atomic<size_t> next{0};
    std::atomic<int> parts{0};

    static void Run(void* data)
    {
        BandJob& job = *static_cast<BandJob*>(data);
        const int part = job.parts++;
        // A thread that joins beyond the parts asked for leaves the bands
        // to the others.
        if (part >= job.most)
            return;
        // Each thread's last draw runs past the end and stops it.
        for (size_t band = job.next++; band < job.bands; band = job.next++)
            (*job.work)(band, part);
    }
};

}  // namespace

void BandWorkers::Run(int parts, size_t bands, const std::function<void(size_t band, int part)>& work)
{
    // The job lives on this stack frame, so no thread may still use it once Run returns.
    BandJob job;
    job.work = &work;
    job.bands = bands;
    job.most = std::max(parts, 1);
    // Each run of the job takes the next part number: the calling thread's
    // and those of the threads that join it.
    if (parts <= 1 || !crew || crew->Size() == 0)
        BandJob::Run(&job);
    else
        crew->RunAlongside(&BandJob::Run, &job, std::min(parts, crew->Size() + 1) - 1);
}

}  // namespace paintcore
