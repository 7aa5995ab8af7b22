// Start-up, allocation, freeing and reallocation of the memory manager, and
// the bodies of operator new and delete.

#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/manager/pcore_mem_state.h"
#include "paintcore/memory/manager/pcore_mem_thread_cache.h"

#include "foundation/containers/container_allocation.h"

#include <cstdlib>
#include <cstring>
#include <new>

using namespace pcore_mem;

namespace {

constexpr std::size_t kTinyUnitsFrom = 4;  // the 4096-byte allocator

void Start(const PCoreMemTable& table, bool heapOnly)
{
    if (state.started.load(std::memory_order_relaxed))
        return;
    state.table = table;
    state.heapOnly = heapOnly;
    // The bypass flag is still set from load, so the lock comes from malloc.
    // Without a lock the manager still works, unguarded.
    try {
        state.lock = new (std::nothrow) kyThread::Mutex(true);
    } catch (...) {
        state.lock = nullptr;
    }
    if (!heapOnly)
        BuildAllocators();
    kyContainer::setAllocatorHooks(PCoreMemAlloc, PCoreMemRealloc, PCoreMemFree);
    state.bypass.store(false, std::memory_order_relaxed);
    state.started.store(true, std::memory_order_relaxed);
}

// Unit size of the manager's block that holds p; 0 when p is not the manager's.
std::size_t BlockSize(const void* p)
{
    for (int i = 0; i < kTinyCount; ++i)
        if (state.tinies[i]->Contains(p))
            return state.tinies[i]->UnitSize();
    if (PCoreMemBlockAllocator* a = FindByAddress(p))
        return a->IsWholeBlock() ? a->TotalSize() : a->UnitSize();
    if (state.smallPages->Contains(p))
        return state.smallPages->UnitSize();
    return 0;
}

}  // namespace

namespace pcore_mem {

void* TinyAlloc(std::size_t size)
{
    if (state.tinies == nullptr)
        return nullptr;
    int i = state.tinies[kTinyUnitsFrom]->UnitSize() >= size ? kTinyUnitsFrom : kTinyCount - 1;
    while (i > 0 && state.tinies[i - 1]->UnitSize() >= size)
        --i;
    for (; i < kTinyCount; ++i)
        if (void* p = state.tinies[i]->Allocate())
            return p;
    return nullptr;
}

bool TinyFree(void* p)
{
    if (state.tinies == nullptr)
        return false;
    // The chains change only under the manager's lock, which is held: only
    // the owner needs to take its own lock.
    for (int i = 0; i < kTinyCount; ++i)
        if (state.tinies[i]->Contains(p))
            return state.tinies[i]->Release(p);
    return false;
}

}  // namespace pcore_mem

void PCoreMemStartup()
{
#if defined(QM_SANITIZER_BUILD)
    Start(PCoreMemStandardTable(), true);
#else
    Start(PCoreMemStandardTable(), false);
#endif
}

void PCoreMemStartupWithTable(const PCoreMemTable& table) { Start(table, false); }

const PCoreMemTable* PCoreMemActiveTable()
{
    return state.started.load(std::memory_order_relaxed) ? &state.table : nullptr;
}

bool PCoreMemIsStarted() { return state.started.load(std::memory_order_relaxed); }

bool PCoreMemSetBypass(bool bypass) { return state.bypass.exchange(bypass, std::memory_order_relaxed); }

namespace {

// The allocation path, with the manager's lock held.
void* AllocBlockLocked(std::size_t size, std::size_t& actual)
{
    BuildAllocators();

    if (size < kSmallRequestLimit)
        if (void* p = TinyAlloc(size))
            return p;
    if (size > state.table.classes[0].regionSize)
        return std::malloc(size);

    if (size == kTinyRegionSize) {
        PCoreMemBlockAllocator* a = EmptyBlockAllocator();
        if (a == nullptr)
            a = AddAllocator(kBlockClass);
        if (a != nullptr) {
            HandOutWhole(a);
            return a->Region();
        }
    }

    for (int c = TightestClass(size); c >= 0; --c) {
        PCoreMemBlockAllocator* a = FindFreeAllocator(c);
        if (a == nullptr)
            continue;
        if (TooLargeFor(a, size))
            break;
        HandOutWhole(a);
        actual = a->TotalSize();
        return a->Region();
    }

    if (size <= kTinyRegionSize)
        if (PCoreMemBlockAllocator* a = AddAllocator(kBlockClass)) {
            HandOutWhole(a);
            actual = a->TotalSize();
            return a->Region();
        }
    return std::malloc(size);
}

// The freeing path, with the manager's lock held.
bool FreeLocked(void* p) { return ReturnLent(p) || FreeOwnedBlock(p); }

}  // namespace

bool pcore_mem::FreeOwnedBlock(void* p) { return TinyFree(p) || FreeBig(p, false) || PCoreMemFreeSmallPage(p); }

void* PCoreMemAllocBlock(std::size_t size, std::size_t* actualSize)
{
    std::size_t ignored;
    std::size_t& actual = actualSize ? *actualSize : ignored;
    actual = size;
    if (!Pooling())
        return std::malloc(size);
    if (void* p = CachedAlloc(size))
        return p;
    if (void* p = LentAlloc(size, &actual))
        return p;
    PCoreMemLockGuard guard(state.lock);
    void* p = AllocBlockLocked(size, actual);
    Lend(size, p, actual);
    return p;
}

void* PCoreMemAlloc(std::size_t size) { return PCoreMemAllocBlock(size, nullptr); }

namespace {

// The locked paths of new and delete, out of line so that the cached paths
// stay short.
[[gnu::noinline]] void* NewLocked(std::size_t size)
{
    void* p = nullptr;
    if (Pooling()) {
        PCoreMemLockGuard guard(state.lock);
        std::size_t actual;
        if (!state.bypass.load(std::memory_order_relaxed)) {
            p = AllocBlockLocked(size, actual);
            Lend(size, p, actual);
        }
    }
    return p != nullptr ? p : std::malloc(size);
}

[[gnu::noinline]] void DeleteLocked(void* p)
{
    if (Pooling() && p != nullptr) {
        PCoreMemLockGuard guard(state.lock);
        if (FreeLocked(p))
            return;
    }
    std::free(p);
}

}  // namespace

void* PCoreMemNew(std::size_t size)
{
    // The flag is set only by the thread holding the lock, around its own
    // allocations: any other thread that sees it set waits for the lock and
    // finds it clear again.
    if (Pooling() && !state.bypass.load(std::memory_order_relaxed)) {
        if (void* p = CachedAlloc(size))
            return p;
        std::size_t actual;
        if (void* p = LentAlloc(size, &actual))
            return p;
    }
    return NewLocked(size);
}

void PCoreMemDelete(void* p)
{
    // Whose block it is follows from its address alone: the bypass flag that
    // another thread may have set says nothing about it.
    if (Pooling() && (CachedFree(p) || LentFree(p)))
        return;
    DeleteLocked(p);
}

void* PCoreMemRealloc(void* p, std::size_t size)
{
    if (!Pooling())
        return std::realloc(p, size);
    PCoreMemLockGuard guard(state.lock);
    if (p == nullptr)
        return PCoreMemAlloc(size);
    BuildAllocators();
    std::size_t blockSize = BlockSize(p);
    if (blockSize == 0)
        return std::realloc(p, size);
    if (blockSize >= size)
        return p;
    void* grown = PCoreMemAlloc(size);
    if (grown == nullptr)
        return nullptr;
    std::memcpy(grown, p, blockSize);
    PCoreMemFree(p);
    return grown;
}

bool PCoreMemFree(void* p, std::ptrdiff_t)
{
    if (p == nullptr)
        return false;
    if (!Pooling()) {
        std::free(p);
        return true;
    }
    if (CachedFree(p) || LentFree(p))
        return true;
    PCoreMemLockGuard guard(state.lock);
    return FreeLocked(p);
}

int PCoreMemFreeUnlocked(void* p)
{
    if (Pooling() && (FreeBig(p, false) || PCoreMemFreeSmallPage(p)))
        return 1;
    std::free(p);
    return 0;
}

void PCoreMemFreeEx(void* p, bool keepFixed)
{
    if (Pooling()) {
        PCoreMemLockGuard guard(state.lock);
        if (ReturnLent(p) || FreeBig(p, keepFixed))
            return;
    }
    std::free(p);
}

bool PCoreMemFreeSmallPage(void* p) { return state.smallPages != nullptr && state.smallPages->Release(p); }
