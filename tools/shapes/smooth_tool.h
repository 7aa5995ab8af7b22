#pragma once
// ZnSmoothTool: no gesture of its own; while engaged the brush paints its
// strokes with steady stroke (steadyStrokeActive, read at each stroke start).
#include "tools/core/tool.h"

class ZnSmoothTool : public ZnTool {
public:
    explicit ZnSmoothTool(ZnSketchToolManager* manager) : ZnTool(manager) {}

    bool activate() override;
    bool deactivate() override;
    int id() const override { return 24; }
    kyString::CString typeName() const override { return "SmoothTool"; }
    bool isStrokeShapeMode() const override { return true; }

    // The program's steady-stroke switch; false at start.
    static bool& steadyStrokeActive();
};
