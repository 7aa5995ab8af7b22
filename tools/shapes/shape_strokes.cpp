/*
 * Holds the steps the shape tools share, from accepting a press to painting the finished points. A
 * tool asks pressAllowed(), filters its drags through movedAPixel() and ends by handing its points
 * to paintStroke() or paintOnCanvas(). The pen points and the busy flag live in the tool passed
 * in, while layer, proxy and stroke settings are reached through the one PaintManager.
 */
#include "tools/shapes/shape_strokes.h"

#include "brushes/apply/brush_application.h"
#include "canvas/controller/sketch_view_controller.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_parms.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/tool_ids.h"
#include "windows/records/pen_event.h"

#include <algorithm>
#include <cmath>

using paintcore::PaintManager;

namespace shape_strokes {
namespace {

constexpr int kCurrent = PaintManager::kCurrentStack;
constexpr int kSmudge = 2;

PaintManager& paint() { return PaintManager::Instance(); }

}  // namespace

bool layerPaintable()
{
    return !paint().IsLayerLocked(kCurrent, kCurrent) && paint().IsLayerVisible(kCurrent, kCurrent);
}

bool stackInProxy() { return paint().IsInProxy(kCurrent); }

void leaveProxy()
{
    if (stackInProxy())
        paint().ExitProxy(kCurrent);
}

bool pressAllowed(ZnTool& tool, const ZnPenEvent& event)
{
    const ZnBrush::Surroundings& around = ZnBrush::surroundings();
    // The brush-resize pad and the colour pad both answer here.
    if (around.padTakesPress && around.padTakesPress(event.scaledX(), event.scaledY()))
        return false;
    // The refusals come before leaveProxy(), so a refused press does not end the proxy.
    if (tool.manager->isTemporaryTool(kBrushResizeToolId) || !layerPaintable())
        return false;
    leaveProxy();
    return true;
}

// An accepted pen move becomes the new reference point, so callers test this after their other
// conditions. Small steps add up: of two 0.6 pixel moves in one direction the first is refused,
// and the second, now 1.2 from the reference, passes. Events from other sources pass and leave
// lastPenPoint alone.
bool movedAPixel(ZnTool& tool, const ZnPenEvent& event)
{
    if (event.source() != ZnPenEvent::kPen)
        return true;
    const float x = event.scaledX(), y = event.scaledY();
    if (std::fabs(x - tool.lastPenPoint[0]) < 1.0f && std::fabs(y - tool.lastPenPoint[1]) < 1.0f)
        return false;
    tool.lastPenPoint[0] = x;
    tool.lastPenPoint[1] = y;
    return true;
}

void disconnectPen(ZnTool* tool)
{
    ZnSketchToolManager* tools = tool->managerAsSketchToolManager();
    for (kyRTB::Signal* signal : {&tools->penPressed, &tools->penReleased, &tools->penDragged, &tools->penHovered})
        signal->disconnectObject(tool);
    tool->setConnected(false);
}

void resetStrokeState(ZnTool& tool)
{
    for (float* point : {tool.strokeOrigin, tool.strokeEnd, tool.releasePoint})
        point[0] = point[1] = 0.0f;
}

void endShapeTool(ZnTool& tool)
{
    disconnectPen(&tool);
    tool.clearEngaged();
    ZnShapeTool::clearActiveShape();
    tool.highlightInToolUI(false);
}

void startShapeAt(ZnTool& tool, const ZnPenEvent& event)
{
    // With the points equal the shape begins without size, and the first drag is measured from
    // here.
    for (float* point : {tool.strokeOrigin, tool.strokeEnd, tool.lastPenPoint}) {
        point[0] = event.scaledX();
        point[1] = event.scaledY();
    }
    tool.busy = true;
}

ilTile spanBox(const float a[2], const float b[2])
{
    // Takes the corners in any order: (10, 20) and (4, 50) give origin (4, 20) and size 6 by 30.
    return ilTile(int(std::min(a[0], b[0])), int(std::min(a[1], b[1])), 0, int(std::fabs(b[0] - a[0])),
                  int(std::fabs(b[1] - a[1])), 1);
}

void redrawWholeView()
{
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->redraw();
}

void paintStroke(const float* points, int count, Samples samples)
{
    if (!points || count <= 0)
        return;
    const kyBrushPresetParameters& brush = currentBrushParameters();
    PaintManager& manager = paint();
    // Straight segments between the given points, not the brush's smoothing.
    paintcore::StrokeParms stroke = *manager.GetStrokeParms();
    // Changes a copy, which has to be set before the stroke begins.
    stroke.interpolator = paintcore::StrokeParms::kStraight;
    manager.SetStrokeMode(0);
    manager.SetStrokeParms(stroke);
    // Paired with ClearStrokePending() at the end; an early return in between would leave the
    // stroke open and marked.
    manager.MarkStrokePending();
    manager.BeginStroke();
    if (manager.GetStrokeParms()->stampBlendStyle == kSmudge) {
        // A smudging brush pushes along what lies under the first point.
        const float size = (brush.paint.maxRadius + 1.0f) * 2.0f + 2.0f;
        // A radius of 10 gives a size of 24. If no patch comes back, the paint texture is not set.
        ilImageRef patch;
        manager.CopyLayerPatch(patch, points[0], points[1], size, 0, 1.0f, kCurrent);
        if (patch)
            manager.SetPaintTexture(patch.get(), kCurrent);
    }
    const float radius = brush.paint.maxRadius, opacity = brush.paint.maxOpacity;
    const float squish = brush.paint.squish, angle = brush.paint.angle;
    // kAll passes the whole array in one call, while kEach makes one StrokeTo() per point with the
    // same brush values.
    if (samples == Samples::kAll)
        manager.StrokeToPoints(points, count, radius, opacity, squish, angle);
    else
        for (int i = 0; i < count; ++i)
            manager.StrokeTo(points[2 * i], points[2 * i + 1], radius, opacity, squish, angle);
    manager.EndStroke();
    manager.ClearStrokePending();
}

void paintOnCanvas(const float* points, int count, Samples samples, bool onVisibleCanvas)
{
    if (onVisibleCanvas) {
        paintStroke(points, count, samples);
        return;
    }
    // Part of the shape lies off the visible canvas: the stroke is painted
    // without showing it piecemeal, and its box is redrawn afterwards.
    PaintManager& manager = paint();
    // Both flags are saved so that the stack gets its earlier display state back, whatever it was,
    // once the stroke is done.
    const std::uint8_t present = manager.GetStackPresentFlag(kCurrent);
    const std::uint8_t compose = manager.GetStackComposeFlag(kCurrent);
    manager.SetStackDisplayFlags(kCurrent, 0, 0);
    paintStroke(points, count, samples);
    manager.SetStackDisplayFlags(kCurrent, present, compose);
}

}  // namespace shape_strokes
