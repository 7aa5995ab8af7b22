#pragma once
// ZnLineTool: press, drag and release draw a straight line from the press
// point to the release point with the current brush; Shift holds it
// horizontal or vertical. Runs beside the brush while engaged.
#include "tools/core/tool.h"
#include "tools/shapes/shape_tool.h"

class ZnPenEvent;

class ZnLineTool : public ZnTool, public ZnShapeTool {
public:
    explicit ZnLineTool(ZnSketchToolManager* manager) : ZnTool(manager) {}

    bool activate() override;
    bool deactivate() override;
    int id() const override { return 17; }
    kyString::CString typeName() const override { return "LineTool"; }
    bool isStrokeShapeMode() const override { return true; }
    float* shapePoints(int* count, bool* closed) override;

    void onPenPressed(const ZnPenEvent& event);
    void onPenDragged(const ZnPenEvent& event);
    void onPenReleased(const ZnPenEvent& event);
    void onPenHovered(const ZnPenEvent&) {}
    void commitLine();
};
