/*
 * Lets a thread keep a few bigger blocks it has freed and take them again without going back to
 * the allocators. Lend records a freshly allocated block in one of the thread's slots, LentFree
 * marks it free and LentAlloc hands it out again; ReturnLent does the marking for a block found in
 * any listed thread's slots. A free lent block still counts as used in its allocator until Reclaim
 * passes it to FreeOwnedBlock. A slot's atomic state decides who may take its block, and lentCount
 * covers slots both in use and free.
 */
#include "paintcore/memory/manager/pcore_mem_large_cache.h"

#include "paintcore/memory/manager/pcore_mem_state.h"
#include "paintcore/memory/manager/pcore_mem_thread_cache.h"

namespace pcore_mem {

namespace {

// The lent blocks of each kind: [first, first + count).
constexpr int kFirstOfKind[kLargeKinds] = {0, 2, 4};
// Slots 0 and 1 serve kind 0, slots 2 and 3 kind 1, and slot 4 kind 2; kLentKind must agree, as
// ReclaimLent relies on it.
constexpr int kCountOfKind[kLargeKinds] = {2, 2, 1};
// The small-block allocators whose units the first two kinds are.
constexpr int kTinyOfKind[2] = {6, 7};
static_assert(kTinyUnitSizes[6] == 0x10000 && kTinyUnitSizes[7] == 0x40000, "the lent unit sizes");
static_assert(kCachedClasses <= 6, "the lent units are not cached as small units");

// Whether p, just allocated, is a block of kind: a unit of its small-block
// allocator, or the start of a whole 2 MB region.
bool IsOfKind(const void* p, int kind)
{
    if (kind != kWholeRegion)
        return state.tinies != nullptr && state.tinies[kTinyOfKind[kind]]->Contains(p);
    const PCoreMemBlockAllocator* a = FindByAddress(p);
    return a != nullptr && a->IsWholeBlock() && a->Region() == p && a->TotalSize() == kTinyRegionSize;
}

// Takes a free lent block back from its cache and gives it to its allocator.
bool Reclaim(ThreadCache& cache, int i)
{
    LentBlock& lent = cache.lent[i];
    int expected = kLentFree;
    // Only one side can win this exchange: the owning thread in LentAlloc or the reclaiming one
    // here. Acquire pairs with the release store made on free.
    if (!lent.state.compare_exchange_strong(expected, kNotLent, std::memory_order_acquire))
        return false;
    --cache.lentCount;
    FreeOwnedBlock(lent.block);
    return true;
}

}  // namespace

int LargeKindOf(std::size_t size)
{
    if (size <= kTinyUnitSizes[5] || size >= kTinyRegionSize)
        return -1;
    // 65,536 bytes still fit the smaller unit; one byte more moves to the next kind.
    if (size <= kTinyUnitSizes[6])
        return k64KUnit;
    return size < kSmallRequestLimit ? k256KUnit : kWholeRegion;
}

void* LentAlloc(std::size_t size, std::size_t* actual)
{
    const int kind = LargeKindOf(size);
    if (kind < 0)
        return nullptr;
    for (int i = kFirstOfKind[kind]; i < kFirstOfKind[kind] + kCountOfKind[kind]; ++i) {
        LentBlock& lent = threadCache.lent[i];
        // Declared per slot, since a failed exchange overwrites it.
        int expected = kLentFree;
        if (lent.state.load(std::memory_order_relaxed) == kLentFree &&
            lent.state.compare_exchange_strong(expected, kLentInUse, std::memory_order_acquire)) {
            *actual = kind == kWholeRegion ? lent.actual : size;
            return lent.block;
        }
    }
    return nullptr;
}

bool LentFree(void* p)
{
    for (LentBlock& lent : threadCache.lent)
        if (lent.block == p && lent.state.load(std::memory_order_relaxed) == kLentInUse) {
            lent.state.store(kLentFree, std::memory_order_release);
            return true;
        }
    return false;
}

void Lend(std::size_t size, void* p, std::size_t actual)
{
    const int kind = LargeKindOf(size);
    if (kind < 0 || p == nullptr || !IsOfKind(p, kind) || !ActivateThreadCache())
        return;
    for (int i = kFirstOfKind[kind]; i < kFirstOfKind[kind] + kCountOfKind[kind]; ++i) {
        LentBlock& lent = threadCache.lent[i];
        if (lent.state.load(std::memory_order_relaxed) != kNotLent)
            continue;
        lent.block = p;
        lent.actual = actual;
        // Stored last, after block and actual are filled in, since the state is what makes the
        // slot count.
        lent.state.store(kLentInUse, std::memory_order_release);
        ++threadCache.lentCount;
        return;
    }
}

bool ReturnLent(void* p)
{
    for (ThreadCache* cache = FirstThreadCache(); cache != nullptr; cache = cache->next) {
        if (cache->lentCount == 0)
            continue;
        for (LentBlock& lent : cache->lent)
            if (lent.block == p && lent.state.load(std::memory_order_relaxed) == kLentInUse) {
                lent.state.store(kLentFree, std::memory_order_release);
                return true;
            }
    }
    return false;
}

// True only when a whole region came back, which tells AddAllocator that an empty one may now be
// listed; reclaimed units alone give false.
bool ReclaimLent(bool units)
{
    bool region = false;
    for (ThreadCache* cache = FirstThreadCache(); cache != nullptr; cache = cache->next)
        for (int i = 0; i < kLentBlocks && cache->lentCount > 0; ++i)
            if ((units || kLentKind[i] == kWholeRegion) && Reclaim(*cache, i))
                region = region || kLentKind[i] == kWholeRegion;
    return region;
}

void EndLending()
{
    for (int i = 0; i < kLentBlocks; ++i) {
        if (Reclaim(threadCache, i))
            continue;
        // Still in use: it goes back through the lock like any other block.
        LentBlock& lent = threadCache.lent[i];
        // The exchange yields the old state, so an already empty slot does not lower the count.
        if (lent.state.exchange(kNotLent, std::memory_order_relaxed) != kNotLent)
            --threadCache.lentCount;
    }
}

void ForgetLent()
{
    for (ThreadCache* cache = FirstThreadCache(); cache != nullptr; cache = cache->next) {
        // No block is given back here; old block pointers remain, but kNotLent keeps them from
        // matching.
        for (LentBlock& lent : cache->lent)
            lent.state.store(kNotLent, std::memory_order_relaxed);
        cache->lentCount = 0;
    }
}

}  // namespace pcore_mem
