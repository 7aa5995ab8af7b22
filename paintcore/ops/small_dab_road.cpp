// The small-dab road. A dab of a few pixels costs the general rectangle copy
// far more in set-up (clipping, page locks, the source page walk, the
// coverage region) than in pixels, so a small dab on a smart target is
// composited straight into the pages it reaches, which stay locked while the
// dabs of a stroke or batch keep landing on them.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/ops/compositing_rows.h"
#include "paintcore/ops/compositing_rows_sse2.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/page_grid.h"
#include "paintcore/ops/pixel_arithmetic.h"
#include "paintcore/ops/smart_image_services.h"
#include "paintcore/ops/soft_paint_ops.h"

#include <algorithm>
#include <cstring>

namespace paintcore {

namespace {

// The coverage lerp of one colour over the dab's rows, as the row loop does
// it. A pixel of no coverage keeps its value exactly ((d * 256 + g) >> 8 = d)
// and is passed over. Where the page row has room, the last group of four
// runs past the dab's width with the coverage there taken as zero. `lead` is
// the dab's column within its group of four page pixels (-1 when the page
// rows are not made of whole groups). Inline, as lerpDabOnPage in both its
// callers: a run's dabs come through the shorter.
[[gnu::always_inline]] inline void lerpDabRows(uint32_t* dst, int pageWidth, int roomRight, int lead, uint32_t colour,
                                               const uint8_t* coverage, int coverageStride, int coverageRoom, int width,
                                               int height, uint32_t g)
{
    // A dab at most twelve pixels wide is drawn in the page's own groups of
    // four, by the form of the loop for this processor.
    if (lead >= 0 && width <= 12 && coverageRoom >= (width <= 8 ? 8 : 16)) {
        static const auto lerpGroups = CompositingRowsForCpu().dabGroupsLerp;
        lerpGroups(DabGroupRows{dst - lead, lead, width, height, pageWidth, coverage, coverageStride, colour, g});
        return;
    }
    int groups = 0, tail = 0;
#ifdef __SSE2__
    const __m128i rounding = _mm_set1_epi16(short(g));
    const __m128i colours = _mm_set1_epi32(int(colour));
    const __m128i source = _mm_unpacklo_epi8(colours, _mm_setzero_si128());
    const int padded = (width + 3) & ~3;
    const bool padLast = padded != width && roomRight >= padded && coverageRoom >= padded;
    groups = width & ~3;
    tail = padLast ? width : groups;
    // The coverage bytes of the padded last group that lie within the dab.
    const uint32_t lastMask = 0xffffffffu >> (8 * (padded - width));
#else
    (void)roomRight;
#endif
    for (int r = 0; r < height; ++r, dst += pageWidth, coverage += coverageStride) {
#ifdef __SSE2__
        for (int k = 0; k < groups; k += 4) {
            uint32_t four;
            std::memcpy(&four, coverage + k, 4);
            if (four != 0)
                CoverageLerpFourOfColour(dst + k, four, colours, source, rounding);
        }
        if (padLast) {
            uint32_t four;
            std::memcpy(&four, coverage + groups, 4);
            four &= lastMask;
            if (four != 0)
                CoverageLerpFourOfColour(dst + groups, four, colours, source, rounding);
        }
#endif
        for (int k = tail; k < width; ++k)
            if (coverage[k] != 0)
                dst[k] = PixelCoverageLerp(colour, dst[k], coverage[k], g);
    }
}

// lerpDabRows for a dab's part on a page: `dstX`, `dstY` its place on the
// page, `coverage` its first coverage byte, readable for `coverageRoom`
// bytes a row.
[[gnu::always_inline]] inline void lerpDabOnPage(void* pixels, int pageWidth, int dstX, int dstY, uint32_t colour,
                                                 const uint8_t* coverage, int coverageStride, int coverageRoom,
                                                 int width, int height, uint32_t g)
{
    lerpDabRows(static_cast<uint32_t*>(pixels) + long(dstY) * pageWidth + dstX, pageWidth, pageWidth - dstX,
                pageWidth % 4 == 0 ? dstX & 3 : -1, colour, coverage, coverageStride, coverageRoom, width, height, g);
}

// The dither value a flat-colour lerp takes, marking it used.
inline uint32_t takeDitherValue(DitherState& dither)
{
    dither.ditherUsed = true;
    return BitReverse8(dither.ditherCounter) & 0xffu;
}

// True when the dab lies whole on the page whose corner is (x, y).
inline bool liesOnPage(const SmallDab& dab, int x, int y, int pageWidth, int pageHeight)
{
    return dab.x >= x && dab.y >= y && dab.x + dab.width <= x + pageWidth && dab.y + dab.height <= y + pageHeight;
}

}  // namespace

void SmallDabSource::read(ilImage* source, const void* pixels, int rowPixels)
{
    image = source;
    paint = pixels;
    stride = rowPixels;
    channels = source->getCsize();
    width = source->getXsize();
    height = source->getYsize();
    coordSpace = source->getCoordSpace();
    order = source->getOrder();
    eightBit = source->getDataType() == ilUInt8;
}

void SoftPaintOps::release_held_pages()
{
    for (int i = 0; i < heldCount; ++i)
        unlock_page(heldImage, heldPages[i].page);
    heldCount = 0;
    heldImage = nullptr;
    flatRun = FlatRun{};
    settle_deferred_damage();
}

bool SoftPaintOps::held_target_ready()
{
    if (heldCount > 0 && heldImage == target)
        return true;
    release_held_pages();
    SmartImageServices& smart = GetSmartImageServices();
    if (!smart.isSmartImage(target))
        return false;
    int z = 0, c = 0;
    target->getPageSize(heldPageWidth, heldPageHeight, z, c);
    if (heldPageWidth <= 0 || heldPageHeight <= 0)
        return false;
    heldHasBounds = smart.fixedBounds(target, heldBounds);
    heldTargetChannels = target->getCsize();
    heldTargetSpace = target->getCoordSpace();
    heldTargetOrder = target->getOrder();
    return true;
}

void* SoftPaintOps::held_page(int pageX, int pageY)
{
    // The most recently used pages are last: those of the dab being drawn
    // are never the first, which makes room.
    for (int i = heldCount - 1; i >= 0; --i) {
        if (heldPages[i].x != pageX || heldPages[i].y != pageY)
            continue;
        const HeldPage found = heldPages[i];
        if (i != heldCount - 1) {
            std::memmove(heldPages + i, heldPages + i + 1, sizeof(HeldPage) * size_t(heldCount - 1 - i));
            heldPages[heldCount - 1] = found;
        }
        return found.pixels;
    }
    int status = 0;
    ilPage* page = lock_page_at(target, pageX, pageY, status, kLockWrite);
    void* pixels = page && status == 0 ? page->getData() : nullptr;
    if (!pixels) {
        unlock_page(target, page);
        return nullptr;
    }
    if (heldCount == kHeldPages) {
        unlock_page(heldImage, heldPages[0].page);
        std::memmove(heldPages, heldPages + 1, sizeof(HeldPage) * (kHeldPages - 1));
        --heldCount;
    }
    heldPages[heldCount++] = HeldPage{page, pixels, pageX, pageY};
    heldImage = target;
    return pixels;
}

int SoftPaintOps::composite_small_dab(const SmallDab& dab)
{
    return small_dab_fits(dab) ? composite_fitting_dab(dab) : kDabNotTaken;
}

int SoftPaintOps::composite_next_dab(const SmallDab& dab)
{
    if (heldCount == 0 || heldImage != target)
        return composite_small_dab(dab);
    // The flat colour's run, whole on the page the last dab used: what
    // composite_fitting_dab would find again is taken from its first dab.
    const HeldPage& last = heldPages[heldCount - 1];
    if (flatRun.source != dab.source || flatRun.throughMask != dab.throughMask || stampFlatColour == 0 ||
        !liesOnPage(dab, last.x, last.y, heldPageWidth, heldPageHeight))
        return composite_fitting_dab(dab);
    DitherState& dither = *flatRun.dither;
    dither.advance();
    const uint32_t g = takeDitherValue(dither);
    lerpDabOnPage(last.pixels, heldPageWidth, dab.x - last.x, dab.y - last.y, flatRun.colour, dab.coverage,
                  dab.coverageStride, dab.coverageStride, dab.width, dab.height, g);
    add_damage_deferred(ilTile(dab.x, dab.y, 0, dab.width, dab.height, 1));
    ++smallDabsDrawn;
    return 0;
}

int SoftPaintOps::drawn_source_factor(const SmallDab& dab) const
{
    return dab.throughMask && sourceFactor == One ? int(SrcAlpha) : sourceFactor;
}

bool SoftPaintOps::small_dab_fits(const SmallDab& dab)
{
    const SmallDabSource* source = dab.source;
    if (!smallDabRoad || !target || !source || !source->image || !dab.coverage || !source->paint || dab.width < 1 ||
        dab.height < 1 || dab.width >= kSmallDabSide || dab.height >= kSmallDabSide || dab.coverageStride < dab.width)
        return false;
    // Scaled boxes, channel masks, the plain copy, the empty pair, the pickup,
    // the mask blend and preserved transparency all take the general road.
    const int drawnSource = drawn_source_factor(dab);
    if (scaleX != 1.0f || scaleY != 1.0f || writeMask != 0xffffffffu || pickupImage || maskBlend || preserveMode == 1 ||
        (drawnSource == One && destinationFactor == Zero) || (drawnSource == Zero && destinationFactor == One))
        return false;
    if (!held_target_ready())
        return false;
    // The formats rect_copy composites page by page; the general road fills
    // what lies past the source with its fill value.
    const int srcChannels = source->channels;
    if (!source->eightBit || (srcChannels != 4 && srcChannels != 1) ||
        (heldTargetChannels != 4 && heldTargetChannels != 1) || source->coordSpace != heldTargetSpace ||
        source->order != heldTargetOrder || dab.width > source->width || dab.height > source->height)
        return false;
    return true;
}

int SoftPaintOps::composite_fitting_dab(const SmallDab& dab)
{
    const SmallDabSource* source = dab.source;
    const int srcChannels = source->channels;
    const int drawnSource = drawn_source_factor(dab);
    const ilTile box(dab.x, dab.y, 0, dab.width, dab.height, 1);
    // The general road clips to fixed bounds: a dab reaching past them is its.
    if (heldHasBounds && !ilTile(heldBounds.x, heldBounds.y, 0, heldBounds.nx, heldBounds.ny, 1).contains(box))
        return kDabNotTaken;
    // Every page the dab reaches (no more than two along each axis) is held
    // before a pixel is written, so a failed lock leaves it all to the
    // general road.
    const int pw = heldPageWidth, ph = heldPageHeight;
    struct Part {
        void* pixels;
        int pageX, pageY;
    } parts[4];
    int count = 0;
    // Most dabs land wholly on the page the last one used, which held_page
    // would find last in the list and leave there.
    const HeldPage& last = heldPages[heldCount > 0 ? heldCount - 1 : 0];
    if (heldCount > 0 && liesOnPage(dab, last.x, last.y, pw, ph)) {
        parts[count++] = Part{last.pixels, last.x, last.y};
    } else {
        const int firstX = FloorToGrid(dab.x, pw), lastX = FloorToGrid(dab.x + dab.width - 1, pw);
        const int firstY = FloorToGrid(dab.y, ph), lastY = FloorToGrid(dab.y + dab.height - 1, ph);
        if (lastX - firstX > pw || lastY - firstY > ph)
            return kDabNotTaken;
        for (int pageY = firstY; pageY <= lastY; pageY += ph)
            for (int pageX = firstX; pageX <= lastX; pageX += pw) {
                void* pixels = held_page(pageX, pageY);
                if (!pixels)
                    return kDabNotTaken;
                parts[count++] = Part{pixels, pageX, pageY};
            }
    }
    DitherState& dither = threadDither();
    dither.advance();
    const bool flatLerp = drawnSource == SrcAlpha && destinationFactor == OneMinusSrcAlpha && heldTargetChannels == 4 &&
                          srcChannels == 4 && stampFlatColour != 0;
    uint32_t colour = 0, g = 0;
    flatRun = FlatRun{};
    if (flatLerp) {
        // The flat colour under a coverage lerp, as the dispatch does it.
        g = takeDitherValue(dither);
        std::memcpy(&colour, source->paint, 4);
        // Fixed bounds are looked at for every dab.
        if (!heldHasBounds)
            flatRun = FlatRun{source, dab.throughMask, colour, &dither};
    }
    // The compositing dispatch reads the factors from the ops.
    const int ownSource = sourceFactor;
    sourceFactor = drawnSource;
    for (int i = 0; i < count; ++i) {
        const Part& part = parts[i];
        // The dab's part on this page; the whole dab when it lies on one.
        ilTile piece = box;
        if (count > 1) {
            piece.x = std::max(box.x, part.pageX);
            piece.y = std::max(box.y, part.pageY);
            piece.nx = std::min(box.x + box.nx, part.pageX + pw) - piece.x;
            piece.ny = std::min(box.y + box.ny, part.pageY + ph) - piece.y;
        }
        const int dstX = piece.x - part.pageX, dstY = piece.y - part.pageY;
        const int ox = piece.x - dab.x, oy = piece.y - dab.y;
        if (flatLerp) {
            lerpDabOnPage(part.pixels, pw, dstX, dstY, colour, dab.coverage + long(oy) * dab.coverageStride + ox,
                          dab.coverageStride, dab.coverageStride - ox, piece.nx, piece.ny, g);
        } else {
            composite_rect(dstX, dstY, piece.nx, piece.ny, part.pixels, pw, heldTargetChannels, writeMask,
                           source->paint, source->stride, srcChannels, ox, oy, dab.coverage, dab.coverageStride, ox, oy,
                           nullptr, nullptr);
        }
    }
    sourceFactor = ownSource;
    add_damage_deferred(box);
    ++smallDabsDrawn;
    return 0;
}

}  // namespace paintcore
