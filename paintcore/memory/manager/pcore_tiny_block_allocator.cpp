/*
 * Serves fixed-size units from a chain of allocators, each with at most one region, obtained
 * through the registered region source when first needed. Allocate and Release enter at the head
 * and walk the successors, holding the head's lock throughout and a successor's lock while its
 * units change. TakeOwnUnits and ReturnOwnUnits move batches for the head alone. A region goes
 * back to its source with its last unit unless the allocator is marked to keep it.
 */
#include "paintcore/memory/manager/pcore_tiny_block_allocator.h"

#include <cassert>
#include <new>

namespace {

const PCoreTinyRegionSource* regionSource = nullptr;

}  // namespace

void PCoreTinyBlockAllocator::SetRegionSource(const PCoreTinyRegionSource* source) { regionSource = source; }

PCoreTinyBlockAllocator::PCoreTinyBlockAllocator(std::size_t totalSize, std::size_t unitSize)
    : PCoreMemBlockAllocator(nullptr, totalSize, unitSize)
{}

PCoreTinyBlockAllocator::~PCoreTinyBlockAllocator() = default;

void PCoreTinyBlockAllocator::AdoptRegionSize(std::size_t size)
{
    if (size != TotalSize())
        SetSizes(size, UnitSize());
}

bool PCoreTinyBlockAllocator::TakeRegion()
{
    assert(regionSource != nullptr);
    std::size_t actual = 0;
    void* region = regionSource->takeRegion(TotalSize(), &actual);
    if (region == nullptr)
        return false;
    // The source may hand over a region of another size than asked for, so the size is adopted
    // before the free list is built over it.
    AdoptRegionSize(actual);
    SetRegion(region);
    BuildFreeList();
    return true;
}

void PCoreTinyBlockAllocator::GiveRegionBack()
{
    regionSource->giveRegion(Region());
    Reset();
    SetRegion(nullptr);
}

void* PCoreTinyBlockAllocator::Allocate()
{
    PCoreMemLockGuard guard(&m_lock);
    PCoreTinyBlockAllocator* node = this;
    for (;;) {
        {
            // The outer guard already holds this allocator's lock, so a null guard is used for the
            // head.
            PCoreMemLockGuard nodeGuard(node == this ? nullptr : &node->m_lock);
            if (void* unit = node->PopUnit())
                return unit;
            // A node without a region either gets one now or ends the search; a failed TakeRegion
            // is not retried further down the chain.
            if (node->Region() == nullptr)
                return node->TakeRegion() ? node->PopUnit() : nullptr;
        }
        if (node->Successor() == nullptr) {
            // Allocator objects live on the run-time heap, never in the pools
            // they manage.
            bool previous = regionSource->setBypass(true);
            auto* successor = new (std::nothrow) PCoreTinyBlockAllocator(TotalSize(), UnitSize());
            // Restored before the null check, so a failed allocation does not leave the bypass
            // switched on.
            regionSource->setBypass(previous);
            if (successor == nullptr)
                return nullptr;
            // The new successor has no region yet; the next turn of the loop takes one for it.
            node->SetNext(successor);
        }
        node = node->Successor();
    }
}

bool PCoreTinyBlockAllocator::Release(void* p)
{
    PCoreMemLockGuard guard(&m_lock);
    if (RegionContains(p)) {
        PushUnit(p);
        if (UsedCount() == 0 && !m_keepRegion)
            GiveRegionBack();
        return true;
    }
    PCoreTinyBlockAllocator* before = this;
    PCoreTinyBlockAllocator* owner = Successor();
    while (owner != nullptr && !owner->RegionContains(p)) {
        before = owner;
        owner = owner->Successor();
    }
    if (owner == nullptr)
        return false;
    {
        PCoreMemLockGuard ownerGuard(&owner->m_lock);
        owner->PushUnit(p);
        if (owner->UsedCount() == 0 && !owner->m_keepRegion)
            owner->GiveRegionBack();
    }
    // An allocator without a region waits at the end of the chain, so that
    // the allocators with free units are found first.
    if (owner->Region() == nullptr && owner->Successor() != nullptr) {
        // With the chain head, A, B, C, emptying A gives head, B, C, A. An owner that is already
        // last stays where it is.
        before->SetNext(owner->Successor());
        PCoreTinyBlockAllocator* last = owner->Successor();
        while (last->Successor() != nullptr)
            last = last->Successor();
        last->SetNext(owner);
        owner->SetNext(nullptr);
    }
    return true;
}

int PCoreTinyBlockAllocator::TakeOwnUnits(void** units, int count)
{
    PCoreMemLockGuard guard(&m_lock);
    if (Region() == nullptr && !TakeRegion())
        return 0;
    int taken = 0;
    // The count is tested first, so nothing is written past the array; fewer units come back when
    // the region runs out, since successors are not tried.
    while (taken < count && (units[taken] = PopUnit()) != nullptr)
        ++taken;
    return taken;
}

void PCoreTinyBlockAllocator::ReturnOwnUnits(void* const* units, int count)
{
    PCoreMemLockGuard guard(&m_lock);
    for (int i = 0; i < count; ++i)
        PushUnit(units[i]);
    // An empty batch must not give a region back, as there may be none.
    if (count > 0 && UsedCount() == 0 && !m_keepRegion)
        GiveRegionBack();
}

bool PCoreTinyBlockAllocator::Contains(const void* p) const
{
    for (const PCoreTinyBlockAllocator* node = this; node != nullptr; node = node->Successor())
        if (node->RegionContains(p))
            return true;
    return false;
}
