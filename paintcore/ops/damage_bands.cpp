#include "paintcore/ops/damage_bands.h"

#include <algorithm>

namespace paintcore {

void DamageBands::clear()
{
    bands.clear();
    origin = 0;
    untrusted = false;
}

bool DamageBands::reach(int32_t first, int32_t last)
{
    const int64_t end = bands.empty() ? int64_t(last) + 1 : int64_t(origin) + int64_t(bands.size());
    const int64_t from = bands.empty() ? first : std::min<int64_t>(origin, first);
    const int64_t to = std::max<int64_t>(end, int64_t(last) + 1);
    if (to - from > kMaxBands) {
        distrust();
        return false;
    }
    if (!bands.empty() && from < origin)
        bands.insert(bands.begin(), size_t(origin - from), none());
    origin = int32_t(from);
    bands.resize(size_t(to - from), none());
    return true;
}

void DamageBands::boxes(std::vector<ilTile>& out) const
{
    out.clear();
    if (untrusted)
        return;
    // The joined box so far and the pixels its bands' own boxes hold.
    Band joined = none();
    int64_t held = 0;
    const auto area = [](const Band& band) {
        return (int64_t(band.x1) - band.x0 + 1) * (int64_t(band.y1) - band.y0 + 1);
    };
    const auto flush = [&] {
        if (joined.x1 >= joined.x0)
            out.emplace_back(joined.x0, joined.y0, 0, joined.x1 - joined.x0 + 1, joined.y1 - joined.y0 + 1, 1);
    };
    for (const Band& band : bands) {
        if (band.x1 < band.x0)
            continue;
        if (joined.x1 >= joined.x0) {
            Band both = joined;
            widen(both, band.x0, band.x1, band.y0, band.y1);
            // Joined while the joint box holds at most a quarter more than
            // its bands hold: one box composes faster than two of nearly its size.
            if (area(both) * 4 <= (held + area(band)) * 5) {
                joined = both;
                held += area(band);
                continue;
            }
            flush();
        }
        joined = band;
        held = area(band);
    }
    flush();
}

}  // namespace paintcore
