#include "paintcore/fills/band_parts.h"

#include "foundation/files/system_info.h"
#include "paintcore/convolution/blur_workers.h"
#include "paintcore/fills/pixel_page_cache.h"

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
    const size_t cpus = std::max(1u, kyOS::SystemInfo::instance().logicalCPUs());
    return int(std::min(bands, cpus));
}

void RunBands(int parts, size_t bands, const std::function<void(size_t band, int part)>& work)
{
    std::atomic<size_t> next{0};
    RunBlurParts(std::max(parts, 1), [&](int part) {
        for (size_t band = next++; band < bands; band = next++)
            work(band, part);
    });
}

}  // namespace paintcore
