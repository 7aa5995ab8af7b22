/*
 * Keeps the pixel memory of pages within a byte budget by moving pages between in-memory, solid,
 * swapped and freed states. Each move has to keep the page's state, its list, its swap slot and
 * bytesInMemory in step. MakeResident asks the allocator for memory and then evicts from the tail
 * of a resident list; PageOut does the reverse, and PageIn builds on MakeResident to restore
 * swapped pixels. Written pages wait on the scan list until CompactPage makes them solid or
 * classifies their alpha, during idle time or under memory pressure. Once SidCheckFailed is set,
 * victims are no longer chosen and the budget no longer changes.
 */
#include "paintcore/memory/smart/smart_image_cache.h"

#include "paintcore/memory/manager/pcore_mem_page_cache.h"
#include "paintcore/memory/smart/page_words.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_host_memory.h"
#include "paintcore/memory/smart/smart_image_self_test.h"
#include "paintcore/memory/smart/smart_page_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

SmartImageCache* gCache = nullptr;
// Installed memory in MB as last measured; 0 means it has not been asked for yet.
int gPhysicalMB = 0;

// The cache's lists link pages through next/prev; the scan list through the
// dirty links.
struct MainLinks {
    static SmartPage*& following(SmartPage* p) { return p->next; }
    static SmartPage*& preceding(SmartPage* p) { return p->prev; }
};
// A second pair of links lets a page wait on the scan list while it is also on a resident list.
struct DirtyLinks {
    static SmartPage*& following(SmartPage* p) { return p->dirtyNext; }
    static SmartPage*& preceding(SmartPage* p) { return p->dirtyPrev; }
};

// The page must not be on a list that uses the same links, because both are overwritten without a
// check.
template <typename Links>
void pushFront(SmartPageList& list, SmartPage* page)
{
    Links::preceding(page) = nullptr;
    Links::following(page) = list.head;
    if (list.head)
        Links::preceding(list.head) = page;
    else
        list.tail = page;
    list.head = page;
    ++list.count;
}

// A page alone on its list has two null links, hence the comparison with the head. Resident,
// pinned and swapped lists share the main links, so a page with neighbours passes this test for
// any of them; the caller must name the right list.
template <typename Links>
bool isLinked(const SmartPageList& list, SmartPage* page)
{
    return Links::preceding(page) || Links::following(page) || list.head == page;
}

template <typename Links>
bool removeLink(SmartPageList& list, SmartPage* page)
{
    if (!isLinked<Links>(list, page))
        return false;
    SmartPage* n = Links::following(page);
    SmartPage* p = Links::preceding(page);
    if (p)
        Links::following(p) = n;
    else
        list.head = n;
    if (n)
        Links::preceding(n) = p;
    else
        list.tail = p;
    // Cleared links are what make isLinked report the page as free afterwards.
    Links::following(page) = Links::preceding(page) = nullptr;
    --list.count;
    return true;
}

// Stops once the count is exceeded, so a cycle cannot hang the check: with count 3 a looped list
// ends at 4, a mismatch. With residentOnly, a page in the wrong state gives -1, which matches no
// real count.
template <typename Links>
int lengthFromHead(const SmartPageList& list, bool residentOnly)
{
    int n = 0;
    for (SmartPage* p = list.head; p && n <= list.count; p = Links::following(p)) {
        if (residentOnly && (p->state != PageInMemory || !p->valid()))
            return -1;
        ++n;
    }
    return n;
}

int lengthFromTail(const SmartPageList& list)
{
    int n = 0;
    for (SmartPage* p = list.tail; p && n <= list.count; p = p->prev)
        ++n;
    return n;
}

void exitHandler()
{
    // Swap files hold copies of the user's pixels: they never outlive the
    // process, even after a failed consistency check.
    SidCheckFailed = true;
    if (gCache) {
        gCache->bigSwapFile().Delete();
        gCache->smallSwapFile().Delete();
    }
}

}  // namespace

// Leaves a share of installed memory to the rest of the system: 512 MB gives 320, 1024 gives 768.
// The result is held between 16 and 1536, so 2048 gives 1536 rather than 1792.
int SmartImageBudgetForPhysicalMB(int p)
{
    int b;
    if (p >= 768)
        b = p - 256;
    else if (p >= 384)
        b = p - 192;
    else if (p >= 256)
        b = p - 128;
    else if (p >= 192)
        b = p - 96;
    else if (p >= 128)
        b = p - 80;
    else if (p >= 96)
        b = p - 64;
    else if (p >= 64)
        b = p - 48;
    else
        b = 16;
    return std::clamp(b, 16, 1536);
}

int SmartImageBudgetMB()
{
    if (gPhysicalMB <= 0)
        gPhysicalMB = PhysicalMemoryMB();
    return SmartImageBudgetForPhysicalMB(gPhysicalMB);
}

int PhysicalMemoryMB()
{
    // The host reports KB, so the shift by 10 gives MB. Without a callback 2048 MB is assumed.
    const SmartHostMemoryCallbacks& host = SmartHostMemory();
    return host.installedMemoryKB ? int(host.installedMemoryKB() >> 10) : 2048;
}

int AvailableMemoryMB()
{
    const SmartHostMemoryCallbacks& host = SmartHostMemory();
    // Without a callback the assumed 2048 MB lies above AdjustBudget's limits, so that function
    // never sees low memory.
    return host.availableMemoryKB ? int(host.availableMemoryKB() >> 10) : 2048;
}

SmartImageCache* SmartImageCache::Instance()
{
    if (!gCache) {
        // gCache is set before any self test runs, so a test that calls Instance gets this cache
        // instead of creating another.
        gCache = new SmartImageCache;
#ifdef QM_SMARTIMAGE_SELF_TEST_AT_START
        RunSmartImageSelfTests();
#endif
    }
    return gCache;
}

SmartImageCache* SmartImageCache::Existing() { return gCache; }

SmartImageCache::SmartImageCache()
{
    bigSwap.pageSize = kBigPageBytes;
    bigSwap.coding = 1;
    bigSwap.planeSplit = 1;
    smallSwap.pageSize = kSmallPageBytes;
    smallSwap.coding = 1;
    smallSwap.planeSplit = 0;
    // -1 means undecided; a mode set beforehand wins over the environment. The variable's presence
    // counts, not its value.
    if (SidCheckingMode == -1)
        SidCheckingMode = std::getenv("ORBEL_MB_SMARTIMAGE_CHECKING") ? 1 : 0;
    if (SidCheckingMode == 1)
        std::printf("SID: SmartImage checking is enabled.\n");
    signature = kMagic;
    const uint64_t budget = uint64_t(SmartImageBudgetMB()) * kMB;
    // The budget is a whole number of MB and 0x3FF00000 is 1023 MB, so anything above it is at
    // least 1024 MB and is cut to the ceiling of exactly that.
    maxBytes = budget > 0x3FF00000u ? uint32_t(kBudgetCeiling) : uint32_t(budget);
    if (std::getenv("ORBEL_MB_USE_OLD_IMAGEID")) {
        std::printf(
            "\nSID: Using Old ImageID method. Performance may be degraded.\n"
            "Murabel: to use the new method, unsetenv ORBEL_MB_USE_OLD_IMAGEID\n\n");
        SidUseNewImageId = false;
    } else {
        SidUseNewImageId = true;
    }
    std::atexit(&exitHandler);
    PCoreMemSetPageCache(&SmartCacheReclaimerInstance);
}

SmartImageCache::~SmartImageCache() = default;

float SmartImageCache::hitRatio() const
{
    // No misses gives 1, which also avoids dividing zero by zero before the first lookup. 3 hits
    // and 1 miss give 0.75.
    if (misses == 0)
        return 1.0f;
    return float(double(hits) / (double(hits) + double(misses)));
}

// In checking mode, marks memory with a recognizable pattern so that reading a page before it is
// filled or after it is freed shows up. MakeResident and FreePage pass different patterns to tell
// the two apart.
void SmartImageCache::poison(SmartPage* page, uint8_t byte, uint32_t word)
{
    if (!sidCheckingOn() || !page->pixels)
        return;
    if (page->isBig())
        paintcore::WordFill(static_cast<uint32_t*>(page->pixels), word, kSmartPagePixels);
    else
        std::memset(page->pixels, byte, kSmallPageBytes);
}

// ---- lists ---------------------------------------------------------------

void SmartImageCache::AddResident(SmartPage* page)
{
    if (!page->checkMagic())
        return;
    if (page->state != PageInMemory) {
        std::printf("SID: Error: Adding a page that's not ValidInMem\n");
        sidCheck(false);
    }
    sidCheck(page->bytesPerPixel == 1 || page->bytesPerPixel == 4);
    // The head is the recently used end, so a new page is the last of its size to come up for
    // eviction.
    pushFront<MainLinks>(residentList(page), page);
    validate();
}

void SmartImageCache::RemoveResident(SmartPage* page)
{
    if (!page->checkMagic())
        return;
    // This only unlinks; updating state, pixels and bytesInMemory is up to the caller.
    sidCheck(removeLink<MainLinks>(residentList(page), page));
    validate();
}

void SmartImageCache::AddSwapped(SmartPage* page)
{
    if (!page->checkMagic())
        return;
    pushFront<MainLinks>(swapped, page);
    validate();
}

void SmartImageCache::RemoveSwapped(SmartPage* page)
{
    if (!page->checkMagic())
        return;
    sidCheck(removeLink<MainLinks>(swapped, page));
    validate();
}

void SmartImageCache::AddPinned(SmartPage* page)
{
    if (!page->checkMagic())
        return;
    pushFront<MainLinks>(pinned, page);
    // Warns on first passing 512, then again at the 258th further addition made above that level.
    // Only an addition that leaves fewer than 256 pages rearms the first warning, so a count
    // hovering around 512 does not flood the output.
    if (pinned.count > 512) {
        if (pinWarningArmed || pinWarningRepeat > 256) {
            std::printf("SID: WARNING -- SmartImage Locked list count = %4d, %3d\n", pinned.count, pinWarningRepeat);
            pinWarningArmed = false;
            pinWarningRepeat = 0;
        } else {
            ++pinWarningRepeat;
        }
    } else if (pinned.count < 256) {
        pinWarningArmed = true;
    }
    validate();
}

void SmartImageCache::RemovePinned(SmartPage* page)
{
    if (!page->checkMagic())
        return;
    sidCheck(removeLink<MainLinks>(pinned, page));
    validate();
}

void SmartImageCache::AddToScanList(SmartPage* page)
{
    if (!page->checkMagic())
        return;
    // A page already waiting is not linked twice, so repeated writes to it cost one scan.
    if (page->state != PageInMemory || page->onDirtyList())
        return;
    pushFront<DirtyLinks>(scanList, page);
    // 0 means changed since the last scan; CompactPage skips pages with any other value.
    page->clean = 0;
    scanPending = true;
    validate();
}

void SmartImageCache::RemoveFromScanList(SmartPage* page)
{
    if (!page->checkMagic())
        return;
    if (page->onDirtyList())
        removeLink<DirtyLinks>(scanList, page);
    // clean is set even if the page was not listed, which stops further scans until AddToScanList
    // resets it. The kExpandedForLock mark is kept.
    if (page->clean != SmartPage::kExpandedForLock)
        page->clean = 1;
    validate();
}

// Repeats the conditions under which CompactPage uses a word scan, so a caller can test this, run
// ScanWords itself and pass the result as known. In other cases CompactPage ignores known.
bool SmartImageCache::ReadsWordsWhole(const SmartPage* page)
{
    return page->state == PageInMemory && page->clean == 0 && !page->isPinned() && page->bytesPerPixel == 4 &&
           page->alphaClass == AlphaMixed;
}

// The pixels are read as 32-bit words, so the page must be in memory with 4 bytes per pixel.
SmartImageCache::WordScan SmartImageCache::ScanWords(const SmartPage* page)
{
    WordScan scan;
    scan.uniform = pageUniformOrAlphaClass(static_cast<const uint32_t*>(page->pixels), &scan.alphaClass);
    return scan;
}

int SmartImageCache::CompactPage(SmartPage* page, const WordScan* known)
{
    if (page->state == PageSolid)
        return 1;
    if (page->clean != 0)
        return 0;
    int result = 0;
    if (page->state == PageInMemory && !page->isPinned()) {
        // A page of words whose class is to be found takes both answers
        // from one pass (a page with a little paint on clear is read up
        // to its first painted row once, not twice).
        const bool bothAtOnce = ReadsWordsWhole(page);
        WordScan scan;
        if (bothAtOnce)
            scan = known ? *known : ScanWords(page);
        else
            scan.uniform = pageIsUniform(page->pixels, page->bytesPerPixel, nullptr);
        if (scan.uniform != 0) {
            // The value has to be read before FreePage, which gives the memory back and clears the
            // pointer.
            const uint32_t value = page->bytesPerPixel == 4 ? *static_cast<const uint32_t*>(page->pixels)
                                                            : *static_cast<const uint8_t*>(page->pixels);
            FreePage(page);
            ReleaseSwapSlot(page);
            // FreePage leaves the page marked PageFreed, so the solid state has to be set after
            // it.
            page->state = PageSolid;
            page->solidValue = value;
            result = 1;
        } else if (bothAtOnce) {
            page->alphaClass = scan.alphaClass;
        } else {
            // Reached by one-byte pages and by pages whose class was not AlphaMixed.
            page->ClassifyAlpha(nullptr);
        }
    }
    RemoveFromScanList(page);
    return result;
}

// Handles the first unpinned page from the head, the latest one added, and then returns so that
// callers can recheck their limit between pages. False means that the list is empty or holds only
// pinned pages.
bool SmartImageCache::ScanOneDirty()
{
    for (SmartPage* p = scanList.head; p; p = p->dirtyNext) {
        if (p->pinCount == 0) {
            CompactPage(p);
            return true;
        }
    }
    return false;
}

void SmartImageCache::MarkRecentlyUsed(SmartPage* page)
{
    if (page->stamp != useCounter)
        page->stamp = useCounter++;
    // Solid, swapped and pinned pages get just the stamp, since they have no place in a resident
    // list to move within.
    if (page->state != PageInMemory || page->isPinned())
        return;
    SmartPageList& list = residentList(page);
    if (list.head == page)
        return;
    removeLink<MainLinks>(list, page);
    pushFront<MainLinks>(list, page);
}

// Resident lists are also walked backward because eviction follows prev from the tail; a broken
// back link would not show in the forward walk.
bool SmartImageCache::listsAreConsistent()
{
    for (SmartPageList* list : {&bigResident, &smallResident}) {
        if (lengthFromHead<MainLinks>(*list, true) != list->count || lengthFromTail(*list) != list->count)
            return false;
    }
    return lengthFromHead<MainLinks>(pinned, false) == pinned.count &&
           lengthFromHead<MainLinks>(swapped, false) == swapped.count &&
           lengthFromHead<DirtyLinks>(scanList, false) == scanList.count;
}

void SmartImageCache::validate()
{
    // After one failed check the lists are not walked again, so a single fault is not reported on
    // every later change.
    if (sidCheckingOn() && !SidCheckFailed)
        sidCheck(listsAreConsistent());
}

// ---- eviction ------------------------------------------------------------

SmartPage* SmartImageCache::chooseVictim(bool big)
{
    // After a failed check the lists cannot be relied on, so no page is evicted.
    if (SidCheckFailed)
        return nullptr;
    SmartPageList& list = big ? bigResident : smallResident;
    // Searching from the tail finds the least recently used page first. Pages that are not valid
    // or not in memory are passed over.
    for (SmartPage* p = list.tail; p; p = p->prev)
        if (p->state == PageInMemory && p->valid())
            return p;
    return nullptr;
}

bool SmartImageCache::PageOut(SmartPage* page)
{
    if (!page->checkMagic() || page->state != PageInMemory)
        return false;
    // A page of one value becomes solid and needs no disk write, even if it was never scanned. The
    // value is taken before the pointer is cleared.
    if (pageIsUniform(page->pixels, page->bytesPerPixel, nullptr)) {
        const uint32_t value =
            page->isBig() ? *static_cast<const uint32_t*>(page->pixels) : *static_cast<const uint8_t*>(page->pixels);
        RemoveResident(page);
        RemoveFromScanList(page);
        ReleaseSwapSlot(page);
        page->pixels = nullptr;
        page->solidValue = value;
        page->state = PageSolid;
        return true;
    }
    // A page read back earlier keeps its slot, and if it still has one the file copy is used again
    // without writing. This relies on the slot being released whenever the pixels change.
    if (!page->swapSlot) {
        SwapFile& file = swapFileFor(page);
        SwapSlot* slot = file.AllocSlot();
        if (!slot)
            return false;
        // Nothing has been unlinked yet, so on a failed write returning the slot is enough to
        // leave the page resident as before.
        if (file.WritePage(slot, page->pixels) < 0) {
            file.FreeSlot(slot);
            std::printf("SID: Error: a page could not be written to its swap file\n");
            return false;
        }
        page->swapSlot = slot;
    }
    // The page must leave the resident list before AddSwapped, because both lists use the same
    // links. bytesInMemory is left to the caller, who now owns the memory.
    RemoveResident(page);
    RemoveFromScanList(page);
    page->state = PageSwapped;
    page->pixels = nullptr;
    AddSwapped(page);
    return true;
}

bool SmartImageCache::evictAndFree(SmartPage* page)
{
    // Saved first because PageOut clears the pointer.
    void* memory = page->pixels;
    const bool big = page->isBig();
    if (!PageOut(page))
        return false;
    SmartPageMemoryFree(memory, big);
    bytesInMemory -= big ? kBigPageBytes : kSmallPageBytes;
    return true;
}

void* SmartImageCache::EvictForPageMemory()
{
    // Small pages go first. A big page is tried when no small victim exists, but not when the
    // small victim could not be written.
    SmartPage* victim = smallResident.count ? chooseVictim(false) : nullptr;
    if (victim) {
        void* memory = victim->pixels;
        if (!PageOut(victim))
            return nullptr;
        bytesInMemory -= kSmallPageBytes;
        return memory;
    }
    return EvictForBigPage();
}

void* SmartImageCache::EvictForBigPage()
{
    SmartPage* victim = bigResident.count ? chooseVictim(true) : nullptr;
    if (!victim)
        return nullptr;
    void* memory = victim->pixels;
    if (!PageOut(victim))
        return nullptr;
    bytesInMemory -= kBigPageBytes;
    return memory;
}

// Empties an address range by relocating up to count big resident pages, starting with the least
// recently used. Returns the bytes freed. With count 3 and memory for one spare, one page is
// copied, two are paged out and the result is 3 * kBigPageBytes.
int64_t SmartImageCache::MovePagesOutOfRange(void* start, void* end, int count)
{
    if (count <= 0)
        return 0;
    bool copy = true;
    int64_t moved = 0;
    int handled = 0;
    auto* lo = static_cast<char*>(start);
    auto* hi = static_cast<char*>(end);
    for (SmartPage* p = bigResident.tail; p && handled < count;) {
        // Saved now, because PageOut relinks the page and its prev no longer leads along this
        // list.
        SmartPage* towardHead = p->prev;
        auto* memory = static_cast<char*>(p->pixels);
        if (p->state == PageInMemory && memory >= lo && memory < hi) {
            void* replacement = copy ? SmartPageMemoryAllocSpare() : nullptr;
            if (replacement) {
                std::memcpy(replacement, memory, kBigPageBytes);
                // A copied page keeps its state and its place in the list, and bytesInMemory stays
                // the same because one block replaces another.
                p->pixels = replacement;
            } else {
                // After the first failed allocation the remaining pages are paged out without
                // asking for spares again. A page that cannot be written stays in the range and is
                // not counted.
                copy = false;
                if (!PageOut(p)) {
                    p = towardHead;
                    continue;
                }
                bytesInMemory -= kBigPageBytes;
            }
            SmartPageMemoryFree(memory, true);
            moved += kBigPageBytes;
            ++handled;
        }
        p = towardHead;
    }
    return moved;
}

// The page must be unpinned. A resident page gives up memory, list places and slot; a swapped one
// has no memory, so only its slot and list place go. Solid and already freed pages are left
// unchanged.
void SmartImageCache::FreePage(SmartPage* page)
{
    if (!page->checkMagic())
        return;
    sidCheck(!page->isPinned() && page->pinCount == 0);
    if (page->state == PageInMemory) {
        poison(page, 0xA5, 0xff1010ffu);
        if (page->isPinned())
            RemovePinned(page);
        else
            RemoveResident(page);
        RemoveFromScanList(page);
        ReleaseSwapSlot(page);
        SmartPageMemoryFree(page->pixels, page->isBig());
        bytesInMemory -= page->byteSize();
        page->pixels = nullptr;
        page->state = PageFreed;
    } else if (page->state == PageSwapped) {
        ReleaseSwapSlot(page);
        RemoveSwapped(page);
        page->pixels = nullptr;
        page->state = PageFreed;
    }
}

bool SmartImageCache::MakeResident(SmartPage* page)
{
    if (page->state == PageInMemory)
        return true;
    // Three quarters of the budget, such as 768 MB of 1024. Above it, written pages are compacted
    // first, since each one that turns solid returns memory without a disk write.
    const uint32_t high = maxBytes - maxBytes / 4;
    while (bytesInMemory > high && ScanOneDirty()) {
    }
    // The budget is a soft limit: it may be raised or pages evicted here, but the allocation below
    // is tried even if usage is still above it.
    if (!SmartPageMemoryManaged() && bytesInMemory >= maxBytes)
        AdjustBudget(false, true);
    const bool big = page->isBig();
    void* memory = SmartPageMemoryAlloc(big);
    // The allocator comes first. When it has nothing, a victim's block is reused directly, and its
    // bytes have already been subtracted, so adding this page's bytes below keeps the total right.
    if (!memory && big)
        memory = EvictForBigPage();
    else if (!memory)
        memory = smallResident.count ? EvictForPageMemory() : nullptr;
    if (!memory) {
        std::printf("SID: Error: no memory for a page\n");
        return false;
    }
    page->pixels = memory;
    bytesInMemory += page->byteSize();
    // AddResident checks for this state, so it is set first. The memory holds no meaningful pixels
    // yet; the caller has to fill it.
    page->state = PageInMemory;
    AddResident(page);
    poison(page, 0x35, 0xff10ff10u);
    return true;
}

bool SmartImageCache::PageIn(SmartPage* page)
{
    // A page already in memory counts as success; a solid or freed page has nothing to read and
    // gives false.
    if (page->state != PageSwapped)
        return page->state == PageInMemory;
    if (!sidCheck(page->swapSlot != nullptr))
        return false;
    // MakeResident links the page into a resident list through the same links, so it must leave
    // the swapped list first and is put back on failure.
    RemoveSwapped(page);
    if (!MakeResident(page)) {
        AddSwapped(page);
        return false;
    }
    SwapFile& file = swapFileFor(page);
    if (file.ReadPage(page->swapSlot, page->pixels) != file.pageSize) {
        // Garbage must never pass for the page's pixels: it stays swapped.
        RemoveResident(page);
        SmartPageMemoryFree(page->pixels, page->isBig());
        bytesInMemory -= page->byteSize();
        page->pixels = nullptr;
        page->state = PageSwapped;
        AddSwapped(page);
        std::printf("SID: Error: a page could not be read back from its swap file\n");
        return false;
    }
    // The slot is kept, so evicting the page again unchanged needs no write.
    return true;
}

void SmartImageCache::ReleaseSwapSlot(SmartPage* page)
{
    if (!page->swapSlot)
        return;
    swapFileFor(page).FreeSlot(page->swapSlot);
    page->swapSlot = nullptr;
}

// ---- budget --------------------------------------------------------------

void SmartImageCache::SetMaxCacheSize(uint64_t bytes)
{
    if (SidCheckFailed)
        return;
    // The request is limited by installed memory, then raised to 32 MB, then cut to 1024 MB. The
    // floor comes after the first limit: a machine with 64 MB has a computed budget of 16 but
    // still gets 32.
    uint64_t b = std::min<uint64_t>(bytes, uint64_t(SmartImageBudgetMB()) * kMB);
    b = std::max<uint64_t>(b, kBudgetFloor);
    maxBytes = uint32_t(std::min<uint64_t>(b, kBudgetCeiling));
    // Compaction runs first because it can free memory without touching the disk. Big pages are
    // evicted next, and at most one small page per call.
    while (bytesInMemory > maxBytes && ScanOneDirty()) {
    }
    while (bytesInMemory >= maxBytes) {
        SmartPage* victim = chooseVictim(true);
        // A page that cannot be written stays: never spin on it.
        if (!victim || !evictAndFree(victim))
            break;
    }
    if (bytesInMemory >= maxBytes) {
        if (SmartPage* victim = chooseVictim(false))
            evictAndFree(victim);
    }
}

// Between 64 and 96 MB free the budget keeps its value, though SetMaxCacheSize still enforces it.
// Nothing happens when the page allocator manages the memory itself.
void SmartImageCache::AdjustBudget(bool lowMemoryCheck, bool growing)
{
    if (SmartPageMemoryManaged())
        return;
    const int64_t f = AvailableMemoryMB();
    const int64_t mb = int64_t(kMB);
    int64_t c = maxBytes;
    if (lowMemoryCheck && f < 64) {
        // Gives up at least 16 MB, or drops to current use if that is lower, but not below 64 MB.
        // A budget of 512 with 300 in use becomes 300.
        c = std::min<int64_t>(int64_t(maxBytes) - 16 * mb, bytesInMemory);
        c = std::max<int64_t>(c, 64 * mb);
    } else if (f > 96) {
        // Growth on demand is limited to 16 MB a step, while the idle path takes all that is free
        // above 96. With 100 MB free the budget rises by 16 when growing and by 4 otherwise.
        c += growing ? std::min<int64_t>((f - 64) * mb, 16 * mb) : (f - 96) * mb;
    }
    SetMaxCacheSize(uint64_t(c));
}

// Does one page per call so that idle work stays short; true asks for another call. Pinned pages
// stay listed and therefore also give true. The budget is reviewed once the list is empty.
bool SmartImageCache::IdleScan()
{
    if (SidCheckFailed)
        return false;
    ScanOneDirty();
    if (scanList.count != 0) {
        scanPending = true;
        return true;
    }
    scanPending = false;
    AdjustBudget(true, false);
    return false;
}

void SmartImageCache::Shutdown()
{
    // Setting this first stops victims from being chosen, so pages read back below do not push
    // others out to the swap files again.
    SidCheckFailed = true;
    for (SmartPage* p = swapped.head; p;) {
        // Saved before PageIn, which moves the page to another list through the same link. A page
        // that cannot be read goes back on the swapped list, and the loop continues past it.
        SmartPage* following = p->next;
        PageIn(p);
        p = following;
    }
    bigSwap.DeleteIfUnused();
    smallSwap.DeleteIfUnused();
}

void SmartImageCache::PrintStatistics()
{
    std::printf("Maximum Cache Size: %d, Hits: %d, Misses: %d.\n", int(maxBytes), hits, misses);
    std::printf("In Memory Pages -- Big: %d, Small: %d, Locked: %d, Total Bytes %d\n", bigResident.count,
                smallResident.count, pinned.count, int(bytesInMemory));
    std::printf("Dirty Pages on scan list: %d\n", scanList.count);
}
