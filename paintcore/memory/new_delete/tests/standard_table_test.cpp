// The manager on the program's table: 200, 100, 50, 25, 10, 5 and 2 MB
// regions, 392 MB taken at start-up.

#include "paintcore/memory/manager/tests/pcore_mem_test_support.h"
#include "paintcore/memory/new_delete/tests/manager_start.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using pcore_mem_testing::Dump;
using pcore_mem_testing::HasLine;

// Checks the limits of the standard table from outside, using the size that PCoreMemAllocBlock
// reports and the answer of FreeOwned, which releases a block either way and tells a pooled one
// from a heap one. The two start-up tests need a manager that hasn't started yet and skip
// otherwise, while the fixture's tests start it or accept it if it already runs on this table.
// Since the manager outlives each test, every block is given back before the test ends.
constexpr std::size_t MB = 1 << 20;

class StandardTable : public ::testing::Test {
protected:
    void SetUp() override { QM_START_MEMORY_MANAGER_ON(PCoreMemStandardTable()); }
};

// Frees through the manager; true when the block was the manager's.
bool FreeOwned(void* p)
{
    if (PCoreMemFree(p))
        return true;
    std::free(p);
    return false;
}

std::size_t ResidentBytes()
{
    // The first two fields of statm are the total and the resident size, both in pages, hence the
    // multiplication by the page size. A file that can't be opened or parsed yields 0.
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST(StandardTableStartup, ReservesSevenRegionsWithoutTouchingThem)
{
    if (PCoreMemIsStarted())
        GTEST_SKIP() << "the manager has started in this process";
    std::size_t before = ResidentBytes();
    PCoreMemStartupWithTable(PCoreMemStandardTable());
    // Reserved memory becomes resident only when it is touched, so taking 392 MB must add less
    // than 16 MB here.
    EXPECT_LT(ResidentBytes(), before + 16 * MB);
    std::string dump = Dump();
    EXPECT_TRUE(HasLine(dump, "Big allocator count: 24.")) << dump;
    // The last figure is the number of 64 KB units in the region: 200 MB / 65536 = 3200, and 32
    // for a 2 MB region.
    EXPECT_TRUE(HasLine(dump, "0: 200-65536-0/3200")) << dump;
    // Both forms are accepted because a small-block allocator may already have taken this region,
    // which then shows as frozen.
    EXPECT_TRUE(HasLine(dump, "23: 2-65536-0/32") || HasLine(dump, "23: 2-*Frozen")) << dump;
    EXPECT_TRUE(dump.find("Big Total Size = 392M") != std::string::npos) << dump;
}

// The program's own start-up serves from the pools, except in sanitizer
// builds, where every block stays on the run-time heap.
TEST(ProgramStartup, PoolsOrRunTimeHeap)
{
    if (PCoreMemIsStarted())
        GTEST_SKIP() << "the manager has started in this process";
    PCoreMemStartup();
    EXPECT_TRUE(PCoreMemIsStarted());
    void* page = PCoreMemAllocPage(false, false);
#if defined(QM_SANITIZER_BUILD)
    // The manager counts as started in this build too, but the page came from the heap, so no
    // bytes are in use and the dump reports no start-up.
    EXPECT_EQ(PCoreMemUsedBytes(), 0u);
    EXPECT_EQ(Dump(), "\nPaint Core Memory Manager doesn't startup!\n");
#else
    EXPECT_EQ(PCoreMemUsedBytes(), 65536u);
#endif
    PCoreMemFreeEx(page, false);
}

TEST_F(StandardTable, LargestClassTakesExactly200MB)
{
    std::size_t actual = 0;
    void* largest = PCoreMemAllocBlock(200 * MB, &actual);
    EXPECT_EQ(actual, 200 * MB);
    EXPECT_TRUE(FreeOwned(largest));
    // One byte more than the largest region goes to the run-time heap, and the reported size is
    // then exactly the request.
    void* beyond = PCoreMemAllocBlock(200 * MB + 1, &actual);
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(actual, 200 * MB + 1);
    EXPECT_FALSE(FreeOwned(beyond));
}

TEST_F(StandardTable, SmallUnitsEndBelow256KB)
{
    std::size_t actual = 0;
    void* unit = PCoreMemAllocBlock(262143, &actual);
    EXPECT_EQ(actual, 262143u);
    // The unit has 262144 bytes although 262143 were reported, so growing by one byte leaves it in
    // place. A fresh request for 262144 takes a whole 2 MB region instead.
    EXPECT_EQ(PCoreMemRealloc(unit, 262144), unit);  // a 256 KB unit
    void* region = PCoreMemAllocBlock(262144, &actual);
    EXPECT_EQ(actual, 2 * MB);
    EXPECT_TRUE(FreeOwned(region));
    EXPECT_TRUE(FreeOwned(unit));
}

TEST_F(StandardTable, WholeRegionsReportTheirSize)
{
    std::size_t actual = 0;
    // 3 MB doesn't fit a 2 MB region, so the next size up, 5 MB, is handed out whole.
    void* fiveMB = PCoreMemAllocBlock(3 * MB, &actual);
    EXPECT_EQ(actual, 5 * MB);
    void* twoMB = PCoreMemAllocBlock(2 * MB, &actual);
    EXPECT_EQ(actual, 2 * MB);
    EXPECT_TRUE(FreeOwned(fiveMB));
    EXPECT_TRUE(FreeOwned(twoMB));
}

TEST_F(StandardTable, RequestNeverTakesARegionFiveTimesItsSize)
{
    std::size_t actual = 0;
    void* first = PCoreMemAllocBlock(11 * MB, &actual);
    EXPECT_EQ(actual, 25 * MB);
    EXPECT_TRUE(FreeOwned(first));

    std::vector<void*> held;
    // These four blocks use up the 25 and 50 MB regions. The next size for 11 MB would be 100 MB,
    // which is more than 5 * 11 = 55 MB, so the request goes to the heap.
    for (std::size_t size : {25 * MB, 25 * MB, 50 * MB, 50 * MB})
        held.push_back(PCoreMemAllocBlock(size, &actual));
    void* eleven = PCoreMemAllocBlock(11 * MB, &actual);
    EXPECT_EQ(actual, 11 * MB);
    EXPECT_FALSE(FreeOwned(eleven));  // the run-time heap's, not a 100 MB region
    for (void* p : held)
        EXPECT_TRUE(FreeOwned(p));
}

}  // namespace
