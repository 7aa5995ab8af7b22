/*
 * Composes the Rondel's picture from a base image and a list of overlays, and caches it until
 * something changes. The setters and list methods only record the change and set dirty; image
 * composes when the flag is set. allocate sizes the cached picture, so it must run whenever the
 * base in use may have another size.
 */
#include "marking_menus/rondel/rondel_compositor.h"

#include "marking_menus/rondel/rondel_overlay.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"

#include <algorithm>

ZnRondelCompositor::ZnRondelCompositor(ilImage* full, ilImage* fullMirrored, ilImage* nubPicture, ilImage* nubMirrored)
    : fullMirroredImage(fullMirrored), fullImage(full), nubMirroredImage(nubMirrored), nubImage(nubPicture)
{
    allocate();
}

ZnRondelCompositor::~ZnRondelCompositor() = default;

ilImage* ZnRondelCompositor::baseImage() const
{
    if (nub)
        return (mirrored ? nubMirroredImage : nubImage).get();
    return (mirrored ? fullMirroredImage : fullImage).get();
}

void ZnRondelCompositor::allocate()
{
    // The two full pictures are mirror images of one size; the nub's size
    // follows the one in use.
    ilImage* base = nub ? baseImage() : fullMirroredImage.get();
    // Without a base there is no picture, and image then answers null.
    if (!base) {
        picture = ilImageRef();
        return;
    }
    picture =
        new ilMBMemoryImg(ilSize(base->getWidth(), base->getHeight(), 1, base->getCsize()), ilUInt8, ilInterleaved);
}

ilImage* ZnRondelCompositor::image()
{
    if (dirty)
        compose();
    return picture.get();
}

void ZnRondelCompositor::compose()
{
    // The flag is cleared even when there is no picture, so later requests return at once until
    // the next change.
    dirty = false;
    if (!picture)
        return;
    ++composed;
    const int width = picture->getWidth(), height = picture->getHeight();
    const uint32_t transparent = 0;
    // The buffer is reused between compositions; without this clearing, the Over blends would pile
    // up on the previous result.
    picture->fillTile(0, 0, 0, width, height, 1, &transparent);
    paintcore::ImageBlender blender(picture.get());
    blender.SetBlendType(paintcore::ImageBlender::Over);
    if (ilImage* base = baseImage())
        blender.Blend(0, 0, base->getWidth(), base->getHeight(), base, 0, 0, nullptr);
    for (ZnRondelOverlay* overlay : overlays) {
        // addOverlay accepts null and counts it, so null entries have to be skipped here.
        if (!overlay)
            continue;
        const ilImageRef img = overlay->currentImage();
        // An overlay without a current image, such as a hidden indicator, adds nothing.
        if (!img)
            continue;
        const int w = img->getWidth(), h = img->getHeight();
        // Halves are whole numbers: an overlay at x = 50 with a 25 pixel wide image starts at 38.
        blender.Blend(overlay->x - w / 2, overlay->y - h / 2, w, h, img.get(), 0, 0, nullptr);
    }
}

void ZnRondelCompositor::setNub()
{
    if (nub)
        return;
    nub = true;
    // allocate picks its base through the nub flag, so the flag has to be set first.
    allocate();
    dirty = true;
}

void ZnRondelCompositor::setFull()
{
    if (!nub)
        return;
    nub = false;
    allocate();
    dirty = true;
}

void ZnRondelCompositor::setMirrored(bool value)
{
    if (value == mirrored)
        return;
    mirrored = value;
    if (nub)
        allocate();
    dirty = true;
}

int ZnRondelCompositor::addOverlay(ZnRondelOverlay* overlay)
{
    // The list holds bare pointers and the destructor deletes none of them, so an overlay must be
    // removed before it is destroyed.
    overlays.push_back(overlay);
    if (overlay)
        overlay->owner = this;
    dirty = true;
    return int(overlays.size());
}

bool ZnRondelCompositor::removeOverlay(ZnRondelOverlay* overlay)
{
    // Only the first match goes; an overlay added twice stays in the list once.
    const auto found = std::find(overlays.begin(), overlays.end(), overlay);
    if (found == overlays.end())
        return false;
    overlays.erase(found);
    dirty = true;
    return true;
}

bool ZnRondelCompositor::replaceOverlay(ZnRondelOverlay* oldOverlay, ZnRondelOverlay* newOverlay)
{
    const auto found = std::find(overlays.begin(), overlays.end(), oldOverlay);
    if (found == overlays.end())
        return false;
    *found = newOverlay;
    dirty = true;
    return true;
}
