#pragma once

// The host's memory figures that size the smart-image cache's budget. The
// application installs both from its system information; an absent one
// counts as 2048 MB.

#include <cstdint>

struct SmartHostMemoryCallbacks {
    int64_t (*installedMemoryKB)() = nullptr;
    int64_t (*availableMemoryKB)() = nullptr;
};

void SmartSetHostMemoryCallbacks(const SmartHostMemoryCallbacks& callbacks);
const SmartHostMemoryCallbacks& SmartHostMemory();
