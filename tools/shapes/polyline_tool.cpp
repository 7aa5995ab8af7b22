/*
 * Collects vertices over several clicks and paints them as one stroke when a double click or
 * finishIfOpen() ends the shape. m_vertices outlives each press and release, and busy stays set
 * between clicks until finish() or a new activate() clears it. Dragging and hovering move
 * strokeEnd, the free end that shapePoints() appends.
 */
#include "tools/shapes/polyline_tool.h"

#include "tools/shapes/shape_geometry.h"
#include "tools/shapes/shape_strokes.h"
#include "windows/records/pen_event.h"

#include <cmath>

using namespace shape_strokes;

namespace {
constexpr double kDoubleClickSeconds = 0.4;
constexpr float kDoubleClickPixels = 10.0f;
}  // namespace

bool ZnPolylineTool::activate()
{
    beginShapeTool(*this);
    m_vertices.clear();
    doubleClick = false;
    busy = false;
    m_lastPressTime = currentTime();
    return true;
}

bool ZnPolylineTool::deactivate()
{
    // Read before the vertices are cleared, since it decides whether the view needs a redraw.
    const bool hadPoints = hasPoints();
    endShapeTool(*this);
    m_vertices.clear();
    if (hadPoints)
        redrawWholeView();
    return true;
}

float* ZnPolylineTool::shapePoints(int* count, bool* closed)
{
    *closed = false;
    *count = 0;
    if (m_vertices.empty())
        return nullptr;
    // Counts floats, not vertices: 4 stored floats make a 6-float array and a count of 3 points.
    const std::size_t n = m_vertices.size();
    float* points = new float[n + 2];
    for (std::size_t i = 0; i < n; ++i)
        points[i] = m_vertices[i];
    points[n] = strokeEnd[0];
    points[n + 1] = strokeEnd[1];
    *count = int(n / 2 + 1);
    return points;
}

void ZnPolylineTool::onPenPressed(const ZnPenEvent& event)
{
    if (!pressAllowed(*this, event))
        return;
    const double now = currentTime();
    doubleClick = false;
    // More than two floats means at least two stored vertices. With the last one at (100, 100), a
    // press at (106, 103) 0.3 s after the previous press finishes the polyline, while one at (112,
    // 100) adds a vertex.
    if (m_vertices.size() > 2) {
        doubleClick = std::fabs(now - m_lastPressTime) < kDoubleClickSeconds;
        if (doubleClick) {
            const float lastX = m_vertices[m_vertices.size() - 2], lastY = m_vertices.back();
            doubleClick = std::fabs(event.scaledX() - lastX) < kDoubleClickPixels &&
                          std::fabs(event.scaledY() - lastY) < kDoubleClickPixels;
        }
    }
    if (doubleClick) {
        finish();
    } else {
        float vertex[2];
        constrainToAxis(event, strokeOrigin, vertex);
        m_vertices.push_back(vertex[0]);
        m_vertices.push_back(vertex[1]);
        // The new vertex becomes the anchor of the next segment and of its Shift constraint.
        for (float* point : {strokeOrigin, strokeEnd, lastPenPoint}) {
            point[0] = vertex[0];
            point[1] = vertex[1];
        }
        busy = true;
    }
    m_lastPressTime = now;
}

void ZnPolylineTool::followPen(const ZnPenEvent& event)
{
    if (!movedAPixel(*this, event))
        return;
    redrawDirtyRect(spanBox(strokeOrigin, strokeEnd));
    constrainToAxis(event, strokeOrigin, strokeEnd);
}

void ZnPolylineTool::onPenDragged(const ZnPenEvent& event)
{
    if (stackInProxy() || m_vertices.empty() || !busy)
        return;
    followPen(event);
}

void ZnPolylineTool::onPenHovered(const ZnPenEvent& event)
{
    if (!m_vertices.empty())
        followPen(event);
}

void ZnPolylineTool::onPenReleased(const ZnPenEvent&)
{
    // After a finishing press busy is already false, so its release adds nothing.
    if (!layerPaintable() || !busy)
        return;
    if (!doubleClick) {
        // The vertex once more, so that after the first click a double
        // click finds two and can finish.
        m_vertices.push_back(strokeOrigin[0]);
        m_vertices.push_back(strokeOrigin[1]);
    }
    redrawWholeView();
}

void ZnPolylineTool::commitPolyline() { paintStroke(m_vertices.data(), int(m_vertices.size() / 2), Samples::kEach); }

void ZnPolylineTool::finish()
{
    // Paints straight from m_vertices, so the clear has to wait.
    commitPolyline();
    m_vertices.clear();
    redrawWholeView();
    busy = false;
}

void ZnPolylineTool::finishIfOpen()
{
    if (hasPoints())
        finish();
}

void ZnPolylineTool::restart()
{
    deactivate();
    activate();
}
