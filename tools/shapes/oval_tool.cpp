/*
 * Builds an ellipse as a ring of points around the press point and paints it as one stroke on
 * release. Drags update strokeEnd, from which shapePoints() derives both radii; the release then
 * runs prepareStartSearch(), shapePoints() and commitPoints() in that order. With mirroring on,
 * the search bounds kept in the object let shapePoints() pick another starting angle, and they are
 * cleared once the stroke is done.
 */
#include "tools/shapes/oval_tool.h"

#include "paintcore/manager/paint_manager.h"
#include "paintcore/ops/stroke_canvas.h"
#include "tools/shapes/shape_geometry.h"
#include "tools/shapes/shape_strokes.h"
#include "windows/records/pen_event.h"

#include <algorithm>
#include <cmath>

using namespace shape_strokes;
using paintcore::PaintManager;

namespace {

constexpr int kCurrent = PaintManager::kCurrentStack;
constexpr int kShiftAlone = 1;
constexpr int kPointCount = 181;  // 0..360 degrees in steps of 2
constexpr double kPi = 3.14159265358979323846;

// Reflects e through s, giving the opposite corner of the bounding box: s (100, 100) and e (130,
// 120) give m (70, 80).
void mirrored(const float s[2], const float e[2], float m[2])
{
    m[0] = 2.0f * s[0] - e[0];
    m[1] = 2.0f * s[1] - e[1];
}

}  // namespace

void ZnOvalTool::clearSearch()
{
    yMin = yMax = xMin = xMax = 0;
    searchStart = false;
}

bool ZnOvalTool::activate()
{
    clearSearch();
    beginShapeTool(*this);
    return true;
}

bool ZnOvalTool::deactivate()
{
    endShapeTool(*this);
    return true;
}

float* ZnOvalTool::shapePoints(int* count, bool* closed)
{
    *count = 0;
    *closed = true;
    const float* s = strokeOrigin;
    const float* e = strokeEnd;
    if (std::fabs(s[0] - e[0]) < 1e-6f || std::fabs(s[1] - e[1]) < 1e-6f)
        return nullptr;
    float m[2];
    mirrored(s, e, m);
    // Corners (70, 80) and (130, 120) give radii 30 and 20 and the centre (100, 100), the press
    // point again.
    const float rx = std::fabs(e[0] - m[0]) / 2.0f, ry = std::fabs(e[1] - m[1]) / 2.0f;
    const float cx = std::min(m[0], e[0]) + rx, cy = std::min(m[1], e[1]) + ry;
    float* points = new float[2 * kPointCount];
    PaintManager& paint = PaintManager::Instance();
    double start = 0.0;
    int n = 0;
    for (int step = 0; step < kPointCount; ++step) {
        const double t = start + double(step * 2) * kPi / 180.0;
        const float x = cx + rx * float(std::cos(t)), y = cy + ry * float(std::sin(t));
        // Nothing is written while searching, so n is still 0 when a point is accepted. If 90
        // degrees is the first angle inside, the loop restarts there and emits 181 points from 90
        // to 450 degrees. Clearing searchStart keeps it from restarting twice.
        if (searchStart) {
            float lx = x, ly = y;
            paint.ViewToLayer(&lx, &ly, kCurrent, kCurrent);
            if (!(float(xMin) < lx && lx < float(xMax) && float(yMin) < ly && ly < float(yMax)))
                continue;
            // The first point inside starts the whole ellipse.
            start = t;
            searchStart = false;
            step = -1;
            continue;
        }
        points[2 * n] = x;
        points[2 * n + 1] = y;
        ++n;
    }
    // Reached when the search rejected every angle.
    if (n == 0) {
        delete[] points;
        return nullptr;
    }
    *count = n;
    return points;
}

void ZnOvalTool::onPenPressed(const ZnPenEvent& event)
{
    if (pressAllowed(*this, event))
        startShapeAt(*this, event);
}

void ZnOvalTool::onPenDragged(const ZnPenEvent& event)
{
    if (!layerPaintable() || stackInProxy() || !movedAPixel(*this, event))
        return;
    float m[2];
    mirrored(strokeOrigin, strokeEnd, m);
    // The box spans the ellipse before this event, so strokeEnd changes only afterwards.
    redrawDirtyRect(spanBox(m, strokeEnd));
    strokeEnd[0] = event.scaledX();
    strokeEnd[1] = event.scaledY();
    if (event.modifiers() == kShiftAlone)
        constrainToSquare(strokeEnd[0], strokeEnd[1]);
}

void ZnOvalTool::prepareStartSearch()
{
    searchStart = false;
    const bool acrossVertical = paintcore::mirrorX != 0, acrossHorizontal = paintcore::mirrorY != 0;
    if (!acrossVertical && !acrossHorizontal)
        return;
    searchStart = true;
    PaintManager& paint = PaintManager::Instance();
    int x = 0, y = 0, width = 0, height = 0;
    paint.GetCanvasSize(&x, &y, &width, &height, kCurrent);
    float ox = 0.0f, oy = 0.0f;
    paint.GetLayerOffsetF(&ox, &oy, kCurrent, kCurrent);
    // Subtracting the layer offset puts the canvas bounds in layer pixels, the space shapePoints()
    // tests in.
    xMin = int(float(x) - ox);
    xMax = xMin + width;
    yMin = int(float(y) - oy);
    yMax = yMin + height;
    const int axisX = xMin + width / 2, axisY = yMin + height / 2;
    float sx = strokeOrigin[0], sy = strokeOrigin[1];
    paint.ViewToLayer(&sx, &sy, kCurrent, kCurrent);
    // Keeps the half that holds the press point. With mirrorX set, bounds of 0 to 1000 have their
    // axis at 500, and a press at 200 cuts xMax to 500; a press exactly on the axis takes the half
    // from 500 up.
    if (acrossHorizontal) {
        if (sy < float(axisY))
            yMax = axisY;
        else
            yMin = axisY;
    }
    if (acrossVertical) {
        if (sx < float(axisX))
            xMax = axisX;
        else
            xMin = axisX;
    }
}

void ZnOvalTool::commitPoints(const float* points, int count, bool onVisibleCanvas)
{
    if (count > 0)
        paintOnCanvas(points, count, Samples::kAll, onVisibleCanvas);
}

void ZnOvalTool::onPenReleased(const ZnPenEvent& event)
{
    if (!layerPaintable() || !busy)
        return;
    releasePoint[0] = event.scaledX();
    releasePoint[1] = event.scaledY();
    // Has to precede shapePoints(), which consumes the switch set here.
    prepareStartSearch();
    int count = 0;
    bool closed = true;
    float* points = shapePoints(&count, &closed);
    bool onCanvas = false;
    if (count > 0) {
        onCanvas = arePointsOnVisibleCanvas(points, count);
        if (onCanvas)
            busy = false;
        commitPoints(points, count, onCanvas);
    }
    resetStrokeState(*this);
    clearSearch();
    if (!onCanvas)
        redrawPointBounds(points, count);
    busy = false;
    delete[] points;
}
