/*
 * Blocks come from array new, so release them with ilFreePixels.
 */
#include "paintcore/memory/image/il_pixel_memory.h"

#include <new>

void* ilAllocatePixels(std::size_t bytes) { return ::operator new[](bytes, std::nothrow); }

void ilFreePixels(void* block) { ::operator delete[](block); }
