#pragma once

// The drawn frame of an open warp: the four corners (image pixels), the
// outline picture over the canvas view with each edge in its hover colour,
// the centre marker shown while the quad is moved or turned, and the
// questions the manipulator asks in view pixels (which edge is near, is a
// point inside the quad).

#include "guides/snap/guide_picture.h"

#include "foundation/maths/linear_vector.h"
#include "paintcore/memory/image/il_image.h"
#include "paintcore/memory/image/il_tile.h"

class ZnLSVBase;
struct ZnOverlayItem;

// The point lies within 10 pixels of the line through a and b, and its foot
// falls strictly between them; false for a == b.
bool isNearSegment(float x, float y, const kyLinear::Vec3f& a, const kyLinear::Vec3f& b);
// The rounded box of four points: x = trunc(min + 0.5), width = trunc(max -
// x + 0.5), likewise in y; z 0, depth 1.
ilTile roundedBoundsOf(const kyLinear::Vec3f corners[4]);
// Even-odd test of the quad (corners in order around it) with a long
// segment from the point: false outside its bounding box (strictly).
bool quadContains(const kyLinear::Vec3f corners[4], float x, float y);

class WarpFrame {
public:
    // Edge types of the manipulator, in the order of edgeStates.
    enum Edge { LeftEdge = 10, TopEdge = 11, RightEdge = 12, BottomEdge = 13 };

    WarpFrame() = default;
    ~WarpFrame() { removeOverlays(); }
    WarpFrame(const WarpFrame&) = delete;
    WarpFrame& operator=(const WarpFrame&) = delete;

    void init(ZnLSVBase* view, ilImage* centreImage);
    void setCorners(const kyLinear::Vec3f& leftTop, const kyLinear::Vec3f& leftBottom,
                    const kyLinear::Vec3f& rightBottom, const kyLinear::Vec3f& rightTop);
    // The corners' rounded box, in view pixels when toView.
    ilTile boundingRect(bool toView) const;
    void setEdgeState(int index, int state);
    int edgeState(int index) const { return edgeStates[index]; }
    void setOutlineVisible(bool on);
    void setCentreVisible(bool on);
    bool isCentreVisible() const { return centreVisible; }
    bool isOutlineVisible() const { return outlineVisible; }
    // Redraws the outline when something changed and pushes both items.
    void update(bool force);
    // The first edge (left, bottom, right, top) near the view point.
    bool hitEdge(float x, float y, int& type) const;
    bool contains(float x, float y) const;
    void removeOverlays();
    // The view is gone, and its overlay items with it.
    void forgetView()
    {
        view = nullptr;
        outline = centre = nullptr;
    }
    ilTile bounds() const { return refreshBox; }
    int zOrder() const { return outlineZ; }
    ilImage* outlinePicture() const { return picture.image(); }
    ZnOverlayItem* centreItem() const { return centre; }

    // The edge colours: normal, hovered, pressed.
    static kyColorRGBA edgeColour(int state);

private:
    void cornersInView(kyLinear::Vec3f out[4]) const;
    void drawOutline();

    ZnLSVBase* view = nullptr;
    kyLinear::Vec3f leftTop, leftBottom, rightBottom, rightTop;
    ZnGuidePicture picture;
    ilImageRef centreImage;
    int edgeStates[4] = {0, 0, 0, 0};
    ilTile refreshBox{0, 0, 0, 0, 0, 0};
    ZnOverlayItem* outline = nullptr;
    ZnOverlayItem* centre = nullptr;
    int outlineZ = 0, centreZ = 0;
    bool dirty = true;
    bool centreVisible = false, outlineVisible = true;
};
