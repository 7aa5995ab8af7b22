// An allocator for the kernel that refuses the n-th request from now (set
// refuse_at() to n; -1 refuses none), counting like the fixture's.
#pragma once

#include <cstddef>

#include "geometry/tests/kernel_fixture.h"

namespace kernel_test {

inline long& refuse_at()
{
    static long n = -1;
    return n;
}

inline void* refusing_alloc(size_t size)
{
    long& n = refuse_at();
    if (n == 0) {
        n = -1;
        return nullptr;
    }
    if (n > 0)
        --n;
    return counting_alloc(size);
}

}  // namespace kernel_test
