#pragma once
// ZnRectangleTool: press, drag and release draw an axis-aligned rectangle
// with opposite corners at the press and release points; Shift alone makes
// it a square. Runs beside the brush while engaged.
#include "tools/core/tool.h"
#include "tools/shapes/shape_tool.h"

class ZnPenEvent;

class ZnRectangleTool : public ZnTool, public ZnShapeTool {
public:
    explicit ZnRectangleTool(ZnSketchToolManager* manager) : ZnTool(manager) {}

    bool activate() override;
    bool deactivate() override;
    int id() const override { return 18; }
    kyString::CString typeName() const override { return "RectangleTool"; }
    bool isStrokeShapeMode() const override { return true; }
    float* shapePoints(int* count, bool* closed) override;

    void onPenPressed(const ZnPenEvent& event);
    void onPenDragged(const ZnPenEvent& event);
    void onPenReleased(const ZnPenEvent& event);
    void onPenHovered(const ZnPenEvent&) {}
    // The closed outline from strokeOrigin to releasePoint, five x, y pairs.
    void corners(float out[10]) const;
    void commitRectangle(const float corners[10], bool onVisibleCanvas);
};
