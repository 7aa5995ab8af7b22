#pragma once
// ZnLSVBase: the on-screen view of one layer stack as the paint core, the
// tools and the guides see it. It keeps the overlay list, transient
// pictures drawn over the canvas in z order without touching the document,
// and leaves all drawing and window updates to the concrete view.

#include "canvas/view/overlay_item.h"
#include "paintcore/ops/resource.h"

#include <memory>
#include <vector>

class ZnLSVBase : public paintcore::Resource {
public:
    ZnLSVBase() = default;
    ~ZnLSVBase() override = default;

    // Boxes are view-image pixels with rows from the bottom.
    virtual void invalidateBox(const ilTile& box, bool paintNow) = 0;
    virtual float displayScale() const { return 1.0f; }

    // A new item above every other (the first of an empty list gets the
    // smallest int); null for a null image.
    ZnOverlayItem* addOverlayImage(ilImage* image, int x, int y, bool paintNow, float opacity, bool refresh);
    bool removeOverlayImage(ilImage* image, bool paintNow, bool refresh);
    bool removeOverlayItem(ZnOverlayItem** item, bool paintNow, bool refresh);
    // Only an item whose position differs moves, unless forced.
    bool moveOverlayImage(ilImage* image, int x, int y, bool force);
    bool moveOverlayItem(ZnOverlayItem* item, int x, int y, bool force);
    bool setOverlayImageOpacity(ilImage* image, float opacity, bool force);
    bool setOverlayItemOpacity(ZnOverlayItem* item, float opacity, bool force);
    // The item's faded copy is dropped: the opacity then applies at draw time.
    bool replaceOverlayImage(ilImage* oldImage, ilImage* newImage, bool paintNow);
    bool replaceOverlayItemImage(ZnOverlayItem* item, ilImage* newImage, bool paintNow);
    bool setOverlayItemZ(ZnOverlayItem* item, int z, bool paintNow);
    bool setOverlayImageZ(ilImage* image, int z, bool paintNow);
    void setOverlayItemBounds(ZnOverlayItem* item, const ilTile& box, bool paintNow);
    bool hasOverlayImage(ilImage* image) const;

    int overlayCount() const { return static_cast<int>(m_overlays.size()); }
    // Item `index` in z order (0 lowest): the picture to draw with the
    // opacity to draw it at (a faded copy comes with opacity 1).
    bool overlayAt(int index, ilImage** image, int* x, int* y, ilTile* bounds, float* opacity, int* z) const;

    // The frame-rate label "FPS: n" in the view box's top-right corner, an
    // overlay of its own; rendered again only when the value changes. Off
    // removes it.
    void showFPS(bool on, int framesPerSecond, const ilTile& viewBox);
    bool showsFPS() const { return bool(m_fpsLabel); }
    ilImage* fpsLabel() const { return m_fpsLabel.get(); }

    void setDebugDisplay(bool on);
    bool debugDisplay() const { return m_debugDisplay; }
    void setSuspended(bool on) { m_suspended = on; }
    bool isSuspended() const { return m_suspended; }

protected:
    // The box to refresh after a move: grown by 2, and turned with the view
    // when the current stack's view is rotated.
    static ilTile moveRefreshBox(const ilTile& oldBounds, const ilTile& newBounds);
    ZnOverlayItem* findItem(ilImage* image) const;
    void sortOverlays();
    virtual ilTile viewImageBounds() const = 0;

    // Declared before the overlays, so it is released after them.
    ilImageRef m_fpsLabel;
    int m_fpsValue = 0;
    std::vector<std::unique_ptr<ZnOverlayItem>> m_overlays;
    bool m_debugDisplay = false;
    bool m_suspended = false;
};
