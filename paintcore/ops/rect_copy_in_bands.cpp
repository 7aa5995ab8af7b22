// The rectangle copy in bands of rows: the calling thread locks every page
// the copy writes or reads, and the bands, which lock nothing, composite
// from those pages on the runner's threads. Each band gives its rows what
// the one-thread page road gives them: the kernels work pixel by pixel,
// and the random dither word is the same for every kernel call of one page
// walk, so the bands start from the dither the walk starts from and only
// whether any band used it goes back to the caller's thread.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/ops/band_runner.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/page_grid.h"
#include "paintcore/ops/smart_image_services.h"
#include "paintcore/ops/soft_paint_ops.h"

#include <algorithm>
#include <vector>

namespace paintcore {

namespace {

ilTile shifted(ilTile box, int dx, int dy)
{
    box.x += dx;
    box.y += dy;
    return box;
}

// The pages of one image over a box, locked together and unlocked when it
// goes; a page of one value may be lent as that value.
class LockedGrid {
public:
    LockedGrid() = default;
    LockedGrid(const LockedGrid&) = delete;
    LockedGrid& operator=(const LockedGrid&) = delete;
    ~LockedGrid()
    {
        for (ilPageRequest& request : requests)
            if (request.page || request.solid)
                image->unlockPages(&request, 1);
    }

    // 0, or the status of the first lock that failed; -1 for a page that
    // holds neither pixels nor one lent value.
    int lock(ilImage* locked, const ilTile& box, int flags)
    {
        image = locked;
        int z = 0, c = 0;
        image->getPageSize(pageWidth, pageHeight, z, c);
        if (pageWidth <= 0 || pageHeight <= 0)
            return -1;
        firstX = FloorToGrid(box.x, pageWidth);
        firstY = FloorToGrid(box.y, pageHeight);
        columns = (box.x + box.nx - firstX + pageWidth - 1) / pageWidth;
        const int rows = (box.y + box.ny - firstY + pageHeight - 1) / pageHeight;
        requests.reserve(size_t(columns) * size_t(rows));
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                ilPageRequest request;
                request.x = firstX + column * pageWidth;
                request.y = firstY + row * pageHeight;
                const int result = image->lockPages(&request, flags, 1);
                requests.push_back(request);
                if (const int status = result != 0 ? result : request.status)
                    return status;
                if (!request.solid && !(request.page && request.page->getData()))
                    return -1;
            }
        return 0;
    }
    // The request of the page whose corner is (x, y), a page of the box.
    const ilPageRequest& at(int x, int y) const
    {
        return requests[size_t((y - firstY) / pageHeight) * size_t(columns) + size_t((x - firstX) / pageWidth)];
    }

    int pageWidth = 0, pageHeight = 0;

private:
    ilImage* image = nullptr;
    int firstX = 0, firstY = 0, columns = 0;
    std::vector<ilPageRequest> requests;
};

// What a band's walk leaves in its dither, folded into `merged`, which
// started where every band did: a word any band renewed takes the value
// they all renew it to.
void FoldDither(DitherState& merged, const DitherState& start, const DitherState& band)
{
    merged.ditherUsed = merged.ditherUsed || band.ditherUsed;
    if (band.ditherWords32[DitherRandom] != start.ditherWords32[DitherRandom])
        merged.ditherWords32[DitherRandom] = band.ditherWords32[DitherRandom];
    if (band.ditherWords14[DitherRandom] != start.ditherWords14[DitherRandom])
        merged.ditherWords14[DitherRandom] = band.ditherWords14[DitherRandom];
    if (band.ditherWords8[DitherRandom] != start.ditherWords8[DitherRandom])
        merged.ditherWords8[DitherRandom] = band.ditherWords8[DitherRandom];
}

}  // namespace

struct SoftPaintOps::HeldCopy {
    explicit HeldCopy(ilImage* source) : fill(source, 4) {}
    ilTile box;          // the clipped target box
    ilTile covered;      // the part of it the source's data reaches
    int dx = 0, dy = 0;  // target minus source position
    LockedGrid targetPages, sourcePages;
    SourceFill fill;
};

bool SoftPaintOps::copies_in_bands(ilImage* source, bool onto)
{
    // A copy within one image would have bands read pages others write.
    if (!target || !source || source == target || source == &constantImage || scaleX != 1.0f || scaleY != 1.0f ||
        wholeCopy)
        return false;
    if (onto && !onto_in_parts(source))
        return false;
    return !(sourceFactor == Zero && destinationFactor == One) && writeMask == 0xffffffffu && !sampleImage &&
           !pickupImage && !maskBlend && preserveMode == 0 && blendStyle == NormalStyle &&
           source->getDataType() == ilUInt8 && source->getCsize() == 4 && target->getDataType() == ilUInt8 &&
           target->getCsize() == 4 && source->getCoordSpace() == target->getCoordSpace() &&
           source->getOrder() == target->getOrder();
}

int SoftPaintOps::rect_copy_in_bands(int x, int y, int w, int h, ilImage* source, int srcX, int srcY,
                                     const uint32_t* background, BandRunner& runner)
{
    const auto oneThread = [&] {
        return background ? rect_copy_onto(x, y, w, h, source, srcX, srcY, *background)
                          : rect_copy(x, y, w, h, source, srcX, srcY, nullptr, 1.0f, 1.0f);
    };
    if (w < 1 || h < 1 || !copies_in_bands(source, background != nullptr))
        return oneThread();
    HeldCopy copy(source);
    copy.box = ilTile(x, y, 0, w, h, 1);
    if (clip_to_target(copy.box) && copy.box.empty())
        return oneThread();
    copy.dx = x - srcX;
    copy.dy = y - srcY;
    // Bands of the source's page rows: each source page is read by one.
    int sourceWidth = 0, sourceHeight = 0, z = 0, c = 0;
    source->getPageSize(sourceWidth, sourceHeight, z, c);
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return oneThread();
    // Counted before they are listed: most copies of a stroke's frame are
    // too small to share, and allocate nothing.
    const int end = copy.box.y + copy.box.ny;
    const int firstCut = FloorToGrid(copy.box.y - copy.dy, sourceHeight) + sourceHeight + copy.dy;
    const size_t bands = 1 + (firstCut < end ? size_t((end - firstCut + sourceHeight - 1) / sourceHeight) : 0);
    const int parts = runner.Parts(bands, size_t(copy.box.nx) * size_t(copy.box.ny));
    if (parts <= 1 || bands < 2)
        return oneThread();
    std::vector<int> cuts{copy.box.y};
    for (int row = firstCut; row < end; row += sourceHeight)
        cuts.push_back(row);
    cuts.push_back(end);
    release_held_pages();
    const ilTile sourceBox =
        ilTile::intersect(shifted(copy.box, -copy.dx, -copy.dy), GetSmartImageServices().dataBounds(source));
    copy.covered = shifted(sourceBox, copy.dx, copy.dy);
    // The plain copy, which takes the target's own copy on one thread,
    // gives the pixels the kernels' copy gives and draws on no dither; a
    // page of one value lays that value.
    const bool plain = sourceFactor == One && destinationFactor == Zero && identity_colour_transform();
    const int lendFlag = plain || lends_solid_pages(4, 4, writeMask) ? ilLendSolidPages : 0;
    if (copy.targetPages.lock(target, copy.box, kLockWrite) != 0 ||
        (!sourceBox.empty() && copy.sourcePages.lock(source, sourceBox, kLockRead | lendFlag) != 0))
        return oneThread();
    copy.fill.word();
    // The walk's one step of the dither, then every band from there.
    if (!plain)
        threadDither().advance();
    const DitherState start = threadDither();
    std::vector<DitherState> left(bands, start);
    partBackground = background;
    runner.Run(parts, bands, [&](size_t band) {
        DitherState& dither = threadDither();
        const DitherState own = dither;
        dither = start;
        copy_held_rows(copy, cuts[band], cuts[band + 1]);
        left[band] = dither;
        dither = own;
    });
    partBackground = nullptr;
    if (!plain)
        for (const DitherState& band : left)
            FoldDither(threadDither(), start, band);
    add_damage(ilTile(x, y, 0, w, h, 1));
    return 0;
}

void SoftPaintOps::copy_held_rows(HeldCopy& copy, int top, int end)
{
    const ilTile rows = ilTile::intersect(copy.box, ilTile(copy.box.x, top, 0, copy.box.nx, end - top, 1));
    const int tw = copy.targetPages.pageWidth, th = copy.targetPages.pageHeight;
    const int sw = copy.sourcePages.pageWidth, sh = copy.sourcePages.pageHeight;
    const uint32_t mask = writeMask;
    for (int pageY = FloorToGrid(rows.y, th); pageY < rows.y + rows.ny; pageY += th) {
        for (int pageX = FloorToGrid(rows.x, tw); pageX < rows.x + rows.nx; pageX += tw) {
            void* dst = copy.targetPages.at(pageX, pageY).page->getData();
            const ilTile area = ilTile::intersect(rows, ilTile(pageX, pageY, 0, tw, th, 1));
            const ilTile piece = ilTile::intersect(area, copy.covered);
            const ilTile sourcePiece = shifted(piece, -copy.dx, -copy.dy);
            // No source page is locked for a box the source's data misses.
            for (int sy = piece.empty() ? 0 : FloorToGrid(sourcePiece.y, sh);
                 !piece.empty() && sy < sourcePiece.y + sourcePiece.ny; sy += sh) {
                for (int sx = FloorToGrid(sourcePiece.x, sw); sx < sourcePiece.x + sourcePiece.nx; sx += sw) {
                    const ilTile part = ilTile::intersect(sourcePiece, ilTile(sx, sy, 0, sw, sh, 1));
                    if (part.empty())
                        continue;
                    const int toX = part.x + copy.dx - pageX, toY = part.y + copy.dy - pageY;
                    const ilPageRequest& page = copy.sourcePages.at(sx, sy);
                    if (page.solid) {
                        // An opaque value covers whatever lies below.
                        if (page.solidValue >> 24 != 255)
                            lay_part_background(toX, toY, part.nx, part.ny, dst, tw);
                        composite_rect(toX, toY, part.nx, part.ny, dst, tw, 4, mask, &page.solidValue, 0, 4, 0, 0,
                                       nullptr, 0, 0, 0, nullptr, nullptr);
                        continue;
                    }
                    lay_part_background(toX, toY, part.nx, part.ny, dst, tw);
                    composite_rect(toX, toY, part.nx, part.ny, dst, tw, 4, mask, page.page->getData(), sw, 4,
                                   part.x - sx, part.y - sy, nullptr, 0, 0, 0, nullptr, nullptr);
                }
            }
            fill_outside(area, copy.covered, pageX, pageY, dst, tw, mask, copy.fill, 4, nullptr, nullptr);
        }
    }
}

}  // namespace paintcore
