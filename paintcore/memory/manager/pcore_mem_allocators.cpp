// The big allocators: their lists, their creation, the search for one that is
// free, and the return of blocks to them.

#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/manager/pcore_mem_large_cache.h"
#include "paintcore/memory/manager/pcore_mem_state.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace pcore_mem {

State state;

unsigned AllocatorList::Length() const
{
    unsigned length = 0;
    for (PCoreMemBlockAllocator* a = head; a != nullptr; a = a->Next())
        ++length;
    return length;
}

namespace {

// Records which list an allocator is on; only the fixed list pins it in place.
void MarkMembership(PCoreMemBlockAllocator* a, int id)
{
    a->SetListId(id);
    a->SetFixed(id == kFixedList);
}

}  // namespace

void Unlink(PCoreMemBlockAllocator* a)
{
    int id = a->ListId();
    if (id == kNoList)
        return;

    AllocatorList& list = state.lists[id];
    PCoreMemBlockAllocator* previous = a->Previous();
    PCoreMemBlockAllocator* next = a->Next();
    if (previous != nullptr)
        previous->SetNext(next);
    else
        list.head = next;
    if (next != nullptr)
        next->SetPrevious(previous);
    else
        list.tail = previous;
    a->SetPrevious(nullptr);
    a->SetNext(nullptr);
    MarkMembership(a, kNoList);
}

namespace {

// Links a, already off every list, between two neighbours on list id; a null
// neighbour stands for the list's end on that side.
void LinkBetween(ListId id, PCoreMemBlockAllocator* a, PCoreMemBlockAllocator* previous, PCoreMemBlockAllocator* next)
{
    AllocatorList& list = state.lists[id];
    a->SetPrevious(previous);
    a->SetNext(next);
    if (previous != nullptr)
        previous->SetNext(a);
    else
        list.head = a;
    if (next != nullptr)
        next->SetPrevious(a);
    else
        list.tail = a;
    MarkMembership(a, id);
}

}  // namespace

void PushFront(ListId id, PCoreMemBlockAllocator* a)
{
    Unlink(a);
    LinkBetween(id, a, nullptr, state.lists[id].head);
}

void PushBack(ListId id, PCoreMemBlockAllocator* a)
{
    Unlink(a);
    LinkBetween(id, a, state.lists[id].tail, nullptr);
}

bool IsMovable(const PCoreMemBlockAllocator* a) { return !a->IsFixed() && !a->IsWholeBlock() && !a->IsBusy(); }

int ClassEnd(int sizeClass)
{
    if (sizeClass == kBlockClass)
        return state.slotsInUse;
    return state.firstSlot[sizeClass] + state.table.classes[sizeClass].maxAllocators;
}

int TightestClass(std::size_t size)
{
    for (int c = kPCoreMemClassCount - 1; c >= 0; --c)
        if (state.table.classes[c].regionSize >= size)
            return c;
    return -1;
}

bool TooLargeFor(const PCoreMemBlockAllocator* a, std::size_t size)
{
    // 2 MB regions may go to any request that reaches them.
    return a->TotalSize() != kTinyRegionSize && a->TotalSize() > 5 * static_cast<std::uint64_t>(size);
}

// Index of the first allocator whose region starts above p.
static int AddressSlotAbove(const void* p)
{
    int low = 0, high = state.addressCount;
    while (low < high) {
        int middle = (low + high) / 2;
        if (static_cast<const char*>(state.byAddress[middle]->Region()) <= static_cast<const char*>(p))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

PCoreMemBlockAllocator* FindByAddress(const void* p)
{
    if (state.byAddress == nullptr || p == nullptr)
        return nullptr;
    int above = AddressSlotAbove(p);
    if (above == 0)
        return nullptr;
    PCoreMemBlockAllocator* a = state.byAddress[above - 1];
    return static_cast<const char*>(p) < static_cast<const char*>(a->Region()) + a->TotalSize() ? a : nullptr;
}

static void InsertByAddress(PCoreMemBlockAllocator* a)
{
    int at = AddressSlotAbove(a->Region());
    for (int i = state.addressCount; i > at; --i)
        state.byAddress[i] = state.byAddress[i - 1];
    state.byAddress[at] = a;
    ++state.addressCount;
}

// A region of 64 KB units; aligned so that its pages lie on the system's page
// boundaries and can be handed back to the system while unused.
static void* TakeRegion(std::size_t size) { return std::aligned_alloc(kPageSize, size); }

// The system may take back the pages of a region nobody uses; the region stays
// the manager's and its free list is built anew, since the pages may read back
// as zeros. Only the part written since the last give-back is offered: the
// rest went back then, and the system's walk over a whole region's page
// table costs far more than the few pages a region is often used for.
static void GiveBackPages(PCoreMemBlockAllocator* a)
{
    a->BuildFreeList();
    if (std::size_t written = a->TakeWrittenExtent())
        madvise(a->Region(), written, MADV_FREE);
}

// Whether a kept region is still empty and nobody holds it.
static bool StillEmpty(const PCoreMemBlockAllocator* a)
{
    return a->UsedCount() == 0 && !a->IsWholeBlock() && !a->IsBusy();
}

// Takes the kept region at index off the kept ones, giving its pages back when
// it is still empty; one in use again goes back when it next empties.
static void DropKept(int index, bool giveBack)
{
    PCoreMemBlockAllocator* a = state.keptEmpty[index];
    for (int i = index + 1; i < state.keptEmptyCount; ++i)
        state.keptEmpty[i - 1] = state.keptEmpty[i];
    state.keptEmpty[--state.keptEmptyCount] = nullptr;
    if (giveBack && StillEmpty(a))
        GiveBackPages(a);
}

static std::size_t KeptBytes()
{
    std::size_t bytes = 0;
    for (int i = 0; i < state.keptEmptyCount; ++i)
        bytes += state.keptEmpty[i]->WrittenExtent();
    return bytes;
}

// An emptied region keeps its written pages while the kept regions hold at
// most kKeptEmptyLimit bytes: pages freed and asked for again (a stroke's
// layer pages erased and painted anew, a large block freed and allocated
// again) would otherwise pay a system call, and its walk over the pages, each
// time. The oldest kept regions are given back, if still empty, to make room.
static void ReturnToSystem(PCoreMemBlockAllocator* a)
{
    a->BuildFreeList();
    for (int i = 0; i < state.keptEmptyCount; ++i)
        if (state.keptEmpty[i] == a) {
            DropKept(i, false);
            break;
        }
    std::size_t written = a->WrittenExtent();
    if (written > kKeptEmptyLimit) {
        GiveBackPages(a);
        return;
    }
    while (state.keptEmptyCount == kKeptEmptyCount ||
           (state.keptEmptyCount > 0 && KeptBytes() + written > kKeptEmptyLimit))
        DropKept(0, true);
    state.keptEmpty[state.keptEmptyCount++] = a;
}

void GiveBackKeptRegions()
{
    while (state.keptEmptyCount > 0)
        DropKept(0, true);
}

// Creates the allocator of a region and files it: address table, empty list,
// the class's count and the total.
static PCoreMemBlockAllocator* AdoptRegion(int sizeClass, int slot, void* region)
{
    std::size_t size = state.table.classes[sizeClass].regionSize;
    bool previous = PCoreMemSetBypass(true);
    auto* a = new (std::nothrow) PCoreMemBlockAllocator(region, size, kPageSize);
    PCoreMemSetBypass(previous);
    if (a == nullptr) {
        std::free(region);
        return nullptr;
    }
    state.slots[slot] = a;
    InsertByAddress(a);
    PushFront(kEmptyList, a);
    if (++state.created[sizeClass] >= state.table.classes[sizeClass].maxAllocators)
        state.pendingMask &= static_cast<std::uint16_t>(~(1u << sizeClass));
    state.totalMB += static_cast<unsigned>(size >> 20);
    return a;
}

PCoreMemBlockAllocator* AddAllocator(int sizeClass)
{
    // A region lent to a thread and free there is used before a new one.
    if (sizeClass == kBlockClass && ReclaimLent(false))
        if (PCoreMemBlockAllocator* a = EmptyBlockAllocator())
            return a;
    if (state.totalMB > state.table.capMB)
        return nullptr;
    int slot;
    if (sizeClass == kBlockClass) {
        if (state.slotsInUse > kSlotCapacity - 1)
            return nullptr;
        slot = state.slotsInUse;
    } else {
        // A class never spills into the slots of the next one.
        if (state.created[sizeClass] >= state.table.classes[sizeClass].maxAllocators)
            return nullptr;
        slot = state.firstSlot[sizeClass] + state.created[sizeClass];
    }
    void* region = TakeRegion(state.table.classes[sizeClass].regionSize);
    if (region == nullptr)
        return nullptr;
    PCoreMemBlockAllocator* a = AdoptRegion(sizeClass, slot, region);
    if (a != nullptr && sizeClass == kBlockClass)
        ++state.slotsInUse;
    return a;
}

PCoreMemBlockAllocator* AddPendingAllocator()
{
    for (int c = 0; c < kBlockClass; ++c)
        if (state.pendingMask & (1u << c))
            if (PCoreMemBlockAllocator* a = AddAllocator(c))
                return a;
    return nullptr;
}

static void BuildTables()
{
    bool previous = PCoreMemSetBypass(true);
    state.slots = new (std::nothrow) PCoreMemBlockAllocator*[kSlotCapacity]();
    state.byAddress = new (std::nothrow) PCoreMemBlockAllocator*[kSlotCapacity]();
    PCoreMemSetBypass(previous);
    if (state.slots == nullptr || state.byAddress == nullptr)
        std::abort();  // nothing can be served without them, and nothing has been yet
    for (int c = 0; c < kPCoreMemClassCount; ++c) {
        const PCoreMemSizeClass& sizeClass = state.table.classes[c];
        state.firstSlot[c] = state.slotsInUse;
        state.slotsInUse += sizeClass.maxAllocators;
        if (void* region = TakeRegion(sizeClass.regionSize))
            AdoptRegion(c, state.firstSlot[c], region);
        if (c < kBlockClass && state.created[c] < sizeClass.maxAllocators)
            state.pendingMask |= static_cast<std::uint16_t>(1u << c);
    }
}

static PCoreTinyBlockAllocator* NewKeptTinyAllocator(std::size_t unitSize)
{
    bool previous = PCoreMemSetBypass(true);
    auto* a = new (std::nothrow) PCoreTinyBlockAllocator(kTinyRegionSize, unitSize);
    PCoreMemSetBypass(previous);
    if (a == nullptr)
        std::abort();
    a->SetKeepRegion(true);
    return a;
}

void BuildAllocators()
{
    if (state.slots == nullptr)
        BuildTables();
    PCoreTinyBlockAllocator::SetRegionSource(&PCoreMemTinyRegionSource());
    if (state.smallPages == nullptr)
        state.smallPages = NewKeptTinyAllocator(kSmallPageSize);
    if (state.tinies == nullptr) {
        bool previous = PCoreMemSetBypass(true);
        auto** tinies = new (std::nothrow) PCoreTinyBlockAllocator*[kTinyCount];
        PCoreMemSetBypass(previous);
        if (tinies == nullptr)
            std::abort();
        for (int i = 0; i < kTinyCount; ++i)
            tinies[i] = NewKeptTinyAllocator(kTinyUnitSizes[i]);
        state.tinies = tinies;
    }
}

PCoreMemPageCache* Cache()
{
    if (state.cache == nullptr)
        return nullptr;
    bool previous = PCoreMemSetBypass(true);
    PCoreMemPageCache* cache = state.cache(true);
    PCoreMemSetBypass(previous);
    return cache;
}

void Evacuate(PCoreMemPageCache* cache, PCoreMemBlockAllocator* a)
{
    char* start = static_cast<char*>(a->Region());
    a->SetBusy(true);
    cache->EvacuateRange(start, start + a->TotalSize(), a->UsedCount());
    a->SetBusy(false);
}

// The first allocator on the empty list with a 2 MB region that nobody is
// reserving.
PCoreMemBlockAllocator* EmptyBlockAllocator()
{
    for (PCoreMemBlockAllocator* a = state.lists[kEmptyList].head; a != nullptr; a = a->Next())
        if (a->TotalSize() == kTinyRegionSize && !a->IsBusy())
            return a;
    return nullptr;
}

PCoreMemBlockAllocator* FindFreeAllocator(int sizeClass)
{
    int first = state.firstSlot[sizeClass], end = ClassEnd(sizeClass);
    for (int j = first; j < end; ++j) {
        PCoreMemBlockAllocator* a = state.slots[j];
        if (a != nullptr && IsMovable(a) && a->UsedCount() == 0)
            return a;
    }
    if (state.created[sizeClass] < state.table.classes[sizeClass].maxAllocators)
        if (PCoreMemBlockAllocator* a = AddAllocator(sizeClass))
            return a;

    // Empty the allocator that holds the fewest pages.
    PCoreMemBlockAllocator* fewest = nullptr;
    for (int j = first; j < end; ++j) {
        PCoreMemBlockAllocator* a = state.slots[j];
        if (a != nullptr && IsMovable(a) && (fewest == nullptr || a->UsedCount() < fewest->UsedCount()))
            fewest = a;
    }
    PCoreMemPageCache* cache = fewest ? Cache() : nullptr;
    if (cache != nullptr) {
        Evacuate(cache, fewest);
        if (fewest->UsedCount() == 0)
            return fewest;
    }

    if (sizeClass == kBlockClass) {
        if (PCoreMemBlockAllocator* a = EmptyBlockAllocator())
            return a;
        return AddAllocator(kBlockClass);
    }

    cache = Cache();
    if (cache == nullptr)
        return nullptr;
    for (int j = first; j < end; ++j) {
        PCoreMemBlockAllocator* a = state.slots[j];
        if (a == nullptr || !IsMovable(a))
            continue;
        Evacuate(cache, a);
        if (a->UsedCount() == 0)
            return a;
    }
    return nullptr;
}

void HandOutWhole(PCoreMemBlockAllocator* a)
{
    a->SetWholeBlock(true);
    Unlink(a);
}

// Takes p back into a; false when a does not own it.
static bool ReleaseBlock(PCoreMemBlockAllocator* a, void* p, bool keepFixed)
{
    if (a->IsWholeBlock()) {
        if (p != a->Region())
            return false;
        a->SetWholeBlock(false);
        ReturnToSystem(a);
        PushFront(kEmptyList, a);
        state.current = nullptr;
        return true;
    }
    if (!a->Release(p))
        return false;
    if (keepFixed) {
        if (a->UsedCount() > 0) {
            PushFront(kFixedList, a);
            return true;
        }
        if (state.freezeCount != 0)
            return true;
        ReturnToSystem(a);
        PushFront(kEmptyList, a);
        state.current = nullptr;
        return true;
    }
    if (a->UsedCount() == 0) {
        ReturnToSystem(a);
        PushFront(kEmptyList, a);
        state.current = nullptr;
    } else if (a->FreeCount() == 1) {
        PushFront(kFreeList, a);
        state.current = a;
    }
    return true;
}

bool FreeBig(void* p, bool keepFixed)
{
    if (state.current != nullptr && ReleaseBlock(state.current, p, keepFixed))
        return true;
    PCoreMemBlockAllocator* owner = FindByAddress(p);
    return owner != nullptr && owner != state.current && ReleaseBlock(owner, p, keepFixed);
}

}  // namespace pcore_mem

void PCoreMemSetPageCache(PCoreMemPageCacheInstance instance)
{
    PCoreMemLockGuard guard(pcore_mem::state.lock);
    pcore_mem::state.cache = instance;
}

const PCoreTinyRegionSource& PCoreMemTinyRegionSource()
{
    static const PCoreTinyRegionSource source = {PCoreMemAllocBlock, PCoreMemFreeUnlocked, PCoreMemSetBypass};
    return source;
}
