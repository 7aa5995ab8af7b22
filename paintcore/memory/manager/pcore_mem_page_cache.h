#pragma once

// What the memory manager needs of the smart-image cache when its regions run
// out. The cache lives in a higher layer; it registers a way to reach itself
// with PCoreMemSetPageCache.

class PCoreMemPageCache {
public:
    virtual ~PCoreMemPageCache() = default;

    // Moves at most count unlocked pages whose memory lies in [start, end)
    // into other pages, or swaps them out, freeing each old page with
    // PCoreMemFreeEx(page, false).
    virtual void EvacuateRange(void* start, void* end, int count) = 0;
    // Each swaps one page out and hands its memory over; null when none can go.
    virtual void* ReclaimPageMemory() = 0;
    virtual void* ReclaimBigPage() = 0;
    // For the diagnostic dump.
    virtual int InMemoryPageCount() const = 0;
    virtual int SwapObjectCount() const = 0;
};

// Returns the cache; with create false only when it already exists. The
// manager lets a first creation take memory from the run-time heap.
using PCoreMemPageCacheInstance = PCoreMemPageCache* (*)(bool create);

void PCoreMemSetPageCache(PCoreMemPageCacheInstance instance);
