#pragma once

// Raw allocation that falls back to the run-time heap and can be redirected
// once, at start-up, by the paint core's memory manager. Image buffers and
// codec allocations go through these calls so the manager can serve them.
//
// A block obtained here is given back through deallocate only: the release
// hook decides which blocks are its own.

#include <cstddef>

namespace kyContainer {

using AllocateHook = void* (*)(std::size_t size);
using ReallocateHook = void* (*)(void* pointer, std::size_t size);
// Returns true when the hook took the block back; false leaves it to free.
// size is unknownBlockSize when the caller does not know it.
using ReleaseHook = bool (*)(void* pointer, std::ptrdiff_t size);

constexpr std::ptrdiff_t unknownBlockSize = -1;

void* allocate(std::size_t size);
void* reallocate(void* pointer, std::size_t size);
void deallocate(void* pointer, std::ptrdiff_t size = unknownBlockSize);

// Installs all three hooks together (null restores the run-time heap for
// that call). Meant to be called once, before any other thread exists; the
// hooks themselves must be safe to call from any thread.
void setAllocatorHooks(AllocateHook allocateHook, ReallocateHook reallocateHook, ReleaseHook releaseHook);

}  // namespace kyContainer
