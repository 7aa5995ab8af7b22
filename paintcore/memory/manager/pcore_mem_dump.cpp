// The memory manager's diagnostic dump.

#include "paintcore/memory/manager/pcore_mem.h"
#include "paintcore/memory/manager/pcore_mem_state.h"
#include "paintcore/memory/manager/pcore_mem_thread_cache.h"

#include <cstdio>

using namespace pcore_mem;

namespace {

const char kSeparator[] = "\n------------------------------------------------\n";

// Rounds down, so anything below 1 MB shows as 0.
long Megabytes(std::size_t bytes) { return static_cast<long>(bytes >> 20); }

// Percentage of units in use; an allocator without units shows 0.
double UsedPercent(double used, double all) { return all > 0 ? used * 100.0 / all : 0.0; }

// Returns the fixed allocators counted.
int DumpBigAllocators()
{
    std::printf("%s", kSeparator);
    std::printf("Big allocator count: %d.\n", state.slotsInUse);
    std::printf("#: TSize(M)-ESize-ACount\n");
    int fixedCount = 0;
    double usedBytes = 0, totalBytes = 0;
    // Slots are reserved per class ahead of use, so a null slot within the range is normal and
    // contributes to neither byte total.
    for (int j = 0; j < state.slotsInUse; ++j) {
        PCoreMemBlockAllocator* a = state.slots[j];
        if (a == nullptr) {
            // The last class starting at or before j owns the slot: with starts 0, 4 and 10, slot
            // 5 belongs to class 1.
            int sizeClass = 0;
            for (int c = 0; c < kPCoreMemClassCount; ++c)
                if (state.firstSlot[c] <= j)
                    sizeClass = c;
            std::printf("%d: %ud------\n", j,
                        static_cast<unsigned>(Megabytes(state.table.classes[sizeClass].regionSize)));
            continue;
        }
        double region = static_cast<double>(a->TotalSize());
        totalBytes += region;
        std::printf("%d: %ld-", j, Megabytes(a->TotalSize()));
        // Order matters: SetWholeBlock also sets the busy flag and zeroes the used count, so a
        // whole block tested later would print as busy, and counted by units it would add nothing.
        if (a->IsWholeBlock()) {
            std::printf("*Frozen\n");
            usedBytes += region;
        } else if (a->IsFixed()) {
            std::printf("#Fixed\n");
            ++fixedCount;
            usedBytes += region;
        } else if (a->IsBusy()) {
            std::printf("*frozenAlloc\n");
            usedBytes += region;
        } else if (a->FreeCount() != 0) {
            std::printf("%ld-%d/%d\n", static_cast<long>(a->UnitSize()), a->UsedCount(),
                        a->UsedCount() + a->FreeCount());
            // 8 of 32 units of 64 KB in use add 512 KB, which is 25% of a 2 MB region.
            usedBytes += static_cast<double>(a->UsedCount()) * static_cast<double>(a->UnitSize());
        } else {
            std::printf("@(Free=0)\n");
            usedBytes += region;
        }
    }
    std::printf("---Big Free Allocators is %u.\n", state.lists[kFreeList].Length());
    std::printf("---Fixed Big Free Allocators is %u.\n", state.lists[kFixedList].Length());
    std::printf("---Empty Big Allocators is %u.\n", state.lists[kEmptyList].Length());
    std::printf("---------------Big Total Size = %uM, Used = %uB (%.2f%%)---------------------------------\n",
                state.totalMB, static_cast<unsigned>(usedBytes), UsedPercent(usedBytes, totalBytes));
    return fixedCount;
}

// Units waiting in the threads' caches are free as far as the program goes.
void DumpTinyAllocator(int index, const PCoreTinyBlockAllocator* a, int cached, bool chained, double& usedBytes,
                       double& totalBytes)
{
    long megabytes = Megabytes(a->TotalSize());
    unsigned long unit = a->UnitSize();
    // The allocator counts cached units as used, so they come off the used figure but stay in the
    // capacity: 100 used, 12 of them cached, and 28 free give 88 of 128, or 68.75%.
    int used = a->UsedCount() - cached;
    double percent = UsedPercent(used, a->UsedCount() + a->FreeCount());
    bool inKB = unit >= 1024;
    if (chained)
        std::printf(inKB ? "\t->%ld-%ldK-%u(%.2f%%)" : "\t->%ld-%ld-%d(%.2f%%)", megabytes,
                    static_cast<long>(inKB ? unit / 1024 : unit), used, percent);
    else
        std::printf(inKB ? "%d: %ld-%luK-%u(%.2f%%)" : "%d: %ld-%lu-%u(%.2f%%)", index, megabytes,
                    inKB ? unit / 1024 : unit, used, percent);
    // An allocator without a region still gets a line, but its size must not enter the totals.
    if (a->Region() != nullptr) {
        totalBytes += static_cast<double>(a->TotalSize());
        usedBytes += static_cast<double>(used) * static_cast<double>(unit);
    }
    if (chained)
        std::printf(a->Region() != nullptr ? "\n" : "@(DataPtr is NULL)\n");
    else
        std::printf(a->Region() != nullptr ? "$(DataPtr is non-NULL)\n" : "\n");
}

void DumpTinyAllocators()
{
    std::printf("%s", kSeparator);
    std::printf("Tiny allocator count: %d.\n", kTinyCount);
    std::printf("#: TSize(M)-ESize-ACount\n");
    double usedBytes = 0, totalBytes = 0;
    for (int i = 0; i < kTinyCount; ++i) {
        const PCoreTinyBlockAllocator* head = state.tinies[i];
        // The cached count covers the whole unit size, not one allocator, so the head alone bears
        // it; passing it to the successors too would subtract it repeatedly.
        DumpTinyAllocator(i, head, CachedUnits(i), false, usedBytes, totalBytes);
        for (const PCoreTinyBlockAllocator* a = head->Successor(); a != nullptr; a = a->Successor())
            DumpTinyAllocator(i, a, 0, true, usedBytes, totalBytes);
    }
    std::printf("---------------Tiny Size = %uB, Used = %uB(%.2f%%) ---------------------------------\n",
                static_cast<unsigned>(totalBytes), static_cast<unsigned>(usedBytes),
                UsedPercent(usedBytes, totalBytes));
}

}  // namespace

// Dumping changes the manager's state: missing tables are built, free lent blocks go back to their
// allocators, and at the end blocks are paged out.
void PCoreMemDump()
{
    if (!Pooling()) {
        std::printf("\nPaint Core Memory Manager doesn't startup!\n");
        return;
    }
    // Held until return, because the slot table and lists are walked below and ReclaimLent changes
    // them.
    PCoreMemLockGuard guard(state.lock);
    // The walks below dereference state.slots and state.tinies, which may still be null before
    // this call.
    BuildAllocators();
    // Lent blocks that are free show as free.
    ReclaimLent(true);
    int fixedCount = DumpBigAllocators();
    DumpTinyAllocators();
    if (state.cache != nullptr) {
        // The former value is put back afterwards rather than false, so a bypass already in force
        // around the dump survives.
        bool previous = PCoreMemSetBypass(true);
        PCoreMemPageCache* cache = state.cache(false);
        PCoreMemSetBypass(previous);
        if (cache != nullptr) {
            std::printf("In Memory Page Count = %d.\n", cache->InMemoryPageCount());
            std::printf("Swap object count = %d.\n", cache->SwapObjectCount());
        }
    }
    if (fixedCount != 0) {
        std::printf("------------------------*****----------------------\n");
        std::printf("There are %d fixed allocator(s).\n", fixedCount);
        std::printf("------------------------*****----------------------\n");
    }
    // Comes last, so that the figures above show the state before paging out.
    if (PCoreMemPageOutAll())
        std::printf("Succeeded to page out all blocks!\n");
}
