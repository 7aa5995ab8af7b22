/*
 * Resolves pixel positions of a smart image to page handles and reads, writes, trims and walks
 * pages through them. PageAt is the centre: it finds or makes the block, takes the slot, and gives
 * an empty slot a page from the seed image or else the shared fill page. Pixel access and walks go
 * through it, and a page that is shared or not in memory is realized before it is written.
 * lastPage and lastBlock remember the latest lookup and point into blocks, so whatever deletes a
 * block or empties its slots has to reset them. SetExtent does this when the image shrinks.
 */
#include "paintcore/memory/smart/smart_page_directory.h"

#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_page_view.h"
#include "paintcore/memory/smart/swap_file.h"

#include <algorithm>

namespace {

constexpr int32_t kReleaseBlock = 1234007;

bool outsidePlane(int x, int y)
{
    // Both limits count as inside, so a page starting at exactly 102400 is still accepted here.
    return x < -kSmartPlaneLimit || x > kSmartPlaneLimit || y < -kSmartPlaneLimit || y > kSmartPlaneLimit;
}

// Walk order: resident pages, most recently used first; then pages that
// need no reading; then swapped pages in file order.
int walkGroup(const SmartPage* p)
{
    // An entry without a page joins the middle group, so the sort's stamp and swap slot
    // comparisons, made for groups 0 and 2 only, do not meet a null page.
    if (!p)
        return 1;
    return p->state == PageInMemory ? 0 : p->state == PageSwapped ? 2 : 1;
}

}  // namespace

SmartBox SmartBox::intersect(const SmartBox& a, const SmartBox& b)
{
    const int64_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    // The far edges are added in 64 bits, since a position plus an extent can exceed 32 bits.
    const int64_t x1 = std::min<int64_t>(int64_t(a.x) + a.w, int64_t(b.x) + b.w);
    const int64_t y1 = std::min<int64_t>(int64_t(a.y) + a.h, int64_t(b.y) + b.h);
    // Boxes that merely touch have no common part: 0..128 and 128..256 give x0 = x1 = 128 and so
    // an empty box.
    if (x1 <= x0 || y1 <= y0)
        return {int32_t(x0), int32_t(y0), 0, 0};
    return {int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

SmartBox clipBoxToPlane(const SmartBox& b)
{
    const int64_t x0 = std::clamp<int64_t>(b.x, -kSmartPlaneLimit, kSmartPlaneLimit);
    const int64_t y0 = std::clamp<int64_t>(b.y, -kSmartPlaneLimit, kSmartPlaneLimit);
    // The far edge comes from the uncut position, so cutting the near side shortens the box: x
    // -102500 with w 200 gives x0 -102400, x1 -102300 and width 100. A negative extent counts as
    // 0, and a box wholly off the plane ends up empty.
    const int64_t x1 = std::min<int64_t>(int64_t(b.x) + std::max(b.w, 0), kSmartPlaneLimit);
    const int64_t y1 = std::min<int64_t>(int64_t(b.y) + std::max(b.h, 0), kSmartPlaneLimit);
    return {int32_t(x0), int32_t(y0), int32_t(std::max<int64_t>(x1 - x0, 0)), int32_t(std::max<int64_t>(y1 - y0, 0))};
}

ilTile clipTileToPlane(const ilTile& t)
{
    const SmartBox b = clipBoxToPlane({t.x, t.y, t.nx, t.ny});
    // Only x and y are cut; z and nz pass through unchanged.
    return ilTile(b.x, b.y, t.z, b.w, b.h, t.nz);
}

void SmartPageBlockOrigin(int x, int y, int& bx, int& by)
{
    // Clearing the low 11 bits also rounds negative positions down: 2047 gives 0 and -1 gives
    // -2048.
    bx = x & ~(kSmartBlockSide - 1);
    by = y & ~(kSmartBlockSide - 1);
}

SmartPageRef* SmartPageBlock::SlotAt(int x, int y)
{
    if (!sidCheck(holds(x, y)))
        return nullptr;
    // Slots are stored column by column: in the home block pixel (300, 130) is in column 2, row 1,
    // so slot 16 * 2 + 1 = 33. TrimToBox relies on the same layout.
    SmartPageRef* slot = &slots[16 * ((x - originX) >> 7) + ((y - originY) >> 7)];
    // A wrong signature is only reported here; the slot is returned all the same.
    if (slot->page)
        slot->page->checkMagic();
    return slot;
}

void SmartPageBlock::releaseAll(int32_t code)
{
    for (SmartPageRef& slot : slots)
        slot.release(code);
}

void SmartPageBlock::TrimToBox(const SmartBox& box, SmartPageDirectory& directory)
{
    // Without a seed, pages wholly outside the box are released. With one they are kept and
    // overwritten with the fill value like the pages that straddle the edge.
    const bool seeded = directory.SeedImage() != nullptr;
    SmartPageView view;
    for (int column = 0; column < 16; ++column) {
        for (int row = 0; row < 16; ++row) {
            SmartPageRef& slot = slots[16 * column + row];
            if (!slot.page)
                continue;
            const SmartBox pageBox{originX + 128 * column, originY + 128 * row, 128, 128};
            if (box.contains(pageBox))
                continue;
            if (!pageBox.meets(box) && !seeded) {
                slot.release(1234012);
                continue;
            }
            // A solid page of the fill value already shows it everywhere.
            const uint32_t fill = directory.bytesPerPixel == 1 ? (directory.fillValue & 0xff) : directory.fillValue;
            if (slot.isSolid() && slot.solidValue() == fill)
                continue;
            if (!view.open(slot, RealizeWrite))
                continue;
            // The box is moved into page coordinates: for the page at x 128 and a box covering
            // 0..200, keep runs from -128 to 72, so columns 0 to 71 of the page lie within it. An
            // empty box passes no keep area.
            const ilTile keep(box.x - pageBox.x, box.y - pageBox.y, 0, box.w, box.h, 1);
            const uint8_t byte = uint8_t(fill);
            const void* value = directory.bytesPerPixel == 1 ? static_cast<const void*>(&byte) : &fill;
            view.image->fillTile(0, 0, 0, 128, 128, 1, value, nullptr, box.empty() ? nullptr : &keep);
        }
    }
}

SmartPageDirectory::SmartPageDirectory() : signature1(kMagic), signature2(kMagic), fillValue(0xFFFFFFFFu)
{
    Init(4, nullptr);
}

void SmartPageDirectory::Init(int bpp, ilImage* ownerImage)
{
    signature1 = signature2 = kMagic;
    extent = SmartBox{};
    fillValue = 0xFFFFFFFFu;
    lastBlock = nullptr;
    lastPage = nullptr;
    // The check does not stop the call: any size other than 1 is treated as 4.
    sidCheck(bpp == 1 || bpp == 4);
    bytesPerPixel = uint8_t(bpp == 1 ? 1 : 4);
    sizeClass = bytesPerPixel == 4 ? 2 : 0;
    owner = ownerImage;
    if (fillPage) {
        fillPage->release(1234008);
        fillPage->release(1234009);
        delete fillPage;
    }
    fillPage = new SmartPageRef;
    // This extra count belongs to no handle. It keeps the fill page's count above one, so SetPixel
    // does not write into the page directly, and the destructor gives it back with a second
    // release.
    if (fillPage->makeSolid(fillValue, bytesPerPixel))
        ++fillPage->page->refCount;
}

SmartPageDirectory::~SmartPageDirectory()
{
    while (blockList) {
        SmartPageBlock* b = blockList;
        blockList = b->next;
        b->releaseAll(kReleaseBlock);
        delete b;
    }
    if (fillPage) {
        // The page is remembered across the first release and put back into the handle, so that
        // the second release can return the extra count taken in Init.
        SmartPage* p = fillPage->page;
        fillPage->release(1234008);
        if (p && p->refCount > 0) {
            fillPage->page = p;
            fillPage->release(1234009);
        }
        delete fillPage;
        fillPage = nullptr;
    }
    if (outOfRangePage) {
        outOfRangePage->release(1234010);
        delete outOfRangePage;
        outOfRangePage = nullptr;
    }
    signature1 = signature2 = kDead;
    // The home block is a member and not on blockList, so the loop above does not reach its slots.
    homeBlock.releaseAll(kReleaseBlock);
}

void SmartPageDirectory::SetFormat(ilImage* image)
{
    const int channels = image->getCsize();
    if (!fillPage || !fillPage->page || !sidCheck(channels == 1 || channels == 4))
        return;
    // The shared record is changed in place, so each slot that still shows the fill page follows
    // without being visited.
    SmartPage* p = fillPage->page;
    p->bytesPerPixel = uint8_t(channels);
    // The code is a shift for the page's byte size: 16384 << 2 = 65536 for four channels, 16384 <<
    // 0 for one.
    p->formatCode = channels == 4 ? 2 : 0;
    // The first byte goes lowest: 10, 20, 30, FF in hex gives the word FF302010, with the fourth
    // byte on top, where the alpha class tests look.
    const uint8_t* bytes = image->getFillValue().getData();
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= uint32_t(bytes[i]) << (8 * i);
    p->solidValue = channels == 4 ? word : bytes[0];
}

void SmartPageDirectory::SetFillValue(uint32_t value)
{
    fillValue = value;
    if (!sidCheck(fillPage && fillPage->page))
        return;
    SmartPage* p = fillPage->page;
    // Changing the one shared record updates all slots that use it; pages with storage of their
    // own keep their pixels.
    if (p->state == PageSolid)
        p->solidValue = p->bytesPerPixel == 1 ? (value & 0xff) : value;
}

SmartPageDirectory* (*SmartPageDirectory::pagesOfSmartImage)(ilImage* image) = nullptr;

void SmartPageDirectory::clipSeedRegion(const SmartBox& box)
{
    // An intersection can only shrink the region; SetSeedRegion is what sets it anew.
    seedRegion = ilTile::intersect(seedRegion, ilTile(box.x, box.y, seedRegion.z, box.w, box.h, seedRegion.nz));
}

ilImage* SmartPageDirectory::SeedImage() const
{
    // Only an owner with exactly one input has a seed; with none, or with two or more, unwritten
    // pages show the fill value.
    if (!owner || owner->getInputCount() != 1)
        return nullptr;
    return static_cast<ilImage*>(owner->getInput(0));
}

bool SmartPageDirectory::hasBlockAt(int x, int y) const
{
    // Only blocks made on demand are searched, so a position in the home block gives false.
    for (SmartPageBlock* b = blockList; b; b = b->next)
        if (b->holds(x, y))
            return true;
    return false;
}

SmartPageBlock* SmartPageDirectory::findBlock(int x, int y)
{
    // The cheap tests come first: the home block, then the block found last, then the list. If all
    // miss, a block with empty slots is made, so the result is not null.
    if (homeBlock.holds(x, y))
        return &homeBlock;
    if (lastBlock && lastBlock->holds(x, y))
        return lastBlock;
    for (SmartPageBlock* b = blockList; b; b = b->next) {
        if (b->holds(x, y)) {
            lastBlock = b;
            return b;
        }
    }
    auto* b = new SmartPageBlock;
    SmartPageBlockOrigin(x, y, b->originX, b->originY);
    // The new block becomes the head and its previous stays null, which is how dropBlock
    // recognizes the head.
    b->next = blockList;
    if (blockList)
        blockList->previous = b;
    blockList = b;
    lastBlock = b;
    return b;
}

// The position must be a multiple of 128. The early returns leave lastPage untouched, which
// SetPixel relies on to notice that no slot was found.
SmartPageRef* SmartPageDirectory::PageAt(int x, int y, bool create)
{
    if (!sidCheck(fillPage && fillPage->page) || !fillPage->page->checkMagic())
        return fillPage;
    const SmartBox pageBox{x, y, 128, 128};
    // Reading outside the extent returns the shared handle at once, so it makes no block and fills
    // no slot.
    if (!create && !pageBox.meets(extent))
        return fillPage;
    if (outsidePlane(x, y)) {
        // One handle serves all positions off the plane and is replaced on each such call, so an
        // earlier one must not be kept.
        if (outOfRangePage) {
            outOfRangePage->release(1234011);
            delete outOfRangePage;
        }
        outOfRangePage = new SmartPageRef;
        outOfRangePage->makeSolid(fillValue, bytesPerPixel);
        return outOfRangePage->page ? outOfRangePage : fillPage;
    }
    // A remembered slot whose page has since been released fails this test and is filled again
    // below.
    if (lastPage && lastPageX == x && lastPageY == y && lastPage->page && lastPage->page->valid())
        return lastPage;
    SmartPageBlock* block = findBlock(x, y);
    SmartPageRef* entry = block->SlotAt(x, y);
    if (!entry)
        return fillPage;
    if (!entry->page) {
        // Only a slot without a page asks whether the seed reaches it: walks
        // over pages that exist, the most common, skip the box arithmetic.
        ilImage* seed = nullptr;
        if (owner && pageBox.meets(extent)) {
            // The seed shows only where the page, the extent and the seed region all overlap; a
            // page meeting just two of them gets the fill page.
            const SmartBox common = SmartBox::intersect(SmartBox::intersect(pageBox, extent), seedRegionBox());
            if (!common.empty())
                seed = SeedImage();
        }
        if (SmartPageDirectory* seedPages = seed && pagesOfSmartImage ? pagesOfSmartImage(seed) : nullptr)
            shareSeedPage(*entry, *seedPages, x, y);
        else if (seed)
            entry->makeDeferred(seed, x, y);
        // Reached with no seed, or when the seed lent nothing: the slot then shares the fill page
        // until it is written.
        if (!entry->page)
            entry->assign(fillPage->page);
    }
    lastPageX = x;
    lastPageY = y;
    lastPage = entry;
    sidCheck(entry->page->checkMagic() && entry->page->state != PageNew);
    return entry;
}

void SmartPageDirectory::shareSeedPage(SmartPageRef& entry, SmartPageDirectory& seedPages, int x, int y)
{
    entry.release(1234097);
    // A whole page record is shared, which fits only where the two page grids coincide, at
    // multiples of 128.
    if (!sidCheck((x & 127) == 0 && (y & 127) == 0))
        return;
    // Asking without create means that outside its own extent the seed lends its fill page instead
    // of making a block.
    SmartPageRef* lent = seedPages.PageAt(x, y, false);
    if (lent && lent->page)
        entry.assign(lent->page);
}

void SmartPageDirectory::dropBlock(SmartPageBlock* b)
{
    if (b->previous)
        b->previous->next = b->next;
    else
        blockList = b->next;
    if (b->next)
        b->next->previous = b->previous;
    // Both remembered pointers may lead into this block and must be cleared before it is deleted,
    // or the next lookup would follow them into freed memory.
    if (lastBlock == b)
        lastBlock = nullptr;
    if (lastPage && b->holds(lastPageX, lastPageY))
        lastPage = nullptr;
    b->releaseAll(kReleaseBlock);
    delete b;
}

void SmartPageDirectory::SetExtent(SmartBox box, bool growOnly)
{
    box = clipBoxToPlane(box);
    // A first extent, or one that contains the old one, hides no pixels, so storing the box is
    // enough.
    if (extent.empty() || box.contains(extent))
        growOnly = true;
    extent = box;
    if (growOnly)
        return;
    // Outside the new box the image shows its fill value: a later growth
    // must not bring the seed's pixels back there.
    clipSeedRegion(box);
    const bool seeded = SeedImage() != nullptr;
    for (SmartPageBlock* b = blockList; b;) {
        // The successor is read first because dropBlock may delete b.
        SmartPageBlock* following = b->next;
        if (!box.contains(b->area())) {
            if (!b->area().meets(box) && !seeded)
                dropBlock(b);
            else
                b->TrimToBox(box, *this);
        }
        b = following;
    }
    // The home block is part of the directory, so it is trimmed but never dropped.
    homeBlock.TrimToBox(box, *this);
    // Trimming may have released the remembered slot's page, so the next lookup has to start
    // afresh.
    lastPage = nullptr;
}

int SmartPageDirectory::CollectPages(const SmartBox& box, std::vector<SmartWalkItem>& items, bool create, bool sort)
{
    items.clear();
    const int x0 = std::max(box.x, -kSmartPlaneLimit), y0 = std::max(box.y, -kSmartPlaneLimit);
    const int px = alignToPage(x0), py = alignToPage(y0);
    bool allReady = true;
    // The height left after the cut to the plane is counted from the top of the first page: y 100
    // with h 60 gives 60 + 100 = 160, so the rows at 0 and 128 are visited.
    int64_t rowsLeft = int64_t(box.h) - (y0 - box.y) + (y0 - py);
    for (int row = py; rowsLeft > 0 && row < kSmartPlaneLimit; row += 128, rowsLeft -= 128) {
        int64_t columnsLeft = int64_t(box.w) - (x0 - box.x) + (x0 - px);
        for (int column = px; columnsLeft > 0 && column <= kSmartPlaneLimit - 1; column += 128, columnsLeft -= 128) {
            SmartPageRef* entry = PageAt(column, row, create);
            items.push_back({column, row, entry, true});
            const SmartPage* p = entry ? entry->page : nullptr;
            // A solid page is ready for reading as it stands, but a walk that creates pages counts
            // it as not ready.
            const bool ready = p && (p->state == PageInMemory || (!create && p->state == PageSolid));
            allReady = allReady && ready;
        }
    }
    const int count = int(items.size());
    // Sorting is skipped for up to four pages or when all are ready; the items then stay in row
    // order.
    if (sort && count > 4 && !allReady) {
        std::stable_sort(items.begin(), items.end(), [](const SmartWalkItem& a, const SmartWalkItem& b) {
            const SmartPage* pa = a.entry ? a.entry->page : nullptr;
            const SmartPage* pb = b.entry ? b.entry->page : nullptr;
            const int ga = walkGroup(pa), gb = walkGroup(pb);
            if (ga != gb)
                return ga < gb;
            if (ga == 0)
                return pa->stamp > pb->stamp;
            if (ga == 2 && pa->swapSlot && pb->swapSlot)
                return pa->swapSlot->offset < pb->swapSlot->offset;
            return false;
        });
    }
    // The empty item ends the list for Next and is not included in the count.
    items.push_back(SmartWalkItem{});
    return count;
}

bool SmartPageDirectory::SetPixel(int x, int y, uint32_t value)
{
    const int px = alignToPage(x), py = alignToPage(y);
    if (!(lastPage && lastPageX == px && lastPageY == py))
        PageAt(px, py, true);
    // If PageAt returned early, for example off the plane, lastPage does not match the position
    // and nothing is written.
    if (!sidCheck(lastPage && lastPageX == px && lastPageY == py))
        return false;
    SmartPageRef* entry = lastPage;
    // A page that others share, such as the fill page, must not be written in place, so the handle
    // is realized for writing first. The page pointer is read only afterwards, since realizing may
    // change it.
    if (entry->page->state != PageInMemory || entry->page->refCount > 1)
        if (!entry->realize(RealizeWrite))
            return false;
    SmartPage* p = entry->page;
    if (!sidCheck(p->state == PageInMemory))
        return false;
    // Pixels lie row by row, unlike the slots of a block: (130, 5) is in the page at (128, 0), at
    // index 5 * 128 + 2 = 642.
    const int i = (y - py) * 128 + (x - px);
    if (p->isBig())
        static_cast<uint32_t*>(p->pixels)[i] = value;
    else
        static_cast<uint8_t*>(p->pixels)[i] = uint8_t(value);
    return true;
}

uint32_t SmartPageDirectory::GetPixel(int x, int y)
{
    // Each read moves the cursor that GetPixelRelative starts from.
    cursorX = x;
    cursorY = y;
    const int px = alignToPage(x), py = alignToPage(y);
    SmartPageRef* entry = (lastPage && lastPageX == px && lastPageY == py) ? lastPage : PageAt(px, py, false);
    if (!entry || !entry->page)
        return fillValue;
    SmartPage* p = entry->page;
    // Solid pages are answered from their value without being given memory; other states have to
    // be realized, and a failure yields the fill value.
    if (p->state != PageInMemory && p->state != PageSolid && !entry->realize(RealizeRead))
        return fillValue;
    p = entry->page;
    if (p->state == PageInMemory) {
        const int i = (y - py) * 128 + (x - px);
        return p->isBig() ? static_cast<const uint32_t*>(p->pixels)[i] : static_cast<const uint8_t*>(p->pixels)[i];
    }
    return p->solidValue;
}

uint32_t SmartPageDirectory::GetPixelRelative(int dx, int dy, bool move)
{
    // GetPixel moves the cursor itself, so the old position is saved and put back when the caller
    // does not want to move.
    const int ox = cursorX, oy = cursorY;
    const uint32_t v = GetPixel(ox + dx, oy + dy);
    if (!move) {
        cursorX = ox;
        cursorY = oy;
    }
    return v;
}

int SmartPageDirectory::ScanRow(int x, int y, int step, uint32_t value, uint32_t mask)
{
    // Stops at the first match or just outside the extent: over 0..100 without a match, step 1
    // returns 100 and step -1 returns -1. The step must not be 0, and value must have no bits
    // outside mask, or nothing matches.
    while (x >= extent.x && x < extent.x + extent.w && (GetPixel(x, y) & mask) != value)
        x += step;
    return x;
}

void SmartPageWalk::Begin(SmartPageDirectory& directory, int x, int y, int w, int h, bool create, bool sort)
{
    // Clearing first lets one walk object be used again; an empty box then leaves no items, and
    // Next returns null at once.
    End();
    createFlag = create;
    if (w <= 0 || h <= 0)
        return;
    // Leaves room for a box that starts in the middle of a page: w 2 at x 127 touches two pages,
    // and (2 + 256) >> 7 = 2. The added one is for the end item.
    items.reserve(size_t((int64_t(w) + 256) >> 7) * size_t((int64_t(h) + 256) >> 7) + 1);
    // All handles are collected up front and point into the directory's blocks, so the extent must
    // not be shrunk during the walk, as that may delete them.
    itemCount = directory.CollectPages(SmartBox{x, y, w, h}, items, create, sort);
}

SmartPageRef* SmartPageWalk::Next(int& x, int& y)
{
    // The index stays put at the end item, so further calls keep returning null.
    if (index < items.size() && items[index].entry) {
        const SmartWalkItem& item = items[index++];
        x = item.x;
        y = item.y;
        return item.entry;
    }
    x = y = 0;
    return nullptr;
}

void SmartPageWalk::End()
{
    items.clear();
    index = 0;
    itemCount = 0;
}
