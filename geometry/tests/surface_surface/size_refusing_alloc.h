// An allocator for the kernel that refuses every request of one size
// (set refused_size(); 0 refuses none), counting like the fixture's: all
// records of one kind refused wherever they are made, where refusing one
// would only be made good by a search that finds the same point again.
#pragma once

#include <cstddef>

#include "geometry/tests/kernel_fixture.h"

namespace kernel_test {

inline size_t& refused_size()
{
    static size_t n = 0;
    return n;
}

inline void* size_refusing_alloc(size_t size)
{
    return size && size == refused_size() ? nullptr : counting_alloc(size);
}

}  // namespace kernel_test
