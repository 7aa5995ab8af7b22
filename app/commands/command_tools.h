#pragma once
// The tool manager and the tools as the commands reach them.
#include <array>

// Tool numbers of the tool manager that the commands name.
enum ZnToolId {
    kToolNone = -1,
    kToolRectangleSelection = 2,
    kToolSecondSelection = 8,
    kToolSymmetry = 15,
    kToolCrop = 16,
    kToolLine = 17,
    kToolRectangle = 18,
    kToolOval = 19,
    kToolPolyline = 20,
};

// A selection's transform as (a, b, c, d, tx, ty); the identity is
// (1, 0, 0, 1, 0, 0).
using ZnAffine = std::array<double, 6>;

class ZnCommandTools {
public:
    virtual ~ZnCommandTools() = default;

    // The current tool commits a pending selection transform, crop, layer
    // transform or open polyline.
    virtual void finishPendingOperations() = 0;
    // The current tool finishes what it is doing (before a recording stops).
    virtual void finishCurrentOperation() = 0;
    virtual void suspendStrokeShapeMode() = 0;
    virtual void closeSymmetryAndGuides() = 0;
    virtual void afterUndo() = 0;
    virtual void afterRedo() = 0;

    virtual int currentToolId() const = 0;  // kToolNone without a tool
    virtual void setCurrentTool(int id) = 0;
    virtual bool toolExists(int id) const = 0;
    virtual bool isToolActive(int id) const = 0;
    virtual void activateTool(int id) = 0;
    // The symmetry tool redraws its axes for the canvas as it now is.
    virtual void refreshTool(int id) = 0;
    // A stroke-shape tool (line, rectangle, oval, polyline) ends its shape.
    virtual void finishShape(int id) = 0;

    // The selection tools (2 and 8).
    virtual bool hasSelection(int id) const = 0;
    virtual ZnAffine selectionTransform(int id) const = 0;
    virtual void paste(int id) = 0;
    virtual void selectAll(int id) = 0;
    virtual void cropToSelection(int id) = 0;

    // True while the brush editor captures a stamp from the canvas.
    virtual bool isBrushCaptureMode() const = 0;
};
