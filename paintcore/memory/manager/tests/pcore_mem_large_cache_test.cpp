// Large blocks lent to the threads that allocate them: served to their lender
// again and to nobody else, freed from any thread, and given back when their
// thread ends or when the manager needs or counts its memory.

#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/manager/pcore_mem_table.h"
#include "paintcore/memory/manager/tests/pcore_mem_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using pcore_mem_testing::Dump;
using pcore_mem_testing::HasLine;

constexpr std::size_t MB = 1 << 20;

class LentBlocks : public ::testing::Test {
protected:
    void SetUp() override { PCoreMemStartupWithTable(PCoreMemTestTable()); }
    void TearDown() override { PCoreMemShutdownForTests(); }
};

// A thread that runs `first`, waits until resumed, then runs `then` and ends.
class PausedThread {
public:
    template <typename First, typename Then>
    PausedThread(First first, Then then)
        : thread([this, first, then] {
              first();
              paused.set_value();
              resumed.get_future().wait();
              then();
          })
    {
        paused.get_future().wait();
    }
    void Finish()
    {
        resumed.set_value();
        thread.join();
    }

private:
    std::promise<void> paused, resumed;
    std::thread thread;
};

TEST_F(LentBlocks, AFreedBlockServesItsLenderAgainWithTheSameKind)
{
    struct Case {
        std::size_t first, second, actual;
    } cases[] = {
        {20000, 65536, 65536},     // 64 KB units
        {200000, 70000, 70000},    // 256 KB units
        {262144, MB + 1, 2 * MB},  // whole 2 MB regions
        {MB + MB / 2, 300000, 2 * MB},
    };
    for (const Case& c : cases) {
        std::size_t actual = 0;
        void* p = PCoreMemAllocBlock(c.first, &actual);
        ASSERT_TRUE(PCoreMemFree(p));
        EXPECT_EQ(PCoreMemAllocBlock(c.second, &actual), p) << c.first;
        EXPECT_EQ(actual, c.actual) << c.first;
        EXPECT_TRUE(PCoreMemFree(p));
    }
}

TEST_F(LentBlocks, ABlockFreeWithItsLenderGoesToNoOtherThread)
{
    void* lent = nullptr;
    void* again = nullptr;
    PausedThread lender([&] { PCoreMemDelete(lent = PCoreMemNew(200000)); }, [&] { again = PCoreMemNew(100000); });
    void* other = PCoreMemNew(200000);
    EXPECT_NE(other, lent);
    lender.Finish();
    EXPECT_EQ(again, lent);
    PCoreMemDelete(again);
    PCoreMemDelete(other);
}

TEST_F(LentBlocks, DeletedOnAnotherThreadItReturnsToItsLender)
{
    void* lent = nullptr;
    void* again = nullptr;
    PausedThread lender([&] { lent = PCoreMemNew(30000); },
                        [&] {
                            again = PCoreMemNew(40000);
                            PCoreMemDelete(again);
                        });
    PCoreMemDelete(lent);  // through the lock, into the lender's cache
    void* other = PCoreMemNew(30000);
    EXPECT_NE(other, lent);
    EXPECT_TRUE(HasLine(Dump(), "6: 2-64K-1(3.12%)$(DataPtr is non-NULL)"));  // the other one
    lender.Finish();
    EXPECT_EQ(again, lent);
    PCoreMemDelete(other);
    EXPECT_TRUE(HasLine(Dump(), "6: 2-64K-0(0.00%)$(DataPtr is non-NULL)"));
}

TEST_F(LentBlocks, AnEndingThreadGivesItsFreeBlocksBackAndLendsNoneStillInUse)
{
    void* kept = nullptr;
    std::thread([&] {
        PCoreMemDelete(PCoreMemNew(100000));
        kept = PCoreMemNew(100000);
        PCoreMemDelete(PCoreMemNew(500000));
    }).join();
    EXPECT_TRUE(HasLine(Dump(), "7: 2-256K-1(12.50%)$(DataPtr is non-NULL)"));
    PCoreMemDelete(kept);  // an ordinary block now
    EXPECT_TRUE(HasLine(Dump(), "7: 2-256K-0(0.00%)$(DataPtr is non-NULL)"));
}

TEST_F(LentBlocks, AFreeLentRegionIsTakenBackBeforeANewRegionIsMade)
{
    void* region = nullptr;
    PausedThread lender([&] { PCoreMemFree(region = PCoreMemAlloc(300000)); }, [] {});
    std::size_t actual = 0;
    void* block = PCoreMemAllocBlock(2 * MB, &actual);
    EXPECT_EQ(block, region);
    EXPECT_TRUE(PCoreMemFree(block));
    lender.Finish();
}

TEST_F(LentBlocks, CanReserveCountsAFreeLentRegion)
{
    // Past the cap with every region but the first 2 MB one handed out (as in
    // CanReserveCountsARegionOnce); that one is lent to a waiting thread.
    std::vector<void*> held;
    for (std::size_t size : {12 * MB, 12 * MB, 10 * MB, 10 * MB, 8 * MB, 6 * MB, 4 * MB, 3 * MB})
        held.push_back(PCoreMemAlloc(size));
    PausedThread lender([] { PCoreMemFree(PCoreMemAlloc(300000)); }, [] {});
    EXPECT_TRUE(PCoreMemCanReserve(2 * MB, 1));
    EXPECT_FALSE(PCoreMemCanReserve(2 * MB, 2));
    lender.Finish();
    for (void* p : held)
        PCoreMemFree(p);
}

}  // namespace
