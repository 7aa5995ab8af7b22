/*
 * Snaps pen points to an axis, redraws the box around a set of points and decides whether points
 * lie on the visible canvas. That last test clips the canvas outline to the view, clips it once
 * more in a turned frame when the view is rotated, and checks each point against the polygon left
 * over. No state is kept here: view, canvas and tool manager are looked up on each call.
 */
#include "tools/shapes/shape_geometry.h"

#include "canvas/controller/sketch_view_controller.h"
#include "paintcore/layers/view_transform.h"
#include "paintcore/manager/paint_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/selection/affine_2d.h"
#include "tools/shapes/rect_clipper.h"
#include "windows/records/pen_event.h"

#include <algorithm>
#include <cmath>

using paintcore::PaintManager;

namespace {

constexpr int kCurrent = PaintManager::kCurrentStack;

void mapAll(const tools::Affine2D& map, ShapePoints& points)
{
    for (ilPointF& p : points)
        map.transformPoint(&p.x, &p.y);
}

// The frame whose origin is o and whose axes point from o towards a and b;
// false when either axis has no length.
bool frameTowards(const ilPointF& o, const ilPointF& a, const ilPointF& b, tools::Affine2D& frame)
{
    float ux = a.x - o.x, uy = a.y - o.y, vx = b.x - o.x, vy = b.y - o.y;
    const float lu = std::sqrt(ux * ux + uy * uy), lv = std::sqrt(vx * vx + vy * vy);
    if (lu == 0.0f || lv == 0.0f)
        return false;
    ux /= lu;
    uy /= lu;
    vx /= lv;
    vy /= lv;
    // The columns are the two unit axes and the origin, so lengths along each axis are kept.
    frame.set(0, 0, ux);
    frame.set(0, 1, vx);
    frame.set(0, 2, o.x);
    frame.set(1, 0, uy);
    frame.set(1, 1, vy);
    frame.set(1, 2, o.y);
    return true;
}

bool invert(const tools::Affine2D& m, tools::Affine2D& inverse)
{
    const float a = m.get(0, 0), b = m.get(0, 1), tx = m.get(0, 2);
    const float c = m.get(1, 0), d = m.get(1, 1), ty = m.get(1, 2);
    const float det = a * d - b * c;
    if (det == 0.0f)
        return false;
    inverse.set(0, 0, d / det);
    inverse.set(0, 1, -b / det);
    inverse.set(1, 0, -c / det);
    inverse.set(1, 1, a / det);
    // The translation reads the inverse entries set above, so it has to come last. A scale of 2
    // with tx = 6 inverts to a scale of 0.5 with a shift of -3.
    inverse.set(0, 2, -(inverse.get(0, 0) * tx + inverse.get(0, 1) * ty));
    inverse.set(1, 2, -(inverse.get(1, 0) * tx + inverse.get(1, 1) * ty));
    return true;
}

}  // namespace

bool isMoreHorizontal(const ZnPenEvent& event, const float previous[2])
{
    return std::fabs(event.scaledY() - previous[1]) < std::fabs(event.scaledX() - previous[0]);
}

void constrainToAxis(const ZnPenEvent& event, const float previous[2], float out[2])
{
    out[0] = event.scaledX();
    out[1] = event.scaledY();
    // Tests just the Shift bit, so other modifiers held with it do not matter. From previous (10,
    // 10), an event at (30, 15) is 20 away in x and 5 in y, so it becomes (30, 10).
    if ((event.modifiers() & 1) == 0)
        return;
    if (isMoreHorizontal(event, previous))
        out[1] = previous[1];
    else
        out[0] = previous[0];
}

void redrawPointBounds(const float* points, int count)
{
    if (!ZnSketchViewController::current() || !points || count <= 0 || !ZnSketchToolManager::exists())
        return;
    float minX = points[0], maxX = points[0], minY = points[1], maxY = points[1];
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[2 * i]);
        maxX = std::max(maxX, points[2 * i]);
        minY = std::min(minY, points[2 * i + 1]);
        maxY = std::max(maxY, points[2 * i + 1]);
    }
    // The extra 1 keeps the far edge inside the box: x from 10 to 20 gives a width of 11, and a
    // level line still gets a height of 1.
    const ilTile box(int(minX), int(minY), 0, int(maxX - minX + 1.0f), int(maxY - minY + 1.0f), 1);
    ZnSketchToolManager* tools = ZnSketchToolManager::instance();
    if (tools->redrawViewBox)
        tools->redrawViewBox(box);
}

bool arePointsOnVisibleCanvas(const float* points, int count)
{
    ZnSketchViewController* view = ZnSketchViewController::current();
    if (!points || count <= 0 || !view)
        return false;
    const ShapeRect viewRect{0.0f, 0.0f, float(view->viewWidth()), float(view->viewHeight())};
    PaintManager& paint = PaintManager::Instance();
    const paintcore::ViewTransform* transform = paint.GetViewTransform(kCurrent);
    if (!transform)
        return false;
    int cx = 0, cy = 0, width = 0, height = 0;
    paint.GetCanvasSize(&cx, &cy, &width, &height, kCurrent);
    ShapePoints canvas{{0.0f, 0.0f}, {float(width), 0.0f}, {float(width), float(height)}, {0.0f, float(height)}};
    // The corners go into view coordinates, the space of the points tested below. A turned canvas
    // is no upright rectangle there, hence the polygon.
    for (ilPointF& p : canvas)
        transform->ImageToView(&p.x, &p.y, 0, false);
    ShapePoints visible;
    RectClipper(viewRect).clipPolygonToRect(canvas, visible);
    if (visible.empty())
        return false;
    // Turns three view corners back by the rotation alone and makes a frame of them. The visible
    // polygon is clipped again in that frame and mapped back, so the final test still runs in view
    // coordinates. If the frame cannot be built or inverted, the first clip stands.
    if (transform->rotation != 0.0f) {
        paintcore::ViewTransform turn;
        turn.centerX = transform->centerX;
        turn.centerY = transform->centerY;
        turn.rotation = transform->rotation;
        turn.Update();
        ilPointF o{0.0f, 0.0f}, a{viewRect.width, 0.0f}, b{0.0f, viewRect.height};
        for (ilPointF* p : {&o, &a, &b})
            turn.ViewToImage(&p->x, &p->y, 0, false);
        tools::Affine2D frame, back;
        if (frameTowards(o, a, b, frame) && invert(frame, back)) {
            mapAll(frame, visible);
            ShapePoints again;
            RectClipper(viewRect).clipPolygonToRect(visible, again);
            if (again.empty())
                return false;
            mapAll(back, again);
            visible = again;
        }
    }
    for (int i = 0; i < count; ++i)
        if (!isPointInPolygon(visible, ilPointF{points[2 * i], points[2 * i + 1]}))
            return false;
    return true;
}
