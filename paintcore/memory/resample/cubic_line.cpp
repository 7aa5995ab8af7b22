/*
 * Picks at run time which form of the cubic loop samples a line or a batch. Both entry points read
 * one process-wide switch on each call. When it is on they hand over to the AVX form; otherwise
 * they run the shared loop with the baseline weigher chosen at compile time.
 */
#include "paintcore/memory/resample/cubic_line.h"
#include "paintcore/memory/resample/cubic_samples.h"

#include "paintcore/memory/image/processor_features.h"

#include <atomic>

namespace paintcore {

namespace {

#ifdef __SSE2__
struct KeptSse2Words {
    // Lives as long as the weigher, which the loop makes once per call, so it carries over from
    // sample to sample.
    KeptCubicWords kept;
    uint32_t Word(int x, int y, const uint32_t* const rows[4], const double wx[4], const double wy[4])
    {
        return CubicSumsToWordSse2(kept.Weigh(x, y, rows, wx, wy));
    }
};
using BaselineWords = KeptSse2Words;
#else
struct PlainWords {
    uint32_t Word(int, int, const uint32_t* const rows[4], const double wx[4], const double wy[4])
    {
        return WeighCubicBlock(wx, wy, rows);
    }
};
using BaselineWords = PlainWords;
#endif

std::atomic<bool>& avxLines()
{
    static std::atomic<bool> on(ProcessorHasAvx());
    return on;
}

}  // namespace

bool ResampleFilter::UsesAvxCubicLines() { return avxLines().load(std::memory_order_relaxed); }

bool ResampleFilter::SetAvxCubicLines(bool on)
{
    // Turning the switch on without AVX is refused and leaves it unchanged, as the AVX code could
    // not run there.
    if (on && !ProcessorHasAvx())
        return false;
    avxLines().store(on, std::memory_order_relaxed);
    return true;
}

void ResampleFilter::SampleCubicLine(uint32_t* out, int count, double u, double v, double du, double dv) const
{
#ifdef __SSE2__
    if (UsesAvxCubicLines()) {
        SampleCubicLineAvx(out, count, u, v, du, dv);
        return;
    }
#endif
    sampleCubicWith<BaselineWords>(LineOfSamples{out, u, v, du, dv, {}}, count);
}

void ResampleFilter::SampleCubicBatch(const PixelSample* samples, int count) const
{
#ifdef __SSE2__
    if (UsesAvxCubicLines()) {
        SampleCubicBatchAvx(samples, count);
        return;
    }
#endif
    sampleCubicWith<BaselineWords>(BatchOfSamples{samples, {}}, count);
}

}  // namespace paintcore
