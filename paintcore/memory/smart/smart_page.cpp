#include "paintcore/memory/smart/smart_page.h"

#include "paintcore/memory/smart/fixed_record_pool.h"
#include "paintcore/memory/smart/page_words.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/stroke_depth.h"

#include <cstdio>
#include <cstring>
#include <new>

int SmartPageStrokeDepth()
{
    return paintcore::StrokeDepth();
}

bool isWholePageBox(const ilTile* box)
{
    return !box || (box->x == 0 && box->y == 0 && box->nx == kSmartPageSide && box->ny == kSmartPageSide);
}

int pageAlphaClass(const uint32_t* words, const ilTile* box)
{
    if (!isWholePageBox(box))
        return AlphaMixed;
    const uint32_t alpha = words[0] >> 24;
    if (alpha != 0 && alpha != 255)
        return AlphaMixed;
    static const int samples[] = {127, 16256, 16383, 4031, 12223, 8095, 8159};
    for (int i : samples)
        if ((words[i] >> 24) != alpha)
            return AlphaMixed;
    for (int i = 0; i < kSmartPagePixels; ++i)
        if ((words[i] >> 24) != alpha)
            return AlphaMixed;
    return alpha == 0 ? AlphaClear : AlphaOpaque;
}

int pageIsUniform(const void* pixels, int bytesPerPixel, const ilTile* box)
{
    paintcore::PageRect rect;
    const paintcore::PageRect* r = nullptr;
    if (!isWholePageBox(box)) {
        rect.x = box->x, rect.y = box->y, rect.nx = box->nx, rect.ny = box->ny;
        r = &rect;
    }
    if (bytesPerPixel == 4)
        return paintcore::PageIsUniform32(static_cast<const uint32_t*>(pixels), r);
    return paintcore::PageIsUniform8(static_cast<const uint8_t*>(pixels), r);
}

SmartPage::SmartPage(int32_t tag)
    : magic(kMagic), pixels(nullptr), deferred(nullptr), solidValue(0), swapSlot(nullptr), next(nullptr),
      prev(nullptr), dirtyNext(nullptr), dirtyPrev(nullptr), source(nullptr), refCount(1), stamp(tag),
      useCount(0), pinCount(0), state(PageNew), pinMark(0), bytesPerPixel(0), formatCode(0), copiedUnchanged(0),
      unchanged(1), clean(1), alphaClass(AlphaMixed)
{
}

SmartPage::SmartPage(SmartPage* from, int32_t tag) : SmartPage(tag)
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

SmartPage* SmartPage::Create(int32_t tag)
{
    void* record = AllocPageRecord();
    if (!record) {
        sidReportError("no page record left");
        return nullptr;
    }
    return new (record) SmartPage(tag);
}

SmartPage* SmartPage::CreateCopy(SmartPage* from, int32_t tag)
{
    void* record = AllocPageRecord();
    if (!record) {
        sidReportError("no page record left");
        return nullptr;
    }
    auto* copy = new (record) SmartPage(from, tag);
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

bool SmartPage::checkMagic() const
{
    if (magic == kMagic)
        return true;
    sidReportInvalidPage(stamp, magic);
    return false;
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

int SmartPage::ClassifyAlpha(const ilTile* box)
{
    // A known class, or a resident page classified at its last scan.
    if (alphaClass != AlphaMixed || (clean != 0 && state != PageSolid))
        return alphaClass;
    int result = AlphaMixed;
    if (state == PageSolid) {
        const uint32_t a = bytesPerPixel == 1 ? (solidValue & 0xff) : (solidValue >> 24);
        result = a == 0 ? AlphaClear : a == 255 ? AlphaOpaque : AlphaMixed;
        alphaClass = result;
        return result;
    }
    if (state == PageInMemory) {
        if (bytesPerPixel == 1)
            return AlphaMixed;
        if (!sidCheck(bytesPerPixel == 4))
            return AlphaMixed;
        result = pageAlphaClass(static_cast<const uint32_t*>(pixels), box);
        if (isWholePageBox(box))
            alphaClass = result;
        return result;
    }
    alphaClass = AlphaMixed;
    return AlphaMixed;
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
    if (clean != 0)
        return 0;
    int result = 0;
    SmartImageCache* cache = SmartImageCache::Instance();
    if (state == PageInMemory && !isPinned()) {
        if (pageIsUniform(pixels, bytesPerPixel, nullptr)) {
            const uint32_t value = bytesPerPixel == 4 ? *static_cast<const uint32_t*>(pixels)
                                                      : *static_cast<const uint8_t*>(pixels);
            cache->FreePage(this);
            cache->ReleaseSwapSlot(this);
            state = PageSolid;
            solidValue = value;
            result = 1;
        } else {
            ClassifyAlpha(nullptr);
        }
    }
    cache->RemoveFromScanList(this);
    return result;
}

int SmartPage::CompactIfUnpinned(const ilTile* box)
{
    return pinCount != 0 ? 0 : Compact(box);
}

int SmartPage::AlphaClassOf(const ilTile* box, bool force)
{
    if (clean != 0 && state != PageSolid)
        return alphaClass;
    if (alphaClass != AlphaMixed)
        return alphaClass;
    if (force || state == PageSolid)
        return ClassifyAlpha(box);
    return AlphaMixed;
}
