#pragma once
// Blocks for the small recorded events. A pen sample costs one event, so
// the blocks of released events are kept in a free list per size and per
// thread and handed out again, instead of going through the general
// allocator each time. Large events, and every event in a sanitizer build
// (so that the sanitizer sees each block), come from operator new.
#include <cstddef>

void* allocateEventBlock(std::size_t size);
void releaseEventBlock(void* block, std::size_t size);
