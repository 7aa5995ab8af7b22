#pragma once
// ZnPolylineTool: each press adds a vertex, a rubber band follows the pen
// from the last one, and a double click (within 0.4 s and 10 pixels of the
// last vertex) paints the open polyline. Shift holds each segment
// horizontal or vertical. Leaving the tool drops an unfinished polyline
// without painting it.
#include "tools/core/tool.h"
#include "tools/shapes/shape_tool.h"

#include <vector>

class ZnPenEvent;

class ZnPolylineTool : public ZnTool, public ZnShapeTool {
public:
    explicit ZnPolylineTool(ZnSketchToolManager* manager) : ZnTool(manager) {}

    bool activate() override;
    bool deactivate() override;
    int id() const override { return 20; }
    kyString::CString typeName() const override { return "PolylineTool"; }
    bool isStrokeShapeMode() const override { return true; }
    // Every vertex, then the rubber band's end; none without vertices.
    float* shapePoints(int* count, bool* closed) override;

    void onPenPressed(const ZnPenEvent& event);
    void onPenDragged(const ZnPenEvent& event);
    void onPenReleased(const ZnPenEvent& event);
    void onPenHovered(const ZnPenEvent& event);

    // An open polyline is dropped before a command, painted on Enter.
    void commitPendingOperation()
    {
        if (hasPoints())
            restart();
    }
    void endOpenShape() override { finishIfOpen(); }

    bool hasPoints() const { return !m_vertices.empty(); }
    // Paints the polyline and starts afresh.
    void finish();
    void finishIfOpen();
    // Deactivates and activates again, dropping an unfinished polyline.
    void restart();
    void commitPolyline();
    // x, y pairs; each vertex is stored twice (at its press and release).
    const std::vector<float>& vertices() const { return m_vertices; }

private:
    void followPen(const ZnPenEvent& event);

    std::vector<float> m_vertices;
    double m_lastPressTime = 0.0;
};
