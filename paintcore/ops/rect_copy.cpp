/*
 * Copies a source rectangle onto the paint target, either with the image's own tile copy or by
 * compositing it page by page. rect_copy scales the destination, picks the road from the blend
 * factors, scale and colour transform, and reports damage on success. The compositing road clips
 * the box, moves the source along with it and unlocks the cached source pages at the end. Two
 * entry points steer rect_copy through members set just for the call: wholeCopy makes it lock
 * target pages beforehand, and partBackground gives lay_part_background its colour.
 */
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/page_words.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/page_grid.h"
#include "paintcore/ops/scale_span.h"
#include "paintcore/ops/smart_image_services.h"
#include "paintcore/ops/soft_paint_ops.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace paintcore {

namespace {

// Depth is forced to start 0 and size 1, so contains and intersect are decided by x and y alone.
ilTile flat(const ilTile& box) { return ilTile(box.x, box.y, 0, box.nx, box.ny, 1); }

bool samePageSize(ilImage* a, ilImage* b)
{
    int aw = 0, ah = 0, bw = 0, bh = 0, z = 0, c = 0;
    a->getPageSize(aw, ah, z, c);
    b->getPageSize(bw, bh, z, c);
    return aw == bw && ah == bh;
}

}  // namespace

// The fill value of an image as pixels of 8-bit channels.
const uint32_t* SoftPaintOps::SourceFill::word()
{
    // Converted on first use and then kept, so a copy that never asks for the fill does no
    // conversion. With one channel, only the first byte of value is written.
    if (!converted) {
        ilPixel bytes;
        bytes.convertFrom(source->getFillValue(), ilUInt8, channels);
        std::memcpy(&value, bytes.getData(), size_t(channels));
        converted = true;
    }
    return &value;
}

// Accepts a list that leaves each channel in place or drops it with a negative entry; a real
// reordering returns false. A dropped channel loses its byte in mask, channel 0 being the top one:
// {0, -1, 2, 3} clears 0x00ff0000. After false, mask may already have lost bytes to earlier
// entries, so it is not to be used.
bool SoftPaintOps::check_channel_map(const int* list, int count, uint32_t& mask)
{
    if (!list)
        return true;
    for (int i = 0; i < count; ++i) {
        if (list[i] == i)
            continue;
        if (list[i] < 0) {
            if (i < 4)
                mask &= ~(0xff000000u >> (8 * i));
            continue;
        }
        return false;
    }
    return true;
}

ilPage* SoftPaintOps::lock_page_at(ilImage* image, int x, int y, int& status, int flags)
{
    return LockPageAt(image, x, y, status, flags);
}

void SoftPaintOps::unlock_page(ilImage* image, ilPage* page)
{
    if (image && page)
        image->unlockPage(page);
}

// Gives the coverage pixels under box, pointing straight into a locked sample page when one page
// covers the whole box and otherwise reading them into a buffer. Either way the region's origin is
// in target coordinates, so a reader indexes both forms alike. The page stays locked until
// release_coverage_region.
void SoftPaintOps::get_coverage_region(const ilTile& box, int srcX, int srcY, CoverageRegion& region)
{
    int pw = 0, ph = 0, pz = 0, pc = 0;
    sampleImage->getPageSize(pw, ph, pz, pc);
    int status = 0;
    ilPage* page = lock_page_at(sampleImage, box.x - srcX, box.y - srcY, status, kLockRead);
    if (page && status == 0 && page->getData() && pw > 0 && ph > 0) {
        const int pageX = FloorToGrid(box.x - srcX, pw), pageY = FloorToGrid(box.y - srcY, ph);
        // The page corner goes back from sample to target coordinates: with 128-pixel pages, srcX
        // 10 and box.x 140, the sample column is 130, its page starts at 128 and is placed at 138.
        const ilTile placed(pageX + srcX, pageY + srcY, 0, pw, ph, 1);
        if (placed.contains(flat(box))) {
            region.page = page;
            region.pixels = static_cast<const uint8_t*>(page->getData());
            region.originX = placed.x;
            region.originY = placed.y;
            region.rowLength = pw;
            return;
        }
    }
    // Reached when the lock failed or the box crosses a page edge; a page that was obtained is
    // given back before the buffer is filled.
    unlock_page(sampleImage, page);
    const int channels = sampleImage->getCsize();
    region.buffer.assign(size_t(box.nx) * size_t(box.ny) * size_t(channels > 0 ? channels : 1), 0);
    ilTileConfig config(ilUInt8, ilInterleaved, channels);
    sampleImage->readTile(box.x - srcX, box.y - srcY, 0, box.nx, box.ny, 1, region.buffer.data(), box.x - srcX,
                          box.y - srcY, 0, box.nx, box.ny, 1, &config);
    region.pixels = region.buffer.data();
    region.originX = box.x;
    region.originY = box.y;
    region.rowLength = box.nx;
}

void SoftPaintOps::release_coverage_region(CoverageRegion& region)
{
    if (region.page)
        unlock_page(sampleImage, region.page);
    // Clearing the page pointer keeps a second release from unlocking the same page again.
    region = CoverageRegion();
}

// True means the target has known bounds and box was cut to them, perhaps to nothing. False means
// a smart image without fixed bounds, with box left as it was; callers therefore test for an empty
// box only after true.
bool SoftPaintOps::clip_to_target(ilTile& box) const
{
    SmartImageServices& smart = GetSmartImageServices();
    ilTile fixed;
    if (smart.fixedBounds(target, fixed)) {
        box = ilTile::intersect(box, flat(fixed));
        return true;
    }
    if (!smart.isSmartImage(target)) {
        box = ilTile::intersect(box, ilTile(0, 0, 0, target->getXsize(), target->getYsize(), 1));
        return true;
    }
    return false;
}

// Locks the pages a copy will write, and returns the first nonzero lock status so that the caller
// can stop before a pixel changes. The box is passed by value, so clipping it here does not alter
// the copy's own rectangle.
int SoftPaintOps::hold_copy_pages(ilTile box, bool withBuffers, HeldPages& held)
{
    if (clip_to_target(box) && box.empty())
        return 0;
    int pw = 0, ph = 0, pz = 0, pc = 0;
    target->getPageSize(pw, ph, pz, pc);
    if (pw <= 0 || ph <= 0)
        return 0;
    // The last page is found from the last pixel inside the box, not from its end: with 128-pixel
    // pages, x 100 and width 60 reach pixel 159, so the pages at 0 and 128 are locked, while width
    // 28 stays on the first.
    const int firstX = FloorToGrid(box.x, pw), lastX = FloorToGrid(box.x + box.nx - 1, pw);
    const int firstY = FloorToGrid(box.y, ph), lastY = FloorToGrid(box.y + box.ny - 1, ph);
    // On one page the roads have every page they write before they write
    // a pixel of it.
    if (firstX == lastX && firstY == lastY)
        return 0;
    // The pages the page road locks beside each target page, as it does.
    ilImage* pickup =
        withBuffers && pickupImage && samePageSize(pickupImage.get(), target) ? pickupImage.get() : nullptr;
    ilImage* mask = withBuffers && maskImage && maskBlend && samePageSize(maskImage, target) ? maskImage : nullptr;
    for (int pageY = firstY; pageY <= lastY; pageY += ph) {
        for (int pageX = firstX; pageX <= lastX; pageX += pw) {
            if (const int status = held.lock(target, pageX, pageY, kLockWrite))
                return status;
            if (pickup)
                if (const int status = held.lock(pickup, pageX, pageY, kLockWrite))
                    return status;
            if (mask)
                if (const int status = held.lock(mask, pageX, pageY, kLockRead))
                    return status;
        }
    }
    return 0;
}

int SoftPaintOps::rect_copy_whole(int x, int y, int w, int h, ilImage* source)
{
    // The flag must be down again after the call, or later plain calls of rect_copy would also
    // lock their pages up front.
    wholeCopy = true;
    const int status = rect_copy(x, y, w, h, source, 0, 0, nullptr, 1.0f, 1.0f);
    wholeCopy = false;
    return status;
}

int SoftPaintOps::rect_copy(int x, int y, int w, int h, ilImage* source, int srcX, int srcY, const ilTileConfig* config,
                            float sx, float sy)
{
    release_held_pages();
    if (!target || !source)
        return -1;
    ScaleSpan(scaleX, x, w);
    ScaleSpan(scaleY, y, h);
    if (w < 1 || h < 1)
        return 0;
    static const int32_t identityList[4] = {0, 1, 2, 3};
    const int32_t* list = config ? config->channelList : nullptr;
    int listCount = config ? config->channelCount : 0;
    bool replaced = false;
    // Four zero entries are read as the identity order, not as channel 0 copied four times;
    // replaced makes the plain copy rebuild its configuration with that order.
    if (config && config->channelCount == 4 && list && list[0] == 0 && list[1] == 0 && list[2] == 0 && list[3] == 0) {
        list = identityList;
        replaced = true;
    }
    // Worked on as a local copy, because check_channel_map may clear bytes for this one copy while
    // writeMask has to stay as set.
    uint32_t mask = writeMask;
    const float effectiveX = sx * scaleX, effectiveY = sy * scaleY;
    const bool identityTransform = identity_colour_transform();
    const bool plainCopy = sourceFactor == One && destinationFactor == Zero && effectiveX == 1.0f &&
                           effectiveY == 1.0f && identityTransform;
    // A whole copy has every page it writes before it writes any: one that
    // cannot be had leaves the target as it was. Held to the copy's end.
    HeldPages held;
    if (wholeCopy && !(sourceFactor == Zero && destinationFactor == One))
        if (const int status = hold_copy_pages(ilTile(x, y, 0, w, h, 1), !plainCopy, held))
            return status;
    int status = 0;
    if (plainCopy) {
        const ilTileConfig* used = config;
        ilTileConfig built;
        std::vector<int32_t> entries;
        if (mask != 0xffffffffu || replaced) {
            built = config ? *config : ilTileConfig(target);
            if (!config)
                built.channelList = nullptr;
            if (replaced)
                built.channelList = list;
            // The list is rebuilt with -1 for each disabled channel among the first four. With
            // channel 3 disabled and no list given, four channels become {0, 1, 2, -1}. Both
            // entries and built are declared outside this block because copyTile still reads them
            // through used.
            entries.resize(size_t(built.channelCount > 0 ? built.channelCount : 0));
            for (int i = 0; i < built.channelCount; ++i) {
                const bool disabled = i < 4 && channelEnables && channelEnables[i] == 0;
                entries[size_t(i)] = disabled ? -1 : (built.channelList ? built.channelList[i] : i);
            }
            built.channelList = entries.data();
            used = &built;
        }
        status = target->copyTile(x, y, 0, w, h, 1, source, srcX, srcY, 0, used, 1);
    } else if (sourceFactor == Zero && destinationFactor == One) {
        // Nothing to composite.
    } else if (source->getDataType() == ilUInt8 && (source->getCsize() == 4 || source->getCsize() == 1) &&
               (target->getCsize() == 4 || target->getCsize() == 1) &&
               source->getCoordSpace() == target->getCoordSpace() && source->getOrder() == target->getOrder() &&
               check_channel_map(list, listCount, mask)) {
        status = rect_copy_pages(x, y, w, h, source, srcX, srcY, mask, effectiveX, effectiveY);
    } else {
        std::fputs("SoftPaintOps::rect_copy unable to blend due to image format incompatibilities\n", stdout);
        return -1;
    }
    // The status of the pages that could not be had (ilNoMemory when page
    // memory was refused) goes back to the caller as it is.
    if (status != 0)
        return status;
    // The damage is the scaled rectangle before clipping, as rect_copy_pages clips a box of its
    // own.
    add_damage(ilTile(x, y, 0, w, h, 1));
    return 0;
}

int SoftPaintOps::rect_copy_onto(int x, int y, int w, int h, ilImage* source, int srcX, int srcY, uint32_t background)
{
    // The parts of the rectangle copy are laid over one by one and each
    // reads and writes its own pixels only, so each may take the background
    // just before it: the copy must take the page road in full, clipped as
    // the fill would be, with nothing kept across parts (preserved pixels).
    if (!onto_in_parts(source))
        return rect_copy_onto_in_steps(x, y, w, h, source, srcX, srcY, background);
    // Points at this call's own parameter, so it has to be cleared before returning; null is also
    // what turns lay_part_background off for ordinary copies.
    partBackground = &background;
    const int status = rect_copy(x, y, w, h, source, srcX, srcY, nullptr, 1.0f, 1.0f);
    partBackground = nullptr;
    return status;
}

bool SoftPaintOps::identity_colour_transform() const
{
    return multiplierWord == 0xffffffffu && offsetWord == 0 && colourMultipliers[0] == 1.0f &&
           colourMultipliers[1] == 1.0f && colourMultipliers[2] == 1.0f && colourMultipliers[3] == 1.0f &&
           colourOffsets[0] == 0.0f && colourOffsets[1] == 0.0f && colourOffsets[2] == 0.0f && colourOffsets[3] == 0.0f;
}

// These factors also keep rect_copy off the tile-copy road, and unit scale keeps it off the mapped
// one. Four 8-bit channels and a full write mask are needed because the background is stored as
// whole 32-bit words.
bool SoftPaintOps::onto_in_parts(ilImage* source)
{
    return target && source && !GetSmartImageServices().isSmartImage(target) && target->getCsize() == 4 &&
           target->getDataType() == ilUInt8 && source->getCsize() == 4 && source->getDataType() == ilUInt8 &&
           source != &constantImage && source->getCoordSpace() == target->getCoordSpace() &&
           source->getOrder() == target->getOrder() && writeMask == 0xffffffffu && sourceFactor == One &&
           destinationFactor == OneMinusSrcAlpha && scaleX == 1.0f && scaleY == 1.0f && preserveMode == 0;
}

// Here dst is the address of pixel (0, 0) and stride counts 32-bit words, not bytes: x 3 in row 2
// with stride 128 starts at word 259.
void SoftPaintOps::lay_part_background(int x, int y, int w, int h, void* dst, int stride)
{
    if (!partBackground || w <= 0 || h <= 0)
        return;
    for (int row = y; row < y + h; ++row)
        WordFill(static_cast<uint32_t*>(dst) + size_t(row) * size_t(stride) + size_t(x), *partBackground, w);
}

int SoftPaintOps::rect_copy_pages(int x, int y, int width, int height, ilImage* source, int srcX, int srcY,
                                  uint32_t mask, float sx, float sy)
{
    threadDither().advance();
    const int srcChannels = source->getCsize();
    ilTile box(x, y, 0, width, height, 1);
    if (clip_to_target(box) && box.empty())
        return 0;
    pageCache.clear();
    SourceFill fill(source, srcChannels);
    // Clipping moved the box's corner: the source must move with it, or a
    // box starting left of or above the target lands shifted.
    const int status = sx == 1.0f && sy == 1.0f
                           ? rect_copy_rects(box, source, srcX + (box.x - x), srcY + (box.y - y), mask, fill)
                           : rect_copy_mapped(box, box.x - x, box.y - y, source, srcX, srcY, mask, sx, sy, fill);
    // Cached source pages stay locked across the whole copy and are given back here whatever the
    // status, so a road must not return past this loop.
    for (int i = 0; i < pageCache.count(); ++i)
        unlock_page(source, pageCache.at(i).page);
    pageCache.clear();
    return status;
}

}  // namespace paintcore
