// Small blocks served from per-thread caches: what the dump shows, regions
// that still come back, blocks that change threads, and many threads at once.

#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/manager/pcore_mem_table.h"
#include "paintcore/memory/manager/tests/pcore_mem_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using pcore_mem_testing::Dump;
using pcore_mem_testing::HasLine;

// Runs small-block requests through PCoreMemNew and PCoreMemDelete, starting the manager on the
// test table before each test and shutting it down afterwards. The first tests pin exact lines of
// the dump, so they depend on how many units are live at that moment. The last one lets eight
// threads fill blocks, pass them through a Mailbox or keep them, and delete what they receive
// after checking it with Intact. Once the threads are joined, the main thread looks for overlaps,
// frees what is left and expects the dump to show nothing in use.
class ThreadCaches : public ::testing::Test {
protected:
    void SetUp() override { PCoreMemStartupWithTable(PCoreMemTestTable()); }
    void TearDown() override { PCoreMemShutdownForTests(); }
};

int CountMatches(const std::string& text, const std::string& pattern)
{
    // The regex needs a name because the iterators refer to it while they advance. Matches don't
    // overlap, so a pattern that consumed the newline on both sides would miss every second one of
    // adjacent lines; the patterns that count repeated lines therefore take only the trailing
    // newline.
    std::regex re(pattern);
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

TEST_F(ThreadCaches, DumpCountsCachedUnitsAsFree)
{
    // One unit stays in use while a second is taken and freed. The dump must then show 1 used
    // unit, not 2, and 32 B in total, because a 16-byte request occupies a 32-byte unit.
    void* kept = PCoreMemNew(16);
    PCoreMemDelete(PCoreMemNew(16));
    std::string dump = Dump();
    EXPECT_TRUE(HasLine(dump, "0: 2-32-1(0.00%)$(DataPtr is non-NULL)")) << dump;
    EXPECT_TRUE(HasLine(dump,
                        "---------------Tiny Size = 2097152B, Used = 32B(0.00%) "
                        "---------------------------------"))
        << dump;
    PCoreMemDelete(kept);
    EXPECT_TRUE(HasLine(Dump(), "0: 2-32-0(0.00%)$(DataPtr is non-NULL)"));
}

TEST_F(ThreadCaches, ChainedAllocatorReturnsItsRegionWithItsLastUnit)
{
    // 2 MB / 32 B = 65536 units, which is exactly enough to fill the first region.
    constexpr int kUnitsPerRegion = (2 << 20) / 32;
    std::vector<void*> head;
    for (int i = 0; i < kUnitsPerRegion; ++i)
        head.push_back(PCoreMemNew(16));
    // With the first region full, this unit has to come from a second one, which the dump lists on
    // a "->" line.
    void* chained = PCoreMemNew(16);
    EXPECT_TRUE(HasLine(Dump(), "\t->2-32-1(0.00%)"));
    PCoreMemDelete(chained);
    EXPECT_TRUE(HasLine(Dump(), "\t->2-32-0(0.00%)@(DataPtr is NULL)"));
    for (void* p : head)
        PCoreMemDelete(p);
    // Unlike the chained allocator, the first one keeps its region when its last unit is freed, so
    // its data pointer stays non-NULL.
    EXPECT_TRUE(HasLine(Dump(), "0: 2-32-0(0.00%)$(DataPtr is non-NULL)"));
}

TEST_F(ThreadCaches, EndedThreadGivesItsUnitsBack)
{
    std::vector<void*> fromThread;
    std::thread([&] {
        for (int i = 0; i < 50; ++i)
            fromThread.push_back(PCoreMemNew(100));
        // Each pair reuses the 4K class and leaves nothing in use, so whatever the thread still
        // caches must be counted as free after it ends.
        for (int i = 0; i < 25; ++i)
            PCoreMemDelete(PCoreMemNew(4000));
    }).join();
    EXPECT_TRUE(HasLine(Dump(), "4: 2-4K-0(0.00%)$(DataPtr is non-NULL)"));
    // Freed here, on another thread than the one that took them.
    for (void* p : fromThread)
        PCoreMemDelete(p);
    EXPECT_TRUE(HasLine(Dump(), "1: 2-128-0(0.00%)$(DataPtr is non-NULL)"));
    // They are served again.
    void* again = PCoreMemNew(100);
    // The test accepts any of the 50 addresses, since the order in which freed units return isn't
    // part of what it checks.
    EXPECT_NE(std::find(fromThread.begin(), fromThread.end(), again), fromThread.end());
    PCoreMemDelete(again);
}

TEST_F(ThreadCaches, DeleteFollowsTheAddressWhateverTheBypassFlag)
{
    void* pooled = PCoreMemNew(100);
    // While the bypass is on, new requests go to the run-time heap. The old setting is put back
    // before the checks, so that the last request below is pooled again.
    bool previous = PCoreMemSetBypass(true);
    PCoreMemDelete(pooled);  // the manager's block, so not for free()
    void* heap = PCoreMemNew(100);
    PCoreMemSetBypass(previous);
    EXPECT_NE(heap, pooled);
    EXPECT_FALSE(PCoreMemFree(heap));
    std::free(heap);
    // Getting the same address again shows that the delete made under the bypass did return the
    // unit to its pool.
    EXPECT_EQ(PCoreMemNew(100), pooled);
    PCoreMemDelete(pooled);
}

// The size is the one requested, not that of the unit behind it, and every byte of the block holds
// the tag.
struct Block {
    unsigned char* start;
    std::size_t size;
    unsigned char tag;
};

bool Intact(const Block& b)
{
    return std::all_of(b.start, b.start + b.size, [&](unsigned char c) { return c == b.tag; });
}

std::size_t RandomSize(std::mt19937& random)
{
    // Of 100 draws, about 70 ask for 1 to 300 bytes, 25 for up to 20000, 4 for up to 200000 and 1
    // for 262144 or more. Most of the traffic thus stays on small units, with an occasional large
    // block mixed in.
    int kind = std::uniform_int_distribution<int>(0, 99)(random);
    if (kind < 70)
        return std::uniform_int_distribution<std::size_t>(1, 300)(random);
    if (kind < 95)
        return std::uniform_int_distribution<std::size_t>(301, 20000)(random);
    if (kind < 99)
        return std::uniform_int_distribution<std::size_t>(20001, 200000)(random);
    return std::uniform_int_distribution<std::size_t>(262144, 600000)(random);
}

// Blocks handed from one thread to another, freed by the receiver.
struct Mailbox {
    std::mutex lock;
    std::vector<Block> blocks;
};

TEST_F(ThreadCaches, EightThreadsShareBlocksWithoutOverlap)
{
    constexpr int kThreads = 8, kRounds = 4000;
    Mailbox mailboxes[kThreads];
    // Each list is touched only by its own thread until the join, so it needs no lock.
    std::vector<Block> kept[kThreads];
    int damaged = 0;
    std::mutex damagedLock;
    // Every small-block allocator takes its region now, while 2 MB regions are
    // still to be had.
    for (std::size_t size : {16, 100, 500, 1000, 4000, 16000, 60000, 200000})
        PCoreMemDelete(PCoreMemNew(size));

    auto work = [&](int self) {
        // A fixed seed for each thread makes its sequence of draws repeatable, though not the way
        // the threads interleave.
        std::mt19937 random(1234 + self);
        int bad = 0;
        for (int round = 0; round < kRounds; ++round) {
            std::size_t size = RandomSize(random);
            Block b{static_cast<unsigned char*>(PCoreMemNew(size)), size, static_cast<unsigned char>(random())};
            std::memset(b.start, b.tag, size);
            int to = std::uniform_int_distribution<int>(0, kThreads - 1)(random);
            // A thread keeps at most 64 blocks. Once that is reached, a block addressed to itself
            // goes into its own mailbox instead.
            if (to == self && kept[self].size() < 64) {
                kept[self].push_back(b);
            } else {
                std::lock_guard<std::mutex> guard(mailboxes[to].lock);
                mailboxes[to].blocks.push_back(b);
            }
            // The mailbox is emptied in rounds 0, 4, 8 and so on up to 3996, so blocks can still
            // be waiting when the threads end; they are collected after the join.
            if (round % 4 != 0)
                continue;
            std::vector<Block> received;
            {
                std::lock_guard<std::mutex> guard(mailboxes[self].lock);
                // Swapping empties the mailbox in one short step, so the checks and deletes below
                // run without holding up the senders.
                received.swap(mailboxes[self].blocks);
            }
            if (!kept[self].empty() && random() % 2 == 0) {
                received.push_back(kept[self].back());
                kept[self].pop_back();
            }
            for (const Block& r : received) {
                bad += !Intact(r);
                PCoreMemDelete(r.start);
            }
        }
        std::lock_guard<std::mutex> guard(damagedLock);
        damaged += bad;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(work, t);
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(damaged, 0);

    std::vector<Block> live;
    for (int t = 0; t < kThreads; ++t) {
        live.insert(live.end(), kept[t].begin(), kept[t].end());
        live.insert(live.end(), mailboxes[t].blocks.begin(), mailboxes[t].blocks.end());
    }
    // With the blocks in address order, comparing neighbours is enough: if no block reaches into
    // the next, no two overlap. Blocks that merely touch are allowed.
    std::sort(live.begin(), live.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
    for (std::size_t i = 1; i < live.size(); ++i)
        EXPECT_LE(live[i - 1].start + live[i - 1].size, live[i].start) << "blocks overlap";
    for (const Block& b : live) {
        EXPECT_TRUE(Intact(b));
        PCoreMemDelete(b.start);
    }

    // Every unit is back: no small unit in use, no chained region kept, and
    // the only whole regions out are the small-block allocators' own.
    std::string dump = Dump();
    EXPECT_EQ(CountMatches(dump, R"(\n-+Tiny Size = \d+B, Used = 0B\(0\.00%\) -+\n)"), 1) << dump;
    // The two counts are equal only if every chained line is in the emptied form, with no used
    // units and no data pointer.
    EXPECT_EQ(CountMatches(dump, R"(\t->\d+-\d+K?-0\(0\.00%\)@\(DataPtr is NULL\)\n)"), CountMatches(dump, R"(\t->)"))
        << dump;
    // Each small-block allocator with a data pointer accounts for one frozen region, so a surplus
    // on the left would mean that a large block was never returned.
    EXPECT_EQ(CountMatches(dump, R"(\d+: \d+-\*Frozen\n)"), CountMatches(dump, R"(\$\(DataPtr is non-NULL\)\n)"))
        << dump;
    EXPECT_EQ(PCoreMemUsedBytes(), 0u);
}

}  // namespace
