/*
 * Gives the action registry one factory per action name, so that an action can be built from its
 * name alone; the brush tool's eraser flip asks for "FlipBrush" this way.
 */
#include "tools/actions/user_actions.h"

#include "actions/core/action_factory.h"
#include "canvas/document/view_actions.h"
#include "services/actions/action_registry.h"
#include "tools/actions/brush_actions.h"
#include "tools/actions/color_action.h"
#include "tools/actions/flood_fill_action.h"

void registerUserActions()
{
    kyActionRegistry& registry = kyActionRegistry::instance();
    // The template instance is passed, not called, so no action is built here. The string is the
    // look-up key and must match what callers ask for.
    registry.registerAction("ActualSize", createAction<ZnActualSizeAction>);
    registry.registerAction("ChangeBrush", createAction<ZnChangeBrushAction>);
    registry.registerAction("ChangeColor", createAction<ZnChangeColorAction>);
    registry.registerAction("DisplayEditors", createAction<ZnDisplayEditorsAction>);
    registry.registerAction("FlipBrush", createAction<ZnFlipBrushAction>);
    registry.registerAction("FloodFill", createAction<ZnFloodFillAction>);
    registry.registerAction("LastBrush", createAction<ZnLastBrushAction>);
    registry.registerAction("Nub", createAction<ZnNubAction>);
    registry.registerAction("ZoomToFit", createAction<ZnZoomToFitAction>);
}
