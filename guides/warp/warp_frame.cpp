/*
 * Draws a four-cornered outline into a view-sized picture and shows it, with an optional centre
 * marker, as overlay items on the canvas view; it also answers which edge is near a view point and
 * whether the quad holds it. The setters only store values and raise `dirty`; update does the
 * drawing and passes both items to the view. Corners are kept in image pixels and converted
 * through cornersInView at each use. A change of the view's mapping alone does not raise `dirty`,
 * so it needs update(true).
 */
#include "guides/warp/warp_frame.h"

#include "guides/snap/guide_view.h"

#include "canvas/view/lsv_base.h"
#include "foundation/maths/linear_geometry.h"
#include "tools/core/view_coordinates.h"

#include <algorithm>
#include <cmath>

using kyLinear::Vec3f;

namespace {

constexpr float kNearEdge = 10.0f;
// The centre marker lies this far above the outline and its handles.
constexpr int kCentreAboveOutline = 17;

bool samePoint(const Vec3f& a, const Vec3f& b)
{
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
}

}  // namespace

bool isNearSegment(float x, float y, const Vec3f& a, const Vec3f& b)
{
    // Coinciding ends have no direction, and the length divided by below would be zero.
    if (samePoint(a, b))
        return false;
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double px = double(x) - a.x, py = double(y) - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The cross product over the length is the distance to the endless line. With a (0, 0) and b
    // (100, 0), the point (50, 8) gives 800 / 100 = 8 and passes, while (50, 12) gives 12 and
    // fails.
    if (std::fabs(dx * py - dy * px) / length > kNearEdge)
        return false;
    // t is 0 at a and 1 at b. On the same segment the point (105, 0) gives 1.05 and is refused,
    // although it is only 5 pixels from b.
    const double t = (px * dx + py * dy) / (length * length);
    return t > 0 && t < 1;
}

ilTile roundedBoundsOf(const Vec3f corners[4])
{
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[i].x);
        maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y);
        maxY = std::max(maxY, corners[i].y);
    }
    // The sizes are measured from the rounded x and y, so that the far side lands on the rounded
    // maximum: 10.6 to 20.4 gives x 11 and width int(9.9) = 9, ending at 20. Measured from 10.6
    // the width would be 10 and the box would end at 21.
    const int x = int(minX + 0.5f), y = int(minY + 0.5f);
    return ilTile(x, y, 0, int(maxX - float(x) + 0.5f), int(maxY - float(y) + 0.5f), 1);
}

bool quadContains(const Vec3f corners[4], float x, float y)
{
    const ilTile r = roundedBoundsOf(corners);
    // The comparisons are strict, so a box without width or height holds no point, and the
    // diagonal below is greater than zero.
    if (!(float(r.x) < x && x < float(r.x + r.nx) && float(r.y) < y && y < float(r.y + r.ny)))
        return false;
    const auto distance = [](double ax, double ay, double bx, double by) { return std::hypot(bx - ax, by - ay); };
    const double diagonal = distance(r.x, r.y, r.x + r.nx, r.y + r.ny);
    double longest = diagonal;
    for (int i = 0; i < 4; ++i)
        longest = std::max(longest, distance(x, y, corners[i].x, corners[i].y));
    // `longest` starts at the diagonal, which makes the reach at least 3.5 diagonals: a 30 by 40
    // box has a diagonal of 50 and a reach of 175 or more.
    const double reach = 2.5 * diagonal + longest;
    kyLinear::Segment2 ray;
    ray.origin = kyLinear::Point2(x, y);
    ray.delta = kyLinear::Vec2(x + reach, y + reach);
    int crossings = 0;
    for (int i = 0; i < 4; ++i) {
        // The modulo closes the outline from the last corner back to the first. The corners must
        // follow each other around the quad, or other edges are tested.
        const Vec3f &a = corners[i], &b = corners[(i + 1) % 4];
        kyLinear::Segment2 edge;
        edge.setFromPoints(kyLinear::Point2(a.x, a.y), kyLinear::Point2(b.x, b.y));
        double t = 0, s = 0;
        bool within = false;
        if (ray.intersectParameters(edge, t, s, within) && within)
            ++crossings;
    }
    return crossings % 2 == 1;
}

// The item pointers are only forgotten here, not taken off a view. Items still shown must go
// through removeOverlays first.
void WarpFrame::init(ZnLSVBase* v, ilImage* marker)
{
    view = v;
    centreImage = ilImageRef(marker);
    outline = centre = nullptr;
}

void WarpFrame::setCorners(const Vec3f& lt, const Vec3f& lb, const Vec3f& rb, const Vec3f& rt)
{
    if (samePoint(lt, leftTop) && samePoint(lb, leftBottom) && samePoint(rb, rightBottom) && samePoint(rt, rightTop))
        return;
    leftTop = lt;
    leftBottom = lb;
    rightBottom = rb;
    rightTop = rt;
    dirty = true;
}

// Fills the corners in the order left top, left bottom, right bottom, right top, which the callers
// rely on by index. z is set to 0, so that samePoint in isNearSegment compares x and y alone.
void WarpFrame::cornersInView(Vec3f out[4]) const
{
    const Vec3f* in[4] = {&leftTop, &leftBottom, &rightBottom, &rightTop};
    for (int i = 0; i < 4; ++i) {
        out[i] = Vec3f(in[i]->x, in[i]->y, 0);
        imageToView(out[i].x, out[i].y);
    }
}

ilTile WarpFrame::boundingRect(bool toView) const
{
    Vec3f c[4] = {leftTop, leftBottom, rightBottom, rightTop};
    if (toView)
        cornersInView(c);
    return roundedBoundsOf(c);
}

// The index counts left, top, right, bottom, and others are ignored. The state itself is not
// checked: a value other than 0, 1 or 2 is drawn in the normal colour but with the highlighted
// spacing and no white companion.
void WarpFrame::setEdgeState(int index, int state)
{
    if (index < 0 || index > 3)
        return;
    if (edgeStates[index] != state)
        dirty = true;
    edgeStates[index] = state;
}

// update does not redraw a hidden outline that already has a picture. Raising `dirty` here makes
// the next update draw the corners as they are by then.
void WarpFrame::setOutlineVisible(bool on)
{
    if (on != outlineVisible)
        dirty = true;
    outlineVisible = on;
}

void WarpFrame::setCentreVisible(bool on)
{
    if (on != centreVisible)
        dirty = true;
    centreVisible = on;
}

kyColorRGBA WarpFrame::edgeColour(int state)
{
    if (state == 1)
        return kyColorRGBA(0.4f, 0.6f, 0.6f, 1.0f);
    if (state == 2)
        return kyColorRGBA(0.5f, 0.7f, 0.7f, 1.0f);
    return kyColorRGBA(0.1f, 0.1f, 0.1f, 1.0f);
}

void WarpFrame::drawOutline()
{
    int width = 0, height = 0;
    guideViewSize(width, height);
    GuidePictureScope scope(picture, width, height);
    if (!scope.ready())
        return;
    Vec3f c[4];
    cornersInView(c);
    const Vec3f &lt = c[0], &lb = c[1], &rb = c[2], &rt = c[3];
    // The sides run left, bottom, right, top, while the states are stored left, top, right,
    // bottom; hence the indices 0, 3, 2, 1. In an upright quad each offset shifts the white stroke
    // along its edge, not across it.
    struct Side {
        int state;
        Vec3f from, to, offset;
    } sides[4] = {
        {edgeStates[0], lt, lb, Vec3f(0, 1.5f, 0)},
        {edgeStates[3], lb, rb, Vec3f(1.5f, 0, 0)},
        {edgeStates[2], rb, rt, Vec3f(0, 1.5f, 0)},
        {edgeStates[1], rt, lt, Vec3f(1.5f, 0, 0)},
    };
    GuideStrokeStyle normal;
    normal.spacing = 8.0f;
    normal.radius = 1.75f;
    normal.opacity = 0.55f;
    GuideStrokeStyle highlighted = normal;
    highlighted.spacing = 1.0f;
    for (const Side& side : sides) {
        GuideStrokeStyle style = side.state == 0 ? normal : highlighted;
        style.colour = edgeColour(side.state);
        const float xy[4] = {side.from.x, side.from.y, side.to.x, side.to.y};
        scope.stroke(xy, 2, style);
    }
    // A white companion beside every edge that is not highlighted.
    GuideStrokeStyle white = normal;
    white.colour = kyColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    for (const Side& side : sides) {
        if (side.state != 0)
            continue;
        const float xy[4] = {side.from.x + side.offset.x, side.from.y + side.offset.y, side.to.x + side.offset.x,
                             side.to.y + side.offset.y};
        scope.stroke(xy, 2, white);
    }
    scope.finish();
}

void WarpFrame::update(bool force)
{
    if (!view)
        return;
    // A missing picture is tried again even when nothing has changed.
    if (!dirty && !force && picture.image())
        return;
    // Read before anything is added, since it chooses between making the item and adjusting the
    // existing one.
    const bool first = outline == nullptr;
    if (outlineVisible || !picture.image())
        drawOutline();
    if (first) {
        if (picture.image()) {
            outline = view->addOverlayImage(picture.image(), 0, 0, force, 1.0f, true);
            if (outline) {
                // Zero stands for not yet chosen. The first item's z is kept beyond
                // removeOverlays, so an outline added later returns to the same level.
                if (outlineZ == 0)
                    outlineZ = outline->z;
                view->setOverlayItemZ(outline, outlineZ, force);
            }
        }
        refreshBox = ilTile(0, 0, 0, 0, 0, 0);
    } else {
        const ilTile r = boundingRect(true);
        if (r.nx > 0 && r.ny > 0) {
            // The item's old bounds must be joined in before they are replaced below, or the area
            // the outline has left would be missing from the refresh box.
            refreshBox = ilTile::unite(r, outline->bounds());
            // Only the quad's box of the view-sized picture is drawn.
            view->setOverlayItemBounds(outline, r, force);
        }
    }
    // Hiding works through opacity, so the item stays in the view and keeps its z.
    if (outline)
        view->setOverlayItemOpacity(outline, outlineVisible ? 1.0f : 0.0f, force);
    if (centreImage) {
        int width = 0, height = 0;
        guideViewSize(width, height);
        // The marker sits at the middle of the view, not of the quad. A view 801 wide and a marker
        // 33 wide give 401 - 16 = 385.
        const int x = int(float(width) / 2.0f + 0.5f) - centreImage->getXsize() / 2;
        const int y = int(float(height) / 2.0f + 0.5f) - centreImage->getYsize() / 2;
        if (!centre) {
            centre = view->addOverlayImage(centreImage.get(), x, y, force, 1.0f, true);
            // Derived from outlineZ, so the outline has to be added before the marker.
            if (centreZ == 0)
                centreZ = overlayZAbove(outlineZ, kCentreAboveOutline);
            view->setOverlayItemZ(centre, centreZ, force);
        } else {
            view->moveOverlayItem(centre, x, y, force);
        }
        view->setOverlayItemOpacity(centre, centreVisible ? 1.0f : 0.0f, force);
    }
    dirty = false;
}

// Near a corner two edges can match, and the first in the table wins. `type` is left untouched
// when the result is false.
bool WarpFrame::hitEdge(float x, float y, int& type) const
{
    Vec3f c[4];
    cornersInView(c);
    const Vec3f &lt = c[0], &lb = c[1], &rb = c[2], &rt = c[3];
    const struct {
        const Vec3f &a, &b;
        int type;
    } edges[4] = {{lt, lb, LeftEdge}, {lb, rb, BottomEdge}, {rb, rt, RightEdge}, {rt, lt, TopEdge}};
    for (const auto& edge : edges)
        if (isNearSegment(x, y, edge.a, edge.b)) {
            type = edge.type;
            return true;
        }
    return false;
}

bool WarpFrame::contains(float x, float y) const
{
    Vec3f c[4];
    cornersInView(c);
    return quadContains(c, x, y);
}

// Also runs from the destructor, so forgetView must be called if the view goes first; the pointers
// are then just cleared. The items are removed before the picture they show is dropped.
void WarpFrame::removeOverlays()
{
    if (view) {
        if (outline)
            view->removeOverlayItem(&outline, false, true);
        if (centre)
            view->removeOverlayItem(&centre, false, true);
    }
    outline = centre = nullptr;
    picture.drop();
}
