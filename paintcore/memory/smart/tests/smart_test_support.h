#pragma once

// Host memory figures that give the smart-image cache a small budget, so
// that tests drive eviction to the swap files without gigabytes of pixels.

#include "paintcore/memory/smart/smart_host_memory.h"

#include <cstdint>

namespace smart_test {

// 80 MB installed gives a 32 MB budget; 50 MB available never grows it.
inline int64_t installedKB() { return 80 * 1024; }
inline int64_t availableKB() { return 50 * 1024; }

inline void useSmallBudget()
{
    SmartHostMemoryCallbacks callbacks;
    callbacks.installedMemoryKB = &installedKB;
    callbacks.availableMemoryKB = &availableKB;
    SmartSetHostMemoryCallbacks(callbacks);
}

}  // namespace smart_test
