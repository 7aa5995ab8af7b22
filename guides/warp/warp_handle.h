#pragma once

// One grip or button of the warp over the canvas view: a position in image
// pixels, three pictures (normal, hovered, pressed) and the overlay item
// that shows the current one centred on the position. Changes are collected
// and pushed to the view by update.

#include "foundation/maths/linear_vector.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"

#include <array>

class ZnLSVBase;
struct ZnOverlayItem;

class WarpHandle {
public:
    // Normal, hovered and pressed pictures; a missing one shows the normal.
    using Images = std::array<ilImageRef, 3>;

    WarpHandle() = default;
    ~WarpHandle() = default;

    void init(ZnLSVBase* view, const Images* images, int zOrder);
    // p is in view pixels unless inImage; an unchanged position (within
    // 1e-6) changes nothing.
    void setPosition(const kyLinear::Vec3f& p, bool inImage);
    kyLinear::Vec3f position(bool inImage) const;
    void setImageState(int state);
    int imageState() const { return state; }
    void setVisible(bool on);
    bool isVisible() const { return visible; }
    // Pushes picture, place, z order and opacity to the overlay item.
    void update(bool force);
    // The point (view pixels) lies in the picture's box grown by 2 pixels
    // left and below and 4 right and above; visibility is not consulted.
    bool hitTest(float x, float y) const;
    void removeOverlay();
    // The view box the last update touched (before and after).
    ilTile bounds() const { return refreshBox; }
    ZnOverlayItem* overlayItem() const { return item; }
    ilImage* shownImage() const { return current; }

private:
    ilImage* imageFor(int imageState) const;
    // The picture's lower-left corner in view pixels for a picture of that
    // size.
    void placeOf(const ilImage* image, int& x, int& y) const;

    ZnLSVBase* view = nullptr;
    const Images* images = nullptr;
    int state = 0;
    ilImage* current = nullptr;
    kyLinear::Vec3f where{0, 0, 0};
    ZnOverlayItem* item = nullptr;
    int zOrder = 0;
    ilTile refreshBox{0, 0, 0, 0, 0, 0};
    bool visible = true, dirty = true, positionDirty = true;
};
