// The memory manager on the small table of the tests: 12, 10, 8, 6, 4, 3 and
// 2 MB regions (45 MB at start-up) and no new region past 64 MB.

#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/manager/pcore_mem_table.h"
#include "paintcore/memory/manager/pcore_tiny_block_allocator.h"
#include "paintcore/memory/manager/tests/pcore_mem_test_support.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using pcore_mem_testing::Dump;
using pcore_mem_testing::FakePageCache;
using pcore_mem_testing::HasLine;

constexpr std::size_t MB = 1 << 20;
constexpr std::size_t kPage = 65536;

class MemoryManager : public ::testing::Test {
protected:
    void SetUp() override { PCoreMemStartupWithTable(PCoreMemTestTable()); }
    void TearDown() override { PCoreMemShutdownForTests(); }
};

bool Inside(const void* p, const void* start, std::size_t size)
{
    auto at = reinterpret_cast<std::uintptr_t>(p), from = reinterpret_cast<std::uintptr_t>(start);
    return at >= from && at < from + size;
}

// Frees through the manager; true when the block was the manager's.
bool FreeOwned(void* p)
{
    if (PCoreMemFree(p))
        return true;
    std::free(p);
    return false;
}

// Takes 64 KB pages until none is left.
std::vector<void*> TakeEveryPage()
{
    std::vector<void*> pages;
    while (void* page = PCoreMemAllocPage(false, false))
        pages.push_back(page);
    return pages;
}

TEST_F(MemoryManager, StartsWithOneRegionPerClassAndDumpsThem)
{
    std::string expected =
        "\n------------------------------------------------\n"
        "Big allocator count: 24.\n"
        "#: TSize(M)-ESize-ACount\n"
        "0: 12-65536-0/192\n1: 12d------\n"
        "2: 10-65536-0/160\n3: 10d------\n"
        "4: 8-65536-0/128\n5: 8d------\n"
        "6: 6-65536-0/96\n7: 6d------\n"
        "8: 4-65536-0/64\n9: 4d------\n10: 4d------\n11: 4d------\n12: 4d------\n"
        "13: 3-65536-0/48\n";
    for (int slot = 14; slot <= 22; ++slot)
        expected += std::to_string(slot) + ": 3d------\n";
    expected +=
        "23: 2-65536-0/32\n"
        "---Big Free Allocators is 0.\n"
        "---Fixed Big Free Allocators is 0.\n"
        "---Empty Big Allocators is 7.\n"
        "---------------Big Total Size = 45M, Used = 0B (0.00%)---------------------------------\n"
        "\n------------------------------------------------\n"
        "Tiny allocator count: 8.\n"
        "#: TSize(M)-ESize-ACount\n"
        "0: 2-32-0(0.00%)\n1: 2-128-0(0.00%)\n2: 2-512-0(0.00%)\n3: 2-1K-0(0.00%)\n"
        "4: 2-4K-0(0.00%)\n5: 2-16K-0(0.00%)\n6: 2-64K-0(0.00%)\n7: 2-256K-0(0.00%)\n"
        "---------------Tiny Size = 0B, Used = 0B(0.00%) ---------------------------------\n"
        "Succeeded to page out all blocks!\n";
    EXPECT_EQ(Dump(), expected);
}

TEST_F(MemoryManager, DumpShowsEachKindOfAllocator)
{
    FakePageCache cache;
    cache.Install();
    void* small = PCoreMemAlloc(100);
    void* tilePage = PCoreMemAllocPage(true, true);
    void* whole = PCoreMemAlloc(5 * MB);
    std::string dump = Dump();
    EXPECT_TRUE(HasLine(dump, "0: 12-#Fixed")) << dump;
    EXPECT_TRUE(HasLine(dump, "6: 6-*Frozen")) << dump;
    EXPECT_TRUE(HasLine(dump, "23: 2-*Frozen")) << dump;  // the small blocks' region
    EXPECT_TRUE(HasLine(dump, "1: 2-128-1(0.01%)$(DataPtr is non-NULL)")) << dump;
    EXPECT_TRUE(HasLine(dump, "---Fixed Big Free Allocators is 1.")) << dump;
    EXPECT_TRUE(HasLine(dump,
                        "---------------Tiny Size = 2097152B, Used = 128B(0.01%) "
                        "---------------------------------"))
        << dump;
    EXPECT_TRUE(HasLine(dump, "In Memory Page Count = 0.")) << dump;
    EXPECT_TRUE(HasLine(dump, "Swap object count = 7.")) << dump;
    EXPECT_TRUE(HasLine(dump, "There are 1 fixed allocator(s).")) << dump;
    EXPECT_TRUE(HasLine(dump, "Succeeded to page out all blocks!")) << dump;
    PCoreMemFree(small);
    PCoreMemFreeEx(tilePage, true);
    PCoreMemFree(whole);
}

// Where requests of each size go on the small table.
TEST_F(MemoryManager, RequestsGoToTheTightestRegionOrToTheHeap)
{
    struct Case {
        std::size_t size;
        std::size_t actual;
        bool pooled;
    } cases[] = {
        {0, 0, true},
        {100, 100, true},
        {262143, 262143, true},  // a 256 KB unit
        {262144, 2 * MB, true},  // a whole 2 MB region
        {2 * MB, 2 * MB, true},
        {2 * MB + MB / 2, 3 * MB, true},  // the 3 MB class
        {5 * MB, 6 * MB, true},
        {12 * MB, 12 * MB, true},           // the largest class
        {12 * MB + 1, 12 * MB + 1, false},  // beyond it: the run-time heap
    };
    for (const Case& c : cases) {
        std::size_t actual = 0;
        void* p = PCoreMemAllocBlock(c.size, &actual);
        ASSERT_NE(p, nullptr) << c.size;
        EXPECT_EQ(actual, c.actual) << c.size;
        EXPECT_EQ(FreeOwned(p), c.pooled) << c.size;
    }
}

TEST_F(MemoryManager, PagesComeFromRegionsUntilTheCapThenFromTheCache)
{
    std::vector<void*> pages = TakeEveryPage();
    // 45 MB from start-up, then one 12 MB and one 10 MB region; the next one
    // would pass 64 MB.
    EXPECT_EQ(pages.size(), 67 * MB / kPage);
    EXPECT_TRUE(HasLine(Dump(),
                        "---------------Big Total Size = 67M, Used = 70254592B (100.00%)"
                        "---------------------------------"));
    EXPECT_EQ(PCoreMemUsedBytes(), 67 * MB);
    EXPECT_EQ(PCoreMemAllocPage(true, false), nullptr);

    FakePageCache cache;
    cache.Install();
    cache.pages.push_back(pages.back());
    EXPECT_EQ(PCoreMemAllocPage(false, false), nullptr);
    EXPECT_EQ(PCoreMemAllocPage(true, false), pages.back());
    EXPECT_EQ(PCoreMemAllocPage(true, false), nullptr);
}

TEST_F(MemoryManager, NoRegionIsAddedPastTheCap)
{
    // The second 12 MB and 10 MB regions bring the total to 45 + 12 + 10 =
    // 67 MB; a second 8 MB region would pass the cap of 64 MB.
    std::vector<void*> blocks;
    for (std::size_t size : {12 * MB, 12 * MB, 10 * MB, 10 * MB, 8 * MB, 8 * MB})
        blocks.push_back(PCoreMemAlloc(size));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(FreeOwned(blocks[i])) << i;
    EXPECT_FALSE(FreeOwned(blocks[5]));
    EXPECT_TRUE(HasLine(Dump(),
                        "---------------Big Total Size = 67M, Used = 0B (0.00%)"
                        "---------------------------------"));
}

TEST_F(MemoryManager, FullClassIsEmptiedByEvacuatingItsFewestPages)
{
    FakePageCache cache;
    cache.Install();
    // The first pages come from the oldest empty region, the 12 MB one.
    for (int i = 0; i < 3; ++i)
        cache.pages.push_back(PCoreMemAllocPage(true, false));
    void* second = PCoreMemAlloc(12 * MB);  // the class's second region
    ASSERT_TRUE(cache.evacuations.empty());
    std::size_t actual = 0;
    void* emptied = PCoreMemAllocBlock(12 * MB, &actual);
    EXPECT_EQ(actual, 12 * MB);
    ASSERT_EQ(cache.evacuations.size(), 1u);
    EXPECT_EQ(cache.evacuations[0].start, emptied);
    EXPECT_EQ(cache.evacuations[0].end, static_cast<char*>(emptied) + 12 * MB);
    EXPECT_EQ(cache.evacuations[0].count, 3);
    EXPECT_TRUE(cache.pages.empty());
    EXPECT_TRUE(FreeOwned(second));
    EXPECT_TRUE(FreeOwned(emptied));
}

// An emptied region may be handed back to the system; it stays the manager's
// and serves pages again.
TEST_F(MemoryManager, EmptiedRegionServesPagesAgain)
{
    std::vector<void*> pages;
    for (int i = 0; i < 20; ++i) {
        pages.push_back(PCoreMemAllocPage(false, false));
        std::memset(pages.back(), 0xA5, kPage);
    }
    EXPECT_EQ(PCoreMemUsedBytes(), 20 * kPage);
    for (void* page : pages)
        PCoreMemFreeEx(page, false);
    EXPECT_EQ(PCoreMemUsedBytes(), 0u);
    EXPECT_TRUE(HasLine(Dump(), "0: 12-65536-0/192"));
    EXPECT_TRUE(HasLine(Dump(), "---Empty Big Allocators is 7."));

    std::vector<void*> again = TakeEveryPage();
    EXPECT_EQ(again.size(), 67 * MB / kPage);
    EXPECT_NE(std::find(again.begin(), again.end(), pages[0]), again.end());
    std::memset(pages[0], 0x5A, kPage);
}

// A region in use whose next page would be new to it waits while an emptied
// region still has pages that were written: those need no fresh memory
// from the system.
TEST_F(MemoryManager, PagesWrittenBeforeServeBeforePagesNewToARegion)
{
    // The 12 MB region filled whole, then a few pages of the 10 MB one.
    std::vector<void*> first;
    for (std::size_t i = 0; i < 12 * MB / kPage; ++i)
        first.push_back(PCoreMemAllocPage(false, false));
    void* second = PCoreMemAllocPage(false, false);
    ASSERT_FALSE(Inside(second, first[0], 12 * MB));
    for (void* page : first)
        PCoreMemFreeEx(page, false);

    std::vector<void*> again;
    for (std::size_t i = 0; i < 12 * MB / kPage; ++i)
        again.push_back(PCoreMemAllocPage(false, false));
    for (void* page : again)
        EXPECT_TRUE(Inside(page, first[0], 12 * MB)) << page;
    // Once they are used up the region in use goes on.
    void* next = PCoreMemAllocPage(false, false);
    EXPECT_EQ(static_cast<char*>(next), static_cast<char*>(second) + kPage);
}

// Bytes that the process has handed back to the system lazily (MADV_FREE);
// 0 when the system does not tell.
std::size_t LazyFreeBytes()
{
    std::FILE* rollup = std::fopen("/proc/self/smaps_rollup", "r");
    if (rollup == nullptr)
        return 0;
    char line[256];
    std::size_t kilobytes = 0;
    while (std::fgets(line, sizeof line, rollup))
        if (std::sscanf(line, "LazyFree: %zu kB", &kilobytes) == 1)
            break;
    std::fclose(rollup);
    return kilobytes * 1024;
}

// Whether every page still holds what was written into it; a free page's
// first word links the free ones, so only the rest is compared.
bool StillWritten(const std::vector<void*>& pages, unsigned char value)
{
    for (void* page : pages)
        for (std::size_t at = sizeof(void*); at < kPage; at += 4096)
            if (static_cast<unsigned char*>(page)[at] != value)
                return false;
    return true;
}

// The kernel moves pages to its lazy-free list in batches: allow for a batch
// that is still on its way.
constexpr std::size_t kLazyFreeSlack = 1 * MB;

// Whether the system reports pages handed back to it lazily: a written
// mapping of our own is handed back and looked for.
bool SystemReportsLazyFree()
{
    constexpr std::size_t size = 4 * MB;
    void* probe = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    std::memset(probe, 1, size);
    std::size_t before = LazyFreeBytes();
    madvise(probe, size, MADV_FREE);
    bool reported = LazyFreeBytes() > before;
    munmap(probe, size);
    return reported;
}

TEST_F(MemoryManager, EmptiedRegionsKeepTheirPagesUpToALimitThenGoBackOldestFirst)
{
    if (!SystemReportsLazyFree())
        GTEST_SKIP() << "the system does not report lazily freed memory";
    // The largest regions serve pages first: 12, 10, 8 and 6 MB, filled in
    // that order and written whole.
    std::vector<std::vector<void*>> regions;
    for (std::size_t size : {12 * MB, 10 * MB, 8 * MB, 6 * MB}) {
        regions.emplace_back();
        for (std::size_t i = 0; i < size / kPage; ++i) {
            regions.back().push_back(PCoreMemAllocPage(false, false));
            std::memset(regions.back().back(), 0xA5, kPage);
        }
    }
    EXPECT_EQ(PCoreMemUsedBytes(), 36 * MB);
    auto empty = [&](int region) {
        for (void* page : regions[region])
            PCoreMemFreeEx(page, false);
    };

    // 12 + 10 + 8 MB stay with the process: nothing is handed to the system,
    // and their pages hold what they held.
    std::size_t before = LazyFreeBytes();
    for (int region : {0, 1, 2})
        empty(region);
    EXPECT_LE(LazyFreeBytes(), before + kLazyFreeSlack);
    for (int region : {0, 1, 2})
        EXPECT_TRUE(StillWritten(regions[region], 0xA5)) << "region " << region;

    // A fourth would pass 32 MB: the oldest goes back, the others stay.
    empty(3);
    std::size_t afterFourth = LazyFreeBytes();
    EXPECT_GE(afterFourth + kLazyFreeSlack, before + 12 * MB);
    EXPECT_LE(afterFourth, before + 12 * MB + kLazyFreeSlack);
    for (int region : {1, 2, 3})
        EXPECT_TRUE(StillWritten(regions[region], 0xA5)) << "region " << region;
    EXPECT_EQ(PCoreMemUsedBytes(), 0u);

    // Paging everything out gives back what was kept as well.
    EXPECT_TRUE(PCoreMemPageOutAll());
    EXPECT_GE(LazyFreeBytes() + kLazyFreeSlack, before + 36 * MB);
}

TEST_F(MemoryManager, ReallocKeepsTheBlockWhileItFits)
{
    char* p = static_cast<char*>(PCoreMemAlloc(100));
    std::memcpy(p, "kept", 5);
    EXPECT_EQ(PCoreMemRealloc(p, 128), p);  // the unit holds 128 bytes
    char* moved = static_cast<char*>(PCoreMemRealloc(p, 129));
    EXPECT_NE(moved, p);
    EXPECT_STREQ(moved, "kept");
    EXPECT_EQ(PCoreMemRealloc(moved, 10), moved);  // blocks never shrink

    void* whole = PCoreMemAlloc(2 * MB + 1);
    EXPECT_EQ(PCoreMemRealloc(whole, 3 * MB), whole);
    EXPECT_TRUE(FreeOwned(whole));

    // A 64 KB page is a 64 KB block, however large its region.
    void* page = PCoreMemAllocPage(false, false);
    void* grown = PCoreMemRealloc(page, 2 * kPage);
    EXPECT_NE(grown, page);
    EXPECT_TRUE(FreeOwned(grown));

    void* fresh = PCoreMemRealloc(nullptr, 40);
    EXPECT_TRUE(FreeOwned(fresh));
    void* foreign = std::malloc(10);
    void* foreignGrown = PCoreMemRealloc(foreign, 100000);
    EXPECT_FALSE(FreeOwned(foreignGrown));
    EXPECT_TRUE(FreeOwned(moved));
}

TEST_F(MemoryManager, BlocksItDoesNotOwnAreLeftToTheCaller)
{
    void* page = PCoreMemAllocPage(false, false);
    std::size_t used = PCoreMemUsedBytes();
    EXPECT_FALSE(PCoreMemFree(nullptr));
    void* foreign = std::malloc(1000);
    EXPECT_FALSE(PCoreMemFree(foreign));
    std::free(foreign);
    PCoreMemFreeEx(std::malloc(1000), false);  // ends in free
    PCoreMemReleaseSmallPage(std::malloc(16384));
    EXPECT_EQ(PCoreMemUsedBytes(), used);
    // A pointer inside a whole region is not the block.
    char* whole = static_cast<char*>(PCoreMemAlloc(3 * MB));
    EXPECT_FALSE(PCoreMemFree(whole + 64));
    EXPECT_TRUE(PCoreMemFree(whole));
    PCoreMemFreeEx(page, false);
}

TEST_F(MemoryManager, FreezeKeepsTilePageAllocatorsReserved)
{
    void* tile = PCoreMemAllocPage(true, true);
    PCoreMemFreezeBegin();
    PCoreMemFreezeEnd();
    EXPECT_TRUE(HasLine(Dump(), "---Fixed Big Free Allocators is 1."));  // still in use

    PCoreMemFreezeBegin();
    PCoreMemFreeEx(tile, true);
    EXPECT_TRUE(HasLine(Dump(), "---Fixed Big Free Allocators is 1."));  // empty, but frozen
    EXPECT_TRUE(HasLine(Dump(), "---Empty Big Allocators is 6."));
    PCoreMemFreezeEnd();
    EXPECT_TRUE(HasLine(Dump(), "---Fixed Big Free Allocators is 0."));
    EXPECT_TRUE(HasLine(Dump(), "---Empty Big Allocators is 7."));
    PCoreMemFreezeEnd();  // unbalanced: nothing happens
}

TEST_F(MemoryManager, TilePagesShareTheirAllocator)
{
    void* first = PCoreMemAllocPage(true, true);
    void* second = PCoreMemAllocPage(true, true);
    void* ordinary = PCoreMemAllocPage(false, false);
    EXPECT_EQ(static_cast<char*>(second) - static_cast<char*>(first), static_cast<long>(kPage));
    EXPECT_FALSE(Inside(ordinary, first, 12 * MB));
    PCoreMemFreeEx(first, true);
    PCoreMemFreeEx(second, true);
    PCoreMemFreeEx(ordinary, false);
    EXPECT_EQ(PCoreMemUsedBytes(), 0u);
}

TEST_F(MemoryManager, SmallPagesComeFromTheirOwnAllocator)
{
    std::vector<void*> pages;
    for (int i = 0; i < 129; ++i)
        pages.push_back(PCoreMemAllocSmallPage());
    EXPECT_EQ(static_cast<char*>(pages[1]) - static_cast<char*>(pages[0]), 16384);
    for (void* page : pages)
        PCoreMemReleaseSmallPage(page);
    EXPECT_EQ(PCoreMemAllocSmallPage(), pages[128 - 1]);
}

TEST_F(MemoryManager, CanReserveCountsFreeRegions)
{
    EXPECT_TRUE(PCoreMemCanReserve(5 * MB, 2));  // both 6 MB regions
    EXPECT_TRUE(PCoreMemCanReserve(5 * MB, 0));
    EXPECT_FALSE(PCoreMemCanReserve(5 * MB, 6));
    EXPECT_FALSE(PCoreMemCanReserve(12 * MB + 1, 1));
    // A region is never offered for a request five times smaller.
    void* held[4];
    for (int i = 0; i < 4; ++i)
        held[i] = PCoreMemAlloc(3 * MB);  // 3 MB regions
    EXPECT_TRUE(PCoreMemCanReserve(MB, 1));
    for (void* p : held)
        EXPECT_TRUE(FreeOwned(p));
}

// Past the cap, with every region but the first 2 MB one handed out, two 2 MB
// blocks cannot be had: the one free region counts once.
TEST_F(MemoryManager, CanReserveCountsARegionOnce)
{
    std::vector<void*> held;
    for (std::size_t size : {12 * MB, 12 * MB, 10 * MB, 10 * MB, 8 * MB, 6 * MB, 4 * MB, 3 * MB})
        held.push_back(PCoreMemAlloc(size));
    EXPECT_TRUE(PCoreMemCanReserve(2 * MB, 1));
    EXPECT_FALSE(PCoreMemCanReserve(2 * MB, 2));
    for (void* p : held)
        FreeOwned(p);
}

TEST_F(MemoryManager, TinyAllocatorUsesALargerRegionWhole)
{
    std::vector<void*> held;
    for (std::size_t size : {12 * MB, 12 * MB, 10 * MB, 10 * MB, 8 * MB, 6 * MB, 4 * MB, 2 * MB})
        held.push_back(PCoreMemAlloc(size));
    // No 2 MB region is left and none may be added: the 3 MB one is used whole.
    PCoreTinyBlockAllocator tiny(2 * MB, 16384);
    void* unit = tiny.Allocate();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(tiny.TotalSize(), 3 * MB);
    EXPECT_EQ(tiny.UnitCount(), 192);
    EXPECT_TRUE(tiny.Release(unit));
    EXPECT_EQ(tiny.Region(), nullptr);  // given back with its last unit
    EXPECT_TRUE(HasLine(Dump(), "13: 3-65536-0/48"));
    for (void* p : held)
        FreeOwned(p);
}

TEST_F(MemoryManager, PageOutAllAsksTheCacheForEveryMovableRegion)
{
    FakePageCache cache;
    cache.Install();
    for (int i = 0; i < 200; ++i)  // fills the 12 MB region, spills into the next
        cache.pages.push_back(PCoreMemAllocPage(true, false));
    void* tile = PCoreMemAllocPage(true, true);
    EXPECT_TRUE(PCoreMemPageOutAll());
    EXPECT_TRUE(cache.pages.empty());
    EXPECT_EQ(PCoreMemUsedBytes(), kPage);  // the tile page stays
    PCoreMemFreeEx(tile, true);
}

TEST_F(MemoryManager, NewAndDeleteServeFromThePools)
{
    void* p = PCoreMemNew(100);
    EXPECT_TRUE(PCoreMemFree(p));
    void* q = PCoreMemNew(100);
    EXPECT_EQ(q, p);
    PCoreMemDelete(q);
    EXPECT_EQ(PCoreMemNew(100), p);
    PCoreMemDelete(p);
    PCoreMemDelete(nullptr);

    // While the bypass flag is set, both go to the run-time heap.
    bool previous = PCoreMemSetBypass(true);
    void* heap = PCoreMemNew(100);
    PCoreMemSetBypass(previous);
    EXPECT_FALSE(PCoreMemFree(heap));
    std::free(heap);
}

TEST(MemoryManagerBeforeStart, EverythingGoesToTheHeap)
{
    ASSERT_FALSE(PCoreMemIsStarted());
    std::size_t actual = 0;
    void* p = PCoreMemAllocBlock(3 << 20, &actual);
    EXPECT_EQ(actual, std::size_t(3) << 20);
    EXPECT_TRUE(PCoreMemFree(p));  // freed with free
    EXPECT_EQ(PCoreMemUsedBytes(), 0u);
    PCoreMemFreeEx(PCoreMemAllocPage(true, true), true);
    PCoreMemReleaseSmallPage(PCoreMemAllocSmallPage());
    testing::internal::CaptureStdout();
    PCoreMemDump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nPaint Core Memory Manager doesn't startup!\n");
}

}  // namespace
