/*
 * Moves small units in batches between the locked small-block allocators and the calling thread's
 * lock-free bins. A thread's first Refill or KeepAfterFlush activates its cache, which links it
 * into a registry and arranges for its units to be returned when the thread ends. Refill also
 * publishes the region's address range, without which CachedFree recognises no unit of that size.
 * The registry and the use field change under the manager's lock, while bins are worked on by
 * their own thread, except when ForgetThreadCaches clears them all.
 */
#include "paintcore/memory/manager/pcore_mem_thread_cache.h"

#include "paintcore/memory/manager/pcore_mem_state.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>

namespace pcore_mem {

__thread ThreadCache threadCache;
CachedRegion cachedRegions[kCachedClasses];

namespace {

// About 128 KB per size, at least 8 and at most 256 units.
struct Capacities {
    int units[kCachedClasses];
};
constexpr Capacities MakeCapacities()
{
    Capacities capacities{};
    // For 32-byte units 131072 / 32 = 4096 is cut to 256; 4096-byte units give 32, and 16 KB units
    // exactly the minimum of 8.
    for (int i = 0; i < kCachedClasses; ++i)
        capacities.units[i] = static_cast<int>(std::clamp<std::size_t>((128 << 10) / kTinyUnitSizes[i], 8, 256));
    return capacities;
}
constexpr Capacities kCapacities = MakeCapacities();
constexpr int Capacity(int tinyIndex) { return kCapacities.units[tinyIndex]; }
// Half of the largest bin, 128 units; it sizes the stack arrays, so a batch of Capacity / 2 fits
// for every size.
constexpr int kMostUnitsMoved = Capacity(0) / 2;

// Every cache in use, under the manager's lock.
ThreadCache* registry = nullptr;

// Empties the bins without giving their units back.
void Clear(ThreadCache& cache)
{
    // A null head sends the next allocation to Refill, and zero room sends the next free to
    // KeepAfterFlush, so both reach the lock and the check of the use field.
    for (CacheBin& bin : cache.bins) {
        bin.head = nullptr;
        bin.room.store(0, std::memory_order_relaxed);
    }
}

// Gives up to count units of bin tinyIndex back; with the manager's lock held.
void Flush(int tinyIndex, int count)
{
    CacheBin& bin = threadCache.bins[tinyIndex];
    void* units[kMostUnitsMoved];
    while (count > 0 && bin.head != nullptr) {
        int n = 0;
        while (n < count && n < kMostUnitsMoved && bin.head != nullptr)
            units[n++] = Pop(bin);
        state.tinies[tinyIndex]->ReturnOwnUnits(units, n);
        count -= n;
    }
}

void Unregister()
{
    (threadCache.previous != nullptr ? threadCache.previous->next : registry) = threadCache.next;
    if (threadCache.next != nullptr)
        threadCache.next->previous = threadCache.previous;
}

// Returns the thread's units when it ends; later frees on this thread take
// the locked path.
struct CacheFlusher {
    ~CacheFlusher()
    {
        PCoreMemLockGuard guard(state.lock);
        if (threadCache.use == kInUse) {
            for (int i = 0; i < kCachedClasses; ++i)
                Flush(i, Capacity(i));
            EndLending();
            Unregister();
        }
        // A closed cache keeps no units and no room, and ActivateThreadCache refuses to reopen it,
        // so nothing can be cached after this last flush.
        Clear(threadCache);
        threadCache.use = kClosed;
    }
};

}  // namespace

bool ActivateThreadCache()
{
    if (threadCache.use != kUnused)
        return threadCache.use == kInUse;
    for (int i = 0; i < kCachedClasses; ++i)
        threadCache.bins[i].room.store(Capacity(i), std::memory_order_relaxed);
    threadCache.use = kInUse;
    threadCache.previous = nullptr;
    threadCache.next = registry;
    if (registry != nullptr)
        registry->previous = &threadCache;
    registry = &threadCache;
    // Constructed the first time a thread gets here, which registers its destructor for thread
    // exit; an activation after ForgetThreadCaches finds it already constructed.
    static thread_local CacheFlusher flusher;
    (void)flusher;
    return true;
}

ThreadCache* FirstThreadCache() { return registry; }

namespace {

void PublishRegion(int tinyIndex)
{
    const PCoreTinyBlockAllocator* head = state.tinies[tinyIndex];
    CachedRegion& region = cachedRegions[tinyIndex];
    if (region.start.load(std::memory_order_relaxed) != 0 || head->Region() == nullptr)
        return;
    assert(head->KeepsRegion());
    // The size is stored before the release store of start, so a thread that reads a nonzero start
    // with acquire also sees the matching size.
    region.size.store(head->TotalSize(), std::memory_order_relaxed);
    region.start.store(reinterpret_cast<std::uintptr_t>(head->Region()), std::memory_order_release);
}

}  // namespace

void* Refill(int tinyIndex)
{
    PCoreMemLockGuard guard(state.lock);
    BuildAllocators();
    if (!ActivateThreadCache())
        return nullptr;
    void* units[kMostUnitsMoved];
    // At most half the capacity is taken: for 32-byte units 128, of which one is returned and 127
    // are cached, leaving room for 129 frees.
    int n = state.tinies[tinyIndex]->TakeOwnUnits(units, Capacity(tinyIndex) / 2);
    PublishRegion(tinyIndex);
    if (n == 0)
        return nullptr;
    // Handed out in address order.
    for (int k = n - 1; k >= 1; --k)
        Push(threadCache.bins[tinyIndex], units[k]);
    return units[0];
}

bool KeepAfterFlush(int tinyIndex, void* p)
{
    PCoreMemLockGuard guard(state.lock);
    if (!ActivateThreadCache())
        return false;
    CacheBin& bin = threadCache.bins[tinyIndex];
    // Room can be zero only if the cache was already active. A full 16 KB bin returns 4 of its 8
    // units and then holds 5 with p.
    if (bin.room.load(std::memory_order_relaxed) == 0)
        Flush(tinyIndex, Capacity(tinyIndex) / 2);
    Push(bin, p);
    return true;
}

int CachedUnits(int tinyIndex)
{
    if (tinyIndex >= kCachedClasses)
        return 0;
    int units = 0;
    for (const ThreadCache* c = registry; c != nullptr; c = c->next)
        units += Capacity(tinyIndex) - c->bins[tinyIndex].room.load(std::memory_order_relaxed);
    return units;
}

void ForgetThreadCaches()
{
    ForgetLent();
    // Their threads find them unused and start again.
    for (ThreadCache* c = registry; c != nullptr; c = c->next) {
        Clear(*c);
        c->use = kUnused;
    }
    registry = nullptr;
    // With start at zero CachedFree skips the class until PublishRegion stores a new region.
    for (CachedRegion& region : cachedRegions) {
        region.start.store(0, std::memory_order_relaxed);
        region.size.store(0, std::memory_order_relaxed);
    }
}

}  // namespace pcore_mem
