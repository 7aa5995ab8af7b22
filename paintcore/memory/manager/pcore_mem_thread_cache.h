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

#include <cstddef>

namespace pcore_mem {

// A unit for size from this thread's cache, refilled in batches under the
// manager's lock; null when the size is not cached or no unit could be had,
// and the caller takes the locked path.
void* CachedAlloc(std::size_t size);
// Keeps p in this thread's cache when its address lies in the region of a
// cached allocator; false otherwise.
bool CachedFree(void* p);
// Units of small-block allocator tinyIndex held in every thread's cache. With
// the manager's lock held; a running thread's count may move meanwhile.
int CachedUnits(int tinyIndex);
// Drops every cache without returning its units, whose regions are about to
// go. With the manager's lock held, while no other thread uses the manager.
void ForgetThreadCaches();

}  // namespace pcore_mem
