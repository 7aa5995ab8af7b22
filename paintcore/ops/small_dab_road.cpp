// The small-dab road. A dab of a few pixels costs the general rectangle copy
// far more in set-up (clipping, two page locks, the source page walk, the
// coverage region) than in pixels, so a dab lying on one page of a smart
// target is composited straight into that page, which stays locked while the
// dabs of a stroke or batch keep landing on it.

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/ops/compositing_rows.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/page_grid.h"
#include "paintcore/ops/pixel_arithmetic.h"
#include "paintcore/ops/smart_image_services.h"
#include "paintcore/ops/soft_paint_ops.h"

#include <cstring>

namespace paintcore {

namespace {

// Below this many pixels a stretch is blended pixel by pixel rather than
// through the row loop.
constexpr int kShortStretch = 4;

using LerpRow = void (*)(uint32_t*, const uint32_t*, uint32_t, const uint8_t*, int, uint32_t);

// The coverage lerp of one colour over a dab row. A pixel of no coverage
// keeps its value exactly ((d * 256 + g) >> 8 = d), so only the stretch
// between the first and last covered pixels is visited.
void lerpCoveredStretch(uint32_t* dst, uint32_t colour, const uint8_t* coverage, int n, uint32_t g, LerpRow row)
{
    int first = 0, last = n - 1;
    while (first <= last && coverage[first] == 0)
        ++first;
    while (last > first && coverage[last] == 0)
        --last;
    const int count = last - first + 1;
    if (count <= 0)
        return;
    if (count >= kShortStretch) {
        row(dst + first, nullptr, colour, coverage + first, count, g);
        return;
    }
    for (int i = first; i <= last; ++i)
        dst[i] = PixelCoverageLerp(colour, dst[i], coverage[i], g);
}

}  // namespace

void SoftPaintOps::release_held_pages()
{
    for (int i = 0; i < heldCount; ++i)
        unlock_page(heldImage, heldPages[i].page);
    heldCount = 0;
    heldImage = nullptr;
}

void* SoftPaintOps::held_page_for(int x, int y, int width, int height, int& pageX, int& pageY)
{
    if (heldCount > 0 && heldImage != target)
        release_held_pages();
    if (heldCount == 0) {
        SmartImageServices& smart = GetSmartImageServices();
        if (!smart.isSmartImage(target))
            return nullptr;
        int z = 0, c = 0;
        target->getPageSize(heldPageWidth, heldPageHeight, z, c);
        if (heldPageWidth <= 0 || heldPageHeight <= 0)
            return nullptr;
        heldHasBounds = smart.fixedBounds(target, heldBounds);
    }
    // The general road clips to fixed bounds: a dab reaching past them is its.
    if (heldHasBounds && !ilTile(heldBounds.x, heldBounds.y, 0, heldBounds.nx, heldBounds.ny, 1)
                              .contains(ilTile(x, y, 0, width, height, 1)))
        return nullptr;
    pageX = FloorToGrid(x, heldPageWidth);
    pageY = FloorToGrid(y, heldPageHeight);
    if (int64_t(x) + width > int64_t(pageX) + heldPageWidth || int64_t(y) + height > int64_t(pageY) + heldPageHeight)
        return nullptr;
    for (int i = 0; i < heldCount; ++i)
        if (heldPages[i].x == pageX && heldPages[i].y == pageY)
            return heldPages[i].page->getData();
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
    heldPages[heldCount++] = HeldPage{page, pageX, pageY};
    heldImage = target;
    return pixels;
}

bool SoftPaintOps::small_dab_formats_fit(ilImage* source, int width, int height)
{
    // The formats rect_copy composites page by page; the target's are read
    // once while its pages are held.
    if (heldCount == 0 || heldImage != target) {
        heldTargetChannels = target->getCsize();
        heldTargetSpace = target->getCoordSpace();
        heldTargetOrder = target->getOrder();
    }
    const int srcChannels = source->getCsize();
    if (source->getDataType() != ilUInt8 || (srcChannels != 4 && srcChannels != 1) ||
        (heldTargetChannels != 4 && heldTargetChannels != 1) || source->getCoordSpace() != heldTargetSpace ||
        source->getOrder() != heldTargetOrder)
        return false;
    heldSourceChannels = srcChannels;
    // The general road fills what lies past the source with its fill value.
    return width <= source->getXsize() && height <= source->getYsize();
}

int SoftPaintOps::composite_small_dab(const SmallDab& dab)
{
    if (!smallDabRoad || !target || !dab.source || !dab.coverage || !dab.paint || dab.width < 1 || dab.height < 1)
        return kDabNotTaken;
    // Scaled boxes, channel masks, the plain copy, the empty pair, the pickup,
    // the mask blend and preserved transparency all take the general road.
    if (scaleX != 1.0f || scaleY != 1.0f || writeMask != 0xffffffffu || pickupImage || maskBlend || preserveMode == 1 ||
        (sourceFactor == One && destinationFactor == Zero) || (sourceFactor == Zero && destinationFactor == One))
        return kDabNotTaken;
    if (!small_dab_formats_fit(dab.source, dab.width, dab.height))
        return kDabNotTaken;
    int pageX = 0, pageY = 0;
    void* pixels = held_page_for(dab.x, dab.y, dab.width, dab.height, pageX, pageY);
    if (!pixels)
        return kDabNotTaken;
    DitherState& dither = threadDither();
    dither.advance();
    const int dstX = dab.x - pageX, dstY = dab.y - pageY;
    if (sourceFactor == SrcAlpha && destinationFactor == OneMinusSrcAlpha && heldTargetChannels == 4 &&
        heldSourceChannels == 4 && stampFlatColour != 0) {
        // The flat colour under a coverage lerp, as the dispatch does it.
        dither.ditherUsed = true;
        const uint32_t g = BitReverse8(dither.ditherCounter) & 0xffu;
        uint32_t colour = 0;
        std::memcpy(&colour, dab.paint, 4);
        const LerpRow row = CompositingRowsForCpu().coverageLerp;
        uint32_t* dst = static_cast<uint32_t*>(pixels) + long(dstY) * heldPageWidth + dstX;
        const uint8_t* coverage = dab.coverage;
        for (int r = 0; r < dab.height; ++r, dst += heldPageWidth, coverage += dab.coverageStride)
            lerpCoveredStretch(dst, colour, coverage, dab.width, g, row);
    } else {
        composite_rect(dstX, dstY, dab.width, dab.height, pixels, heldPageWidth, heldTargetChannels, writeMask,
                       dab.paint, dab.paintStride, heldSourceChannels, 0, 0, dab.coverage, dab.coverageStride, 0, 0,
                       nullptr, nullptr);
    }
    add_damage(ilTile(dab.x, dab.y, 0, dab.width, dab.height, 1));
    ++smallDabsDrawn;
    return 0;
}

}  // namespace paintcore
