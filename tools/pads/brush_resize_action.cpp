/*
 * Forwards the recorded pen events of a brush resize to the brush-resize tool, as start, move and
 * finish. Each hook looks the tool up afresh and does nothing to it when it cannot be found.
 */
#include "tools/pads/brush_resize_action.h"

#include "services/actions/action_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/pads/brush_resize_tool.h"

namespace {

// The brush-resize tool of the manager at the moment a hook runs.
ZnBrushResizeTool* resizeTool()
{
    // Asks first whether the manager exists, so there is no instance call without one; the cast
    // gives null for a tool of another type.
    if (!ZnSketchToolManager::exists())
        return nullptr;
    return dynamic_cast<ZnBrushResizeTool*>(ZnSketchToolManager::instance()->toolById(kBrushResizeToolId));
}

}  // namespace

void ZnBrushResizeAction::onActivate(const ZnSimpleFloatEvent&)
{
    if (ZnBrushResizeTool* tool = resizeTool())
        tool->clearHoverFlag();
}

void ZnBrushResizeAction::onPenDown(const ZnSimpleFloatEvent& event)
{
    if (ZnBrushResizeTool* tool = resizeTool())
        tool->startResize(event.x, event.y);
    // Raised even when no tool was found, so that it always pairs with the reset in onPenUp.
    kyActionManager::instance().setInteractionActive(true);
}

void ZnBrushResizeAction::onMove(const ZnSimpleFloatEvent& event)
{
    if (ZnBrushResizeTool* tool = resizeTool())
        tool->moveTo(event.x, event.y);
}

void ZnBrushResizeAction::onPenUp(const ZnSimpleFloatEvent& event)
{
    if (ZnBrushResizeTool* tool = resizeTool())
        tool->finishResize(event.x, event.y);
    // Lowered after the tool has finished, so the end of the drag still counts as interaction.
    kyActionManager::instance().setInteractionActive(false);
}
