/*
 * Keeps one program-wide copy of the callbacks; readers get a reference and see later
 * replacements.
 */
#include "paintcore/memory/smart/smart_host_memory.h"

namespace {
SmartHostMemoryCallbacks gCallbacks;
}

void SmartSetHostMemoryCallbacks(const SmartHostMemoryCallbacks& callbacks) { gCallbacks = callbacks; }

const SmartHostMemoryCallbacks& SmartHostMemory() { return gCallbacks; }
