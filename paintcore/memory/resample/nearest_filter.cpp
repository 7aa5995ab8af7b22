#include "paintcore/memory/resample/resample_filters.h"

#include <cmath>

namespace paintcore {

void NearestFilter::SampleChannel(uint8_t& out, double x, double y) const
{
    out = byteAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

void NearestFilter::SamplePixel(uint32_t& out, double x, double y) const
{
    out = wordAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

}  // namespace paintcore
