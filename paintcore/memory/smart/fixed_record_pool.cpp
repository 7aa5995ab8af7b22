/*
 * Hands out fixed-size records, reusing the most recently freed one first, then carving the newest
 * block, and asking the allocator only when neither can serve. Freed records are linked through
 * their own bytes, so the free list takes no memory of its own. Two process-wide pools serve the
 * page and swap-slot functions at the end.
 */
#include "paintcore/memory/smart/fixed_record_pool.h"

#include "paintcore/memory/smart/smart_page.h"
#include "paintcore/memory/smart/swap_file.h"

#include <cassert>
#include <cstdlib>

namespace {
// A free record holds the free-list link in its first bytes.
size_t roundedRecordSize(size_t size) { return size < 4 ? 4 : size; }
}  // namespace

FixedRecordPool::FixedRecordPool(size_t size, int perBlock, Guard guard)
    : recordSize(roundedRecordSize(size)),
      blockSize(roundedRecordSize(size) * size_t(perBlock) + sizeof(BlockHeader)),
      recordsPerBlock(perBlock),
      blockAllocator(&std::malloc),
      guard(guard)
{}

void* FixedRecordPool::Alloc()
{
    kyThread::MutexLock lock(&mutex, true);
    // Under Guard::Caller the pool's mutex is not taken here, so the caller's own lock must cover
    // both Alloc and Free.
    if (guard == Guard::Own)
        lock.lock();
    if (freeHead) {
        void* record = freeHead;
        freeHead = *static_cast<void**>(record);
        --freeLength;
        ++inUseCount;
        return record;
    }
    if (!blockHead || blockHead->carved >= uint32_t(recordsPerBlock)) {
        auto* block = static_cast<BlockHeader*>(blockAllocator(blockSize));
        // Nothing has changed yet, so a failed call leaves the pool as it was and a later one can
        // try again.
        if (!block)
            return nullptr;
        block->carved = 0;
        block->previous = blockHead;
        blockHead = block;
        allBlockBytes += blockSize;
    }
    void* record = reinterpret_cast<char*>(blockHead) + sizeof(BlockHeader) + recordSize * blockHead->carved;
    ++blockHead->carved;
    ++inUseCount;
    return record;
}

bool FixedRecordPool::Free(void* record)
{
    if (!record)
        return true;
    kyThread::MutexLock lock(&mutex, true);
    if (guard == Guard::Own)
        lock.lock();
    assert(inUseCount > 0);
    *static_cast<void**>(record) = freeHead;
    freeHead = record;
    ++freeLength;
    --inUseCount;
    return true;
}

FixedRecordPool& pageRecordPool()
{
    // Never deleted, so the pool outlives static objects that may still free records while they
    // are destroyed at exit.
    static FixedRecordPool* pool = new FixedRecordPool(sizeof(SmartPage), 64);
    return *pool;
}

FixedRecordPool& swapSlotPool()
{
    static FixedRecordPool* pool = new FixedRecordPool(sizeof(SwapSlot), 64);
    return *pool;
}

void* AllocPageRecord() { return pageRecordPool().Alloc(); }

void FreePageRecord(void* record) { pageRecordPool().Free(record); }

void* AllocSwapSlotRecord() { return swapSlotPool().Alloc(); }

void FreeSwapSlotRecord(void* record) { swapSlotPool().Free(record); }
