#pragma once

// The memory manager's process-wide state and the helpers that its source
// files share. Not for use outside the manager.

#include "paintcore/memory/manager/pcore_mem_block_allocator.h"
#include "paintcore/memory/manager/pcore_mem_page_cache.h"
#include "paintcore/memory/manager/pcore_mem_table.h"
#include "paintcore/memory/manager/pcore_tiny_block_allocator.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace pcore_mem {

constexpr int kSlotCapacity = 500;
constexpr int kTinyCount = 8;
constexpr int kBlockClass = kPCoreMemClassCount - 1;  // the 2 MB regions
constexpr std::size_t kPageSize = 0x10000;
constexpr std::size_t kSmallPageSize = 0x4000;
constexpr std::size_t kTinyRegionSize = std::size_t(2) << 20;
constexpr std::size_t kSmallRequestLimit = 0x40000;
// Emptied regions keep the pages written in them, up to this many bytes in
// all and this many regions, before the oldest are given back to the system
// (see ReturnToSystem).
constexpr std::size_t kKeptEmptyLimit = std::size_t(32) << 20;
constexpr int kKeptEmptyCount = 8;
constexpr std::size_t kTinyUnitSizes[kTinyCount] = {32, 128, 512, 1024, 4096, 16384, 65536, 262144};

// The three lists of big allocators; an allocator is on at most one.
enum ListId { kNoList = 0, kFreeList, kEmptyList, kFixedList };

struct AllocatorList {
    PCoreMemBlockAllocator* head = nullptr;
    PCoreMemBlockAllocator* tail = nullptr;
    unsigned Length() const;
};

struct State {
    PCoreMemTable table{};
    // Allocators per class so far, and each class's first slot.
    int created[kPCoreMemClassCount] = {};
    int firstSlot[kPCoreMemClassCount] = {};
    PCoreMemBlockAllocator** slots = nullptr;
    int slotsInUse = 0;
    PCoreMemBlockAllocator** byAddress = nullptr;  // sorted by region start
    int addressCount = 0;
    std::uint16_t pendingMask = 0;
    unsigned totalMB = 0;
    AllocatorList lists[4];  // indexed by ListId; kNoList unused
    PCoreMemBlockAllocator* current = nullptr;
    PCoreTinyBlockAllocator** tinies = nullptr;
    PCoreTinyBlockAllocator* smallPages = nullptr;
    std::atomic<bool> started{false};
    std::atomic<bool> bypass{true};
    // Started, but serving every request from the run-time heap (sanitizers).
    bool heapOnly = false;
    int freezeCount = 0;
    // Regions that emptied with their pages not yet given back to the
    // system, oldest first; one may be in use again by now.
    PCoreMemBlockAllocator* keptEmpty[kKeptEmptyCount] = {};
    int keptEmptyCount = 0;
    kyThread::Mutex* lock = nullptr;
    PCoreMemPageCacheInstance cache = nullptr;
};

extern State state;

// True once the manager serves requests from its regions.
inline bool Pooling() { return state.started.load(std::memory_order_relaxed) && !state.heapOnly; }

// Builds whatever part of the tables and allocators does not exist yet.
void BuildAllocators();

void Unlink(PCoreMemBlockAllocator* a);
void PushFront(ListId list, PCoreMemBlockAllocator* a);
void PushBack(ListId list, PCoreMemBlockAllocator* a);

bool IsMovable(const PCoreMemBlockAllocator* a);
// The slots of a class: [first, end).
int ClassEnd(int sizeClass);
PCoreMemBlockAllocator* AddAllocator(int sizeClass);
PCoreMemBlockAllocator* AddPendingAllocator();
PCoreMemBlockAllocator* FindFreeAllocator(int sizeClass);
// The first unreserved allocator on the empty list with a 2 MB region.
PCoreMemBlockAllocator* EmptyBlockAllocator();
int TightestClass(std::size_t size);
// Whether a region of this size is too big to spend on a request of size.
bool TooLargeFor(const PCoreMemBlockAllocator* a, std::size_t size);
void HandOutWhole(PCoreMemBlockAllocator* a);
bool FreeBig(void* p, bool keepFixed);
// Gives the pages of every kept empty region back to the system.
void GiveBackKeptRegions();
PCoreMemBlockAllocator* FindByAddress(const void* p);

// The smart-image cache, created on first use with the run-time heap; null
// when none is registered.
PCoreMemPageCache* Cache();
// Asks the cache to move every page out of a's region.
void Evacuate(PCoreMemPageCache* cache, PCoreMemBlockAllocator* a);

void* TinyAlloc(std::size_t size);
bool TinyFree(void* p);
// Gives p back to the allocator that owns it, with the manager's lock held;
// false when none does.
bool FreeOwnedBlock(void* p);

}  // namespace pcore_mem
