// Test fixture for the geometry kernel: starts the kernel and counts every
// block that goes through the memory hooks, so that each test ends with as
// many frees as allocations.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "geometry/ag_kernel.h"

namespace kernel_test {

inline long& live_allocations()
{
    static long count = 0;
    return count;
}

inline long& total_allocations()
{
    static long count = 0;
    return count;
}

inline void* counting_alloc(size_t size)
{
    ++live_allocations();
    ++total_allocations();
    return std::malloc(size ? size : 1);
}

inline void counting_free(void** p, size_t)
{
    if (p && *p) {
        --live_allocations();
        std::free(*p);
        *p = nullptr;
    }
}

// The suite is built twice: once with the kernel's pools on (its default)
// and once with them off; both runs must give the same results.
inline bool pools_on()
{
#ifdef QM_AG_POOLS_OFF
    return false;
#else
    return true;
#endif
}

}  // namespace kernel_test

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ag_init();
        kernel_test::live_allocations() = 0;
        kernel_test::total_allocations() = 0;
        ag_set_mem_fns(kernel_test::counting_alloc, kernel_test::counting_free);
        if (!kernel_test::pools_on())
            ag_set_bs_pool(nullptr, nullptr);
    }
    void TearDown() override
    {
        ag_cleanup();  // pooled records go back to the allocator here
        ag_set_mem_fns(nullptr, nullptr);
        ag_g1_check_on();  // its default, which some tests switch off
        EXPECT_EQ(kernel_test::live_allocations(), 0) << "blocks allocated but never freed";
    }
};
