/*
 * Hooks the brush-resize tool into the program: a maker for tool managers, an action type for the
 * registry, and two callbacks through which the brush tool reaches the pad.
 */
#include "tools/pads/pad_tools.h"

#include "actions/core/action_factory.h"
#include "services/actions/action_registry.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/pads/brush_resize_action.h"
#include "tools/pads/brush_resize_pad.h"
#include "tools/pads/brush_resize_tool.h"

namespace {

kyTool* makeBrushResizeTool(ZnSketchToolManager* manager) { return new ZnBrushResizeTool(manager); }

}  // namespace

void registerPadTools()
{
    ZnSketchToolManager::addToolMaker(&makeBrushResizeTool);
    kyActionRegistry::instance().registerAction("BrushResize", createAction<ZnBrushResizeAction>);
    ZnBrush::Surroundings& brush = ZnBrush::surroundings();
    // While the hotkey adjustment is on, the pad takes a press at any point, not just inside its
    // own bounds.
    brush.padTakesPress = [](float x, float y) {
        const ZnBrushResizePad& pad = ZnBrushResizePad::instance();
        return pad.hotkeyAdjustment() || pad.contains(x, y);
    };
    brush.setPadsActive = [](bool active) { ZnBrushResizePad::instance().setActive(active); };
}
