#pragma once

// The containers' own blocks. A request the heap refuses throws
// std::bad_alloc, as the standard library's containers do, before the
// container changes: its elements stay as they were, never a null buffer
// written through or a buffer lost to a failed reallocation.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace kyContainer {

inline void* checkedMalloc(std::size_t size)
{
    void* block = std::malloc(size);
    if (!block && size > 0)
        throw std::bad_alloc();
    return block;
}

// On refusal the old block is still the caller's, unchanged.
inline void* checkedRealloc(void* block, std::size_t size)
{
    void* moved = std::realloc(block, size);
    if (!moved && size > 0)
        throw std::bad_alloc();
    return moved;
}

}  // namespace kyContainer
