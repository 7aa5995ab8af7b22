#pragma once
// The payload library's allocator: every block carries a size word and a guard
// word on each side, so that a write past either end is caught when the block
// is released. Guards and size words are 64 bits wide, and data sizes are
// rounded up to 8 bytes so that the trailing guard stays aligned.
#include <cstddef>

namespace payload {

constexpr std::size_t kGuardWordBytes = 8;
// Heap bytes a block needs beyond its (rounded) data: leading guard, size, trailing guard.
constexpr std::size_t kGuardOverheadBytes = 3 * kGuardWordBytes;

// Zeroed data of at least n bytes, or nullptr when the heap is exhausted.
void* guardedAllocate(std::size_t n);
// Releases a block and answers its rounded data size (0 for nullptr). A damaged
// guard aborts the program: it means memory was corrupted.
std::size_t guardedRelease(void* data);

// Process-wide totals of what is held: heap bytes (data plus overhead) and blocks.
std::size_t guardedBytesHeld();
std::size_t guardedBlocksHeld();

}  // namespace payload
