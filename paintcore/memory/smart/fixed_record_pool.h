#pragma once

// Pools of fixed-size records carved from blocks that are never given back.
// Page records and swap slots are small and very numerous; taking them from
// a pool keeps them out of the general allocator.

#include "foundation/threads/thread_mutex.h"

#include <cstddef>
#include <cstdint>

class FixedRecordPool {
public:
    using BlockAllocator = void* (*)(size_t bytes);
    // Who keeps two threads out of the pool at once: its own mutex, or a
    // lock every caller already holds.
    enum class Guard { Own, Caller };

    FixedRecordPool(size_t recordSize, int recordsPerBlock, Guard guard = Guard::Own);
    FixedRecordPool(const FixedRecordPool&) = delete;
    FixedRecordPool& operator=(const FixedRecordPool&) = delete;

    // A record, or null when no block can be had.
    void* Alloc();
    bool Free(void* record);

    size_t recordBytes() const { return recordSize; }
    int inUse() const { return inUseCount; }
    int freeCount() const { return freeLength; }
    size_t totalBytes() const { return allBlockBytes; }

    // Where new blocks come from (malloc by default); lets a caller model
    // an exhausted pool.
    void setBlockAllocator(BlockAllocator allocator) { blockAllocator = allocator; }

private:
    struct BlockHeader {
        uint32_t carved;
        uint32_t padding;
        BlockHeader* previous;
    };

    void* freeHead = nullptr;
    BlockHeader* blockHead = nullptr;
    size_t recordSize;
    size_t blockSize;
    size_t allBlockBytes = 0;
    int recordsPerBlock;
    int inUseCount = 0;
    int freeLength = 0;
    BlockAllocator blockAllocator;
    Guard guard;
    kyThread::Mutex mutex{true};
};

// The two process-wide pools: page records and swap slots, 64 to a block.
FixedRecordPool& pageRecordPool();
FixedRecordPool& swapSlotPool();
void* AllocPageRecord();
void FreePageRecord(void* record);
void* AllocSwapSlotRecord();
void FreeSwapSlotRecord(void* record);
