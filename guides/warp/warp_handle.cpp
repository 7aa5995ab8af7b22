/*
 * Keeps one overlay item centred on a point held in image pixels, showing the picture for the
 * current state. The setters store values and raise flags; update turns them into calls on the
 * view and adds the item once there is a picture. The destructor does not remove the item, so
 * removeOverlay must be called while the view exists.
 */
#include "guides/warp/warp_handle.h"

#include "canvas/view/lsv_base.h"
#include "tools/core/view_coordinates.h"

#include <cmath>

using kyLinear::Vec3f;

namespace {

bool samePoint(const Vec3f& a, const Vec3f& b)
{
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
}

}  // namespace

// Only the address of the pictures is kept, so the array must outlive its use here. The start
// position has z -1, so a first setPosition with z 0 always counts as a move.
void WarpHandle::init(ZnLSVBase* v, const Images* pictures, int z)
{
    view = v;
    images = pictures;
    zOrder = z;
    where = Vec3f(-1, -1, -1);
}

void WarpHandle::setPosition(const Vec3f& p, bool inImage)
{
    Vec3f q = p;
    if (!inImage)
        viewToImage(q.x, q.y);
    // Compared after the conversion, so the same view point counts as a move once the view maps it
    // elsewhere.
    if (samePoint(q, where))
        return;
    refreshBox = ilTile(0, 0, 0, 0, 0, 0);
    where = q;
    // `dirty` lets update run at all, `positionDirty` lets it move the item; a move needs both.
    dirty = positionDirty = true;
}

Vec3f WarpHandle::position(bool inImage) const
{
    Vec3f p(where.x, where.y, 0);
    if (!inImage)
        imageToView(p.x, p.y);
    return p;
}

void WarpHandle::setImageState(int s)
{
    if (s != state)
        dirty = true;
    state = s;
}

void WarpHandle::setVisible(bool on)
{
    if (on != visible)
        dirty = true;
    visible = on;
}

// A state outside 0..2 also falls back to the normal picture. The result is null when that one is
// missing too.
ilImage* WarpHandle::imageFor(int s) const
{
    if (!images)
        return nullptr;
    ilImage* image = s >= 0 && s < 3 ? (*images)[size_t(s)].get() : nullptr;
    return image ? image : (*images)[0].get();
}

void WarpHandle::placeOf(const ilImage* image, int& x, int& y) const
{
    // The position is truncated before it is converted, as the hit test does.
    x = int(where.x);
    y = int(where.y);
    imageToViewInt(x, y);
    ilImage* shown = const_cast<ilImage*>(image);
    x -= shown->getXsize() / 2;
    y -= shown->getYsize() / 2;
}

void WarpHandle::update(bool force)
{
    if (force)
        dirty = positionDirty = true;
    // Without a view the flags stay raised, and the changes are pushed once there is one.
    if (!dirty || !view)
        return;
    ilImageRef image(imageFor(state));
    if (!image)
        return;  // a handle without a picture is neither placed nor hit
    const bool changed = image.get() != current;
    const bool first = changed && !current;
    // Taken before the item changes, so that the refresh box covers the old place as well as the
    // new.
    const ilTile old = item ? item->bounds() : ilTile(0, 0, 0, 0, 0, 0);
    if (changed && current) {
        view->replaceOverlayItemImage(item, image.get(), force);
        current = image.get();
        // The new picture may differ in size, which moves the corner that keeps it centred.
        positionDirty = true;
    }
    if (positionDirty || first) {
        int x = 0, y = 0;
        placeOf(image.get(), x, y);
        if (first) {
            item = view->addOverlayImage(image.get(), x, y, force, 1.0f, true);
            current = image.get();
            view->setOverlayItemZ(item, zOrder, force);
        } else {
            view->moveOverlayItem(item, x, y, force);
        }
        positionDirty = false;
    }
    view->setOverlayItemOpacity(item, visible ? 1.0f : 0.0f, force);
    refreshBox = old.empty() ? item->bounds() : ilTile::unite(old, item->bounds());
    dirty = false;
}

// Needs an update that has placed a picture. One of 20 by 20 at view point (100, 100) is hit from
// 88 to 114 in x and y, both ends included.
bool WarpHandle::hitTest(float x, float y) const
{
    if (!current)
        return false;
    int cx = int(where.x), cy = int(where.y);
    imageToViewInt(cx, cy);
    const int hw = current->getXsize() / 2, hh = current->getYsize() / 2;
    return float(cx - hw - 2) <= x && x <= float(cx + hw + 4) && float(cy - hh - 2) <= y && y <= float(cy + hh + 4);
}

// Clearing `current` makes update add a new item, but `dirty` is not raised: showing the handle
// again takes a change or update(true).
void WarpHandle::removeOverlay()
{
    if (item && view)
        view->removeOverlayItem(&item, false, true);
    item = nullptr;
    current = nullptr;
}
