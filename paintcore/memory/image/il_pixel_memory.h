#pragma once

// Temporary pixel blocks of the image operations. One place to allocate them,
// so that the paint core's memory manager can take them over; a request that
// cannot be met gives null, never an exception.

#include <cstddef>

void* ilAllocatePixels(std::size_t bytes);
void ilFreePixels(void* block);
