/*
 * Copies a rectangle of a source image onto a paged target, either at scale 1 or through position
 * maps for other scales. Both walks lock one target page at a time, composite what the source's
 * data reaches, then leave the rest of that page's area to fill_outside. Source pages they lock
 * and read from memory pass through the shared pageCache, which keeps a page locked while later
 * target pages still need it. The first lock that fails sets status, which ends the loops and is
 * returned, so target pages finished before it keep their new pixels.
 */
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/ops/compositing_rows.h"
#include "paintcore/ops/layer_blend_modes.h"
#include "paintcore/ops/page_grid.h"
#include "paintcore/ops/round_half_away.h"
#include "paintcore/ops/smart_image_services.h"
#include "paintcore/ops/soft_paint_ops.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace paintcore {

namespace {

// Last-level caches hold a few tens of megabytes, shared by every core.
constexpr int64_t kPastCachesBytes = int64_t(32) << 20;

ilTile shifted(ilTile box, int dx, int dy)
{
    box.x += dx;
    box.y += dy;
    return box;
}

// Gives null for a null page, so the optional pickup and mask pages can be handed on without a
// test.
void* pixelsOf(ilPage* page) { return page ? page->getData() : nullptr; }

struct PageSize {
    int w = 0, h = 0;
    explicit PageSize(ilImage* image)
    {
        int z = 0, c = 0;
        image->getPageSize(w, h, z, c);
    }
    bool operator==(const PageSize& o) const { return w == o.w && h == o.h; }
};

// A map of destination positions to source positions, with 16 spare entries
// on both sides, all zero to start with.
class IndexMap {
public:
    // An index may run from -16 to count + 15: with count 64 there are 96 entries, and index 0 is
    // entry 16. base() points at that entry, so the bare pointer has the same margin on both
    // sides.
    explicit IndexMap(int count) : entries(size_t(count) + 32, 0) {}
    int& operator[](int i) { return entries[size_t(i) + 16]; }
    const int* base() const { return entries.data() + 16; }

private:
    std::vector<int> entries;
};

}  // namespace

// Coverage, a pickup image and mask blending vary from pixel to pixel, and the call that lays a
// lent value passes null for all three, so any of them rules lending out. A blend mode that is not
// found gives false.
bool SoftPaintOps::lends_solid_pages(int srcChannels, int dstChannels, uint32_t mask)
{
    const LayerBlendModeInfo* blendMode = FindLayerBlendMode(get_layer_blend_mode());
    return srcChannels == 4 && dstChannels == 4 && mask == 0xffffffffu && !sampleImage && !pickupImage && !maskBlend &&
           sourceFactor == One && destinationFactor == OneMinusSrcAlpha && blendMode &&
           blendMode->mode == LayerBlendMode::Normal && multiplierWord == 0xffffffffu && offsetWord == 0;
}

// Lays the fill on the rectangles of area that covered leaves free: an area 64 wide whose last 54
// columns are covered leaves a strip of 10. A fully covered area returns before the fill word is
// asked for.
void SoftPaintOps::fill_outside(const ilTile& area, const ilTile& covered, int pageX, int pageY, void* dst,
                                int pageWidth, uint32_t mask, SourceFill& fill, int srcChannels, void* pickup,
                                const void* maskPixels)
{
    if (area.empty() || covered.contains(area))
        return;
    ilTileDifference parts(area, covered);
    while (parts.next()) {
        const ilTile& part = parts.result;
        if (part.nx <= 0 || part.ny <= 0)
            continue;
        // The background has to go down first, because composite_rect then blends the fill with
        // what the target holds.
        lay_part_background(part.x - pageX, part.y - pageY, part.nx, part.ny, dst, pageWidth);
        // A row length of 0 with both offsets 0 makes the single word serve every pixel of the
        // part.
        composite_rect(part.x - pageX, part.y - pageY, part.nx, part.ny, dst, pageWidth, target->getCsize(), mask,
                       fill.word(), 0, srcChannels, 0, 0, nullptr, 0, 0, 0, pickup, maskPixels);
    }
}

// Writes the colour only into the w by h part of a page-sized buffer and returns the buffer's
// start, so the caller must pass the same x and y on as source offsets. Pixels elsewhere may hold
// the colour of an earlier call. The pointer is good until this thread's next call, which can
// overwrite or move the buffer.
const void* SoftPaintOps::constant_page_part(int pageWidth, int pageHeight, int channels, int x, int y, int w, int h)
{
    // Operations are made for every fill, so the page outlives them.
    static thread_local std::vector<uint8_t> constantPage;
    const size_t bytes = size_t(pageWidth) * size_t(pageHeight) * size_t(channels);
    if (constantPage.size() < bytes)
        constantPage.resize(bytes);
    const uint8_t* value = constantImage.getFillValue().getData();
    for (int row = y; row < y + h; ++row) {
        // On a page 64 wide with 4 channels, row 2 and x 5 start at byte (2 * 64 + 5) * 4 = 532.
        uint8_t* start = constantPage.data() + (size_t(row) * size_t(pageWidth) + size_t(x)) * size_t(channels);
        if (channels == 4) {
            uint32_t word;
            std::memcpy(&word, value, 4);
            fillWords(start, word, size_t(w));
        } else {
            // Takes w pixels as w bytes, which holds for one channel alone; constantSource lets in
            // only 4 or 1.
            std::memset(start, value[0], size_t(w));
        }
    }
    return constantPage.data();
}

int SoftPaintOps::rect_copy_rects(const ilTile& box, ilImage* source, int srcX, int srcY, uint32_t mask,
                                  SourceFill& fill)
{
    const PageSize tp(target), sp(source);
    const int srcChannels = source->getCsize(), dstChannels = target->getCsize();
    // Positions outside the source's data drop out here and are painted by fill_outside instead.
    const ilTile sourceBox =
        ilTile::intersect(ilTile(srcX, srcY, 0, box.nx, box.ny, 1), GetSmartImageServices().dataBounds(source));
    CoverageRegion coverage;
    if (sampleImage && !sourceBox.empty())
        get_coverage_region(sourceBox, srcX, srcY, coverage);
    // One fixed offset serves the whole copy. With box.x 100 and srcX 30, dx is 70: source column
    // 30 lands on target column 100, and subtracting pageX gives the column within the target
    // page.
    const int dx = box.x - srcX, dy = box.y - srcY;
    const ilTile covered = shifted(sourceBox, dx, dy);
    const int right = box.x + box.nx - 1, bottom = box.y + box.ny - 1;
    // Every page of the colour fills' constant image holds the same pixels.
    const bool constantSource = source == &constantImage && (srcChannels == 4 || srcChannels == 1) &&
                                constantImage.getFillValue().getType() == ilUInt8 &&
                                constantImage.getFillValue().getCount() == srcChannels;
    // Laid over in the normal mode, a source page of one value gives every
    // pixel what the same value read from memory would: such a page is taken
    // as that value, without memory of its own.
    const bool lendSolid = lends_solid_pages(srcChannels, dstChannels, mask);
    // A copy this large leaves little of its target in the caches: the
    // values it lays whole go past them, and leave the rest its room.
    fillsPastCaches = int64_t(box.nx) * box.ny * dstChannels > kPastCachesBytes;
    int status = 0;
    for (int pageY = FloorToGrid(box.y, tp.h); status == 0 && pageY <= bottom; pageY += tp.h) {
        for (int pageX = FloorToGrid(box.x, tp.w); status == 0 && pageX <= right; pageX += tp.w) {
            // Failures further down only set status and never return, so the unlocks at the foot
            // of this loop are reached on every path.
            ilPage* targetPage = lock_page_at(target, pageX, pageY, status, kLockWrite);
            ilPage* pickupPage = nullptr;
            ilPage* maskPage = nullptr;
            // The pickup and mask pages are addressed like the target page,
            // so only images with the same page shape take part.
            if (status == 0 && pickupImage && PageSize(pickupImage.get()) == tp)
                pickupPage = lock_page_at(pickupImage.get(), pageX, pageY, status, kLockWrite);
            if (status == 0 && maskImage && maskBlend && PageSize(maskImage) == tp)
                maskPage = lock_page_at(maskImage, pageX, pageY, status, kLockRead);
            void* dst = pixelsOf(targetPage);
            if (status == 0 && dst) {
                const ilTile pageBox(pageX, pageY, 0, tp.w, tp.h, 1);
                const ilTile area = ilTile::intersect(box, pageBox);
                const ilTile piece = ilTile::intersect(area, covered);
                const ilTile sourcePiece = shifted(piece, -dx, -dy);
                // One past the last row the box takes from this page: a page at 128 of height 64
                // gives 192, or 151 when the box's last row is 150.
                const int bandEnd = std::min(pageY + tp.h, bottom + 1);
                for (int sy = FloorToGrid(sourcePiece.y, sp.h);
                     status == 0 && !piece.empty() && sy < sourcePiece.y + sourcePiece.ny; sy += sp.h) {
                    for (int sx = FloorToGrid(sourcePiece.x, sp.w); status == 0 && sx < sourcePiece.x + sourcePiece.nx;
                         sx += sp.w) {
                        // The constant image is not locked at all: its pixels are written to a
                        // buffer just before they are read, and only where this part needs them.
                        if (constantSource) {
                            const ilTile part = ilTile::intersect(sourcePiece, ilTile(sx, sy, 0, sp.w, sp.h, 1));
                            if (part.empty())
                                continue;
                            const uint8_t* cov = coverage.pixels;
                            composite_rect(part.x + dx - pageX, part.y + dy - pageY, part.nx, part.ny, dst, tp.w,
                                           dstChannels, mask,
                                           constant_page_part(sp.w, sp.h, srcChannels, part.x - sx, part.y - sy,
                                                              part.nx, part.ny),
                                           sp.w, srcChannels, part.x - sx, part.y - sy, cov, coverage.rowLength,
                                           cov ? part.x - coverage.originX : 0, cov ? part.y - coverage.originY : 0,
                                           pixelsOf(pickupPage), pixelsOf(maskPage));
                            continue;
                        }
                        CachedPage cached;
                        // A hit is a page that is still locked from earlier work, so it must not
                        // be locked again. A negative index marks a fresh page, and keepOrDrop is
                        // told which case it has.
                        int index = pageCache.findContaining(sx, sy, sp.w, sp.h);
                        if (index >= 0) {
                            cached = pageCache.at(index);
                        } else {
                            ilPageRequest request;
                            request.x = sx;
                            request.y = sy;
                            const int locked =
                                source->lockPages(&request, kLockRead | (lendSolid ? ilLendSolidPages : 0), 1);
                            status = locked != 0 ? locked : request.status;
                            if (status == 0 && request.solid) {
                                // Copied out before the unlock, so the request can go back at once
                                // and nothing enters pageCache.
                                const uint32_t value = request.solidValue;
                                source->unlockPages(&request, 1);
                                const ilTile part = ilTile::intersect(sourcePiece, ilTile(sx, sy, 0, sp.w, sp.h, 1));
                                // An opaque value covers whatever lies below.
                                if (value >> 24 != 255)
                                    lay_part_background(part.x + dx - pageX, part.y + dy - pageY, part.nx, part.ny, dst,
                                                        tp.w);
                                // Coverage, pickup and mask can be null here because lendSolid has
                                // already ruled them out.
                                composite_rect(part.x + dx - pageX, part.y + dy - pageY, part.nx, part.ny, dst, tp.w,
                                               dstChannels, mask, &value, 0, srcChannels, 0, 0, nullptr, 0, 0, 0,
                                               nullptr, nullptr);
                                continue;
                            }
                            cached.page = request.page;
                            cached.originX = sx;
                            cached.originY = sy;
                            // Leaves before anything is composited or cached from this page.
                            if (status != 0 || !cached.page)
                                break;
                        }
                        const ilTile sourcePageBox(cached.originX, cached.originY, 0, sp.w, sp.h, 1);
                        const ilTile part = ilTile::intersect(sourcePiece, sourcePageBox);
                        if (!part.empty()) {
                            const uint8_t* cov = nullptr;
                            int covX = 0, covY = 0;
                            // Coverage has an origin of its own: source column 70 in a region that
                            // starts at 68 is its column 2.
                            if (coverage.pixels) {
                                cov = coverage.pixels;
                                covX = part.x - coverage.originX;
                                covY = part.y - coverage.originY;
                            }
                            lay_part_background(part.x + dx - pageX, part.y + dy - pageY, part.nx, part.ny, dst, tp.w);
                            composite_rect(part.x + dx - pageX, part.y + dy - pageY, part.nx, part.ny, dst, tp.w,
                                           dstChannels, mask, pixelsOf(cached.page), sp.w, srcChannels,
                                           part.x - cached.originX, part.y - cached.originY, cov, coverage.rowLength,
                                           covX, covY, pixelsOf(pickupPage), pixelsOf(maskPage));
                        }
                        // The source page's box is moved to target coordinates to be measured
                        // against the box and the edges of the target page. After a false answer
                        // this walk must unlock the page; otherwise it has to stay locked, since
                        // the cache will hand it out again.
                        if (!pageCache.keepOrDrop(cached, shifted(sourcePageBox, dx, dy), index, box.x,
                                                  std::max(pageY, box.y), right, bottom, pageX + tp.w, bandEnd))
                            unlock_page(source, cached.page);
                    }
                }
                fill_outside(area, covered, pageX, pageY, dst, tp.w, mask, fill, srcChannels, pixelsOf(pickupPage),
                             pixelsOf(maskPage));
            }
            if (maskPage)
                unlock_page(maskImage, maskPage);
            if (pickupPage)
                unlock_page(pickupImage.get(), pickupPage);
            if (targetPage)
                unlock_page(target, targetPage);
        }
    }
    if (sampleImage)
        release_coverage_region(coverage);
    if (fillsPastCaches)
        CompositingRowsForCpu().fillPastDone();
    // The flag is a member and outlives the call, so it is cleared after failures too; a later
    // small copy would otherwise inherit it.
    fillsPastCaches = false;
    return status;
}

// Scales by inverse mapping: the maps name a source column and row for every target column and row
// of box. The scales must not be zero. skipX and skipY shift the count of target pixels, so a box
// that starts further in still reads the source positions it would have had in the larger
// rectangle.
int SoftPaintOps::rect_copy_mapped(const ilTile& box, int skipX, int skipY, ilImage* source, int srcX, int srcY,
                                   uint32_t mask, float sx, float sy, SourceFill& fill)
{
    const PageSize tp(target), sp(source);
    const int srcChannels = source->getCsize(), dstChannels = target->getCsize();
    const ilTile bounds = GetSmartImageServices().dataBounds(source);
    const float invX = 1.0f / sx, invY = 1.0f / sy;
    IndexMap columns(box.nx), rows(box.ny);
    int firstX = -1, lastX = -2, firstY = -1, lastY = -2;
    for (int i = 0; i < box.nx; ++i) {
        // With sx 0.5, srcX 10 and skipX 3, the first column reads 2 * 3 + 10 = 16, and the next
        // ones 18 and 20.
        columns[i] = RoundHalfAway(invX * static_cast<float>(i + skipX) + static_cast<float>(srcX));
        if (columns[i] >= bounds.x && columns[i] < bounds.x + bounds.nx) {
            if (firstX < 0)
                firstX = i;
            lastX = i;
        }
    }
    for (int j = 0; j < box.ny; ++j) {
        rows[j] = RoundHalfAway(invY * static_cast<float>(j + skipY) + static_cast<float>(srcY));
        if (rows[j] >= bounds.y && rows[j] < bounds.y + bounds.ny) {
            if (firstY < 0)
                firstY = j;
            lastY = j;
        }
    }
    // The maps run in one direction, so everything between the first and last hit also lies in the
    // data. An axis without a hit makes this box empty, and the whole of box goes to fill_outside.
    const ilTile inside = (firstX < 0 || firstY < 0)
                              ? ilTile(box.x, box.y, 0, 0, 0, 1)
                              : ilTile(box.x + firstX, box.y + firstY, 0, lastX - firstX + 1, lastY - firstY + 1, 1);
    CoverageRegion coverage;
    if (sampleImage && !inside.empty()) {
        // Measured in source pixels: columns 12 to 18 make a width of 7, however many target
        // columns share them.
        const ilTile spanned(columns[firstX], rows[firstY], 0, columns[lastX] - columns[firstX] + 1,
                             rows[lastY] - rows[firstY] + 1, 1);
        get_coverage_region(spanned, srcX, srcY, coverage);
    }
    // Indexed from the corner of the target page and holding positions within the current source
    // page, so they are refilled for each source page.
    IndexMap pageColumns(tp.w), pageRows(tp.h);
    const int right = box.x + box.nx - 1, bottom = box.y + box.ny - 1;
    const int insideRight = inside.x + inside.nx - 1, insideBottom = inside.y + inside.ny - 1;
    int status = 0;
    for (int pageY = FloorToGrid(box.y, tp.h); status == 0 && pageY <= bottom; pageY += tp.h) {
        for (int pageX = FloorToGrid(box.x, tp.w); status == 0 && pageX <= right; pageX += tp.w) {
            ilPage* targetPage = lock_page_at(target, pageX, pageY, status, kLockWrite);
            void* dst = pixelsOf(targetPage);
            // A page without pixels is passed over, while a failed lock ends both loops through
            // their status tests.
            if (status != 0 || !dst) {
                if (targetPage)
                    unlock_page(target, targetPage);
                continue;
            }
            const ilTile pageBox(pageX, pageY, 0, tp.w, tp.h, 1);
            const ilTile area = ilTile::intersect(box, pageBox);
            const ilTile piece = ilTile::intersect(area, inside);
            const int xLast = piece.x + piece.nx - 1, yLast = piece.y + piece.ny - 1;
            int Y = piece.y;
            int X = piece.x;
            while (status == 0 && !piece.empty() && Y <= yLast) {
                // The first pixel not yet done chooses the source page for this pass.
                const int sourceColumn = columns[X - box.x], sourceRow = rows[Y - box.y];
                CachedPage cached;
                const int index = pageCache.findContaining(sourceColumn, sourceRow, sp.w, sp.h);
                if (index >= 0) {
                    cached = pageCache.at(index);
                } else {
                    cached.originX = FloorToGrid(sourceColumn, sp.w);
                    cached.originY = FloorToGrid(sourceRow, sp.h);
                    cached.page = lock_page_at(source, sourceColumn, sourceRow, status, kLockRead);
                    if (status != 0 || !cached.page)
                        break;
                }
                // Entries run to the end of the piece even where they leave the source page:
                // source column 70 on a page that starts at 0 gives 70, beyond a width of 64. The
                // page size goes to composite_spans along with them.
                for (int c = X; c <= xLast; ++c)
                    pageColumns[c - pageX] = columns[c - box.x] - cached.originX;
                for (int r = Y; r <= yLast; ++r)
                    pageRows[r - pageY] = rows[r - box.y] - cached.originY;
                int x = X - pageX, y = Y - pageY;
                // The page maps count from the source page, so coverage needs the distance between
                // the two origins. With the page at 64 and coverage at 68 it is -4, and source
                // column 70, entry 6, falls on coverage column 2.
                const int covColumn = coverage.pixels ? cached.originX - coverage.originX : 0;
                const int covRow = coverage.pixels ? cached.originY - coverage.originY : 0;
                // Moves x and y on to where it stopped; the rest of the pass reads its progress
                // from them.
                composite_spans(x, y, xLast - pageX, yLast - pageY, dst, tp.w, dstChannels, mask, pixelsOf(cached.page),
                                sp.w, sp.h, srcChannels, pageColumns.base(), pageRows.base(), coverage.pixels,
                                coverage.rowLength, covColumn, covRow, 0, 0);
                // When no row was finished bandLast is bandFirst - 1, and the std::max below keeps
                // the lookup on the band's own first row.
                const int bandFirst = Y, bandLast = y + pageY - 1;
                // Still needed by the rest of this page row to the right or by
                // the next page row, measured through the maps.
                const int pageRight = cached.originX + sp.w - 1, pageBottom = cached.originY + sp.h - 1;
                const int nextColumn = pageX + tp.w, nextRow = pageY + tp.h;
                // The edge test comes before the lookup, as nextColumn may lie past the map. At
                // scale 2 from source column 0, target column 64 reads source column 32, so a
                // source page of columns 0 to 63 is kept for the target page to the right.
                const bool needRight = nextColumn <= insideRight && columns[nextColumn - box.x] <= pageRight &&
                                       rows[bandFirst - box.y] <= pageBottom &&
                                       rows[std::max(bandFirst, bandLast) - box.y] >= cached.originY;
                // The next page row starts again at the left edge, so the page's columns are
                // compared with the full width of inside.
                const bool needBelow = nextRow <= insideBottom && rows[nextRow - box.y] <= pageBottom &&
                                       columns[inside.x - box.x] <= pageRight &&
                                       columns[insideRight - box.x] >= cached.originX;
                if (needRight || needBelow) {
                    if (index < 0)
                        pageCache.append(cached);
                } else {
                    // The cache forgets the page before it is unlocked, so it cannot offer one
                    // that is no longer held.
                    if (index >= 0)
                        pageCache.remove(index);
                    unlock_page(source, cached.page);
                }
                // Another pass from the same X and Y would choose the same source page and never
                // end.
                if (y + pageY == Y && x + pageX == X)
                    break;  // no progress: the source page holds nothing of the piece
                // Goes right along the band first, then down. If the source page ends after target
                // column 40, X becomes 41 and Y stays; once xLast is passed, X returns to the
                // piece's left edge and Y takes the first row not done.
                if (x + pageX <= xLast && y + pageY > Y) {
                    X = x + pageX;
                } else {
                    X = piece.x;
                    Y = y + pageY;
                }
            }
            // This walk locks no pickup or mask page, hence the nulls.
            fill_outside(area, inside, pageX, pageY, dst, tp.w, mask, fill, srcChannels, nullptr, nullptr);
            unlock_page(target, targetPage);
        }
    }
    if (sampleImage)
        release_coverage_region(coverage);
    return status;
}

}  // namespace paintcore
