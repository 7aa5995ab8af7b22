#pragma once
// ZnOvalTool: press, drag and release draw an axis-aligned ellipse centred
// on the press point through the last dragged point; Shift alone makes it a
// circle. With symmetry on, the painted ellipse starts at its first point
// on the press point's side of the mirror line inside the canvas, so the
// mirrored copy joins it there. Runs beside the brush while engaged.
#include "tools/core/tool.h"
#include "tools/shapes/shape_tool.h"

class ZnPenEvent;

class ZnOvalTool : public ZnTool, public ZnShapeTool {
public:
    explicit ZnOvalTool(ZnSketchToolManager* manager) : ZnTool(manager) {}

    bool activate() override;
    bool deactivate() override;
    int id() const override { return 19; }
    kyString::CString typeName() const override { return "OvalTool"; }
    bool isStrokeShapeMode() const override { return true; }
    // The ellipse through strokeEnd, 181 points 2 degrees apart (the last
    // equal to the first); none when it has no width or height, or when a
    // start search finds no point inside its bounds.
    float* shapePoints(int* count, bool* closed) override;

    void onPenPressed(const ZnPenEvent& event);
    void onPenDragged(const ZnPenEvent& event);
    void onPenReleased(const ZnPenEvent& event);
    void onPenHovered(const ZnPenEvent&) {}
    virtual void commitPoints(const float* points, int count, bool onVisibleCanvas);

    // The start search's bounds (layer pixels) and switch.
    int yMin = 0, yMax = 0, xMin = 0, xMax = 0;
    bool searchStart = false;

private:
    void clearSearch();
    void prepareStartSearch();
};
