#pragma once

// Per-thread caches of small units in front of the manager's lock, so that the
// common new and delete of a small object take no lock.
//
// Only units of the first small-block allocator of each size are cached: that
// allocator keeps its region for the life of the process, so the address of a
// unit alone tells which cache it belongs in, without a lock, and a chained
// allocator's units always go straight back, letting it return its region with
// its last unit. Cached units count as in use for their allocator but are
// shown as free by the dump. A thread's cache goes back to the allocators when
// the thread ends, or in part whenever it holds too many units.

#include "paintcore/memory/manager/pcore_mem_large_cache.h"
#include "paintcore/memory/manager/pcore_mem_state.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace pcore_mem {

// Units up to 16 KB are cached; larger ones are rare enough for the lock.
constexpr int kCachedClasses = 6;
static_assert(kCachedClasses <= kTinyCount, "cached classes are small-block allocators");

struct CacheBin {
    void* head;  // units linked through their first word
    // Units the bin may still take; 0 while the cache is not in use, so that
    // a release then takes the locked path. Written by the owning thread
    // only; read by the dump.
    std::atomic<int> room;
};

enum CacheUse : unsigned char { kUnused = 0, kInUse, kClosed };

// Zero-initialised and trivially destroyed (__thread rather than
// thread_local), so that a thread reaches its cache without an initialisation
// check, from any source file. A closed cache's thread is ending and serves
// everything locked.
struct ThreadCache {
    CacheBin bins[kCachedClasses];
    CacheUse use;
    ThreadCache* previous;
    ThreadCache* next;
    // Large blocks lent to the thread (pcore_mem_large_cache.h), and how many
    // of them are (written under the manager's lock).
    LentBlock lent[kLentBlocks];
    int lentCount;
};
extern __thread ThreadCache threadCache;

// With the manager's lock held: puts this thread's cache in use (false once
// the thread is ending), and the first of every cache in use.
bool ActivateThreadCache();
ThreadCache* FirstThreadCache();

// Where each cached allocator's region lies; published once it has one.
struct CachedRegion {
    std::atomic<std::uintptr_t> start;
    std::atomic<std::size_t> size;
};
extern CachedRegion cachedRegions[kCachedClasses];

// The locked paths behind the caches. Refill takes a batch for bin tinyIndex
// and returns one unit of it (null: none to be had, or the thread is ending);
// KeepAfterFlush makes room and keeps p (false: the thread is ending).
void* Refill(int tinyIndex);
bool KeepAfterFlush(int tinyIndex, void* p);
// Units of small-block allocator tinyIndex held in every thread's cache. With
// the manager's lock held; a running thread's count may move meanwhile.
int CachedUnits(int tinyIndex);
// Drops every cache without returning its units, whose regions are about to
// go. With the manager's lock held, while no other thread uses the manager.
void ForgetThreadCaches();

inline void Push(CacheBin& bin, void* unit)
{
    *static_cast<void**>(unit) = bin.head;
    bin.head = unit;
    bin.room.store(bin.room.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
}

inline void* Pop(CacheBin& bin)
{
    void* unit = bin.head;
    bin.head = *static_cast<void**>(unit);
    bin.room.store(bin.room.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return unit;
}

// A unit for size from this thread's cache; null when the size is not cached
// or no unit could be had, and the caller takes the locked path.
inline void* CachedAlloc(std::size_t size)
{
    if (size > kTinyUnitSizes[kCachedClasses - 1])
        return nullptr;
    int i = 0;
    while (kTinyUnitSizes[i] < size)
        ++i;
    CacheBin& bin = threadCache.bins[i];
    if (bin.head != nullptr)
        return Pop(bin);
    return Refill(i);
}

// Keeps p in this thread's cache when its address lies in the region of a
// cached allocator; false otherwise.
inline bool CachedFree(void* p)
{
    auto at = reinterpret_cast<std::uintptr_t>(p);
    for (int i = 0; i < kCachedClasses; ++i) {
        std::uintptr_t start = cachedRegions[i].start.load(std::memory_order_acquire);
        if (start == 0 || at - start >= cachedRegions[i].size.load(std::memory_order_relaxed))
            continue;
        CacheBin& bin = threadCache.bins[i];
        if (bin.room.load(std::memory_order_relaxed) > 0) {
            Push(bin, p);
            return true;
        }
        return KeepAfterFlush(i, p);
    }
    return false;
}

}  // namespace pcore_mem
