#include "paintcore/memory/smart_transform/kept_render_crew.h"

#include "foundation/files/system_info.h"
#include "paintcore/memory/workers/worker_crew.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<bool> shared{true};
// A flag rather than a mutex: a render that meets it taken, even on the
// thread that holds it, goes its own way instead of waiting.
std::atomic<bool> taken{false};

// A preview's renders come once a step, the view's compose between them.
paintcore::WorkerCrew& keptCrew()
{
    static paintcore::WorkerCrew crew(
        static_cast<int>(std::max<unsigned>(kyOS::SystemInfo::instance().logicalCPUs(), 1u)) - 1,
        paintcore::WorkerCrew::LongWait::ShareAgain, paintcore::WorkerCrew::Watching::AcrossSteps);
    return crew;
}

}  // namespace

KeptRenderCrew::KeptRenderCrew()
{
    bool expected = false;
    if (shared.load(std::memory_order_relaxed) && taken.compare_exchange_strong(expected, true))
        crew = &keptCrew();
}

KeptRenderCrew::~KeptRenderCrew()
{
    if (crew)
        taken.store(false, std::memory_order_release);
}

bool KeptRenderCrew::setShared(bool on) { return shared.exchange(on); }
