// 64 KB and 16 KB image pages, freezing of the tile-page allocators, the
// reservation test and the evacuation of every region.

#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/manager/pcore_mem_large_cache.h"
#include "paintcore/memory/manager/pcore_mem_state.h"

#include <cstdlib>

using namespace pcore_mem;

namespace {

// An allocator for tile pages when the fixed list has no room: an empty one,
// a new 2 MB one, or one that the cache can empty.
PCoreMemBlockAllocator* AllocatorForFixedPages()
{
    for (PCoreMemBlockAllocator* a = state.lists[kEmptyList].tail; a != nullptr; a = a->Previous())
        if (!a->IsBusy() && !a->IsWholeBlock())
            return a;
    if (PCoreMemBlockAllocator* a = AddAllocator(kBlockClass))
        return a;
    // The first slot's region, the largest, is never given to tile pages.
    for (int j = 1; j < state.slotsInUse; ++j) {
        PCoreMemBlockAllocator* a = state.slots[j];
        if (a == nullptr || !IsMovable(a))
            continue;
        if (a->UsedCount() != 0)
            if (PCoreMemPageCache* cache = Cache())
                Evacuate(cache, a);
        if (a->UsedCount() == 0)
            return a;
    }
    return nullptr;
}

// A page from a region in use, else from an emptied one; with touchedOnly
// only a page whose memory has been written before. A region empties with
// its pages still the process's (kept, or given back lazily and not yet
// taken by the system), while a page new to a region costs the system a
// fresh page at its first write: for a picture of a hundred MB, tens of
// thousands of faults.
void* PageOfListedRegions(bool touchedOnly)
{
    const auto take = [touchedOnly](PCoreMemBlockAllocator* a) {
        return touchedOnly ? a->AllocateTouched() : a->Allocate();
    };
    for (PCoreMemBlockAllocator* a = state.lists[kFreeList].head; a != nullptr; a = a->Next()) {
        if (a->IsBusy())
            continue;
        if (void* page = take(a)) {
            if (a->IsFull())
                Unlink(a);
            return page;
        }
    }
    for (PCoreMemBlockAllocator* a = state.lists[kEmptyList].tail; a != nullptr; a = a->Previous()) {
        if (a->IsBusy() || a->IsWholeBlock())
            continue;
        if (void* page = take(a)) {
            PushFront(kFreeList, a);
            return page;
        }
        if (!touchedOnly)
            break;
    }
    return nullptr;
}

}  // namespace

void* PCoreMemAllocPage(bool mayReclaim, bool fixed)
{
    if (!Pooling())
        return std::malloc(kPageSize);
    PCoreMemLockGuard guard(state.lock);
    BuildAllocators();

    if (fixed) {
        AllocatorList& fixedList = state.lists[kFixedList];
        PCoreMemBlockAllocator* first = fixedList.head;
        if (first != nullptr)
            if (void* page = first->Allocate()) {
                if (first->FreeCount() == 0 && first != fixedList.tail)
                    PushBack(kFixedList, first);
                return page;
            }
        if (PCoreMemBlockAllocator* a = AllocatorForFixedPages()) {
            // Ordinary pages never go to an allocator of tile pages.
            if (a == state.current)
                state.current = nullptr;
            PushFront(kFixedList, a);
            return a->Allocate();
        }
    }

    if (void* page = PageOfListedRegions(true))
        return page;
    if (void* page = PageOfListedRegions(false))
        return page;

    // New regions go to the largest pending class first, then to 2 MB ones.
    if (state.pendingMask != 0)
        state.current = AddPendingAllocator();
    if (state.current == nullptr)
        state.current = AddAllocator(kBlockClass);
    if (PCoreMemBlockAllocator* a = state.current)
        if (!a->IsBusy() && !a->IsWholeBlock()) {
            if (a->UsedCount() == 0)
                Unlink(a);
            if (void* page = a->Allocate()) {
                if (a->UsedCount() == 1)
                    PushFront(kFreeList, a);
                return page;
            }
        }

    state.current = nullptr;
    if (!mayReclaim)
        return nullptr;
    PCoreMemPageCache* cache = Cache();
    return cache ? cache->ReclaimBigPage() : nullptr;
}

void* PCoreMemAllocSmallPage()
{
    if (!Pooling())
        return std::malloc(kSmallPageSize);
    PCoreMemLockGuard guard(state.lock);
    BuildAllocators();
    if (void* page = state.smallPages->Allocate())
        return page;
    PCoreMemPageCache* cache = Cache();
    if (cache == nullptr)
        return nullptr;
    if (void* page = cache->ReclaimPageMemory())
        return page;
    return cache->ReclaimBigPage();
}

void PCoreMemReleaseSmallPage(void* p)
{
    if (Pooling()) {
        PCoreMemLockGuard guard(state.lock);
        // A page that the cache reclaimed from a 64 KB page lies in a big region.
        if (PCoreMemFreeSmallPage(p) || FreeBig(p, false))
            return;
    }
    std::free(p);
}

std::size_t PCoreMemUsedBytes()
{
    if (!Pooling())
        return 0;
    PCoreMemLockGuard guard(state.lock);
    std::size_t used = 0;
    for (int j = 0; j < state.slotsInUse; ++j) {
        PCoreMemBlockAllocator* a = state.slots[j];
        if (a != nullptr && !a->IsWholeBlock())
            used += static_cast<std::size_t>(a->UsedCount()) * a->UnitSize();
    }
    return used;
}

void PCoreMemFreezeBegin()
{
    if (!Pooling())
        return;
    PCoreMemLockGuard guard(state.lock);
    ++state.freezeCount;
}

void PCoreMemFreezeEnd()
{
    if (!Pooling())
        return;
    PCoreMemLockGuard guard(state.lock);
    if (state.freezeCount == 0 || --state.freezeCount != 0)
        return;
    PCoreMemBlockAllocator* next = nullptr;
    for (PCoreMemBlockAllocator* a = state.lists[kFixedList].head; a != nullptr; a = next) {
        next = a->Next();
        if (a->UsedCount() == 0)
            PushBack(kEmptyList, a);
    }
}

bool PCoreMemCanReserve(std::size_t size, int count)
{
    if (count > 5)
        return false;
    if (count <= 0)
        return true;
    if (!Pooling())
        return false;
    PCoreMemLockGuard guard(state.lock);
    BuildAllocators();
    ReclaimLent(true);
    PCoreMemBlockAllocator* reserved[5];
    int reservedCount = 0;
    for (int c = TightestClass(size); c >= 0 && count > 0;) {
        PCoreMemBlockAllocator* a = FindFreeAllocator(c);
        if (a == nullptr) {
            --c;
            continue;
        }
        if (TooLargeFor(a, size))
            break;
        if (--count == 0)
            break;
        // Busy, so that the search does not offer it again.
        a->SetBusy(true);
        reserved[reservedCount++] = a;
    }
    for (int i = 0; i < reservedCount; ++i)
        reserved[i]->SetBusy(false);
    return count == 0;
}

namespace {

// Asks the cache to empty every movable region; false at the first that keeps
// a page.
bool EvacuateEveryRegion()
{
    PCoreMemPageCache* cache = Cache();
    if (cache == nullptr)
        return true;
    for (int j = 0; j < state.slotsInUse; ++j) {
        PCoreMemBlockAllocator* a = state.slots[j];
        if (a == nullptr || a->IsFixed() || a->IsWholeBlock() || a->IsBusy())
            continue;
        Evacuate(cache, a);
        if (a->UsedCount() != 0)
            return false;
    }
    return true;
}

}  // namespace

bool PCoreMemPageOutAll()
{
    if (!Pooling())
        return true;
    PCoreMemLockGuard guard(state.lock);
    ReclaimLent(true);
    bool emptied = EvacuateEveryRegion();
    // Whatever is empty now goes back to the system, the regions emptied above
    // among them.
    GiveBackKeptRegions();
    return emptied;
}
