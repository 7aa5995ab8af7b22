#pragma once

// A block allocator that takes its region from the memory manager on first
// use and, when that region is full, chains further allocators of the same
// sizes behind itself. The manager serves small requests and 16 KB image pages
// from these.

#include "paintcore/memory/manager/pcore_mem_block_allocator.h"

#include <cstddef>

// Where every tiny allocator's regions come from. The memory manager installs
// its own entry points, so that the allocators never call up into it.
struct PCoreTinyRegionSource {
    // A region of at least size bytes; actualSize receives what was handed out.
    void* (*takeRegion)(std::size_t size, std::size_t* actualSize);
    // Returns a region without taking the manager's lock.
    int (*giveRegion)(void* region);
    // Sends operator new to the run-time heap while set (chained allocators
    // live there); returns the previous value.
    bool (*setBypass)(bool bypass);
};

class PCoreTinyBlockAllocator : public PCoreMemBlockAllocator {
public:
    PCoreTinyBlockAllocator(std::size_t totalSize, std::size_t unitSize);

    // Set once, before the first allocator takes a region.
    static void SetRegionSource(const PCoreTinyRegionSource* source);
    ~PCoreTinyBlockAllocator() override;

    // A unit from this allocator or from the chain behind it; null when the
    // memory manager gives no region.
    void* Allocate() override;
    // Takes back a unit of any allocator of the chain; a chained allocator
    // whose last unit comes back returns its region and waits at the end of
    // the chain.
    bool Release(void* p) override;
    // True for a unit of any allocator of the chain.
    bool Contains(const void* p) const override;

    // Up to count units of this allocator alone (never of the chain), taking
    // its region first when it has none; returns how many were stored in units.
    int TakeOwnUnits(void** units, int count);
    // Gives back units that TakeOwnUnits handed out, all at once.
    void ReturnOwnUnits(void* const* units, int count);

    // Uses a region of the given size (the manager may hand out more than was
    // asked for).
    void AdoptRegionSize(std::size_t size);
    // An allocator that keeps its region never gives it back.
    void SetKeepRegion(bool keep) { m_keepRegion = keep; }
    bool KeepsRegion() const { return m_keepRegion; }
    PCoreTinyBlockAllocator* Successor() const { return static_cast<PCoreTinyBlockAllocator*>(Next()); }

private:
    void* AllocateFromChain();
    bool TakeRegion();
    void GiveRegionBack();

    bool m_keepRegion = false;
};
