/*
 * Turns one press, drag and release into a two-point stroke. The press sets strokeOrigin, drags
 * move the strokeEnd that shapePoints() reports, and the release fixes releasePoint, which
 * commitLine() paints before the other points are zeroed.
 */
#include "tools/shapes/line_tool.h"

#include "canvas/controller/sketch_view_controller.h"
#include "tools/shapes/shape_geometry.h"
#include "tools/shapes/shape_strokes.h"

using namespace shape_strokes;

bool ZnLineTool::activate()
{
    beginShapeTool(*this);
    return true;
}

bool ZnLineTool::deactivate()
{
    endShapeTool(*this);
    return true;
}

float* ZnLineTool::shapePoints(int* count, bool* closed)
{
    *count = 2;
    *closed = false;
    // Allocated with new[] on each call; the caller has to delete[] it.
    return new float[4]{strokeOrigin[0], strokeOrigin[1], strokeEnd[0], strokeEnd[1]};
}

void ZnLineTool::onPenPressed(const ZnPenEvent& event)
{
    if (!pressAllowed(*this, event))
        return;
    startShapeAt(*this, event);
}

void ZnLineTool::onPenDragged(const ZnPenEvent& event)
{
    if (!layerPaintable() || stackInProxy() || !movedAPixel(*this, event))
        return;
    // Needs the old strokeEnd, so it comes before the constraint overwrites it.
    redrawDirtyRect(spanBox(strokeOrigin, strokeEnd));
    constrainToAxis(event, strokeOrigin, strokeEnd);
}

void ZnLineTool::onPenReleased(const ZnPenEvent& event)
{
    if (!layerPaintable() || !busy)
        return;
    // Shift is read again here, so its state at release decides the painted end.
    constrainToAxis(event, strokeOrigin, releasePoint);
    commitLine();
    strokeOrigin[0] = strokeOrigin[1] = strokeEnd[0] = strokeEnd[1] = 0.0f;
    redrawWholeView();
    busy = false;
}

void ZnLineTool::commitLine()
{
    const float points[4] = {strokeOrigin[0], strokeOrigin[1], releasePoint[0], releasePoint[1]};
    paintStroke(points, 2, Samples::kEach);
}
