/*
 * Builds, reseeds and tears down paged images and keeps the box around their content in step with
 * the page directory, which holds the pixels. A smart seed shares its pages, while an ordinary one
 * is copied in at construction. validBox is the working box, publishedBox the last one handed out,
 * and pinnedBox overrides both while pinned is set. Box changes go through setValidBox, which
 * informs the directory and marks the image dirty; resetAttributes runs any deferred compaction
 * and derives the sizes. Seeds list their dependents by raw pointer while dependents hold counted
 * references to smart seeds, so both sides must change together.
 */
#include "paintcore/memory/smart/smart_image.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_fault.h"
#include "paintcore/memory/smart/smart_image_cache.h"
#include "paintcore/memory/workers/worker_crew.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string_view>

namespace {

int32_t gNextSmartSerial = 1;
bool gTracing = false;

// No columns or rows but one plane deep, so an image without content still has a z extent of 1.
const ilTile kEmptyBox(0, 0, 0, 0, 0, 1);

ilPixel defaultFill() { return ilPixel(ilUInt8, 4, nullptr); }

SmartBox box2D(const ilTile& t) { return {t.x, t.y, t.nx, t.ny}; }

// Installed below as the directory's hook. A null or ordinary image gives null, since only a smart
// image has a directory to share.
SmartPageDirectory* smartImagePages(ilImage* image)
{
    ilSmartImage* smart = ilSmartImage::isSmartImage(image);
    return smart ? &smart->pageDirectory() : nullptr;
}

// A directory whose seed is a smart image shares that image's pages.
const bool kSharesSmartSeedPages = (SmartPageDirectory::pagesOfSmartImage = &smartImagePages, true);

// One stop of a page walk, stored so that compaction can go over the same entries twice: first to
// read ahead, then to change them.
struct WalkedPage {
    SmartPageRef* entry;
    int x, y;
};

// The whole-page reads of a compaction, made before it changes any page:
// a read only looks at pixels, so the crew's threads share them, and the
// compaction's own pass in page order takes the answers.
struct WordReads {
    std::vector<const SmartPage*> pages;  // null: read by the compaction
    std::vector<SmartImageCache::WordScan> answers;
    std::atomic<size_t> next{0};

    // The size test matters: readAhead leaves `pages` empty when it does no work, and each page
    // then counts as unread.
    bool known(size_t i) const { return i < pages.size() && pages[i]; }
    void readAhead(const std::vector<WalkedPage>& walked, paintcore::WorkerCrew* crew);

    // Run by several threads at once. fetch_add hands each index to one thread, so no two write
    // the same answer; relaxed order is enough because the counter only shares out work and
    // publishes no data.
    static void run(void* data, int)
    {
        WordReads* reads = static_cast<WordReads*>(data);
        for (size_t i; (i = reads->next.fetch_add(1, std::memory_order_relaxed)) < reads->pages.size();)
            if (reads->pages[i])
                reads->answers[i] = SmartImageCache::ScanWords(reads->pages[i]);
    }
};

void WordReads::readAhead(const std::vector<WalkedPage>& walked, paintcore::WorkerCrew* crew)
{
    if (!crew || crew->Size() == 0)
        return;
    // A whole page is read in about a microsecond: a thread earns its
    // wake-up with a few of them.
    constexpr size_t kPagesPerThread = 8;
    pages.resize(walked.size(), nullptr);
    size_t count = 0;
    for (size_t i = 0; i < walked.size(); ++i) {
        const SmartPage* page = walked[i].entry->page;
        if (page && page->valid() && SmartImageCache::ReadsWordsWhole(page)) {
            pages[i] = page;
            ++count;
        }
    }
    // One helper for every eight readable pages, up to the crew's size: 20 pages and a crew of 4
    // give 2 helpers, 7 pages give none. With none, clearing `pages` sends every page back to the
    // compaction's own scan.
    const int helpers = int(std::min<size_t>(size_t(crew->Size()), count / kPagesPerThread));
    if (helpers == 0) {
        pages.clear();
        return;
    }
    answers.resize(walked.size());
    crew->RunAlongside(&WordReads::run, this, helpers);
}

}  // namespace

const ilClassInfo ilSmartImage::classInfo = {"ilSmartImage", &ilImage::classInfo};

ilSmartImage::ilSmartImage(ilImage* source, int reservedA, int reservedB)
{
    sidCheck(reservedA == 0 && reservedB == 0);
    initSmart(source, source ? source->getFillValue() : defaultFill());
}

ilSmartImage::ilSmartImage(const ilPixel& fillPixel) { initSmart(nullptr, fillPixel); }

// Shared by both constructors. The directory needs its channel count and format before it gets an
// extent, and the fill value is set again after the extent so that image, directory and fillValue
// agree at the end.
void ilSmartImage::initSmart(ilImage* source, const ilPixel& fill)
{
    signature = kMagic;
    serial = gNextSmartSerial++;
    status = 0;
    SmartImageCache::Instance()->imageCreated();
    validBox = publishedBox = pinnedBox = damageBox = kEmptyBox;
    directory.SetSeedRegion(kEmptyBox);
    pinned = false;
    needsCompaction = false;
    ilSmartImage* smartSource = isSmartImage(source);
    if (source) {
        maxInputs = 1;
        setInputAt(source, 0);
        if (source->getDataType() == ilBit)
            status = ilNoSource;
        ilSize size;
        source->getSize(size);
        xsize = size.x, ysize = size.y, zsize = size.z, csize = size.c;
        colorModel = source->getColorModel();
        sidCheck(csize == 1 || csize == 4);
        directory.Init(csize == 1 ? 1 : 4, this);
        directory.SetFormat(source);
        ilImage::setFillValue(fill);
        if (smartSource) {
            // This reference keeps the seed alive while the image draws on its pages; setSeedImage
            // or the destructor gives it back.
            smartSource->ref();
            if (smartSource->pinned)
                smartSource->validBox = smartSource->publishedBox = smartSource->pinnedBox;
            validBox = smartSource->validBox;
            smartSource->addDependent(this);
        } else {
            validBox = ilTile(0, 0, 0, xsize, ysize, zsize);
        }
        directory.SetSeedRegion(validBox);
    } else {
        csize = fill.getCount();
        sidCheck(csize == 1 || csize == 4);
        directory.Init(csize == 1 ? 1 : 4, this);
        colorModel = csize == 1 ? ilMinBlack : ilABGR;
    }
    order = ilInterleaved;
    coordSpace = 4;
    dataType = ilUInt8;
    imageKind = kImageKind;
    publishedBox = validBox;
    if (smartSource) {
        pinnedBox = smartSource->pinnedBox;
        pinned = smartSource->pinned;
        if (pinned)
            validBox = pinnedBox;
    } else {
        pinnedBox = validBox;
    }
    validBox = clipTileToPlane(validBox);
    publishedBox = validBox;
    directory.SetExtent(box2D(validBox), true);
    adoptValidBox();
    ilImage::setFillValue(fill);
    fillValue = fill;
    directory.SetFillValue(fillWord());
    setDefaultMinMax(false);
    setDefaultPageSize(kSmartPageSide, kSmartPageSide, 1, csize);
    // Only an ordinary source is copied. This comes last because the writes need the finished
    // directory, extent and fill value; a smart source's pages are reached through the directory
    // instead.
    if (source && !smartSource && !validBox.empty())
        ilImage::copyRegion(0, 0, 0, validBox.nx, validBox.ny, 1, source, 0, 0, 0, nullptr, 1);
}

ilSmartImage::~ilSmartImage()
{
    sidCheck(checkValid());
    SmartImageCache::Instance()->imageDestroyed();
    // Dependents hold references to this image and drop them below; none of
    // those releases may delete it a second time.
    refCount += 1 << 24;
    while (!dependents.empty()) {
        ilSmartImage* d = dependents.back();
        if (!d) {
            dependents.pop_back();
            continue;
        }
        // The dependent takes over (or shares) every page it still draws
        // from this image before its seed changes.
        d->captureSeedPages();
        // Hands the dependent on to this image's own seed, or to none. The call also removes d
        // from `dependents` through removeDependent, so the test below pops only an entry that is
        // still there, and the loop shrinks either way.
        d->setSeedImage(getSeedImage());
        if (!dependents.empty() && dependents.back() == d)
            dependents.pop_back();
    }
    if (getInputCount() == 1) {
        ilImage* input = getSeedImage();
        if (ilSmartImage* s = isSmartImage(input)) {
            s->removeDependent(this);
            removeInput(0);
            s->unref();
        }
    }
    signature = kDead;
}

int ilSmartImage::dependentCount() const
{
    return int(std::count_if(dependents.begin(), dependents.end(), [](ilSmartImage* d) { return d != nullptr; }));
}

// Reuses a slot emptied by removeDependent before the list grows.
void ilSmartImage::addDependent(ilSmartImage* image)
{
    for (ilSmartImage*& slot : dependents) {
        if (!slot) {
            slot = image;
            return;
        }
    }
    dependents.push_back(image);
}

// Empties slots rather than erasing them, then trims the empty tail. From {a, b, c}, removing b
// leaves {a, null, c} and removing c after that leaves {a}. Code that reads the list must
// therefore expect null entries.
void ilSmartImage::removeDependent(ilSmartImage* image)
{
    for (ilSmartImage*& slot : dependents)
        if (slot == image)
            slot = nullptr;
    while (!dependents.empty() && !dependents.back())
        dependents.pop_back();
}

bool ilSmartImage::checkValid() const
{
    if (signature == kMagic && directory.isValid())
        return true;
    std::printf("SID: ERROR: Invalid ilSmartImage\n");
    return false;
}

// The casts rest on the kind number or the class name alone, so no other image type may use
// either. The name is compared as text, not by pointer.
ilSmartImage* ilSmartImage::isSmartImage(ilImage* image)
{
    if (!image)
        return nullptr;
    if (SidUseNewImageId)
        return image->getImageKind() == kImageKind ? static_cast<ilSmartImage*>(image) : nullptr;
    return std::string_view(image->getClassName()) == "ilSmartImage" ? static_cast<ilSmartImage*>(image) : nullptr;
}

void ilSmartImage::SetSmartImageTracing(bool on) { gTracing = on; }

bool ilSmartImage::IsSmartImageTracing() { return gTracing; }

// The fill pixel as a page word, first channel in the lowest byte: channels 1, 2, 3, 4 give
// 0x04030201. One-channel images use just the first byte.
uint32_t ilSmartImage::fillWord()
{
    const uint8_t* b = fillValue.getData();
    if (csize == 1)
        return b[0];
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// For one channel only the low byte is compared, so whatever the upper bits of a solid value hold
// does not matter.
bool ilSmartImage::pixelIsFill(uint32_t value)
{
    return csize == 1 ? (value & 0xff) == (fillWord() & 0xff) : value == fillWord();
}

// Sizes are far edges, not widths, and at least 1: x = 64 with nx = 200 gives xsize 264, while x =
// -128 with nx = 100 ends at -28 and gives 1.
void ilSmartImage::adoptValidBox()
{
    xsize = std::max(validBox.x + validBox.nx, 1);
    ysize = std::max(validBox.y + validBox.ny, 1);
    zsize = std::max(validBox.z + validBox.nz, 1);
}

// The walk object does all the work in its own lifetime; no page is fetched through Next, yet the
// variable must stay.
void ilSmartImage::captureSeedPages()
{
    SmartPageWalk walk(directory, validBox.x, validBox.y, validBox.nx, validBox.ny, true, false);
}

// Scans each page in the valid box, then shrinks the box to the pages that still differ from the
// fill value. The inner scope ends the walk before setValidBox changes the directory's extent.
void ilSmartImage::compactPages(paintcore::WorkerCrew* crew)
{
    if (!sidCheck(directory.fillPage && directory.fillPage->page))
        return;
    refresh();
    if ((csize == 1 && fillValue.getData()[0] != 0) || validBox.empty() || pinned)
        return;
    ilTile kept(0, 0, 0, 0, 0, 0);
    {
        SmartPageWalk walk(directory, validBox.x, validBox.y, validBox.nx, validBox.ny, false, false);
        std::vector<WalkedPage> pages;
        pages.reserve(size_t(walk.count()));
        int px, py;
        while (SmartPageRef* entry = walk.Next(px, py))
            pages.push_back({entry, px, py});
        WordReads read;
        read.readAhead(pages, crew);
        SmartImageCache* cache = SmartImageCache::Instance();
        for (size_t i = 0; i < pages.size(); ++i) {
            SmartPageRef* entry = pages[i].entry;
            if (read.known(i))
                cache->CompactPage(entry->page, &read.answers[i]);
            else
                entry->scan(nullptr);
            // A page solid in the fill value reads the same outside the box, so it need not be
            // kept.
            if (entry->isSolid() && pixelIsFill(entry->solidValue()))
                continue;
            kept = ilTile::unite(kept, ilTile(pages[i].x, pages[i].y, 0, kSmartPageSide, kSmartPageSide, 1));
        }
    }
    // Kept pages are whole, so they are cut back to the old box: with columns 0..300 and only the
    // page at 256 kept, 256..384 becomes 256..300. If nothing was kept, the box becomes empty.
    setValidBox(ilTile::intersect(validBox, kept), true);
}

void ilSmartImage::resetAttributes()
{
    sidCheck(directory.fillPage && directory.fillPage->page);
    ilImage::resetAttributes();
    directory.SetFillValue(fillWord());
    if (needsCompaction) {
        // Cleared before the call, because compactPages itself refreshes the image; a reset
        // entered again from there finds no compaction pending.
        needsCompaction = false;
        compactPages();
    }
    if (validBox != publishedBox)
        publishedBox = ilTile(validBox.x, validBox.y, validBox.z, validBox.nx, validBox.ny, 1);
    if (pinned)
        validBox = pinnedBox;
    directory.SetExtent(box2D(validBox), true);
    adoptValidBox();
    status = 0;
}

// Updates the directory's fill page and the base class, then repaints the margins of edge pages. A
// failed repaint's status is returned in place of the base class's result.
int ilSmartImage::setFillValue(const ilPixel& pixel)
{
    const uint8_t* b = pixel.getData();
    directory.SetFillValue(pixel.getCount() == 1
                               ? b[0]
                               : uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    const int r = ilImage::setFillValue(pixel);
    const ilTile bounds = getBounds();
    if (bounds.empty())
        return r;
    // Nonzero when an edge or extent is not a multiple of 128. With x = 0 and nx = 200 the grid
    // runs to 256, and columns 200..255 take the new value while `bounds` itself is passed as the
    // box to keep.
    if ((bounds.x | bounds.y | bounds.nx | bounds.ny) & 127) {
        // Parts of the edge pages outside the bounds show the new value.
        const int x0 = alignToPage(bounds.x), y0 = alignToPage(bounds.y);
        const int x1 = alignToPage(bounds.x + bounds.nx + 127), y1 = alignToPage(bounds.y + bounds.ny + 127);
        const ilTile grid(x0, y0, 0, x1 - x0, y1 - y0, 1);
        ilPixel value;
        value.convertFrom(pixel, ilUInt8, csize);
        if (const int filled = fillTile(grid.x, grid.y, 0, grid.nx, grid.ny, 1, value.getData(), nullptr, &bounds)) {
            setValidBox(bounds, true);
            return filled;
        }
    }
    setValidBox(bounds, true);
    return r;
}

ilImage* ilSmartImage::getSeedImage() const
{
    if (getInputCount() != 1)
        return nullptr;
    return static_cast<ilImage*>(getInput(0));
}

// The old seed is let go only after the new one is installed. Only smart seeds are listed and
// counted here, so setting the same smart seed again leaves its count balanced.
ilImage* ilSmartImage::setSeedImage(ilImage* image)
{
    ilSmartImage* oldSmart = nullptr;
    if (getInputCount() == 1) {
        oldSmart = isSmartImage(getSeedImage());
        if (oldSmart)
            oldSmart->removeDependent(this);
    }
    if (ilSmartImage* s = isSmartImage(image))
        s->ref();  // first: dropping the old seed may drop the new one's last holder
    if (!image) {
        removeInput(0);
        maxInputs = 0;
    } else {
        maxInputs = 1;
        setInputAt(image, 0);
        if (ilSmartImage* s = isSmartImage(image))
            s->addDependent(this);
    }
    if (oldSmart)
        oldSmart->unref();
    return image;
}

// Const for callers, yet it refreshes the image and updates validBox and publishedBox; a pinned
// box wins over the directory's extent.
ilTile ilSmartImage::getBounds() const
{
    auto* self = const_cast<ilSmartImage*>(this);
    self->refresh();
    self->syncValidBox();
    if (pinned)
        self->validBox = pinnedBox;
    self->publishedBox = validBox;
    return validBox;
}

// While pinned, the requested box is replaced by pinnedBox, though a differing request still marks
// the image dirty. The directory gets the extent even when the box has not changed.
void ilSmartImage::setValidBox(const ilTile& box, bool growOnly)
{
    if (box != validBox) {
        validBox = pinned ? pinnedBox : box;
        markDirty(1);
    }
    if (pinned)
        validBox = pinnedBox;
    directory.SetExtent(box2D(validBox), growOnly);
}

// Grows each axis to cover both boxes, or takes the new range if the axis was empty. Start -100,
// extent 50 joined with 0, extent 128 gives -100 and 228. The ends are summed in 64 bits so that
// they cannot overflow.
void ilSmartImage::extendValidBox(const ilTile& box)
{
    ilTile v = validBox;
    auto grow = [](int32_t& start, int32_t& extent, int32_t bs, int32_t be) {
        if (extent <= 0) {
            start = bs;
            extent = be;
            return;
        }
        const int64_t lo = std::min<int64_t>(start, bs);
        const int64_t hi = std::max<int64_t>(int64_t(start) + extent, int64_t(bs) + be);
        start = int32_t(lo);
        extent = int32_t(hi - lo);
    };
    grow(v.x, v.nx, box.x, box.nx);
    grow(v.y, v.ny, box.y, box.ny);
    grow(v.z, v.nz, box.z, box.nz);
    setValidBox(v, true);
}

// Adds the margin, then widens to whole pages; the 127 makes the far edge round up. x = 200, nx =
// 100 and margin 10 give 128..384.
void ilSmartImage::growValidBox(int margin)
{
    const int x0 = alignToPage(validBox.x - margin), y0 = alignToPage(validBox.y - margin);
    const int x1 = alignToPage(validBox.x + validBox.nx + margin + 127);
    const int y1 = alignToPage(validBox.y + validBox.ny + margin + 127);
    setValidBox(ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1), true);
    publishedBox = validBox;
}

// Takes x, y and their extents back from the directory, which may have changed them; z and nz stay
// as they are.
void ilSmartImage::syncValidBox()
{
    if (pinned)
        setValidBox(pinnedBox, false);
    validBox.x = directory.extent.x;
    validBox.y = directory.extent.y;
    validBox.nx = directory.extent.w;
    validBox.ny = directory.extent.h;
}

// Setting validBox first makes setValidBox see no change, so the directory's extent is restored
// without marking the image dirty.
void ilSmartImage::holdPinnedBox(const ilTile& box)
{
    if (pinned && !pinnedBox.contains(box)) {
        validBox = pinnedBox;
        setValidBox(validBox, false);
    }
}

// Both fields are set before setValidBox, which reads them. Unpinning leaves the valid box where
// it was.
void ilSmartImage::setPinnedBox(bool on, const ilTile& box)
{
    pinned = on;
    pinnedBox = box;
    if (on)
        setValidBox(box, false);
}

bool ilSmartImage::fixedBounds(ilTile& box) const
{
    if (pinned)
        box = pinnedBox;
    return pinned;
}

void ilSmartImage::clearToFill(const ilTile& box)
{
    ilPixel value;
    value.convertFrom(getFillValue(), ilUInt8, csize);
    fillTile(box.x, box.y, 0, box.nx, box.ny, 1, value.getData());
}

// Only records the request; resetAttributes does the compaction later.
void ilSmartImage::markNeedsCompaction()
{
    needsCompaction = true;
    markDirty(1);
}

// Pushes the changed pages within damageBox into the seed: a smart seed shares the page objects,
// any other gets the pixels written. Without a seed it sets and returns status 14.
int ilSmartImage::commitToSeed()
{
    sidCheck(directory.fillPage && directory.fillPage->page);
    refresh();
    ilImage* seed = getSeedImage();
    if (getInputCount() != 1 || !seed) {
        status = 14;
        return 14;
    }
    if (!sidCheck(seed != this))
        return 0;
    SmartPageWalk walk(directory, damageBox.x, damageBox.y, damageBox.nx, damageBox.ny, false, false);
    int px, py;
    if (ilSmartImage* s = isSmartImage(seed)) {
        s->refresh();
        if (s->pinned)
            s->validBox = s->publishedBox = s->pinnedBox;
        s->setFillValue(fillValue);
        // Seed pixels outside this image's box go back to the fill value. The seed's box is copied
        // first because the fill may change it.
        if (s->validBox != validBox) {
            const ilTile sv = s->validBox;
            ilPixel value;
            value.convertFrom(fillValue, ilUInt8, s->csize);
            s->fillTile(sv.x, sv.y, 0, sv.nx, sv.ny, 1, value.getData(), nullptr, &validBox);
        }
        while (SmartPageRef* entry = walk.Next(px, py)) {
            SmartPage* p = entry->page;
            if (!p || p->unchanged || entry == directory.fillPage)
                continue;
            const ilTile pageBox(px, py, 0, 128, 128, 1);
            s->extendValidBox(pageBox);
            SmartPageRef* target = s->directory.PageAt(px, py, true);
            // The seed's common fill page must not be reassigned, and a page already shared needs
            // nothing.
            if (target != s->directory.fillPage && target->page != p)
                target->assign(p);
            const SmartBox grown = box2D(ilTile::unite(s->validBox, pageBox));
            s->directory.SetExtent(grown, true);
        }
        s->markDirty(1);
        return 0;
    }
    const ilTileConfig layout(dataType, order, csize, nullptr, 0, coordSpace);
    while (SmartPageRef* entry = walk.Next(px, py)) {
        SmartPage* p = entry->page;
        if (!p || p->unchanged || entry == directory.fillPage)
            continue;
        // A swapped page is read back first, and its state is tested afresh below because
        // realizing it changes the state.
        if (p->state == PageSwapped && !entry->realize(RealizeRead))
            continue;
        if (p->state == PageInMemory) {
            // Kept in memory while the seed takes the pixels.
            const bool pinnedHere = !p->isPinned();
            // Only a pin taken here is undone, so a pin held by someone else survives the write.
            if (pinnedHere)
                p->Pin();
            seed->writeTile(px, py, 0, 128, 128, 1, p->pixels, px, py, 0, 128, 128, 1, &layout);
            if (pinnedHere)
                p->Unpin();
        } else if (p->state == PageSolid)
            seed->fillTile(px, py, 0, 128, 128, 1, &p->solidValue, &layout);
    }
    return 0;
}
