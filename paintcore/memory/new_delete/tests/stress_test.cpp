// Eight threads allocate and delete blocks of random sizes, often freeing
// blocks that another thread allocated, and check that no block was
// disturbed while it was held.

#include "paintcore/memory/new_delete/tests/manager_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Threads trade blocks through a shared table of atomic slots: each step picks a random slot and
// either takes and deletes the block found there or fills a new block and tries to publish it.
// Swapping the pointer out of the slot transfers ownership, so a single thread checks and deletes
// each block. NewBlock writes the size and seed into the block itself, which is all DeleteBlock
// needs to recompute the expected bytes. After the join, the main thread empties the slots before
// the final counts.
constexpr int kThreads = 8;
constexpr int kStepsPerThread = 10000;
constexpr int kSlots = 256;
// Large blocks are checked at both ends only, to keep the run short.
constexpr std::size_t kCheckedEnd = 4096;

struct Header {
    std::size_t size;
    std::uint64_t seed;
};

// The state must never be 0, because shifts and exclusive-ors would keep it there. The starting
// values below are non-zero for all eight threads.
std::uint64_t Next(std::uint64_t& state)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

std::size_t RandomSize(std::uint64_t& random)
{
    std::uint64_t kind = Next(random) % 100;
    // The smallest kind adds the header's size, so every block has room for its Header.
    if (kind < 70)
        return sizeof(Header) + Next(random) % 512;
    if (kind < 90)
        return 512 + Next(random) % 16384;
    if (kind < 98)
        return 16384 + Next(random) % 300000;
    return 300000 + Next(random) % (3 << 20);
}

// 31 is odd, so the values repeat only every 256 bytes and content shifted by less than that is
// noticed.
unsigned char Pattern(std::uint64_t seed, std::size_t i) { return static_cast<unsigned char>(seed + i * 31); }

template <typename Visit>
void ForCheckedBytes(std::size_t size, Visit visit)
{
    std::size_t headEnd = std::min(size, kCheckedEnd + sizeof(Header));
    for (std::size_t i = sizeof(Header); i < headEnd; ++i)
        visit(i);
    // The tail starts no earlier than the head's end, so no byte is visited twice. For 20000 bytes
    // the ranges are 16 to 4111 and 15904 to 19999; for 100 bytes the tail is empty. The inner min
    // keeps the unsigned subtraction from wrapping on small blocks.
    for (std::size_t i = std::max(headEnd, size - std::min(size, kCheckedEnd)); i < size; ++i)
        visit(i);
}

char* NewBlock(std::size_t size, std::uint64_t seed)
{
    char* block = new char[size];
    Header header{size, seed};
    std::memcpy(block, &header, sizeof header);
    ForCheckedBytes(size, [&](std::size_t i) { block[i] = static_cast<char>(Pattern(seed, i)); });
    return block;
}

// Deletes the block; false when its content changed while it was held.
bool DeleteBlock(char* block)
{
    Header header;
    std::memcpy(&header, block, sizeof header);
    bool intact = true;
    ForCheckedBytes(header.size, [&](std::size_t i) {
        intact = intact && static_cast<unsigned char>(block[i]) == Pattern(header.seed, i);
    });
    delete[] block;
    return intact;
}

TEST(MemoryManagerStress, EightThreadsKeepEveryBlockIntact)
{
    QM_START_MEMORY_MANAGER_ON(PCoreMemTestTable());
    std::vector<std::atomic<char*>> slots(kSlots);
    for (auto& slot : slots)
        slot.store(nullptr);
    std::atomic<int> damaged{0};

    std::vector<std::thread> threads;
    // The index is captured by value, since the loop changes it while the threads are already
    // running.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::uint64_t random = 0x9E3779B97F4A7C15ull * (t + 1);
            for (int step = 0; step < kStepsPerThread; ++step) {
                auto& slot = slots[Next(random) % kSlots];
                if (char* held = slot.exchange(nullptr)) {
                    if (!DeleteBlock(held))
                        ++damaged;
                    continue;
                }
                char* block = NewBlock(RandomSize(random), Next(random));
                char* expected = nullptr;
                // Another thread may have filled the slot since the exchange above. The block then
                // still belongs to this thread, which checks and deletes it at once.
                if (!slot.compare_exchange_strong(expected, block) && !DeleteBlock(block))
                    ++damaged;
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (auto& slot : slots)
        if (char* held = slot.exchange(nullptr))
            if (!DeleteBlock(held))
                ++damaged;
    EXPECT_EQ(damaged.load(), 0);
    EXPECT_EQ(PCoreMemUsedBytes(), 0u);
}

}  // namespace
