#include "paintcore/memory/manager/pcore_mem_block_allocator.h"
#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/manager/pcore_tiny_block_allocator.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kRegion = 2 << 20;
constexpr std::size_t kUnit = 16384;

struct Region {
    void* data = std::aligned_alloc(65536, kRegion);
    ~Region() { std::free(data); }
    char* at(std::size_t offset) const { return static_cast<char*>(data) + offset; }
};

TEST(BlockAllocator, HandsOutEveryUnitOnceThenNothing)
{
    Region region;
    PCoreMemBlockAllocator allocator(region.data, kRegion, kUnit);
    EXPECT_EQ(allocator.UnitCount(), 128);
    std::vector<void*> units;
    for (int i = 0; i < 128; ++i) {
        void* unit = allocator.Allocate();
        ASSERT_EQ(unit, region.at(i * kUnit)) << i;
        units.push_back(unit);
    }
    EXPECT_TRUE(allocator.IsFull());
    EXPECT_EQ(allocator.Allocate(), nullptr);
    EXPECT_EQ(allocator.FreeCount(), 0);
    for (void* unit : units)
        EXPECT_TRUE(allocator.Release(unit));
    EXPECT_EQ(allocator.UsedCount(), 0);
    EXPECT_EQ(allocator.FreeCount(), 128);
}

// A unit handed out before, released or forgotten by a rebuilt list, may be
// had without one new to the region; the first new one is refused.
TEST(BlockAllocator, TouchedUnitsAreTheOnesHandedOutBefore)
{
    Region region;
    PCoreMemBlockAllocator allocator(region.data, kRegion, kUnit);
    EXPECT_EQ(allocator.AllocateTouched(), nullptr);
    void* first = allocator.Allocate();
    void* second = allocator.Allocate();
    EXPECT_EQ(allocator.AllocateTouched(), nullptr);
    ASSERT_TRUE(allocator.Release(first));
    EXPECT_EQ(allocator.AllocateTouched(), first);
    EXPECT_EQ(allocator.AllocateTouched(), nullptr);

    ASSERT_TRUE(allocator.Release(first));
    ASSERT_TRUE(allocator.Release(second));
    allocator.BuildFreeList();
    EXPECT_EQ(allocator.AllocateTouched(), region.at(0));
    EXPECT_EQ(allocator.AllocateTouched(), region.at(kUnit));
    EXPECT_EQ(allocator.AllocateTouched(), nullptr);
    EXPECT_EQ(allocator.Allocate(), region.at(2 * kUnit));
}

TEST(BlockAllocator, ContainsItsRegionOnly)
{
    Region region;
    PCoreMemBlockAllocator allocator(region.data, kRegion, kUnit);
    EXPECT_TRUE(allocator.Contains(region.at(0)));
    EXPECT_TRUE(allocator.Contains(region.at(kRegion - 1)));
    EXPECT_FALSE(allocator.Contains(region.at(kRegion)));
    EXPECT_FALSE(allocator.Contains(region.at(0) - 1));
    EXPECT_FALSE(allocator.Contains(nullptr));
    EXPECT_FALSE(allocator.Release(region.at(kRegion)));
    EXPECT_EQ(allocator.FreeCount(), 128);
}

// Released units come back last in, first out, and keep their whole address
// in the link (regions of this size lie above 4 GB on 64-bit Linux).
TEST(BlockAllocator, ReleasedUnitsComeBackFirstWithTheirFullAddress)
{
    Region region;
    PCoreMemBlockAllocator allocator(region.data, kRegion, kUnit);
    void* a = allocator.Allocate();
    void* b = allocator.Allocate();
    void* c = allocator.Allocate();
    ASSERT_TRUE(allocator.Release(a));
    ASSERT_TRUE(allocator.Release(c));
    EXPECT_EQ(allocator.Allocate(), c);
    EXPECT_EQ(allocator.Allocate(), a);
    EXPECT_EQ(allocator.Allocate(), region.at(3 * kUnit));
    EXPECT_NE(b, nullptr);
    if (reinterpret_cast<std::uintptr_t>(region.data) <= UINT32_MAX)
        GTEST_SKIP() << "region below 4 GB: the link width is not exercised";
}

TEST(BlockAllocator, UnitsHoldAtLeastALink)
{
    Region region;
    PCoreMemBlockAllocator allocator(region.data, 64, 1);
    EXPECT_EQ(allocator.UnitSize(), sizeof(void*));
    EXPECT_EQ(allocator.UnitCount(), static_cast<int>(64 / sizeof(void*)));
}

TEST(BlockAllocator, WholeBlockTakesEveryUnitAndGivesThemBack)
{
    Region region;
    PCoreMemBlockAllocator allocator(region.data, kRegion, kUnit);
    allocator.Allocate();
    allocator.SetWholeBlock(true);
    EXPECT_TRUE(allocator.IsWholeBlock());
    EXPECT_TRUE(allocator.IsBusy());
    EXPECT_EQ(allocator.Allocate(), nullptr);
    allocator.SetWholeBlock(false);
    EXPECT_FALSE(allocator.IsBusy());
    EXPECT_EQ(allocator.UsedCount(), 0);
    EXPECT_EQ(allocator.FreeCount(), 128);
    EXPECT_EQ(allocator.Allocate(), region.at(0));
}

// The written extent bounds every unit handed out since it was last taken,
// across rebuilds of the free list: a region emptied, kept and reused for
// fewer units still reports what it held before.
TEST(BlockAllocator, WrittenExtentCoversEveryUnitHandedOutSinceItWasTaken)
{
    Region region;
    PCoreMemBlockAllocator allocator(region.data, kRegion, kUnit);
    // Its earlier owner may have written the region anywhere.
    EXPECT_EQ(allocator.TakeWrittenExtent(), kRegion);

    std::vector<void*> units;
    for (int i = 0; i < 5; ++i)
        units.push_back(allocator.Allocate());
    EXPECT_EQ(allocator.WrittenExtent(), 5 * kUnit);
    for (void* unit : units)
        allocator.Release(unit);
    allocator.BuildFreeList();
    void* again = allocator.Allocate();
    EXPECT_EQ(again, region.at(0));
    EXPECT_EQ(allocator.WrittenExtent(), 5 * kUnit);  // kept across the rebuild
    allocator.Release(again);
    allocator.BuildFreeList();
    EXPECT_EQ(allocator.TakeWrittenExtent(), 5 * kUnit);
    EXPECT_EQ(allocator.WrittenExtent(), 0u);

    allocator.Release(allocator.Allocate());
    EXPECT_EQ(allocator.TakeWrittenExtent(), kUnit);

    // A region handed out whole may have been written anywhere.
    allocator.SetWholeBlock(true);
    allocator.SetWholeBlock(false);
    EXPECT_EQ(allocator.TakeWrittenExtent(), kRegion);
}

// The region is reserved but may not be read or written: building and
// rebuilding the free list must not touch it.
TEST(BlockAllocator, BuildingTheFreeListTouchesNoPage)
{
    void* region = mmap(nullptr, kRegion, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(region, MAP_FAILED);
    {
        PCoreMemBlockAllocator allocator(region, kRegion, 65536);
        allocator.SetWholeBlock(true);
        allocator.SetWholeBlock(false);
        allocator.BuildFreeList();
        EXPECT_EQ(allocator.FreeCount(), 32);
        EXPECT_EQ(allocator.Allocate(), region);
    }
    munmap(region, kRegion);
}

// Before the memory manager starts, tiny-block allocators take their regions
// from the run-time heap.
TEST(TinyBlockAllocator, ChainsASuccessorWhenFull)
{
    PCoreTinyBlockAllocator::SetRegionSource(&PCoreMemTinyRegionSource());
    PCoreTinyBlockAllocator head(kRegion, kUnit);
    EXPECT_EQ(head.Region(), nullptr);
    std::vector<void*> units;
    for (int i = 0; i < 128; ++i)
        units.push_back(head.Allocate());
    EXPECT_EQ(head.Successor(), nullptr);
    void* chained = head.Allocate();
    ASSERT_NE(head.Successor(), nullptr);
    EXPECT_TRUE(head.Successor()->Contains(chained));
    EXPECT_TRUE(head.Contains(chained));

    EXPECT_TRUE(head.Release(chained));
    EXPECT_EQ(head.Successor()->Region(), nullptr);
    void* again = head.Allocate();
    EXPECT_NE(head.Successor()->Region(), nullptr);
    EXPECT_TRUE(head.Release(again));
    for (void* unit : units)
        EXPECT_TRUE(head.Release(unit));
    // The head did not keep its region: it gave it back with its last unit.
    EXPECT_EQ(head.Region(), nullptr);
    delete head.Successor();
}

TEST(TinyBlockAllocator, EmptiedAllocatorMovesToTheEndOfTheChain)
{
    PCoreTinyBlockAllocator::SetRegionSource(&PCoreMemTinyRegionSource());
    PCoreTinyBlockAllocator head(kRegion, kUnit);
    head.SetKeepRegion(true);
    std::vector<void*> units;
    for (int i = 0; i < 3 * 128; ++i)
        units.push_back(head.Allocate());
    PCoreTinyBlockAllocator* second = head.Successor();
    ASSERT_NE(second, nullptr);
    PCoreTinyBlockAllocator* third = second->Successor();
    ASSERT_NE(third, nullptr);
    for (int i = 128; i < 256; ++i)
        ASSERT_TRUE(head.Release(units[i]));
    EXPECT_EQ(second->Region(), nullptr);
    EXPECT_EQ(head.Successor(), third);
    EXPECT_EQ(third->Successor(), second);
    EXPECT_EQ(second->Successor(), nullptr);

    // The next unit past the full ones takes a new region for the waiting one.
    void* unit = head.Allocate();
    EXPECT_TRUE(second->Contains(unit));
    EXPECT_TRUE(head.Release(unit));
    for (int i = 0; i < 128; ++i)
        ASSERT_TRUE(head.Release(units[i]));
    for (int i = 256; i < 384; ++i)
        ASSERT_TRUE(head.Release(units[i]));
    EXPECT_NE(head.Region(), nullptr);
    int outside = 0;
    EXPECT_FALSE(head.Release(&outside));
    std::free(head.Region());
    delete second;
    delete third;
}

}  // namespace
