#include "tools/brush/drag_threshold.h"

#include <map>

int dragThresholdForScale(float displayScale)
{
    // Keyed by the scale times 100, truncated; filled on first request.
    static std::map<int, int> cache;
    const int key = int(double(displayScale) * 100.0);
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    const int distance = int(double(displayScale) * 16.0 + 0.5);
    cache.emplace(key, distance);
    return distance;
}
