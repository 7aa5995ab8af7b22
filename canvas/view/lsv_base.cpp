/*
 * Keeps the overlay items sorted by ascending z and turns changes to them into boxes for the
 * concrete view's invalidateBox. Calls that take an image look up its item and hand over to the
 * calls that take an item, which do the work. Where a change can alter the covered area, the old
 * bounds are read first, so that the box handed on also clears the place the picture leaves. The
 * frame-rate label goes through the same list, but without asking for a repaint.
 */
#include "canvas/view/lsv_base.h"

#include "paintcore/layers/view_transform.h"
#include "paintcore/manager/paint_manager.h"
#include "windows/drawing/draw_image.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// An empty box adds nothing, so the position of a box without size cannot stretch the result.
ilTile unite(const ilTile& a, const ilTile& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return ilTile::unite(a, b);
}

}  // namespace

// The same image may be in several items; the lowest in z order is the one found.
ZnOverlayItem* ZnLSVBase::findItem(ilImage* image) const
{
    if (!image)
        return nullptr;
    for (const auto& item : m_overlays)
        if (item->image.get() == image)
            return item.get();
    return nullptr;
}

// Sorting moves the owning pointers, not the items, so item pointers held by callers stay valid.
void ZnLSVBase::sortOverlays()
{
    // Stable: items of one z keep the order they were added in.
    std::stable_sort(
        m_overlays.begin(), m_overlays.end(),
        [](const std::unique_ptr<ZnOverlayItem>& a, const std::unique_ptr<ZnOverlayItem>& b) { return a->z < b->z; });
}

ZnOverlayItem* ZnLSVBase::addOverlayImage(ilImage* image, int x, int y, bool paintNow, float opacity, bool refresh)
{
    if (!image)
        return nullptr;
    auto item = std::make_unique<ZnOverlayItem>();
    item->image = image;
    item->x = x;
    item->y = y;
    item->opacity = opacity;
    int z = INT_MIN;
    // With items at z 3 and 7 the new one gets 8. If the top is already at the largest int the new
    // item shares that z, and being appended before the stable sort it still ends up last, so on
    // top.
    if (!m_overlays.empty()) {
        z = m_overlays.front()->z;
        for (const auto& other : m_overlays)
            z = std::max(z, other->z);
        z = overlayZAbove(z, 1);
    }
    item->z = z;
    ZnOverlayItem* added = item.get();
    m_overlays.push_back(std::move(item));
    sortOverlays();
    if (refresh)
        invalidateBox(added->bounds(), paintNow);
    return added;
}

bool ZnLSVBase::removeOverlayImage(ilImage* image, bool paintNow, bool refresh)
{
    ZnOverlayItem* item = findItem(image);
    return item && removeOverlayItem(&item, paintNow, refresh);
}

// The item is matched by address among the owned ones; one that is not in this list gives false
// and leaves the caller's pointer as it was. On success that pointer is nulled, since erasing
// destroys the item.
bool ZnLSVBase::removeOverlayItem(ZnOverlayItem** item, bool paintNow, bool refresh)
{
    if (!item || !*item)
        return false;
    const auto found = std::find_if(m_overlays.begin(), m_overlays.end(),
                                    [&](const std::unique_ptr<ZnOverlayItem>& own) { return own.get() == *item; });
    if (found == m_overlays.end())
        return false;
    // Must be read before the erase, which frees the item.
    const ilTile bounds = (*found)->bounds();
    m_overlays.erase(found);
    *item = nullptr;
    if (refresh)
        invalidateBox(bounds, paintNow);
    return true;
}

ilTile ZnLSVBase::moveRefreshBox(const ilTile& oldBounds, const ilTile& newBounds)
{
    // Old bounds (10, 10) and new bounds (15, 10), both 20 x 20, unite to 25 x 20 at (10, 10);
    // with the margin of 2 on each side the box is 29 x 24 at (8, 8).
    const ilTile both = unite(oldBounds, newBounds);
    ilTile box(both.x - 2, both.y - 2, 0, both.nx + 4, both.ny + 4, 1);
    auto& manager = paintcore::PaintManager::Instance();
    const paintcore::ViewTransform* transform = manager.GetViewTransform(manager.GetCurrentStackIndex());
    if (!transform || transform->rotation == 0.0f)
        return box;
    // The box's corners turned clockwise about the view's centre.
    const double radians = -double(transform->rotation) * M_PI / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const int cx = int(transform->centerX), cy = int(transform->centerY);
    const int xs[2] = {box.x - cx, box.x + box.nx - cx};
    const int ys[2] = {box.y - cy, box.y + box.ny - cy};
    // The result is the upright box around the four turned corners, so it covers more than the
    // turned box itself.
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (int px : xs)
        for (int py : ys) {
            const double rx = px * c - py * s;
            const double ry = px * s + py * c;
            minX = std::min(minX, rx);
            maxX = std::max(maxX, rx);
            minY = std::min(minY, ry);
            maxY = std::max(maxY, ry);
        }
    return ilTile(int(minX) + cx, int(minY) + cy, 0, int(maxX - minX + 1), int(maxY - minY + 1), 1);
}

// Among several items with this image, the first that is not yet at (x, y) moves; with force it is
// simply the first.
bool ZnLSVBase::moveOverlayImage(ilImage* image, int x, int y, bool force)
{
    for (const auto& item : m_overlays)
        if (item->image.get() == image && (force || item->x != x || item->y != y))
            return moveOverlayItem(item.get(), x, y, force);
    return false;
}

// Here force does two things: it lets an unchanged position through and it asks for painting at
// once.
bool ZnLSVBase::moveOverlayItem(ZnOverlayItem* item, int x, int y, bool force)
{
    if (!item || (!force && item->x == x && item->y == y))
        return false;
    const ilTile before = item->bounds();
    item->x = x;
    item->y = y;
    invalidateBox(moveRefreshBox(before, item->bounds()), force);
    return true;
}

bool ZnLSVBase::setOverlayImageOpacity(ilImage* image, float opacity, bool force)
{
    for (const auto& item : m_overlays)
        if (item->image.get() == image && (force || item->opacity != opacity))
            return setOverlayItemOpacity(item.get(), opacity, force);
    return false;
}

bool ZnLSVBase::setOverlayItemOpacity(ZnOverlayItem* item, float opacity, bool force)
{
    if (!item || !item->image || (!force && item->opacity == opacity))
        return false;
    item->opacity = opacity;
    // Made from the original image, not from the previous faded copy, so repeated changes do not
    // add up. It is null at opacities that need no copy, and overlayAt then returns the image with
    // the item's own opacity.
    item->faded = makeFadedCopy(item->image.get(), opacity);
    invalidateBox(item->bounds(), force);
    return true;
}

bool ZnLSVBase::replaceOverlayImage(ilImage* oldImage, ilImage* newImage, bool paintNow)
{
    return newImage && replaceOverlayItemImage(findItem(oldImage), newImage, paintNow);
}

bool ZnLSVBase::replaceOverlayItemImage(ZnOverlayItem* item, ilImage* newImage, bool paintNow)
{
    if (!item || !newImage)
        return false;
    const ilTile before = item->bounds();
    item->image = newImage;
    item->faded = ilImageRef();
    // The new image may differ in size, so both areas are refreshed.
    invalidateBox(unite(before, item->bounds()), paintNow);
    return true;
}

bool ZnLSVBase::setOverlayItemZ(ZnOverlayItem* item, int z, bool paintNow)
{
    if (!item || item->z == z)
        return false;
    item->z = z;
    sortOverlays();
    // A new z leaves the bounds alone, so one box is enough.
    invalidateBox(item->bounds(), paintNow);
    return true;
}

bool ZnLSVBase::setOverlayImageZ(ilImage* image, int z, bool paintNow)
{
    return setOverlayItemZ(findItem(image), z, paintNow);
}

// A box without width or height makes the item fall back to its image's bounds.
void ZnLSVBase::setOverlayItemBounds(ZnOverlayItem* item, const ilTile& box, bool paintNow)
{
    if (!item)
        return;
    const ilTile before = item->bounds();
    item->box = box;
    invalidateBox(unite(before, item->bounds()), paintNow);
}

bool ZnLSVBase::hasOverlayImage(ilImage* image) const { return findItem(image) != nullptr; }

// The outputs are written only when the index is valid, and then all of them, so none may be null.
bool ZnLSVBase::overlayAt(int index, ilImage** image, int* x, int* y, ilTile* bounds, float* opacity, int* z) const
{
    if (index < 0 || index >= overlayCount())
        return false;
    const ZnOverlayItem& item = *m_overlays[std::size_t(index)];
    *image = item.faded ? item.faded.get() : item.image.get();
    *opacity = item.faded ? 1.0f : item.opacity;
    *x = item.x;
    *y = item.y;
    *bounds = item.bounds();
    *z = item.z;
    return true;
}

void ZnLSVBase::showFPS(bool on, int framesPerSecond, const ilTile& viewBox)
{
    if (!on) {
        if (m_fpsLabel) {
            // Taken off the list while the reference still names the image, since removal finds
            // the item by that pointer.
            removeOverlayImage(m_fpsLabel.get(), false, false);
            m_fpsLabel = nullptr;
        }
        return;
    }
    if (m_fpsLabel && framesPerSecond == m_fpsValue)
        return;
    m_fpsValue = framesPerSecond;
    kyString::IString text;
    text.format(u"FPS: %d", framesPerSecond);
    // The label is taken out and added again, which puts it above overlays added since the last
    // change.
    if (m_fpsLabel)
        removeOverlayImage(m_fpsLabel.get(), false, false);
    else
        // Sized once for two digits, so the label keeps its place.
        m_fpsLabel = createScaledTextBadgeImage(nullptr, kyString::IString(u"FPS: 99"), 1.0f);
    if (!m_fpsLabel)
        return;
    createScaledTextBadgeImage(static_cast<ZnDrawImage*>(m_fpsLabel.get()), text, 1.0f);
    addOverlayImage(m_fpsLabel.get(), viewBox.nx - m_fpsLabel->getXsize(), viewBox.ny - m_fpsLabel->getYsize(), false,
                    1.0f, false);
}

void ZnLSVBase::setDebugDisplay(bool on)
{
    if (on == m_debugDisplay)
        return;
    m_debugDisplay = on;
    // The debug marks can lie anywhere in the view, so the whole image is repainted.
    invalidateBox(viewImageBounds(), true);
}
