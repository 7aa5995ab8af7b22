#include "paintcore/ops/masking_paint_ops.h"

#include "paintcore/ops/blend_factor.h"
#include "paintcore/ops/page_grid.h"
#include "paintcore/ops/smart_image_services.h"
#include "paintcore/ops/soft_paint_ops.h"

#include <algorithm>
#include <cmath>

namespace paintcore {

namespace {

const ilTile kEmptyBox(0, 0, 0, 0, 0, 1);

// Grows a box outward to the 128-pixel page grid.
ilTile alignToPages(const ilTile& box)
{
    const int x0 = FloorToGrid(box.x, 128), y0 = FloorToGrid(box.y, 128);
    const int x1 = -FloorToGrid(-(box.x + box.nx), 128), y1 = -FloorToGrid(-(box.y + box.ny), 128);
    return ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1);
}

int truncToInt(float v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

MaskingPaintOps::MaskingPaintOps(ilImage* targetImage, ilImage* mask, int offsetX, int offsetY)
    : PaintOps(targetImage, true), maskImage(mask), maskOffsetX(offsetX), maskOffsetY(offsetY)
{
    reset_state();
}

MaskingPaintOps::MaskingPaintOps(PaintOps* inner, ilImage* mask, int offsetX, int offsetY)
    : maskImage(mask), maskOffsetX(offsetX), maskOffsetY(offsetY)
{
    stamp = inner ? inner->get_stamp() : nullptr;
    RefResource(stamp);
    attach(inner);
    reset_state();
}

MaskingPaintOps::~MaskingPaintOps()
{
    if (inStroke)
        end_stroke();
    regionPages.release();
    UnrefResource(stamp);
    stamp = nullptr;
    maskImage = ilImageRef();
    UnrefResource(workOps);
    workOps = nullptr;
    workImage = ilImageRef();
}

void MaskingPaintOps::reset_state()
{
    spareBox = kEmptyBox;
    strokeBox = kEmptyBox;
    lastDabX = lastDabY = 0.0f;
    haveLastDab = false;
    lastDabRadius = 0.997f;
    UnrefResource(workOps);
    workOps = nullptr;
    workImage = ilImageRef();
}

int MaskingPaintOps::set_stamp(StampView* newStamp, DabCallback callback)
{
    RefResource(newStamp);
    UnrefResource(stamp);
    stamp = newStamp;
    return PaintOps::set_stamp(newStamp, callback);
}

void MaskingPaintOps::set_stamp(StampView* newStamp) { set_stamp(newStamp, nullptr); }

void MaskingPaintOps::attach(PaintOps* ops)
{
    set_impl(ops, false);
    StampView* current = ops ? ops->get_stamp() : nullptr;
    RefResource(current);
    UnrefResource(stamp);
    stamp = current;
}

void MaskingPaintOps::set_mask(ilImage* image, int offsetX, int offsetY)
{
    maskOffsetX = offsetX;
    maskOffsetY = offsetY;
    if (!image || inStroke)
        return;
    maskImage = image;
    if (image != lastShrunkMask) {
        GetSmartImageServices().shrinkWrap(image);
        lastShrunkMask = image;
    }
}

int MaskingPaintOps::mask_fill_byte()
{
    const ilPixel& fill = maskImage->getFillValue();
    return fill.getCount() > 0 ? fill.getData()[0] : 0;
}

ilTile MaskingPaintOps::mask_box()
{
    ilTile box = GetSmartImageServices().dataBounds(maskImage.get());
    box.x -= maskOffsetX;
    box.y -= maskOffsetY;
    return box;
}

bool MaskingPaintOps::box_is_masked_out(const ilTile& box)
{
    // Without a mask nothing is reset, so nothing is skipped.
    if (!maskImage || mask_fill_byte() != 255)
        return false;
    return ilTile::intersect(ilTile(box.x, box.y, 0, box.nx, box.ny, 1), mask_box()).empty();
}

ilTile MaskingPaintOps::masked_region(const ilTile& box)
{
    if (!maskImage)
        return kEmptyBox;
    const ilTile bounds = mask_box();
    if (bounds.empty())
        return kEmptyBox;
    const ilTile flat(box.x, box.y, 0, box.nx, box.ny, 1);
    const ilTile region = mask_fill_byte() != 0 ? flat : ilTile::intersect(flat, bounds);
    return region.empty() ? kEmptyBox : region;
}

int MaskingPaintOps::keep_pixels(const ilTile& box)
{
    ilImage* targetImage = get_target();
    if (const int status =
            regionImage->copyRegion(box.x, box.y, 0, box.nx, box.ny, 1, targetImage, box.x, box.y, 0, nullptr, 1))
        return status;
    if (!inStroke && !drawingDabs)
        return 0;
    // After the copy: a page it shares with the target becomes the
    // target's own again when the target page is locked to be written.
    const ilTile inMask(box.x + maskOffsetX, box.y + maskOffsetY, 0, box.nx, box.ny, 1);
    if (const int status = regionPages.lock_box(targetImage, box, SoftPaintOps::kLockWrite))
        return status;
    if (const int status = regionPages.lock_box(regionImage.get(), box, SoftPaintOps::kLockRead))
        return status;
    return regionPages.lock_box(maskImage.get(), inMask, SoftPaintOps::kLockRead);
}

int MaskingPaintOps::open_region(const ilTile& box)
{
    const ilTile region = masked_region(box);
    if (region.empty())
        return 0;
    // The mask blend puts back what the region image holds, so it holds the
    // target's pixels from before any paint of this region. Every pixel the
    // region is applied to is kept: its box is a bounding box, and a pixel
    // it takes in beside the boxes asked for is put back as well.
    if (!regionOpen) {
        ilImage* targetImage = get_target();
        regionImage = GetSmartImageServices().createImage(targetImage, targetImage->getFillValue());
        if (const int status = keep_pixels(region)) {
            regionPages.release();
            regionImage = ilImageRef();
            return status;
        }
        regionBox = region;
        regionOpen = true;
        // The changes noted from here on are the region's own: the pending
        // box is read, and emptied, once before them.
        ilTile earlier(0, 0, 0, 0, 0, 1);
        get_damage_box(earlier, false, false, false);
        regionChanges.clear();
        return 0;
    }
    // Pixels already in the region keep what they held when it opened:
    // the paint since then is not what is put back.
    ilTile grown = regionBox;
    unite_box(grown, region);
    ilTileDifference parts(grown, regionBox);
    while (parts.next())
        if (const int status = keep_pixels(parts.result))
            return status;
    regionBox = grown;
    return 0;
}

int MaskingPaintOps::apply_mask(PaintOps* ops, const ilTile& box)
{
    const ilTile region = masked_region(box);
    if (region.empty() || !regionImage)
        return 0;
    int source = One, destination = Zero;
    ops->get_blend_factors(source, destination);
    ilImage* previousMask = ops->get_mask_image();
    ops->set_mask_image(regionImage.get());
    ops->set_mask_blend(true);
    ops->set_blend_factors(One, OneMinusSrcAlpha);
    // On this object the copy goes straight to the implementation: this
    // object's own rect_copy would open and apply a region again.
    const int status = ops == this
                           ? PaintOps::rect_copy(region.x, region.y, region.nx, region.ny, maskImage.get(),
                                                 region.x + maskOffsetX, region.y + maskOffsetY, nullptr, 1.0f, 1.0f)
                           : ops->rect_copy(region.x, region.y, region.nx, region.ny, maskImage.get(),
                                            region.x + maskOffsetX, region.y + maskOffsetY, nullptr, 1.0f, 1.0f);
    ops->set_mask_blend(false);
    // The region image is about to go: the ops must not keep pointing at it.
    ops->set_mask_image(previousMask);
    ops->set_blend_factors(source, destination);
    return status;
}

int MaskingPaintOps::commit_region()
{
    if (!regionOpen)
        return 0;
    int status = 0;
    if (applyWherePainted && regionChanges.trusted()) {
        // The boxes share no pixel: none is moved toward its old value twice.
        regionChanges.boxes(changedBoxes);
        for (size_t i = 0; i < changedBoxes.size() && status == 0; ++i)
            status = apply_mask(this, ilTile::intersect(changedBoxes[i], regionBox));
    } else {
        status = apply_mask(this, regionBox);
    }
    regionPages.release();
    regionImage = ilImageRef();
    spareBox = strokeBox = regionBox = kEmptyBox;
    regionOpen = false;
    return status;
}

float MaskingPaintOps::stamp_radius() const { return stamp ? stamp->GetRadius() : 0.0f; }

ilTile MaskingPaintOps::dab_box(float x, float y, float r) const
{
    const int x0 = truncToInt(x - r) - 1, y0 = truncToInt(y - r) - 1;
    return ilTile(x0, y0, 0, truncToInt(x + r) - x0 + 2, truncToInt(y + r) - y0 + 2, 1);
}

int MaskingPaintOps::painted_then_applied(int painted)
{
    // What these paints changed is not noted: the whole region is applied.
    regionChanges.distrust();
    const int applied = commit_region();
    return painted != 0 ? painted : applied;
}

void MaskingPaintOps::note_changes()
{
    // The pending damage box is what was changed since it was last read,
    // in the target's pixels when the operations are not scaled.
    float sx = 1.0f, sy = 1.0f;
    get_scale(sx, sy);
    ilTile changed(0, 0, 0, 0, 0, 1);
    if (sx != 1.0f || sy != 1.0f)
        regionChanges.distrust();
    else if (get_damage_box(changed, false, false, false))
        regionChanges.add(changed);
}

int MaskingPaintOps::write_rect(int x, int y, int w, int h, const void* buffer, const ilTileConfig* config)
{
    const ilTile box(x, y, 0, w, h, 1);
    if (box_is_masked_out(box))
        return 0;
    if (const int status = open_region(box))
        return status;
    return painted_then_applied(PaintOps::write_rect(x, y, w, h, buffer, config));
}

int MaskingPaintOps::fill_rect(int x, int y, int w, int h, const void* colour, const ilTileConfig* config)
{
    const ilTile box(x, y, 0, w, h, 1);
    if (box_is_masked_out(box))
        return 0;
    if (const int status = open_region(box))
        return status;
    return painted_then_applied(PaintOps::fill_rect(x, y, w, h, colour, config));
}

int MaskingPaintOps::rect_copy(int x, int y, int w, int h, ilImage* source, int srcX, int srcY,
                               const ilTileConfig* config, float sx, float sy)
{
    const ilTile box(x, y, 0, w, h, 1);
    if (box_is_masked_out(box))
        return 0;
    if (const int status = open_region(box))
        return status;
    return painted_then_applied(PaintOps::rect_copy(x, y, w, h, source, srcX, srcY, config, sx, sy));
}

int MaskingPaintOps::draw_stamps(const float* points, int count, int extra)
{
    if (count <= 0 || !points)
        return PaintOps::draw_stamps(points, count, extra);
    float minX, maxX, minY, maxY;
    int first;
    if (query_30() != 0 && haveLastDab) {
        minX = maxX = lastDabX;
        minY = maxY = lastDabY;
        first = 0;
    } else {
        minX = maxX = points[0];
        minY = maxY = points[1];
        first = 1;
    }
    for (int i = first; i < count; ++i) {
        minX = std::min(minX, points[2 * i]);
        maxX = std::max(maxX, points[2 * i]);
        minY = std::min(minY, points[2 * i + 1]);
        maxY = std::max(maxY, points[2 * i + 1]);
    }
    const float r = stamp_radius();
    const int x0 = truncToInt(minX - r) - 1, y0 = truncToInt(minY - r) - 1;
    const ilTile box(x0, y0, 0, truncToInt(maxX + r) - x0 + 2, truncToInt(maxY + r) - y0 + 2, 1);
    int result = 0;
    if (!box_is_masked_out(box)) {
        drawingDabs = true;
        result = open_region(box);
        if (result == 0)
            result = painted_then_applied(PaintOps::draw_stamps(points, count, extra));
        drawingDabs = false;
    }
    lastDabX = points[2 * (count - 1)];
    lastDabY = points[2 * (count - 1) + 1];
    haveLastDab = true;
    lastDabRadius = r;
    return result;
}

int MaskingPaintOps::draw_stroke(PointStream* points, int extra)
{
    if (!maskImage)
        return PaintOps::draw_stroke(points, extra);
    drawingDabs = true;
    int result = 0;
    float x = 0.0f, y = 0.0f;
    while (result == 0 && points && points->NextPoint(x, y)) {
        const float r = stamp_radius();
        ilTile dab = dab_box(x, y, r);
        const bool masked = box_is_masked_out(dab);
        if (query_30() != 0 && haveLastDab)
            unite_box(dab, dab_box(lastDabX, lastDabY, lastDabRadius));
        unite_box(dab, strokeBox);
        dab = alignToPages(dab);
        if (strokeBox.empty()) {
            result = open_region(dab);
        } else {
            ilTileDifference parts(dab, strokeBox);
            while (result == 0 && parts.next())
                result = open_region(parts.result);
        }
        // A dab whose earlier pixels could not be kept is not drawn.
        if (result == 0) {
            if (!masked) {
                const float point[2] = {x, y};
                result = PaintOps::draw_stamps(point, 1, extra);
                // A dab that failed may not have booked what it changed.
                if (result != 0)
                    regionChanges.distrust();
                else
                    note_changes();
            }
            strokeBox = dab;
            lastDabX = x;
            lastDabY = y;
            haveLastDab = true;
            lastDabRadius = r;
        }
        if (!inStroke) {
            const int applied = commit_region();
            result = result != 0 ? result : applied;
            strokeBox = spareBox = kEmptyBox;
        }
    }
    drawingDabs = false;
    return result;
}

int MaskingPaintOps::read_rect(int x, int y, int w, int h, void* buffer, const ilTileConfig* config)
{
    const ilTile box(x, y, 0, w, h, 1);
    ilImage* image = get_work_image(box);
    if (!image)
        return -1;
    return image->readTile(x, y, 0, w, h, 1, buffer, x, y, 0, w, h, 1, config);
}

ilImage* MaskingPaintOps::get_work_image(const ilTile& box)
{
    if (!regionOpen)
        return get_target();
    ilImage* targetImage = get_target();
    if (!workImage) {
        workImage = GetSmartImageServices().createImage(targetImage, targetImage->getFillValue());
        workOps = new PaintOps(workImage.get(), true);
        workOps->Ref();
        workOps->set_blend_factors(One, OneMinusSrcAlpha);
    }
    // A work image short of some of the target's pixels would read as if
    // they were clear.
    if (workImage->copyRegion(box.x, box.y, 0, box.nx, box.ny, 1, targetImage, box.x, box.y, 0, nullptr, 1) != ilOK)
        return nullptr;
    // Beyond the region the target stays as it is when the region is applied.
    const ilTile inRegion = ilTile::intersect(ilTile(box.x, box.y, 0, box.nx, box.ny, 1), regionBox);
    if (apply_mask(workOps, inRegion) != 0)
        return nullptr;
    return workImage.get();
}

ilTile* MaskingPaintOps::get_target_bounds(ilTile* out)
{
    if (!maskImage || mask_fill_byte() != 255)
        return PaintOps::get_target_bounds(out);
    GetSmartImageServices().shrinkWrap(maskImage.get());
    ilTile bounds;
    PaintOps::get_target_bounds(&bounds);
    *out = ilTile::intersect(bounds, GetSmartImageServices().dataBounds(maskImage.get()));
    return out;
}

int MaskingPaintOps::op_31(int a, int b, int c)
{
    const int result = PaintOps::op_31(a, b, c);
    haveLastDab = false;
    return result;
}

int MaskingPaintOps::begin_stroke()
{
    const int ended = inStroke ? end_stroke() : 0;
    spareBox = strokeBox = kEmptyBox;
    haveLastDab = false;
    inStroke = true;
    const int begun = PaintOps::begin_stroke();
    return begun != 0 ? begun : ended;
}

int MaskingPaintOps::end_stroke()
{
    const int result = PaintOps::end_stroke();
    if (!inStroke)
        return result;
    inStroke = false;
    const int applied = commit_region();
    return result != 0 ? result : applied;
}

}  // namespace paintcore
