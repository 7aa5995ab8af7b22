/*
 * Adds four tools, one action and a key query to the shared tables of the tool manager, the action
 * registry and the brush. The small functions above the registration each build one tool for the
 * manager they are handed, so nothing is created until a maker is called.
 */
#include "tools/view/view_tools.h"

#include "actions/core/action_factory.h"
#include "services/actions/action_registry.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/view/eye_dropper_tool.h"
#include "tools/view/flood_fill_tool.h"
#include "tools/view/hotkey_handler.h"
#include "tools/view/pan_zoom_action.h"
#include "tools/view/pan_zoom_tool.h"

namespace {

kyTool* makePanZoomTool(ZnSketchToolManager* manager) { return new ZnPanZoomTool(manager); }
kyTool* makeEyeDropperTool(ZnSketchToolManager* manager) { return new ZnEyeDropperTool(manager); }
// Both fill makers build the same class; only the flag differs, false here and true for the second
// tool.
kyTool* makeFloodFillTool(ZnSketchToolManager* manager) { return new ZnFloodFillTool(manager, false); }
kyTool* makeFloodFillAllTool(ZnSketchToolManager* manager) { return new ZnFloodFillTool(manager, true); }

}  // namespace

void registerViewTools()
{
    for (ZnSketchToolManager::ToolMaker maker :
         {&makePanZoomTool, &makeFloodFillTool, &makeFloodFillAllTool, &makeEyeDropperTool})
        ZnSketchToolManager::addToolMaker(maker);
    kyActionRegistry::instance().registerAction("PanZoom", createAction<ZnPanZoomAction>);
    // The lambda captures nothing and asks for the key at each call, so the brush sees the current
    // state and not the one at registration.
    ZnBrush::surroundings().dKeyHeld = [] { return dKeyHeld(); };
}
