#include "paintcore/memory/tiled/il_ky_tiled_image.h"

#include "foundation/files/system_info.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/memory/tiled/tiled_region.h"
#include "paintcore/memory/workers/worker_crew.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

// Pages of a smart image and tiles of the tiled image are both 128 x 128
// pixels aligned at multiples of 128, so the exchange goes page by page and
// a solid page and a uniform tile pass as one value, without pixel memory.
// Only images of one pixel size exchange pages: a one-channel page holds a
// quarter of the bytes of a four-channel tile, so images of different sizes
// go through the general copy, which converts each pixel.
//
// The copy that a render reads from takes a page it covers whole without
// copying its pixels: the tile holds a reference and a pin of the page, so
// the smart image copies the page before it writes there, the cache keeps
// it in memory, and the tile is copied before it is written itself.

using kyTiledImage::Rect;

namespace {

Rect rectOf(const ilTile& box) { return Rect::fromBox(box.x, box.y, box.z, box.nx, box.ny, box.nz); }

// A page's solid value as the bytes of one pixel.
void solidBytes(uint32_t value, int bytesPerPixel, uint8_t* out)
{
    if (bytesPerPixel == 1)
        out[0] = static_cast<uint8_t>(value & 0xff);
    else
        std::memcpy(out, &value, 4);
}

// A filled tile over the pixels of an in-memory smart page that nobody else
// pins (a pin is not counted: a second holder's unpin would end it). Made
// and dropped on the thread that owns the smart images; drawing threads only
// read the pixels.
class SmartPageTile : public kyTiledImage::Tile {
public:
    explicit SmartPageTile(SmartPage* page) : Tile(kyTiledImage::Filled), bpp(page->bytesPerPixel)
    {
        held.assign(page);
        page->Pin();
    }
    ~SmartPageTile() override
    {
        // Unpinned first: the reference dropped last frees a page that
        // nobody else holds any more.
        held.page->Unpin();
        held.release(1234101);
    }
    SmartPageTile(const SmartPageTile&) = delete;
    SmartPageTile& operator=(const SmartPageTile&) = delete;

    int bytesPerPixel() const override { return bpp; }
    int granularity() const override { return 16; }
    const void* constData() const override { return held.page->pixels; }
    // Never written in place: writers copy a tile that borrows its memory.
    void* data() override { return nullptr; }
    int dataBytes() const override { return kyTiledImage::kTilePixels * bpp; }
    bool borrowsMemory() const override { return true; }

private:
    SmartPageRef held;
    int bpp;
};

// A filled tile whose pixels are a page of the smart image that the tiled
// image is drawn for, resident, private and pinned while the tile lives, so
// that a drawing writes the result where it stays. A drawing thread that
// finishes the tile scans the page as a compaction would, while it is in
// the cache; any later write through data() drops that scan. The page
// takes the class found, or goes on the list of pages to compact, when the
// tile is dropped on the thread that owns the smart images.
class LentPageTile : public kyTiledImage::Tile {
public:
    explicit LentPageTile(SmartPage* page) : Tile(kyTiledImage::Filled), bpp(page->bytesPerPixel)
    {
        held.assign(page);
        page->Pin();
    }
    ~LentPageTile() override
    {
        held.page->Unpin();
        if (scanned && !uniform)
            held.page->alphaClass = alphaClass;
        else
            held.markWritten();
        held.release(1234102);
    }
    LentPageTile(const LentPageTile&) = delete;
    LentPageTile& operator=(const LentPageTile&) = delete;

    int bytesPerPixel() const override { return bpp; }
    int granularity() const override { return 16; }
    const void* constData() const override { return held.page->pixels; }
    void* data() override
    {
        scanned = false;
        return held.page->pixels;
    }
    int dataBytes() const override { return kyTiledImage::kTilePixels * bpp; }
    // The page is the smart image's: a writer other than the drawing copies
    // the tile first.
    bool borrowsMemory() const override { return true; }
    void drawingFinished() override
    {
        if (bpp != 4)
            return;
        uniform = pageUniformOrAlphaClass(static_cast<const uint32_t*>(held.page->pixels), &alphaClass);
        scanned = true;
    }
    const SmartPage* page() const { return held.page; }

private:
    SmartPageRef held;
    int bpp;
    bool scanned = false;
    int uniform = 0;
    int alphaClass = AlphaMixed;
};

bool g_borrowPages = true;
bool g_lendPages = true;

// Whole tiles copied into pages that the caller made resident and pinned:
// the copies are shared out over threads taking them from a counter, since
// the first write to a fresh page costs as much as its copy. The caller
// copies too, so the work is done whether or not a thread joins. A page of
// pixel words is also scanned as a compaction scans it while its pixels are
// still in the cache, so that no later scan reads it again.
struct PageCopies {
    struct One {
        void* to;
        const void* from;
        SmartPage* page;
        int uniform;
        int alphaClass;
    };
    std::vector<One> list;
    size_t bytes = 0;
    bool words = false;
    std::atomic<size_t> next{0};

    static void run(void* self, int)
    {
        auto* copies = static_cast<PageCopies*>(self);
        for (size_t i; (i = copies->next.fetch_add(1, std::memory_order_relaxed)) < copies->list.size();) {
            One& one = copies->list[i];
            std::memcpy(one.to, one.from, copies->bytes);
            if (copies->words)
                one.uniform = pageUniformOrAlphaClass(static_cast<const uint32_t*>(one.to), &one.alphaClass);
        }
    }
    // On `crew` when given, else on the copies' own crew, which one copy at
    // a time has (another meanwhile copies on its caller alone).
    void copyAll(paintcore::WorkerCrew* crew)
    {
        // A thread earns its share with a few dozen pages to copy.
        constexpr size_t kPagesPerThread = 32;
        const size_t cpus = std::max<size_t>(kyOS::SystemInfo::instance().logicalCPUs(), 1);
        const int helpers = static_cast<int>(std::min(cpus, list.size() / kPagesPerThread + 1) - 1);
        if (helpers == 0) {
            run(this, 0);
            return;
        }
        if (crew) {
            crew->RunAlongside(&PageCopies::run, this, helpers);
            return;
        }
        static std::mutex inUse;
        const std::unique_lock<std::mutex> hold(inUse, std::try_to_lock);
        if (!hold.owns_lock()) {
            run(this, 0);
            return;
        }
        static paintcore::WorkerCrew own(static_cast<int>(cpus) - 1);
        own.RunAlongside(&PageCopies::run, this, helpers);
    }
    // Unpins every page. The pin took each off the list of pages to
    // compact: a page already scanned keeps the class it was found to
    // have, and any other goes back on the list, as a write leaves it.
    void release()
    {
        for (One& one : list) {
            one.page->Unpin();
            if (words && !one.uniform) {
                one.page->alphaClass = one.alphaClass;
                continue;
            }
            SmartPageRef written;
            written.page = one.page;
            written.markWritten();
        }
    }
};

uint32_t solidWord(const void* pixel, int bytesPerPixel)
{
    if (bytesPerPixel == 1)
        return *static_cast<const uint8_t*>(pixel);
    uint32_t value;
    std::memcpy(&value, pixel, 4);
    return value;
}

}  // namespace

// A copy from another image: pages of a smart image at the same position come
// over whole, anything else block by block.
int ilKYTiledImage::copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox, const ilTileConfig* config,
                                  int intoThis)
{
    if (const int state = readiness())
        return state;
    if (!other)
        return ilNoSource;
    if (box.empty())
        return 0;
    // Channel selections go through the general copy, which keeps the
    // channels it does not write.
    if (config && !isOwnLayout(config))
        return copyTileThroughBuffer(box, other, otherBox, config, intoThis);
    if (!intoThis) {
        const ilTileConfig layout = ownConfig();
        const ilTile there(otherBox.x, otherBox.y, otherBox.z, box.nx, box.ny, box.nz);
        const int filled = other->fillTile(there, tiledImage->fillValue(), &layout, nullptr);
        if (filled != 0 && filled != ilFillNotSupported)
            return filled;
        return copyTileThroughBuffer(box, other, otherBox, &layout, 0);
    }
    const Rect rect{box.x, box.y, box.nx, box.ny};
    int result;
    if (other->getImageKind() == ilSmartImage::kImageKind && box.x == otherBox.x && box.y == otherBox.y)
        result = importSmartPages(static_cast<ilSmartImage*>(other), ilTile(box.x, box.y, 0, box.nx, box.ny, 1), false);
    else
        result = copyInBlocks(rect, other, otherBox.x, otherBox.y, otherBox.z);
    if (!kyTiledImage::compactRegion(*tiledImage, rect, tiledImage->fillValue()) && result == 0)
        result = ilNoMemory;
    markDirty(kQuiet);
    return result;
}

int ilKYTiledImage::copyFromSmartImage(ilSmartImage* source, const ilTile& box)
{
    if (const int state = readiness())
        return state;
    if (!source)
        return ilNoSource;
    tiledImage->setBounds(rectOf(box));
    return importSmartPages(source, box, g_borrowPages);
}

bool ilKYTiledImage::setBorrowsSmartPages(bool on)
{
    const bool before = g_borrowPages;
    g_borrowPages = on;
    return before;
}

int ilKYTiledImage::importSmartPages(ilSmartImage* source, const ilTile& box, bool borrow)
{
    const ilTile sourceBounds = source->getBounds();
    const Rect inside = kyTiledImage::intersect(rectOf(box), rectOf(sourceBounds));
    if (inside.empty() || box.nz < 1 || sourceBounds.nz < 1)
        return 0;
    const int result = samePixelSize(source) ? importPagesWhole(source, inside, borrow)
                                             : copyInBlocks(inside, source, inside.x, inside.y, box.z);
    if (xsize < inside.x + inside.width)
        xsize = inside.x + inside.width;
    if (ysize < inside.y + inside.height)
        ysize = inside.y + inside.height;
    markDirty(kQuiet);
    return result;
}

bool ilKYTiledImage::samePixelSize(ilSmartImage* image)
{
    return image->pageDirectory().bytesPerPixel == bytesPerPixel();
}

int ilKYTiledImage::importPagesWhole(ilSmartImage* source, const Rect& inside, bool borrow)
{
    const int bpp = bytesPerPixel();
    const int pageRowBytes = kyTiledImage::kTileSize * bpp;
    kyTiledImage::TileContainer& grid = tiledImage->container();
    int result = 0;
    SmartPageWalk walk(source->pageDirectory(), inside.x, inside.y, inside.width, inside.height, false, false);
    int px = 0, py = 0;
    while (SmartPageRef* entry = walk.Next(px, py)) {
        entry->scan(nullptr);
        const kyTiledImage::Point tile = kyTiledImage::tileOf(kyTiledImage::Point{px, py});
        if (!grid.tileRect().contains(tile))
            continue;
        kyTiledImage::TileNode* node = grid.nodeAt(tile);
        kyTiledImage::TileNodeWriter writer(node);
        const Rect part = kyTiledImage::localClip(inside, tile);
        if (!writer.ok() || part.empty()) {
            result = writer.ok() ? result : ilNoMemory;
            continue;
        }
        uint8_t value[4];
        if (entry->isSolid()) {
            solidBytes(entry->solidValue(), bpp, value);
            const bool whole = part == kyTiledImage::kWholeTile;
            if (!node->setKind(whole ? kyTiledImage::Solid : kyTiledImage::Filled, *tiledImage, !whole)) {
                result = ilNoMemory;
                continue;
            }
            if (whole)
                node->fill(value);
            else
                node->fillRect(value, part);
            continue;
        }
        const bool whole = part == kyTiledImage::kWholeTile;
        if (borrow && whole && entry->realize(RealizeRead) && entry->page->state == PageInMemory &&
            !entry->page->isPinned() && entry->page->bytesPerPixel == bpp) {
            node->setTile(kyTiledImage::Ref<kyTiledImage::Tile>(new SmartPageTile(entry->page)));
            continue;
        }
        if (!node->setKind(kyTiledImage::Filled, *tiledImage, !whole) || !entry->realize(RealizeRead)) {
            result = ilNoMemory;
            continue;
        }
        const auto* pixels = static_cast<const uint8_t*>(entry->page->pixels);
        node->writeRect(pixels + static_cast<size_t>(part.y) * pageRowBytes + static_cast<size_t>(part.x) * bpp,
                        pageRowBytes, part);
    }
    return result;
}

int ilKYTiledImage::drawStraightInto(ilSmartImage* target, const ilTile& box)
{
    if (const int state = readiness())
        return state;
    if (!target)
        return ilNoSource;
    pageTarget = target;
    pageTargetBox = box;
    return 0;
}

bool ilKYTiledImage::lendsPages() const { return g_lendPages && pageTarget.get() != nullptr; }

bool ilKYTiledImage::setLendsSmartPages(bool on)
{
    const bool before = g_lendPages;
    g_lendPages = on;
    return before;
}

void ilKYTiledImage::lendPages(const std::vector<kyTiledImage::Point>& tiles)
{
    auto* target = static_cast<ilSmartImage*>(pageTarget.get());
    if (!lendsPages() || readiness() || !samePixelSize(target))
        return;
    const ilTile& box = pageTargetBox;
    if (box.nx <= 0 || box.ny <= 0 || box.nz <= 0)
        return;
    // The copy grows the valid box over the same box first; growing it now
    // gives the pages their directory entries.
    target->extendValidBox(box);
    const Rect rect = rectOf(box);
    const int bpp = bytesPerPixel();
    kyTiledImage::TileContainer& grid = tiledImage->container();
    SmartPageDirectory& directory = target->pageDirectory();
    for (const kyTiledImage::Point& tile : tiles) {
        if (!grid.tileRect().contains(tile) || kyTiledImage::localClip(rect, tile) != kyTiledImage::kWholeTile)
            continue;
        kyTiledImage::TileNode* node = grid.nodeAt(tile);
        if (node->kind() != kyTiledImage::Empty)
            continue;
        SmartPageRef* entry =
            directory.PageAt(tile.x * kyTiledImage::kTileSize, tile.y * kyTiledImage::kTileSize, false);
        if (!entry || entry == directory.fillPage || entry == directory.outOfRangePage)
            continue;
        entry->scan(nullptr);
        // Memory ran short: the copy asks again and reports.
        if (!entry->realize(RealizeOverwrite))
            return;
        SmartPage* page = entry->page;
        if (page->state != PageInMemory || page->isPinned() || page->bytesPerPixel != bpp)
            continue;
        node->setTile(kyTiledImage::Ref<kyTiledImage::Tile>(new LentPageTile(page)));
    }
}

int ilKYTiledImage::copyToSmartImage(ilSmartImage* destination, const ilTile& box, paintcore::WorkerCrew* crew)
{
    if (const int state = readiness())
        return state;
    if (!destination)
        return ilNoSource;
    destination->extendValidBox(box);
    if (box.nx <= 0 || box.ny <= 0 || box.nz <= 0)
        return 0;
    if (!samePixelSize(destination))
        return destination->copyTile(box, this, box, nullptr, 1);
    const Rect rect = rectOf(box);
    const int bpp = bytesPerPixel();
    const int pageRowBytes = kyTiledImage::kTileSize * bpp;
    const kyTiledImage::TileContainer& grid = tiledImage->container();
    SmartPageDirectory& directory = destination->pageDirectory();
    int result = 0;
    // Whole filled tiles are copied after the walk, together. Their tiles
    // are only read meanwhile, and no other image writes this one's pages.
    PageCopies copies;
    copies.bytes = static_cast<size_t>(kyTiledImage::kTilePixels) * bpp;
    copies.words = bpp == 4;
    {
        SmartPageWalk walk(directory, rect.x, rect.y, rect.width, rect.height, false, false);
        int px = 0, py = 0;
        while (SmartPageRef* entry = walk.Next(px, py)) {
            // The directory's shared fill page stands for pages it does not
            // hold; it is never written.
            if (entry == directory.fillPage || entry == directory.outOfRangePage)
                continue;
            entry->scan(nullptr);
            const kyTiledImage::Point tile = kyTiledImage::tileOf(kyTiledImage::Point{px, py});
            const kyTiledImage::TileNode* node = grid.tileRect().contains(tile) ? grid.nodeAt(tile) : nullptr;
            const Rect part = kyTiledImage::localClip(rect, tile);
            if (part.empty())
                continue;
            const bool filled = node && node->kind() == kyTiledImage::Filled;
            const void* uniform = node ? node->uniformValue(*tiledImage) : tiledImage->fillValue();
            // A tile of one value over the whole page, or over part of a
            // page already solid with it, leaves the page that value.
            if (!filled && (part == kyTiledImage::kWholeTile || entry->holdsSolid(solidWord(uniform, bpp), bpp))) {
                if (!entry->resetSolid(solidWord(uniform, bpp), bpp))
                    result = ilNoMemory;
                continue;
            }
            if (part == kyTiledImage::kWholeTile) {
                // Drawn where it stays.
                if (const auto* lent = dynamic_cast<const LentPageTile*>(node->tilePointer()))
                    if (lent->page() == entry->page)
                        continue;
                if (!entry->realize(RealizeOverwrite)) {
                    result = ilNoMemory;
                    continue;
                }
                SmartPage* page = entry->page;
                if (page->state == PageInMemory && !page->isPinned()) {
                    // Pinned until copied: making the next pages resident must
                    // not page this one out.
                    page->Pin();
                    copies.list.push_back({page->pixels, node->tilePointer()->constData(), page, 0, AlphaMixed});
                    continue;
                }
                kyTiledImage::TileNodeReader reader(node);
                std::memcpy(page->pixels, node->tilePointer()->constData(), copies.bytes);
                continue;
            }
            if (!entry->realizeToWrite(part.x, part.y, part.width, part.height)) {
                result = ilNoMemory;
                continue;
            }
            auto* pixels = static_cast<uint8_t*>(entry->page->pixels);
            auto* start = pixels + static_cast<size_t>(part.y) * pageRowBytes + static_cast<size_t>(part.x) * bpp;
            if (filled) {
                kyTiledImage::TileNodeReader reader(node);
                node->tilePointer()->readRect(start, pageRowBytes, part);
            } else {
                kyTiledImage::replicatePixel(start, pageRowBytes, part.width, part.height, uniform, bpp);
            }
        }
    }
    copies.copyAll(crew);
    copies.release();
    destination->markDirty(kQuiet);
    return result;
}
