#include "foundation/containers/container_allocation.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Blocks this size come from mmap, so glibc's count of mapped bytes shows
// whether one was given back to the run-time heap.
constexpr std::size_t mappedBlockSize = 4 << 20;

std::size_t mappedBytes() { return mallinfo2().hblkhd; }

bool heapAccountingVisible()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;  // the sanitizer's allocator bypasses glibc's statistics
#else
    return true;
#endif
}

// Records what reaches the hooks.
struct HookLog {
    std::vector<std::size_t> allocateSizes;
    std::vector<std::size_t> reallocateSizes;
    std::vector<std::ptrdiff_t> releaseSizes;
    std::vector<void*> released;
    bool releaseAnswer = true;
};
HookLog hookLog;

// Stands in for the memory manager's own storage: never from malloc, so a
// `free` of it would abort the test.
alignas(16) unsigned char hookArena[256];

void* arenaAllocate(std::size_t size)
{
    hookLog.allocateSizes.push_back(size);
    return hookArena;
}

void* arenaReallocate(void*, std::size_t size)
{
    hookLog.reallocateSizes.push_back(size);
    return hookArena;
}

bool arenaRelease(void* pointer, std::ptrdiff_t size)
{
    hookLog.released.push_back(pointer);
    hookLog.releaseSizes.push_back(size);
    return hookLog.releaseAnswer;
}

class ContainerAllocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keep the mmap threshold fixed so large blocks are always mapped.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        hookLog = {};
    }
    void TearDown() override { kyContainer::setAllocatorHooks(nullptr, nullptr, nullptr); }
};

}  // namespace

TEST_F(ContainerAllocation, WithoutHooksTheRuntimeHeapServesAndFrees)
{
    auto* block = static_cast<char*>(kyContainer::allocate(16));
    std::memcpy(block, "0123456789abcdef", 16);
    block = static_cast<char*>(kyContainer::reallocate(block, mappedBlockSize));
    EXPECT_EQ(std::memcmp(block, "0123456789abcdef", 16), 0);

    std::size_t mappedBefore = mappedBytes();
    kyContainer::deallocate(block, static_cast<std::ptrdiff_t>(mappedBlockSize));
    if (heapAccountingVisible()) {
        EXPECT_GE(mappedBefore - mappedBytes(), mappedBlockSize);
    }
}

TEST_F(ContainerAllocation, InstalledHooksReceiveEveryCall)
{
    kyContainer::setAllocatorHooks(arenaAllocate, arenaReallocate, arenaRelease);

    void* block = kyContainer::allocate(100);
    EXPECT_EQ(block, hookArena);
    EXPECT_EQ(kyContainer::reallocate(block, 200), hookArena);
    kyContainer::deallocate(block, 200);
    kyContainer::deallocate(block);

    EXPECT_EQ(hookLog.allocateSizes, std::vector<std::size_t>{100});
    EXPECT_EQ(hookLog.reallocateSizes, std::vector<std::size_t>{200});
    EXPECT_EQ(hookLog.releaseSizes, (std::vector<std::ptrdiff_t>{200, kyContainer::unknownBlockSize}));
    EXPECT_EQ(hookLog.released, (std::vector<void*>{hookArena, hookArena}));
}

TEST_F(ContainerAllocation, BlocksTheReleaseHookDeclinesGoToFree)
{
    kyContainer::setAllocatorHooks(nullptr, nullptr, arenaRelease);
    hookLog.releaseAnswer = false;

    void* block = std::malloc(mappedBlockSize);
    std::memset(block, 1, mappedBlockSize);
    std::size_t mappedBefore = mappedBytes();
    kyContainer::deallocate(block, static_cast<std::ptrdiff_t>(mappedBlockSize));

    EXPECT_EQ(hookLog.released, std::vector<void*>{block});
    if (heapAccountingVisible()) {
        EXPECT_GE(mappedBefore - mappedBytes(), mappedBlockSize);
    }
}
