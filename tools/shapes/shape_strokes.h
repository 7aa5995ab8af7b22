#pragma once
// The pieces the shape tools' pen handlers and painting share: the press
// guard, the pen's one-pixel filter, the layer and proxy tests, connecting
// the four pen handlers, and painting a shape as one ordinary stroke of the
// current brush (one undo step, like any brush stroke).
#include "paintcore/memory/image/il_tile.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool.h"
#include "tools/shapes/shape_tool.h"

class ZnPenEvent;

namespace shape_strokes {

// The current layer is unlocked and visible.
bool layerPaintable();
bool stackInProxy();
void leaveProxy();
// A press the shape may start with: not taken by a pad, the brush-resize
// tool not spring-loaded, the layer paintable. Leaves proxy mode when it
// answers yes.
bool pressAllowed(ZnTool& tool, const ZnPenEvent& event);
// False for a pen event less than a pixel from lastPenPoint on both axes;
// otherwise the event becomes lastPenPoint. Mouse events always pass.
bool movedAPixel(ZnTool& tool, const ZnPenEvent& event);

// Connects the four pen handlers once.
template <class Tool>
void connectPen(Tool* tool)
{
    if (tool->isConnected())
        return;
    ZnSketchToolManager* tools = tool->managerAsSketchToolManager();
    tools->penPressed.connect(kyRTB::bind(tool, &Tool::onPenPressed), tool->connections);
    tools->penReleased.connect(kyRTB::bind(tool, &Tool::onPenReleased), tool->connections);
    tools->penDragged.connect(kyRTB::bind(tool, &Tool::onPenDragged), tool->connections);
    tools->penHovered.connect(kyRTB::bind(tool, &Tool::onPenHovered), tool->connections);
    tool->setConnected(true);
}
void disconnectPen(ZnTool* tool);

void resetStrokeState(ZnTool& tool);
// Activation of a shape tool: its points at (0, 0), its pen handlers
// connected, engaged, the active shape, out of proxy mode, highlighted.
template <class Tool>
void beginShapeTool(Tool& tool)
{
    resetStrokeState(tool);
    connectPen(&tool);
    tool.setEngaged();
    ZnShapeTool::makeActiveShape(&tool);
    leaveProxy();
    tool.highlightInToolUI(true);
}
// Deactivation: the reverse.
void endShapeTool(ZnTool& tool);
// A press starts a shape at the event: origin, end and lastPenPoint there.
void startShapeAt(ZnTool& tool, const ZnPenEvent& event);
// The box two points span (whole pixels, truncated).
ilTile spanBox(const float a[2], const float b[2]);
void redrawWholeView();

// How the samples reach the paint core: one StrokeTo per point, or the
// points in one StrokeToPoints.
enum class Samples { kEach, kAll };
// One stroke through the points (view pixels) with the current brush.
void paintStroke(const float* points, int count, Samples samples);
// Paints as paintStroke; when the points are not all on the visible canvas
// (arePointsOnVisibleCanvas answered no) the stack's display flags are off
// meanwhile.
void paintOnCanvas(const float* points, int count, Samples samples, bool onVisibleCanvas);

}  // namespace shape_strokes
