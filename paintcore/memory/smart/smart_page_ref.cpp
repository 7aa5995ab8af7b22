/*
 * Holds one counted reference to a smart page and moves that page between its solid, deferred,
 * swapped and in-memory states. Callers reach pixels through realize(), which fetches what is
 * missing and, before a write, replaces a shared page with a private one, so the page pointer can
 * change and must be read again afterwards. Written pages go onto the cache's scan list through
 * markWritten(). References and pins are counted apart, and a page is destroyed only when both are
 * gone.
 */
#include "paintcore/memory/smart/smart_page_ref.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/premultiplied_repair.h"
#include "paintcore/memory/smart/page_words.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image_cache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

SmartImageCache* cache() { return SmartImageCache::Instance(); }

void fillPage(SmartPage* p, uint32_t value)
{
    if (p->isBig())
        paintcore::PageFill32(static_cast<uint32_t*>(p->pixels), value);
    else
        std::memset(p->pixels, int(value & 0xff), kSmallPageBytes);
}

// Sets `count` pixels of the page, from pixel `at` on, to the value.
void fillSpan(SmartPage* p, size_t at, size_t count, uint32_t value)
{
    if (count == 0)
        return;
    if (p->isBig())
        std::fill_n(static_cast<uint32_t*>(p->pixels) + at, count, value);
    else
        std::memset(static_cast<uint8_t*>(p->pixels) + at, int(value & 0xff), count);
}

uint8_t formatFor(int bytesPerPixel)
{
    sidCheck(bytesPerPixel == 1 || bytesPerPixel == 4);
    return bytesPerPixel == 4 ? 2 : 0;
}

}  // namespace

// For a page without references. A pinned one only leaves the scan list here, as its memory is
// still in use; otherwise memory goes back to the cache before the record is disposed of.
void SmartPageRef::destroyPage(SmartPage* p, int32_t code)
{
    cache()->RemoveFromScanList(p);
    if (p->pinCount > 0)
        return;
    delete p->deferred;
    p->deferred = nullptr;
    cache()->FreePage(p);
    p->state = PageReleased;
    p->stamp = code;
    SmartPage::Dispose(p);
}

// Passing null just empties the handle. Assigning the page already held takes its count from 1 to
// 2 and back to 1, so it survives.
void SmartPageRef::assign(SmartPage* other)
{
    if (other)
        ++other->refCount;  // first: releasing may drop the last other holder
    release(1234001);
    page = other;
}

// An empty source leaves this handle as it was, unlike assign(nullptr).
void SmartPageRef::assignFrom(const SmartPageRef& other)
{
    if (other.page)
        assign(other.page);
}

void SmartPageRef::release(int32_t code)
{
    SmartPage* p = page;
    if (!p)
        return;
    page = nullptr;
    if (!p->checkMagic())
        return;
    if (--p->refCount > 0 || p->isPinned())
        return;
    destroyPage(p, code);
}

bool SmartPageRef::makeSolid(uint32_t value, int bytesPerPixel)
{
    // An existing page is kept with its old value; resetSolid() is the call that replaces it.
    if (page)
        return true;
    SmartPage* p = SmartPage::Create(0);
    if (!p)
        return false;
    p->bytesPerPixel = uint8_t(bytesPerPixel);
    p->formatCode = formatFor(bytesPerPixel);
    p->solidValue = bytesPerPixel == 1 ? (value & 0xff) : value;
    p->state = PageSolid;
    page = p;
    return true;
}

bool SmartPageRef::resetSolid(uint32_t value, int bytesPerPixel)
{
    release(1234002);
    return makeSolid(value, bytesPerPixel);
}

void SmartPageRef::setSolidValue(uint32_t value)
{
    SmartPage* p = page;
    if (!p || !p->checkMagic())
        return;
    if (p->bytesPerPixel == 1)
        value &= 0xff;
    // Other holders of the page see the new value too. An unpinned page gives up its pixels and
    // turns solid, while a pinned one is filled in place because its memory is in use.
    if (p->pinCount == 0) {
        if (p->state != PageSolid)
            clearContent();
        p->solidValue = value;
        p->state = PageSolid;
    } else if (p->state == PageInMemory) {
        fillPage(p, value);
    }
}

// Leaves a page that realize() refuses to read or partly write until an overwrite or a solid value
// brings it back into use.
void SmartPageRef::clearContent()
{
    SmartPage* p = page;
    if (!p || !p->checkMagic())
        return;
    if (!sidCheck(!p->isPinned()))
        return;
    if (p->state == PageInMemory || p->state == PageSwapped)
        cache()->FreePage(p);
    if (p->deferred) {
        delete p->deferred;
        p->deferred = nullptr;
    }
    cache()->ReleaseSwapSlot(p);
    p->state = PageUnrealized;
}

bool SmartPageRef::materialize()
{
    SmartPage* p = page;
    if (!p || p->state != PageSolid)
        return p && p->state == PageInMemory;
    const uint32_t value = p->solidValue;
    if (!cache()->MakeResident(p))
        return false;
    fillPage(p, value);
    return true;
}

void SmartPageRef::touch()
{
    if (page)
        cache()->MarkRecentlyUsed(page);
}

void SmartPageRef::markWritten()
{
    if (!page)
        return;
    page->alphaClass = AlphaMixed;
    cache()->AddToScanList(page);
}

bool SmartPageRef::resolveDeferred()
{
    SmartPage* p = page;
    if (!p || p->state != PageDeferred)
        return true;
    SmartPageDeferred* d = p->deferred;
    if (!sidCheck(d && d->magic == 0xf00dfaceu))
        return false;
    if (!cache()->MakeResident(p))
        return false;
    ilTileConfig layout(ilUInt8, ilInterleaved, p->bytesPerPixel);
    // Pinned while the source reads into it: reading may need memory, and
    // this page must not be the one given up for it.
    p->Pin();
    // A failed read yields a page of zeros and the call still succeeds; the source is let go
    // either way and is not asked again.
    if (d->image->readTile(d->x, d->y, 0, kSmartPageSide, kSmartPageSide, 1, p->pixels, d->x, d->y, 0, kSmartPageSide,
                           kSmartPageSide, 1, &layout) != 0)
        std::memset(p->pixels, 0, size_t(p->byteSize()));
    p->Unpin();
    delete d;
    p->deferred = nullptr;
    markWritten();
    return true;
}

// Reading keeps a solid page solid, writing needs a private page with pixels, and the two
// overwriting modes skip fetching old content. Deferred pages are resolved first, so the state
// switch below need not handle them.
bool SmartPageRef::realize(int mode)
{
    SmartPage* p = page;
    if (!sidCheck(p != nullptr) || !p->checkMagic() || !sidCheck(p->refCount > 0))
        return false;
    while (p->state == PageDeferred)
        if (!resolveDeferred())
            return false;
    SmartImageCache* c = cache();
    // A pinned page takes this branch even for an overwrite, because its memory is in use and must
    // not be given back.
    if (mode < RealizeOverwrite || p->isPinned()) {
        switch (p->state) {
        case PageNew:
            std::printf("\nSID: Error: Invalid page\n");
            sidCheck(false);
            return false;
        case PageFreed:
            std::printf("\nSID: Error: Freed page\n");
            sidCheck(false);
            return false;
        case PageUnrealized:
            std::printf("\nSID: Error: Unrealized page\n");
            sidCheck(false);
            return false;
        case PageReleased:
            std::printf("\nSID: Error: Attempting to realize a zero refcount page!\n");
            sidCheck(false);
            return false;
        case PageInMemory:
            c->countHit();
            touch();
            break;
        case PageSwapped:
            if (!c->PageIn(p))
                return false;
            c->countMiss();
            break;
        case PageSolid:
            // A shared solid page is left alone here: its private copy gets the pixels below, and
            // the other holders stay without pixel memory.
            if (mode == RealizeWrite && p->refCount == 1 && !materialize())
                return false;
            break;
        default:
            sidCheck(false);
            return false;
        }
        if (mode != RealizeRead && p->refCount > 1) {
            touch();
            // Copied while the handle still holds the original, so a failure leaves the reference
            // intact. With a count of 3, the original ends at 2.
            SmartPage* copy = SmartPage::CreateCopy(p, 0);
            if (!copy)
                return false;
            release(1234006);
            page = copy;
            // A copy can be solid even when the original had pixels, since copying may compact a
            // uniform source first.
            if (copy->state == PageSolid && !materialize())
                return false;
            sidCheck(copy->state == PageInMemory);
            p = copy;
        }
    } else {
        // A sole owner's memory is reused with the old pixels still in it, so an overwriting
        // caller must set every pixel.
        if (p->refCount == 1 && p->state == PageInMemory) {
            c->countHit();
            touch();
        } else {
            if (p->refCount > 1) {
                SmartPage* fresh = SmartPage::Create(0);
                if (!fresh)
                    return false;
                fresh->bytesPerPixel = p->bytesPerPixel;
                fresh->formatCode = p->formatCode;
                release(1234005);
                page = p = fresh;
            } else if (p->state == PageSwapped) {
                c->FreePage(p);
            } else if (p->state != PageSolid && p->state != PageUnrealized && p->state != PageNew) {
                sidCheck(false);
                return false;
            }
            // RealizeSolid stops at this state without pixel memory; RealizeOverwrite goes on to
            // obtain some.
            p->solidValue = 0;
            p->state = PageSolid;
            if (mode == RealizeOverwrite && !c->MakeResident(p))
                return false;
            c->countHit();
        }
    }
    if (mode != RealizeRead) {
        if (p->state == PageInMemory) {
            p->unchanged = 0;
            p->copiedUnchanged = 0;
            markWritten();
        }
        // The slot holds the pixels from before the write; kept, it could later be read back in
        // place of the new ones.
        c->ReleaseSwapSlot(p);
    }
    return sidCheck(p->state == PageInMemory || p->state == PageSolid);
}

bool SmartPageRef::realizeToWrite(int x, int y, int width, int height)
{
    SmartPage* p = page;
    if (!p || p->state != PageSolid || p->refCount != 1 || p->isPinned())
        return realize(RealizeWrite);
    // Saved first, because realize(RealizeOverwrite) sets solidValue to 0. For a private, unpinned
    // page it keeps the same record, so p stays valid.
    const uint32_t value = p->solidValue;
    if (!realize(RealizeOverwrite))
        return false;
    // The rows above and below the part are each one run of the page.
    const int side = kSmartPageSide;
    // Each end is clamped to the page and never falls below its start. For x = -4 and width 10,
    // left is 0 and right is 6, so columns 6 onward are filled; for y = 10 and height 20, rows 0
    // to 9 and 30 onward are filled whole. An empty part gets the entire page filled.
    const size_t top = size_t(std::clamp(y, 0, side)), bottom = size_t(std::clamp(y + height, int(top), side));
    const size_t left = size_t(std::clamp(x, 0, side)), right = size_t(std::clamp(x + width, int(left), side));
    fillSpan(p, 0, top * side, value);
    for (size_t row = top; row < bottom; ++row) {
        fillSpan(p, row * side, left, value);
        fillSpan(p, row * side + right, side - right, value);
    }
    fillSpan(p, bottom * side, (side - bottom) * side, value);
    return true;
}

// Reads no pixels yet; resolveDeferred() does so when realize() first needs them. The image must
// have 1 or 4 channels.
bool SmartPageRef::makeDeferred(ilImage* image, int x, int y)
{
    release(1234099);
    const int channels = image->getCsize();
    SmartPage* p = SmartPage::Create(0);
    if (!p)
        return false;
    p->bytesPerPixel = uint8_t(channels);
    p->formatCode = formatFor(channels);
    p->deferred = new SmartPageDeferred{0xf00dfaceu, image, x, y};
    p->state = PageDeferred;
    page = p;
    return true;
}

void SmartPageRef::pin()
{
    if (page)
        page->Pin();
}

void SmartPageRef::unpin()
{
    SmartPage* p = page;
    if (!p || !p->isPinned())
        return;
    p->Unpin();
    if (p->isPinned())
        return;
    // The pin holder may have written to the pixels, and pinning took the page off the scan list,
    // so it goes back on.
    markWritten();
    // The last reference went while the page was pinned, so the last unpin destroys it.
    if (p->refCount <= 0) {
        destroyPage(p, 1234003);
        page = nullptr;
    }
}

// Gives a solid page no memory. A result of 0 can mean a failure or a real pixel value; x and y
// must lie within the page.
uint32_t SmartPageRef::pixel(int x, int y)
{
    if (!realize(RealizeRead))
        return 0;
    SmartPage* p = page;
    if (p->state == PageInMemory) {
        const int i = y * kSmartPageSide + x;
        return p->isBig() ? static_cast<const uint32_t*>(p->pixels)[i] : static_cast<const uint8_t*>(p->pixels)[i];
    }
    if (p->state == PageSolid)
        return p->solidValue;
    sidCheck(false);
    return 0;
}

int SmartPageRef::classifyAlpha()
{
    SmartPage* p = page;
    if (!p || p->bytesPerPixel != 4)
        return 0;
    if (p->state == PageInMemory)
        return classifyPremultiplied(static_cast<const uint32_t*>(p->pixels), kSmartPagePixels);
    if (p->state == PageSolid)
        return classifyPremultiplied(&p->solidValue, 1);
    sidCheck(false);
    return 0;
}

bool SmartPageRef::repairAlpha(int kind)
{
    SmartPage* p = page;
    if (!p || p->bytesPerPixel != 4)
        return true;
    if (p->state == PageSolid) {
        // Repaired on the side, so an unchanged value returns before a shared page is split.
        uint32_t value = p->solidValue;
        applyAlphaRepair(kind, &value, 1);
        if (value == p->solidValue)
            return true;
        if (p->refCount > 1)  // a private solid page: no memory needed
            return resetSolid(value, 4);
        p->solidValue = value;
        p->alphaClass = AlphaMixed;
        return true;
    }
    // Written in place: shared pages become private and the swap copy,
    // now stale, is dropped.
    if (!realize(RealizeWrite))
        return false;
    p = page;
    if (p->state == PageInMemory)
        applyAlphaRepair(kind, static_cast<uint32_t*>(p->pixels), kSmartPagePixels);
    else if (p->state == PageSolid)
        applyAlphaRepair(kind, &p->solidValue, 1);
    return true;
}

// Pinned pages are passed over. A box smaller than the page is only tested; for the whole page the
// cache may turn it solid.
int SmartPageRef::scan(const ilTile* box)
{
    SmartPage* p = page;
    if (!p || p->isPinned())
        return 1;
    if (!p->checkMagic())
        return 0;
    return p->Compact(box);
}

int SmartPageRef::isUniform(const ilTile* box)
{
    SmartPage* p = page;
    if (!p || p->state == PageSolid)
        return 1;
    // Nothing is fetched for the test, so a swapped or deferred page answers 0 whatever its pixels
    // are.
    if (p->isPinned() || p->state != PageInMemory)
        return 0;
    return pageIsUniform(p->pixels, p->bytesPerPixel, box);
}

int SmartPageRef::alphaClassIn(const ilTile* box, bool compute)
{
    if (!page)
        return 1;
    return page->AlphaClassOf(box, compute);
}
