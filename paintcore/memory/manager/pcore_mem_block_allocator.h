#pragma once

// Cuts one contiguous region into units of one size and hands them out in
// constant time. Free units are linked through their first word, so the only
// memory used per unit is the unit itself. The link is a whole pointer: a
// narrower link would lose the upper half of 64-bit addresses.
//
// Units that were never handed out since the free list was last built are not
// linked up front: they are taken in address order behind the released ones.
// Building the list therefore touches no page of the region, which matters for
// regions of hundreds of MB that are mostly never used.

#include "paintcore/memory/manager/pcore_mem_lock.h"

#include <cstddef>

class PCoreMemBlockAllocator {
public:
    PCoreMemBlockAllocator(void* region, std::size_t totalSize, std::size_t unitSize);
    virtual ~PCoreMemBlockAllocator();
    PCoreMemBlockAllocator(const PCoreMemBlockAllocator&) = delete;
    PCoreMemBlockAllocator& operator=(const PCoreMemBlockAllocator&) = delete;

    // A unit, or null when every unit is in use.
    virtual void* Allocate();
    // A unit whose memory has been handed out before, or null when the
    // next one would be new to the region: writing it again needs no fresh
    // page from the system while the system keeps what was written.
    void* AllocateTouched();
    // Takes a unit back; false when p is not in the region. A unit released
    // twice is not detected.
    virtual bool Release(void* p);
    // Forgets every unit: nothing is free and nothing is counted in use.
    virtual void Reset();
    virtual bool Contains(const void* p) const;

    // Makes every unit free again (the used count is left as it is).
    void BuildFreeList();
    // How many bytes from the region's start may have been written since the
    // written extent was last taken: units are handed out in address order
    // from a newly built list, so every unit handed out since (or the whole
    // region, when it was handed out whole) lies below.
    std::size_t WrittenExtent() const;
    // The written extent; it starts again from nothing.
    std::size_t TakeWrittenExtent();
    // True hands the region out as one block; false cuts it into units again.
    void SetWholeBlock(bool whole);
    bool IsFull() const { return m_usedCount == m_unitCount; }

    void* Region() const { return m_region; }
    std::size_t TotalSize() const { return m_totalSize; }
    std::size_t UnitSize() const { return m_unitSize; }
    int UnitCount() const { return m_unitCount; }
    int UsedCount() const { return m_usedCount; }
    int FreeCount() const { return m_freeCount; }
    bool IsWholeBlock() const { return m_whole; }
    bool IsBusy() const { return m_busy; }
    void SetBusy(bool busy) { m_busy = busy; }
    bool IsFixed() const { return m_fixed; }
    void SetFixed(bool fixed) { m_fixed = fixed; }

    PCoreMemBlockAllocator* Previous() const { return m_previous; }
    void SetPrevious(PCoreMemBlockAllocator* previous) { m_previous = previous; }
    PCoreMemBlockAllocator* Next() const { return m_next; }
    void SetNext(PCoreMemBlockAllocator* next) { m_next = next; }
    // Which of the memory manager's lists holds this allocator (0: none).
    int ListId() const { return m_listId; }
    void SetListId(int listId) { m_listId = listId; }

protected:
    // The unit operations without the lock.
    void* PopUnit();
    void PushUnit(void* p);
    bool RegionContains(const void* p) const;
    void SetRegion(void* region) { m_region = static_cast<char*>(region); }
    void SetSizes(std::size_t totalSize, std::size_t unitSize);

    kyThread::Mutex m_lock;

private:
    char* m_region;
    void* m_freeHead;     // last released unit, linked through its first word
    int m_untouchedFrom;  // first unit not handed out since the list was built
    int m_writtenUnits;   // units below which writes may have happened since TakeWrittenExtent
    int m_touchedUnits;   // units below which any unit has ever been handed out
    std::size_t m_unitSize;
    std::size_t m_totalSize;
    int m_unitCount = 0;
    int m_usedCount = 0;
    int m_freeCount = 0;
    bool m_whole = false;
    bool m_busy = false;
    bool m_fixed = false;
    int m_listId = 0;
    PCoreMemBlockAllocator* m_previous = nullptr;
    PCoreMemBlockAllocator* m_next = nullptr;
};
