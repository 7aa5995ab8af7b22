// The pixel-moving operations of smart images: every one works page by page
// through a page walk, seeing each page as an ordinary image, or handling it
// whole (a solid value, or a page shared with another smart image).

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/memory/smart/fixed_record_pool.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/smart/smart_page_locks.h"
#include "paintcore/memory/smart/smart_page_view.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <typeinfo>

namespace {

ilTile pageTile(int px, int py) { return ilTile(px, py, 0, kSmartPageSide, kSmartPageSide, 1); }

// The part of `box` on the page at (px, py), in page coordinates.
ilTile partOnPage(const ilTile& box, int px, int py)
{
    ilTile part = ilTile::intersect(box, ilTile(px, py, box.z, kSmartPageSide, kSmartPageSide, box.nz));
    part.x -= px;
    part.y -= py;
    return part;
}

// The caller's buffer box as seen from the page at (px, py).
ilTile bufferOnPage(const ilTile& bufferBox, int px, int py)
{
    return ilTile(bufferBox.x - px, bufferBox.y - py, bufferBox.z, bufferBox.nx, bufferBox.ny, bufferBox.nz);
}

// One page's pixels as a buffer placed at (x, y, z).
ilTile pageBuffer(int x, int y, int z) { return ilTile(x, y, z, kSmartPageSide, kSmartPageSide, 1); }

ilTile moved(const ilTile& box, int dx, int dy)
{
    return ilTile(box.x + dx, box.y + dy, box.z, box.nx, box.ny, box.nz);
}

bool coversPage(const ilTile& box, int px, int py)
{
    return box.x <= px && box.y <= py && int64_t(box.x) + box.nx >= px + kSmartPageSide &&
           int64_t(box.y) + box.ny >= py + kSmartPageSide;
}

// Pinned for the span of one page's copy, unless it already was.
class PinScope {
public:
    explicit PinScope(SmartPage* page)
        : page(page), pinnedHere(page && page->state == PageInMemory && !page->isPinned())
    {
        if (pinnedHere)
            page->Pin();
    }
    ~PinScope()
    {
        if (pinnedHere)
            page->Unpin();
    }

private:
    SmartPage* page;
    bool pinnedHere;
};

// The page record handed out by lockPages keeps the page it locked, so the
// unlock reaches it even if the directory entry has changed since. Records
// come from a pool of their own: a stroke or a fill locks and unlocks a page
// for every few rows it writes, and the general allocator's cost per lock
// showed. They are made and dropped only with the page locks held, which
// keep other threads out of the pool too.
class SmartLockedPage final : public ilPage {
public:
    SmartLockedPage(int x, int y, int c, SmartPage* page) : ilPage(x, y, 0, c, page->pixels), page(page) {}
    SmartPage* page;

    static void* operator new(size_t, const std::nothrow_t&) noexcept { return pool().Alloc(); }
    static void operator delete(void* record) noexcept { pool().Free(record); }

private:
    static FixedRecordPool& pool()
    {
        static FixedRecordPool* records =
            new FixedRecordPool(sizeof(SmartLockedPage), 64, FixedRecordPool::Guard::Caller);
        return *records;
    }
};

}  // namespace

void ilSmartImage::beginTileOperation()
{
    sidCheck(checkValid());
    sidCheck(directory.fillPage != nullptr);
    refresh();
}

ilTileConfig ilSmartImage::ownConfig(const ilTileConfig* caller)
{
    ilTileConfig own(dataType, order, csize, nullptr, 0, coordSpace);
    if (caller) {
        if (caller->channelCount != 0)
            own.channelCount = caller->channelCount;
        own.channelOffset = caller->channelOffset;
        own.channelList = caller->channelList;
    }
    return own;
}

int ilSmartImage::readTileBoxes(const ilTile& box, void* buffer, const ilTile& bufferBox, const ilTileConfig* config)
{
    beginTileOperation();
    if (box.empty())
        return 0;
    if (!isUsableSpace(config))
        return ilBadLayout;
    int result = 0;
    {
        SmartPageWalk walk(directory, box.x, box.y, box.nx, box.ny, false, true);
        SmartPageView view;
        int px, py;
        while (SmartPageRef* entry = walk.Next(px, py)) {
            sidCheck(entry->page && entry->page->bytesPerPixel == csize);
            if (!view.open(*entry, RealizeRead, config != nullptr)) {
                result = ilNoMemory;
                break;
            }
            result = view.image->readTile(partOnPage(box, px, py), buffer, bufferOnPage(bufferBox, px, py), config);
            if (result != 0)
                break;
        }
    }
    holdPinnedBox(box);
    return result;
}

int ilSmartImage::writeTileBoxes(const ilTile& requested, const void* buffer, const ilTile& bufferBox,
                                 const ilTileConfig* config)
{
    beginTileOperation();
    const ilTile box = clipTileToPlane(requested);
    if (box.empty())
        return 0;
    if (!isUsableSpace(config))
        return ilBadLayout;
    damageBox = ilTile::unite(damageBox, box);
    int result = 0;
    {
        SmartPageWalk walk(directory, box.x, box.y, box.nx, box.ny, true, true);
        SmartPageView view;
        int px, py;
        while (SmartPageRef* entry = walk.Next(px, py)) {
            const int mode = coversPage(box, px, py) ? RealizeOverwrite : RealizeWrite;
            if (!view.open(*entry, mode)) {
                result = ilNoMemory;
                break;
            }
            SmartPage* p = entry->page;
            p->alphaClass = AlphaMixed;
            p->unchanged = 0;
            sidCheck(p->state == PageInMemory && p->bytesPerPixel == csize);
            result = view.image->writeTile(partOnPage(box, px, py), buffer, bufferOnPage(bufferBox, px, py), config);
            if (result != 0)
                break;
        }
    }
    if (result == 0)
        extendValidBox(box);
    holdPinnedBox(box);
    return result;
}

int ilSmartImage::fillTileBoxes(const ilTile& requested, const void* data, const ilTileConfig* config,
                                const ilTile* keepBox)
{
    beginTileOperation();
    const ilTile box = clipTileToPlane(requested);
    if (box.empty())
        return 0;
    if (!isUsableSpace(config))
        return ilBadLayout;
    const bool excluding = keepBox && !keepBox->empty();
    if (excluding && keepBox->contains(box))
        return 0;
    damageBox = ilTile::unite(damageBox, box);

    // The value a whole page takes as its solid value: in the image's own
    // layout, composed through the configuration's channel mapping.
    bool namesAllChannels = true;
    if (config) {
        for (int i = 0; i < csize; ++i) {
            const int c = config->channelAt(i);
            namesAllChannels = namesAllChannels && c >= 0 && c < csize;
        }
    }
    uint32_t solid = 0;
    if (!config) {
        std::memcpy(&solid, data, size_t(csize));
    } else if (namesAllChannels) {
        ilMemoryImg one(&solid, ilSize(1, 1, 1, csize), ilUInt8, ilInterleaved);
        one.ref();
        one.fillTile(ilTile(0, 0, 0, 1, 1, 1), data, config, nullptr);
    }

    int result = 0;
    int visited = 0;
    {
        SmartPageWalk walk(directory, box.x, box.y, box.nx, box.ny, true, false);
        SmartPageView view;
        int px, py;
        while (SmartPageRef* entry = walk.Next(px, py)) {
            ++visited;
            const ilTile part = partOnPage(box, px, py);
            ilTile skip;
            bool skipping = false;
            if (excluding) {
                skip = partOnPage(
                    ilTile::intersect(ilTile(part.x + px, part.y + py, part.z, part.nx, part.ny, part.nz), *keepBox),
                    px, py);
                if (skip == part)
                    continue;
                skipping = !skip.empty();
            }
            // A page the fill covers, or one of this image's own already
            // solid with the value (the fill changes none of its pixels),
            // only takes the value: no view of it is needed, nor memory to
            // fill and write over. A shared page takes the general road,
            // which gives this image its own copy.
            if (namesAllChannels && ((!skipping && coversPage(box, px, py)) ||
                                     (entry->holdsSolid(solid, csize) && entry->page->refCount == 1))) {
                if (!entry->realize(RealizeSolid)) {
                    result = ilNoMemory;
                    break;
                }
                entry->page->alphaClass = AlphaMixed;
                entry->page->unchanged = 0;
                entry->setSolidValue(solid);
                continue;
            }
            if (!view.open(*entry, RealizeWrite)) {
                result = ilNoMemory;
                break;
            }
            entry->page->alphaClass = AlphaMixed;
            entry->page->unchanged = 0;
            result = view.image->fillTile(part, data, config, skipping ? &skip : nullptr);
            if (result != 0)
                break;
        }
    }
    if (result == 0) {
        if (visited == 0)
            extendValidBox(box);
        else if (excluding && box.contains(validBox))
            setValidBox(ilTile::intersect(*keepBox, validBox), true);
        else
            markNeedsCompaction();
        extendValidBox(box);
    }
    holdPinnedBox(box);
    return result;
}

int ilSmartImage::fillPage(int x, int y, uint32_t value)
{
    const SmartPageLocksHeld guard;
    beginTileOperation();
    const ilTile box = pageTile(alignToPage(x), alignToPage(y));
    if (!(clipTileToPlane(box) == box)) {
        const uint32_t word = value;
        return fillTileBoxes(clipTileToPlane(box), &word, nullptr, nullptr);
    }
    damageBox = ilTile::unite(damageBox, box);
    SmartPageRef* entry = directory.PageAt(box.x, box.y, true);
    if (entry == directory.fillPage || !entry->realize(RealizeSolid))
        return ilNoMemory;
    entry->page->alphaClass = AlphaMixed;
    entry->page->unchanged = 0;
    entry->setSolidValue(value);
    // The page is as compact as it can be: unlike a fill of any box, this
    // asks for no compaction of the others.
    extendValidBox(box);
    holdPinnedBox(box);
    return 0;
}

int ilSmartImage::copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                                int intoThis)
{
    beginTileOperation();
    if (box.empty())
        return 0;
    if (!other)
        return status = ilNoSource;
    // Pages are one plane deep: both images are addressed at the box's z.
    if (!isUsableSpace(config))
        return status = ilBadLayout;
    ilTileConfig own = ownConfig(config);
    const bool sameLayout = !config && other->getCsize() == csize && other->getDataType() == dataType &&
                            other->getOrder() == order && other->getCoordSpace() == coordSpace;
    const ilTileConfig* passed = sameLayout ? nullptr : &own;
    const int dx = otherBox.x - box.x, dy = otherBox.y - box.y;
    const int result = intoThis ? copyIn(box, other, dx, dy, passed) : copyOut(box, other, dx, dy, passed);
    status = result;
    return result;
}

int ilSmartImage::copyIn(const ilTile& requested, ilImage* other, int dx, int dy, const ilTileConfig* config)
{
    const ilTile box = clipTileToPlane(requested);
    if (box.empty())
        return 0;
    ilSmartImage* source = isSmartImage(other);
    const bool sharing = source && (dx & 127) == 0 && (dy & 127) == 0 && !config && source->csize == csize;
    damageBox = ilTile::unite(damageBox, box);
    // A shared copy of whole pages reads no page of this image: the walk's
    // ordering of pages for reading back from swap would buy nothing.
    const bool onlyShares = sharing && coversPage(box, alignToPage(box.x), alignToPage(box.y)) &&
                            (int64_t(box.x) + box.nx) % kSmartPageSide == 0 &&
                            (int64_t(box.y) + box.ny) % kSmartPageSide == 0;
    int result = 0;
    {
        SmartPageWalk walk(directory, box.x, box.y, box.nx, box.ny, true, !onlyShares);
        SmartPageView view;
        int px, py;
        while (SmartPageRef* entry = walk.Next(px, py)) {
            SmartPageRef* from = sharing ? source->directory.PageAt(px + dx, py + dy, false) : nullptr;
            const bool whole = coversPage(box, px, py);
            if (from && from->page && whole) {
                // This image now shows the page: it counts as written here.
                from->page->unchanged = 0;
                if (entry->page != from->page)
                    entry->assign(from->page);
                continue;
            }
            const int oldClass = entry->page ? entry->page->alphaClass : AlphaMixed;
            if (!view.open(*entry, whole ? RealizeOverwrite : RealizeWrite)) {
                result = ilNoMemory;
                break;
            }
            SmartPage* p = entry->page;
            p->unchanged = 0;
            const bool sameClass = from && from->page && from->page->alphaClass == oldClass;
            p->alphaClass = sameClass ? oldClass : AlphaMixed;
            PinScope pin(p);
            const ilTile part = ilTile::intersect(box, ilTile(px, py, box.z, kSmartPageSide, kSmartPageSide, box.nz));
            result = other->readTile(moved(part, dx, dy), p->pixels, pageBuffer(px + dx, py + dy, part.z), config);
            if (result != 0)
                break;
        }
    }
    extendValidBox(box);
    holdPinnedBox(box);
    return result;
}

int ilSmartImage::copyOut(ilTile box, ilImage* other, int dx, int dy, const ilTileConfig* config)
{
    if (!validBox.contains(box)) {
        ilPixel value;
        value.convertFrom(fillValue, ilUInt8, csize);
        const ilTile movedValid = moved(validBox, dx, dy);
        const ilTileConfig own = ownConfig(config);
        other->fillTile(moved(box, dx, dy), value.getData(), &own, validBox.empty() ? nullptr : &movedValid);
        box = ilTile::intersect(box, validBox);
        if (box.empty())
            return 0;
    }
    int result = 0;
    {
        SmartPageWalk walk(directory, box.x, box.y, box.nx, box.ny, false, true);
        int px, py;
        while (SmartPageRef* entry = walk.Next(px, py)) {
            if (!entry->realize(RealizeRead)) {
                result = ilNoMemory;
                continue;
            }
            SmartPage* p = entry->page;
            const ilTile part = ilTile::intersect(box, ilTile(px, py, box.z, kSmartPageSide, kSmartPageSide, box.nz));
            if (p->state == PageInMemory) {
                PinScope pin(p);
                result = other->writeTile(moved(part, dx, dy), p->pixels, pageBuffer(px + dx, py + dy, part.z), config);
            } else if (p->state == PageSolid) {
                result = other->fillTile(moved(part, dx, dy), &p->solidValue, config, nullptr);
            } else {
                sidCheck(false);
                result = ilNotSettable;
                break;
            }
        }
    }
    holdPinnedBox(box);
    return result;
}

void ilSmartImage::lockOnePage(ilPageRequest& r, int mode, bool lend)
{
    r.status = 0;
    r.page = nullptr;
    r.solid = false;
    const int px = alignToPage(r.x), py = alignToPage(r.y);
    const ilTile box = pageTile(px, py);
    SmartPageRef* entry = directory.PageAt(px, py, true);
    extendValidBox(box);
    if (mode != RealizeRead)
        damageBox = ilTile::unite(damageBox, box);
    if (entry == directory.fillPage || !entry->realize(mode)) {
        r.status = ilNoMemory;
        return;
    }
    SmartPage* p = entry->page;
    if (p->state == PageSolid && lend) {
        r.solid = true;
        r.solidValue = csize == 1 ? p->solidValue & 0xffu : p->solidValue;
        return;
    }
    if (p->state == PageSolid) {
        // Memory only for the span of the lock: the unlock makes the
        // page solid again when it still holds one value.
        const int32_t keptClass = p->alphaClass;
        if (!entry->materialize()) {
            r.status = ilNoMemory;
            return;
        }
        p->alphaClass = keptClass;
        if (p->useCount == 0)
            p->clean = SmartPage::kExpandedForLock;
    }
    r.page = new (std::nothrow) SmartLockedPage(px, py, p->bytesPerPixel, p);
    if (!r.page) {
        r.status = ilNoMemory;
        return;
    }
    ++p->useCount;
    p->Pin();
}

int ilSmartImage::lockPages(ilPageRequest* requests, int flags, int count)
{
    const SmartPageLocksHeld guard;
    sidCheck(checkValid());
    refresh();
    const int mode = (flags & kWriteLock) != 0 ? RealizeWrite : RealizeRead;
    const bool lend = mode == RealizeRead && (flags & ilLendSolidPages) != 0;
    for (int i = 0; i < count; ++i)
        lockOnePage(requests[i], mode, lend);
    return 0;
}

int ilSmartImage::lockPageToWrite(ilPageRequest& request, const ilTile& written, PageSurround* around)
{
    const SmartPageLocksHeld guard;
    sidCheck(checkValid());
    refresh();
    const int px = alignToPage(request.x), py = alignToPage(request.y);
    const ilTile part = partOnPage(ilTile(written.x, written.y, 0, written.nx, written.ny, 1), px, py);
    const bool whole = part == ilTile(0, 0, 0, kSmartPageSide, kSmartPageSide, 1);
    const SmartPageRef* entry = whole ? nullptr : directory.PageAt(px, py, true);
    const bool solid = entry && entry != directory.fillPage && entry->page && entry->page->state == PageSolid;
    const uint32_t value = solid ? entry->page->solidValue : 0;
    // A page of one value is left for the holder to give that value around
    // its part when it will; otherwise it is filled with it whole.
    const bool leftUnfilled = solid && around && !part.empty();
    lockOnePage(request, whole || leftUnfilled ? RealizeOverwrite : RealizeWrite);
    if (around) {
        const bool locked = request.status == 0 && request.page;
        around->alike = locked && (whole || solid);
        around->unfilled = locked && leftUnfilled;
        around->value = csize == 1 ? value & 0xffu : value;
    }
    return request.status;
}

void ilSmartImage::unlockPages(ilPageRequest* requests, int count)
{
    const SmartPageLocksHeld guard;
    SmartImageCache* cache = SmartImageCache::Instance();
    for (int i = 0; i < count; ++i) {
        ilPageRequest& r = requests[i];
        // The class is final, so comparing types answers what a dynamic cast
        // would, without its walk of the class graph on every page.
        auto* locked =
            r.page && typeid(*r.page) == typeid(SmartLockedPage) ? static_cast<SmartLockedPage*>(r.page) : nullptr;
        if (locked) {
            SmartPage* p = locked->page;
            if (p->useCount > 0)
                --p->useCount;
            if (p->useCount == 0 && p->isPinned()) {
                const bool expanded = p->clean == SmartPage::kExpandedForLock;
                p->Unpin();
                if (expanded) {
                    p->clean = 1;
                    if (p->state == PageInMemory && pageIsUniform(p->pixels, p->bytesPerPixel, nullptr)) {
                        const uint32_t value = p->isBig() ? *static_cast<const uint32_t*>(p->pixels)
                                                          : *static_cast<const uint8_t*>(p->pixels);
                        cache->FreePage(p);
                        p->solidValue = value;
                        p->state = PageSolid;
                    } else {
                        SmartPageRef handle;
                        handle.page = p;
                        handle.markWritten();
                    }
                } else {
                    SmartPageRef handle;
                    handle.page = p;
                    handle.markWritten();
                }
                if (p->refCount <= 0)
                    SmartPageRef::destroyPage(p, 1234003);
            }
        }
        delete r.page;
        r.page = nullptr;
        r.solid = false;
        holdPinnedBox(pageTile(alignToPage(r.x), alignToPage(r.y)));
    }
}
