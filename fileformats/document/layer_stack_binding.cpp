/*
 * Holds the process-wide layer stack binding, unowned, and the limits on document size and layer
 * position.
 */
#include "fileformats/document/layer_stack_binding.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
std::atomic<kyLayerStackBinding*> g_binding{nullptr};
}

kyLayerStackBinding* layerStackBinding() { return g_binding.load(std::memory_order_acquire); }

void setLayerStackBinding(kyLayerStackBinding* binding) { g_binding.store(binding, std::memory_order_release); }

bool documentSizeAllowed(long long width, long long height)
{
    // 30000 x 1365 passes, 30000 x 1366 does not. The side checks come first, so the product
    // cannot overflow.
    return width > 0 && height > 0 && width <= 30000 && height <= 30000 && width * height <= 40960000;
}

std::string documentSizeRefusal(long long width, long long height)
{
    return "too large: " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels (a document has at most 30000 pixels a side and 40960000 in all)";
}

int pinnedLayerPosition(double value)
{
    constexpr double kMaxLayerPosition = double(1 << 24);
    // Clamping would let NaN through, and its conversion to int is undefined.
    if (std::isnan(value))
        return 0;
    return int(std::clamp(value, -kMaxLayerPosition, kMaxLayerPosition));
}
