#include "paintcore/memory/manager/pcore_mem_thread_cache.h"

#include "paintcore/memory/manager/pcore_mem_state.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>

namespace pcore_mem {
namespace {

// Units up to 16 KB are cached; larger ones are rare enough for the lock.
constexpr int kCachedClasses = 6;
static_assert(kCachedClasses <= kTinyCount, "cached classes are small-block allocators");

// About 128 KB per size, at least 8 and at most 256 units.
constexpr int Capacity(int tinyIndex)
{
    return static_cast<int>(std::clamp<std::size_t>((128 << 10) / kTinyUnitSizes[tinyIndex], 8, 256));
}
constexpr int kMostUnitsMoved = Capacity(0) / 2;

struct Bin {
    void* head;  // units linked through their first word
    // Written by the owning thread only; read by the dump.
    std::atomic<int> count;
};

// A cache that belongs to no registered thread: generation 0 has never been
// used; a closed cache's thread is ending and serves everything locked.
constexpr unsigned kClosed = ~0u;

// Zero-initialised and trivially destroyed, so that a thread reaches its
// cache without an initialisation check.
struct ThreadCache {
    Bin bins[kCachedClasses];
    unsigned generation;
    ThreadCache* previous;
    ThreadCache* next;
};

thread_local ThreadCache threadCache;

// Raised whenever the manager's regions are given back, which makes every
// cache stale.
std::atomic<unsigned> generation{1};
// Every registered cache, under the manager's lock.
ThreadCache* registry = nullptr;

// Where each cached allocator's region lies; published once it has one.
struct HeadRegion {
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::size_t> size{0};
};
HeadRegion heads[kCachedClasses];

int ClassFor(std::size_t size)
{
    int i = 0;
    while (kTinyUnitSizes[i] < size)
        ++i;
    return i;
}

void Push(Bin& bin, void* unit)
{
    *static_cast<void**>(unit) = bin.head;
    bin.head = unit;
    bin.count.store(bin.count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void* Pop(Bin& bin)
{
    void* unit = bin.head;
    bin.head = *static_cast<void**>(unit);
    bin.count.store(bin.count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    return unit;
}

bool IsCurrent() { return threadCache.generation == generation.load(std::memory_order_relaxed); }

// Gives up to count units of bin tinyIndex back; with the manager's lock held.
void Flush(int tinyIndex, int count)
{
    Bin& bin = threadCache.bins[tinyIndex];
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
        if (IsCurrent()) {
            for (int i = 0; i < kCachedClasses; ++i)
                Flush(i, Capacity(i));
            Unregister();
        }
        threadCache.generation = kClosed;
    }
};

// Makes this thread's cache current; false once the thread is ending. With
// the manager's lock held.
bool Activate()
{
    if (IsCurrent())
        return true;
    if (threadCache.generation == kClosed)
        return false;
    // Never used, or left from regions that are gone: nothing to give back.
    for (Bin& bin : threadCache.bins) {
        bin.head = nullptr;
        bin.count.store(0, std::memory_order_relaxed);
    }
    threadCache.generation = generation.load(std::memory_order_relaxed);
    threadCache.previous = nullptr;
    threadCache.next = registry;
    if (registry != nullptr)
        registry->previous = &threadCache;
    registry = &threadCache;
    static thread_local CacheFlusher flusher;
    (void)flusher;
    return true;
}

void PublishRegion(int tinyIndex)
{
    const PCoreTinyBlockAllocator* head = state.tinies[tinyIndex];
    HeadRegion& region = heads[tinyIndex];
    if (region.start.load(std::memory_order_relaxed) != 0 || head->Region() == nullptr)
        return;
    assert(head->KeepsRegion());
    region.size.store(head->TotalSize(), std::memory_order_relaxed);
    region.start.store(reinterpret_cast<std::uintptr_t>(head->Region()), std::memory_order_release);
}

void* Refill(int tinyIndex)
{
    PCoreMemLockGuard guard(state.lock);
    BuildAllocators();
    if (!Activate())
        return nullptr;
    void* units[kMostUnitsMoved];
    int n = state.tinies[tinyIndex]->TakeOwnUnits(units, Capacity(tinyIndex) / 2);
    PublishRegion(tinyIndex);
    if (n == 0)
        return nullptr;
    // Handed out in address order.
    for (int k = n - 1; k >= 1; --k)
        Push(threadCache.bins[tinyIndex], units[k]);
    return units[0];
}

// The cached allocator whose region holds p, or -1.
int CachedClassOf(const void* p)
{
    auto at = reinterpret_cast<std::uintptr_t>(p);
    for (int i = 0; i < kCachedClasses; ++i) {
        std::uintptr_t start = heads[i].start.load(std::memory_order_acquire);
        if (start != 0 && at - start < heads[i].size.load(std::memory_order_relaxed))
            return i;
    }
    return -1;
}

}  // namespace

void* CachedAlloc(std::size_t size)
{
    if (size > kTinyUnitSizes[kCachedClasses - 1])
        return nullptr;
    int i = ClassFor(size);
    Bin& bin = threadCache.bins[i];
    if (bin.head != nullptr && IsCurrent())
        return Pop(bin);
    return Refill(i);
}

bool CachedFree(void* p)
{
    int i = CachedClassOf(p);
    if (i < 0)
        return false;
    Bin& bin = threadCache.bins[i];
    if (IsCurrent() && bin.count.load(std::memory_order_relaxed) < Capacity(i)) {
        Push(bin, p);
        return true;
    }
    PCoreMemLockGuard guard(state.lock);
    if (!Activate())
        return false;
    Flush(i, Capacity(i) / 2);
    Push(bin, p);
    return true;
}

int CachedUnits(int tinyIndex)
{
    if (tinyIndex >= kCachedClasses)
        return 0;
    int units = 0;
    for (const ThreadCache* c = registry; c != nullptr; c = c->next)
        units += c->bins[tinyIndex].count.load(std::memory_order_relaxed);
    return units;
}

void ForgetThreadCaches()
{
    generation.fetch_add(1, std::memory_order_relaxed);
    registry = nullptr;
    for (HeadRegion& region : heads) {
        region.start.store(0, std::memory_order_relaxed);
        region.size.store(0, std::memory_order_relaxed);
    }
}

}  // namespace pcore_mem
