/*
 * Sends each call to its installed hook, or to the C heap while that hook is null.
 */
#include "foundation/containers/container_allocation.h"

#include <cstdlib>

namespace kyContainer {

namespace {

// Written once during start-up and only read afterwards, so plain pointers
// need no synchronisation.
AllocateHook allocateHook = nullptr;
ReallocateHook reallocateHook = nullptr;
ReleaseHook releaseHook = nullptr;

}  // namespace

void* allocate(std::size_t size) { return allocateHook ? allocateHook(size) : std::malloc(size); }

void* reallocate(void* pointer, std::size_t size)
{
    return reallocateHook ? reallocateHook(pointer, size) : std::realloc(pointer, size);
}

void deallocate(void* pointer, std::ptrdiff_t size)
{
    if (pointer == nullptr)
        return;
    // The hook is asked first, because only it can recognise its blocks. A block it declines, such
    // as one allocated before the hooks were set, goes to std::free.
    if (releaseHook && releaseHook(pointer, size))
        return;
    std::free(pointer);
}

void setAllocatorHooks(AllocateHook allocate, ReallocateHook reallocate, ReleaseHook release)
{
    allocateHook = allocate;
    reallocateHook = reallocate;
    releaseHook = release;
}

}  // namespace kyContainer
