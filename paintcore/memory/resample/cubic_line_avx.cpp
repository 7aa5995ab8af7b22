// The AVX form of the cubic line and batch. The loop's template is read under the AVX
// target so that its instantiation here is compiled for it; everything it
// includes was read before, on the baseline.
#include "paintcore/memory/image/processor_features.h"
#include "paintcore/memory/resample/cubic_block.h"
#include "paintcore/memory/resample/cubic_block_avx.h"
#include "paintcore/memory/resample/cubic_samples.h"
#include "paintcore/memory/resample/resample_filter.h"
#include "paintcore/memory/resample/tile_window.h"

#include <algorithm>

#ifdef __SSE2__

QM_AVX_CODE_BEGIN

#include "paintcore/memory/resample/cubic_line.h"

namespace paintcore {

void ResampleFilter::SampleCubicLineAvx(uint32_t* out, int count, double u, double v, double du, double dv) const
{
    sampleCubicWith<CubicWordsAvx>(LineOfSamples{out, u, v, du, dv, {}}, count);
}

void ResampleFilter::SampleCubicBatchAvx(const PixelSample* samples, int count) const
{
    // A run of samples is placed and weighted four at a time before its
    // blocks are weighed: each sample's long chain of dependent operations
    // then starts from loaded weights, and more samples are under way at
    // once.
    CubicPlaces places;
    for (int first = 0; first < count; first += CubicPlaces::kCount) {
        const int n = std::min(CubicPlaces::kCount, count - first);
        PlaceCubicSamplesAvx(samples + first, n, places);
        sampleCubicWith<CubicWordsAvx>(PlacedSamples{samples + first, &places}, n);
    }
}

}  // namespace paintcore

QM_AVX_CODE_END

#endif
