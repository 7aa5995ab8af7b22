#include "paintcore/layers/compose_bands.h"

#include "foundation/files/system_info.h"

#include <sched.h>

#include <algorithm>
#include <atomic>

namespace paintcore {

namespace {

std::atomic<ComposeBands::Use> g_use{ComposeBands::Use::WhereLarge};

// A view copy is bound by memory, but a transform's commit still gains a
// few per cent from eight threads over four.
constexpr int kMostParts = 8;
// Below about a quarter of a million pixels a copy takes less time than
// waking a thread does.
constexpr size_t kWorthThreads = size_t(1) << 18;

// The processors this process may run on.
size_t UsableProcessors()
{
    size_t cpus = std::max(1u, kyOS::SystemInfo::instance().logicalCPUs());
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        cpus = std::min(cpus, size_t(CPU_COUNT(&allowed)));
    return cpus;
}

}  // namespace

ComposeBands::Use ComposeBands::SetUse(Use use) { return g_use.exchange(use); }

bool ComposeBands::MayShare(size_t pixels) const
{
    const Use use = g_use.load(std::memory_order_relaxed);
    return use == Use::Always || (use == Use::WhereLarge && pixels >= kWorthThreads);
}

int ComposeBands::Parts(size_t bands, size_t pixels)
{
    if (bands < 2 || !MayShare(pixels))
        return 1;
    const Use use = g_use.load(std::memory_order_relaxed);
    // A busy machine does not keep the compose waiting: the crew shares a
    // copy only with the threads that start on it while the caller still
    // works on it.
    const size_t most = use == Use::Always ? size_t(kMostParts) : std::min(size_t(kMostParts), UsableProcessors());
    const int parts = int(std::min(bands, most));
    if (parts <= 1)
        return 1;
    // The frames of one operation are unrelated jobs for the crew: one
    // that waited long on its threads says little about the next. It has
    // no more threads than the processors can run, as an idle one still
    // watches for work a while after each job.
    if (!crew)
        crew = std::make_unique<WorkerCrew>(int(most) - 1, WorkerCrew::LongWait::ShareAgain);
    return std::min(parts, crew->Size() + 1);
}

void ComposeBands::Run(int parts, size_t bands, const std::function<void(size_t band)>& work)
{
    struct Pass {
        const std::function<void(size_t)>* work;
        size_t bands;
        std::atomic<size_t> next{0};
    } pass{&work, bands};
    const auto take = [](void* data, int) {
        Pass& p = *static_cast<Pass*>(data);
        for (size_t band; (band = p.next.fetch_add(1, std::memory_order_relaxed)) < p.bands;)
            (*p.work)(band);
    };
    if (parts <= 1 || !crew) {
        take(&pass, 0);
        return;
    }
    crew->RunAlongside(take, &pass, parts - 1);
}

}  // namespace paintcore
