#pragma once

// The process-wide cache of smart-image pages: it knows which pages hold
// pixel memory, orders them by recency, moves pages out to two swap files
// and back, keeps a byte budget for page memory, and keeps the list of pages
// written since they were last scanned for uniformity.

#include "paintcore/memory/smart/smart_page.h"
#include "paintcore/memory/smart/swap_file.h"

#include <cstdint>

class PCoreMemPageCache;

// An intrusive list of pages through one pair of their links.
struct SmartPageList {
    SmartPage* head = nullptr;
    SmartPage* tail = nullptr;
    int count = 0;
};

class SmartImageCache {
public:
    static constexpr uint32_t kMagic = 0xf00dfaceu;
    static constexpr uint64_t kMB = 1024 * 1024;
    static constexpr uint64_t kBudgetFloor = 0x2000000;
    static constexpr uint64_t kBudgetCeiling = 0x40000000;

    static SmartImageCache* Instance();
    // The cache when it exists already, else null.
    static SmartImageCache* Existing();

    virtual ~SmartImageCache();
    virtual void notifyChanged() {}
    virtual void notifyDestroyed() {}

    // Memory-manager side: each evicts a page and hands its memory over.
    void* EvictForPageMemory();
    void* EvictForBigPage();
    int64_t MovePagesOutOfRange(void* start, void* end, int count);

    // Evicts a resident page (solid when uniform, else to its swap file). The
    // memory pointer is cleared but not freed: the caller owns it. False when
    // the page could not be written; it then stays resident.
    bool PageOut(SmartPage* page);
    void FreePage(SmartPage* page);
    // False (the page unchanged) when no memory can be had.
    bool MakeResident(SmartPage* page);
    // False when the page could not be read back; it then stays swapped.
    bool PageIn(SmartPage* page);
    void ReleaseSwapSlot(SmartPage* page);

    void AddResident(SmartPage* page);
    void RemoveResident(SmartPage* page);
    void AddSwapped(SmartPage* page);
    void RemoveSwapped(SmartPage* page);
    void AddPinned(SmartPage* page);
    void RemovePinned(SmartPage* page);
    void AddToScanList(SmartPage* page);
    void RemoveFromScanList(SmartPage* page);
    // What a compaction learns from reading a page of words whole.
    struct WordScan {
        int uniform = 0;
        int alphaClass = AlphaMixed;
    };
    // Whether compacting the page now reads its words whole, for both
    // answers at once; ScanWords reads them, touching nothing.
    static bool ReadsWordsWhole(const SmartPage* page);
    static WordScan ScanWords(const SmartPage* page);
    // A whole page with unscanned changes becomes solid when it holds one
    // value, else has its alpha class taken; 1 when it is solid. `known`,
    // when given, is ScanWords of the page since its last write.
    int CompactPage(SmartPage* page, const WordScan* known = nullptr);
    bool ScanOneDirty();
    // The recency step: stamp the page and move it to the head of its list.
    void MarkRecentlyUsed(SmartPage* page);

    void SetMaxCacheSize(uint64_t bytes);
    void AdjustBudget(bool lowMemoryCheck, bool growing);
    bool IdleScan();
    void Shutdown();
    void PrintStatistics();

    float hitRatio() const;
    int hitCount() const { return hits; }
    int missCount() const { return misses; }
    void countHit() { ++hits; }
    void countMiss() { ++misses; }
    uint32_t maxCacheBytes() const { return maxBytes; }
    uint32_t residentBytes() const { return bytesInMemory; }
    int liveImageCount() const { return liveImages; }
    void imageCreated() { ++liveImages; }
    void imageDestroyed() { --liveImages; }
    int swappedPageCount() const { return swapped.count; }
    int bigPageCount() const { return bigResident.count; }
    int smallPageCount() const { return smallResident.count; }
    int pinnedPageCount() const { return pinned.count; }
    int scanListCount() const { return scanList.count; }
    bool isScanPending() const { return scanPending; }
    SwapFile& swapFileFor(const SmartPage* page) { return page->isBig() ? bigSwap : smallSwap; }
    SwapFile& bigSwapFile() { return bigSwap; }
    SwapFile& smallSwapFile() { return smallSwap; }

    // The least recently used resident page of the size, or null.
    SmartPage* chooseVictim(bool big);
    // Walks every list against its count (the checking mode's validation).
    bool listsAreConsistent();

private:
    SmartImageCache();
    SmartPageList& residentList(const SmartPage* page) { return page->isBig() ? bigResident : smallResident; }
    // Evicts the page and returns its memory to the page allocation.
    bool evictAndFree(SmartPage* page);
    void validate();
    void poison(SmartPage* page, uint8_t byte, uint32_t word);

    uint32_t signature;
    uint32_t maxBytes = 0;
    uint32_t bytesInMemory = 0;
    int hits = 0, misses = 0;
    SmartPageList scanList;
    SmartPageList bigResident;
    SmartPageList smallResident;
    SmartPageList pinned;
    SmartPageList swapped;
    SwapFile bigSwap;
    SwapFile smallSwap;
    int liveImages = 0;
    bool scanPending = false;
    int32_t useCounter = 0;
    bool pinWarningArmed = true;
    int pinWarningRepeat = 0;
};

// The budget in MB for an installed memory of physicalMB.
int SmartImageBudgetForPhysicalMB(int physicalMB);
int SmartImageBudgetMB();
int PhysicalMemoryMB();
int AvailableMemoryMB();
// The way the paint-core memory manager reaches the cache to reclaim page
// memory; the cache hands it to the manager when it starts.
PCoreMemPageCache* SmartCacheReclaimerInstance(bool create);
