#pragma once

// Per-thread caches of large blocks: 64 KB and 256 KB units of the
// small-block allocators and whole 2 MB regions, the sizes whose new and
// delete would otherwise take the manager's lock, search the small-block
// chains and the address table every time.
//
// A block is lent to the thread that allocated it under the lock: it stays in
// use for its allocator (and the dump) for as long as it is lent, and the
// thread's cache remembers it, free or in use. The lending thread allocates
// and frees it again without the lock; another thread's delete of it takes the
// lock and marks it free in the lender's cache. A few blocks per thread are
// lent at most. The free ones go back to their allocators when the thread
// ends, when a new 2 MB region would be made (regions only), and when the
// manager counts or reports its memory (PCoreMemCanReserve, PCoreMemPageOutAll,
// the dump).

#include <atomic>
#include <cstddef>

namespace pcore_mem {

enum LentState : int { kNotLent = 0, kLentFree, kLentInUse };

// What the locked path would serve a request with.
enum LargeKind : int { k64KUnit = 0, k256KUnit, kWholeRegion, kLargeKinds };

struct LentBlock {
    void* block;
    std::size_t actual;  // the size PCoreMemAllocBlock reports for it
    // Free to in use by the lending thread only; in use to free by whoever
    // deletes it; free to not lent under the lock.
    std::atomic<int> state;
};

// Two units of each size and one region a thread.
constexpr int kLentBlocks = 5;
constexpr LargeKind kLentKind[kLentBlocks] = {k64KUnit, k64KUnit, k256KUnit, k256KUnit, kWholeRegion};

// The kind of a request, or -1 when its size is not cached.
int LargeKindOf(std::size_t size);

// Without the lock: a free block lent to this thread for size (null: none),
// and the return of one lent to it (false: p is not lent to this thread).
void* LentAlloc(std::size_t size, std::size_t* actual);
bool LentFree(void* p);

// With the manager's lock held:
// lends p, just allocated for size, to this thread when it is a block of the
// kind the size asks for and a place is free;
void Lend(std::size_t size, void* p, std::size_t actual);
// marks p free when it is lent to any thread (false: it is not lent);
bool ReturnLent(void* p);
// gives the free lent blocks of every thread back to their allocators (units
// too only when no allocator is in the middle of an operation); true when a
// region came back;
bool ReclaimLent(bool units);
// gives this ending thread's free lent blocks back and lends no more;
void EndLending();
// drops every lent block without returning it (the regions are about to go).
void ForgetLent();

}  // namespace pcore_mem
