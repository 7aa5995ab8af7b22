/*
 * Spans a rectangle between the press point and the pen and paints its closed outline as one
 * stroke. shapePoints() reports four corners ending at strokeEnd, while corners() repeats the
 * first as a fifth and ends at releasePoint, so the release must set that point before calling it.
 */
#include "tools/shapes/rectangle_tool.h"

#include "tools/shapes/shape_geometry.h"
#include "tools/shapes/shape_strokes.h"
#include "windows/records/pen_event.h"

using namespace shape_strokes;

namespace {
constexpr int kShiftAlone = 1;
}

bool ZnRectangleTool::activate()
{
    beginShapeTool(*this);
    return true;
}

bool ZnRectangleTool::deactivate()
{
    endShapeTool(*this);
    return true;
}

float* ZnRectangleTool::shapePoints(int* count, bool* closed)
{
    const float* s = strokeOrigin;
    const float* e = strokeEnd;
    *count = 4;
    *closed = true;
    // Walks round the rectangle: (1, 2) to (5, 7) gives (1, 2), (1, 7), (5, 7), (5, 2). The caller
    // must delete[] the array.
    return new float[8]{s[0], s[1], s[0], e[1], e[0], e[1], e[0], s[1]};
}

void ZnRectangleTool::onPenPressed(const ZnPenEvent& event)
{
    if (pressAllowed(*this, event))
        startShapeAt(*this, event);
}

void ZnRectangleTool::onPenDragged(const ZnPenEvent& event)
{
    if (!layerPaintable() || stackInProxy() || !movedAPixel(*this, event))
        return;
    // The box covers the rectangle as it stood before this event.
    redrawDirtyRect(spanBox(strokeOrigin, strokeEnd));
    strokeEnd[0] = event.scaledX();
    strokeEnd[1] = event.scaledY();
    // Shift with another modifier leaves the rectangle free.
    if (event.modifiers() == kShiftAlone)
        constrainToSquare(strokeEnd[0], strokeEnd[1]);
}

void ZnRectangleTool::corners(float out[10]) const
{
    const float* s = strokeOrigin;
    const float* r = releasePoint;
    const float points[10] = {s[0], s[1], s[0], r[1], r[0], r[1], r[0], s[1], s[0], s[1]};
    for (int i = 0; i < 10; ++i)
        out[i] = points[i];
}

void ZnRectangleTool::commitRectangle(const float points[10], bool onVisibleCanvas)
{
    paintOnCanvas(points, 5, Samples::kAll, onVisibleCanvas);
}

void ZnRectangleTool::onPenReleased(const ZnPenEvent& event)
{
    if (!layerPaintable() || !busy)
        return;
    releasePoint[0] = event.scaledX();
    releasePoint[1] = event.scaledY();
    // Shift is applied again because releasePoint comes fresh from the event, not from strokeEnd.
    if (event.modifiers() == kShiftAlone)
        constrainToSquare(releasePoint[0], releasePoint[1]);
    float outline[10];
    corners(outline);
    const bool onCanvas = arePointsOnVisibleCanvas(outline, 5);
    if (onCanvas)
        busy = false;
    commitRectangle(outline, onCanvas);
    // The outline is a local copy, so clearing the points does not affect the redraw below.
    resetStrokeState(*this);
    if (!onCanvas)
        redrawPointBounds(outline, 5);
    busy = false;
}
