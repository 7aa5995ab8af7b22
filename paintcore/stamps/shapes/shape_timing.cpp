/*
 * Times shape rendering from two counter readings taken at construction: one moves forward at
 * every lap, the other stays put for the total.
 */
#include "paintcore/stamps/shapes/shape_timing.h"

#include "foundation/core/stopwatch.h"
#include "paintcore/host/paint_core_host.h"

namespace paintcore {
namespace {

// The host's diagnostic mode that prints shape timings.
constexpr int kTimingDiagnostics = 8302;

}  // namespace

bool ShapeTiming::Wanted() { return PaintCoreHostCallbacks::current().debugSwitch() == kTimingDiagnostics; }

ShapeTiming::ShapeTiming() : start(kyOS::performanceCounter()), lapStart(start) {}

double ShapeTiming::Lap()
{
    // A single reading ends this lap and starts the next, so no time falls between laps.
    const std::int64_t now = kyOS::performanceCounter();
    const double seconds = kyOS::counterSpanSeconds(lapStart, now);
    lapStart = now;
    return seconds;
}

double ShapeTiming::Total() const { return kyOS::counterSpanSeconds(start, kyOS::performanceCounter()); }

double ShapeTiming::CyclesPerPixel(double seconds, int width, int height)
{
    // Multiplying as doubles avoids int overflow, and an empty area gives 0 instead of a division
    // by zero. 0.001 s over 1000 x 1000 pixels gives 1.7.
    const double pixels = double(width) * double(height);
    return pixels > 0 ? seconds * kReferenceHz / pixels : 0.0;
}

}  // namespace paintcore
