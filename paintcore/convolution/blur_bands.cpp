/*
 * Splits an image's height into row bands and picks their number from image size, blur radius and
 * processor count.
 */
#include "paintcore/convolution/blur_bands.h"

#include "foundation/files/system_info.h"

#include <algorithm>
#include <cstdint>

namespace paintcore {

std::vector<BlurBand> BlurBands(int height, int count)
{
    const int bands = std::max(1, std::min(count, height));
    std::vector<BlurBand> result;
    result.reserve(size_t(bands));
    // Each band ends where the next begins, so no row is lost or repeated: height 10 in 3 bands
    // gives 0-3, 3-6, 6-10. The 64-bit product cannot overflow.
    for (int i = 0; i < bands; ++i)
        result.push_back({int(int64_t(height) * i / bands), int(int64_t(height) * (i + 1) / bands)});
    return result;
}

int BlurBandCount(const PixelPlane& plane, int radius)
{
    constexpr size_t kWorthThreads = size_t(1) << 20;
    if (plane.Bytes() < kWorthThreads)
        return 1;
    const int shortest = std::max(64, 4 * std::max(radius, 0));
    const int cpus = int(std::max(1u, kyOS::SystemInfo::instance().logicalCPUs()));
    return std::max(1, std::min(cpus, plane.height / shortest));
}

}  // namespace paintcore
