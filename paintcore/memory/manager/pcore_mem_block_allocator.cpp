/*
 * Hands out equal units of one region from two sources: a linked stack of released units and a
 * mark below which units were taken in address order. Allocation pops the stack first and moves
 * the mark only when it is empty; rebuilding the list just resets both, while two further marks
 * keep how far the region was written and ever handed out. Allocate, AllocateTouched and Release
 * take the lock; BuildFreeList, Reset and SetWholeBlock do not, so their callers must keep other
 * threads off the allocator.
 */
#include "paintcore/memory/manager/pcore_mem_block_allocator.h"

#include <algorithm>
#include <cassert>

namespace {

// A free unit holds the address of the next one.
constexpr std::size_t kSmallestUnit = sizeof(void*);

}  // namespace

PCoreMemBlockAllocator::PCoreMemBlockAllocator(void* region, std::size_t totalSize, std::size_t unitSize)
    : m_region(static_cast<char*>(region)),
      m_freeHead(nullptr),
      m_untouchedFrom(0),
      m_writtenUnits(0),
      m_touchedUnits(0)
{
    // Sizes come first: the two steps below read the unit count.
    SetSizes(totalSize, unitSize);
    // The region may come with pages its earlier owner wrote.
    m_writtenUnits = m_unitCount;
    BuildFreeList();
}

// The region is not freed here; it stays with whoever supplied it.
PCoreMemBlockAllocator::~PCoreMemBlockAllocator() = default;

void PCoreMemBlockAllocator::SetSizes(std::size_t totalSize, std::size_t unitSize)
{
    m_unitSize = std::max(unitSize, kSmallestUnit);
    m_totalSize = totalSize;
    // A remainder smaller than a unit is never handed out; 2 MB in 64 KB units gives 32.
    m_unitCount = static_cast<int>(m_totalSize / m_unitSize);
}

void PCoreMemBlockAllocator::BuildFreeList()
{
    if (m_region == nullptr)
        return;
    // The mark's height is saved before it drops to 0. With 5 units taken, then a rebuild, then 2
    // more, the extent stays max(5, 2) = 5 units.
    m_writtenUnits = std::max(m_writtenUnits, m_untouchedFrom);
    m_freeHead = nullptr;
    m_untouchedFrom = 0;
    m_freeCount = m_unitCount;
}

std::size_t PCoreMemBlockAllocator::WrittenExtent() const
{
    return static_cast<std::size_t>(std::max(m_writtenUnits, m_untouchedFrom)) * m_unitSize;
}

std::size_t PCoreMemBlockAllocator::TakeWrittenExtent()
{
    std::size_t extent = WrittenExtent();
    m_writtenUnits = 0;
    return extent;
}

void* PCoreMemBlockAllocator::PopUnit()
{
    void* unit = m_freeHead;
    if (unit != nullptr)
        m_freeHead = *static_cast<void**>(unit);
    else if (m_region != nullptr && m_untouchedFrom < m_unitCount) {
        unit = m_region + static_cast<std::size_t>(m_untouchedFrom++) * m_unitSize;
        m_touchedUnits = std::max(m_touchedUnits, m_untouchedFrom);
    } else
        return nullptr;
    ++m_usedCount;
    --m_freeCount;
    assert(m_freeCount >= 0);
    return unit;
}

void PCoreMemBlockAllocator::PushUnit(void* p)
{
    // Only a unit of this region that is in use may come back.
    assert(RegionContains(p));
    assert(static_cast<std::size_t>(static_cast<char*>(p) - m_region) % m_unitSize == 0);
    assert(m_usedCount > 0);
    *static_cast<void**>(p) = m_freeHead;
    m_freeHead = p;
    ++m_freeCount;
    --m_usedCount;
}

void* PCoreMemBlockAllocator::Allocate()
{
    PCoreMemLockGuard guard(&m_lock);
    return PopUnit();
}

void* PCoreMemBlockAllocator::AllocateTouched()
{
    PCoreMemLockGuard guard(&m_lock);
    // Released units were handed out; so was every unit below the mark,
    // whatever list building has forgotten since.
    if (m_freeHead == nullptr && m_untouchedFrom >= m_touchedUnits)
        return nullptr;
    return PopUnit();
}

bool PCoreMemBlockAllocator::Release(void* p)
{
    PCoreMemLockGuard guard(&m_lock);
    if (!Contains(p))
        return false;
    PushUnit(p);
    return true;
}

void PCoreMemBlockAllocator::Reset()
{
    m_freeHead = nullptr;
    m_untouchedFrom = m_unitCount;
    m_usedCount = 0;
    m_freeCount = 0;
}

bool PCoreMemBlockAllocator::RegionContains(const void* p) const
{
    const char* at = static_cast<const char*>(p);
    return p != nullptr && m_region != nullptr && at >= m_region && at < m_region + m_totalSize;
}

bool PCoreMemBlockAllocator::Contains(const void* p) const { return RegionContains(p); }

void PCoreMemBlockAllocator::SetWholeBlock(bool whole)
{
    m_whole = whole;
    m_busy = whole;
    m_usedCount = 0;
    if (whole) {
        m_freeHead = nullptr;
        // With no stack and the mark at the end, PopUnit yields null while the region is whole,
        // and WrittenExtent covers all of it.
        m_untouchedFrom = m_unitCount;
        m_freeCount = 0;
    } else {
        SetSizes(m_totalSize, m_unitSize);
        m_freeCount = m_unitCount;
        BuildFreeList();
    }
}
