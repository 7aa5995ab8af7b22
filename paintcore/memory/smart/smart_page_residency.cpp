// The page operations that move a page between the cache's lists or give
// its memory and swap slot back: they sit above the cache, which itself
// only reads and classifies pages.

#include "paintcore/memory/smart/fixed_record_pool.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/smart_page.h"

#include <cstring>
#include <new>

void SmartPage::copyContentFrom(SmartPage* from, int32_t tag)
{
    bytesPerPixel = from->bytesPerPixel;
    formatCode = from->formatCode;
    source = from;
    copiedUnchanged = 1;
    sidCheck(from->state == PageInMemory || from->state == PageSolid);
    sidCheck(bytesPerPixel == 1 || bytesPerPixel == 4);
    SmartImageCache* cache = SmartImageCache::Instance();
    // A uniform source is copied as a solid page; during a stroke the page
    // is about to change again, so the test would be wasted.
    if (from->onDirtyList() && SmartPageStrokeDepth() == 0)
        from->CompactIfUnpinned(nullptr);
    if (from->state == PageInMemory) {
        // Pinned, the source cannot be chosen to make room for its copy.
        const bool pinnedHere = !from->isPinned();
        if (pinnedHere)
            from->Pin();
        const bool resident = cache->MakeResident(this);
        if (pinnedHere)
            from->Unpin();
        if (resident && sidCheck(from->state == PageInMemory))
            std::memcpy(pixels, from->pixels, size_t(byteSize()));
    } else if (from->state == PageSolid) {
        solidValue = bytesPerPixel == 1 ? (from->solidValue & 0xff) : from->solidValue;
        state = PageSolid;
    }
    stamp = tag;
    if (!valid())
        sidReportInvalidPage(stamp, magic);
}

SmartPage* SmartPage::CreateCopy(SmartPage* from, int32_t tag)
{
    void* record = AllocPageRecord();
    if (!record) {
        sidReportError("no page record left");
        return nullptr;
    }
    auto* copy = new (record) SmartPage(tag);
    copy->copyContentFrom(from, tag);
    if (copy->state != PageInMemory && copy->state != PageSolid) {
        // No memory for the copy: it must never be used as one.
        sidReportError("no memory for a page copy");
        Dispose(copy);
        return nullptr;
    }
    return copy;
}

void SmartPage::Dispose(SmartPage* page)
{
    page->Destroy();
    page->~SmartPage();
    FreePageRecord(page);
}

void SmartPage::Destroy()
{
    magic = kDead;
    pixels = nullptr;
    if (swapSlot)
        SmartImageCache::Instance()->ReleaseSwapSlot(this);
}

SmartPage* SmartPage::Pin()
{
    if (pinMark == 255)
        return this;
    pinMark = 255;
    if (pinCount == 0) {
        SmartImageCache* cache = SmartImageCache::Instance();
        sidCheck(state == PageInMemory);
        cache->RemoveResident(this);
        cache->AddPinned(this);
        cache->RemoveFromScanList(this);
    }
    ++pinCount;
    return this;
}

void SmartPage::Unpin()
{
    if (pinMark != 255)
        return;
    if (--pinCount > 0)
        return;
    pinCount = 0;
    pinMark = 0;
    SmartImageCache* cache = SmartImageCache::Instance();
    cache->RemovePinned(this);
    cache->AddResident(this);
}

int SmartPage::Compact(const ilTile* box)
{
    if (state == PageSolid)
        return 1;
    if (!isWholePageBox(box)) {
        if (state != PageInMemory)
            return 0;
        sidCheck(bytesPerPixel == 1 || bytesPerPixel == 4);
        return pageIsUniform(pixels, bytesPerPixel, box);
    }
    return SmartImageCache::Instance()->CompactPage(this);
}

int SmartPage::CompactIfUnpinned(const ilTile* box) { return pinCount != 0 ? 0 : Compact(box); }
