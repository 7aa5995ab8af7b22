/*
 * Enters the view, brush, colour and flood fill actions in the shared action registry. Each name
 * is paired with the createAction instance for its class, so the registry receives a way to make
 * the action and none is built here.
 */
#include "actions/user/user_actions.h"

#include "actions/core/action_factory.h"
#include "actions/user/brush_actions.h"
#include "actions/user/color_action.h"
#include "actions/user/flood_fill_action.h"
#include "actions/user/view_actions.h"
#include "services/actions/action_registry.h"

void registerUserActions()
{
    kyActionRegistry& registry = kyActionRegistry::instance();
    registry.registerAction("ActualSize", createAction<ZnActualSizeAction>);
    registry.registerAction("ChangeBrush", createAction<ZnChangeBrushAction>);
    registry.registerAction("ChangeColor", createAction<ZnChangeColorAction>);
    registry.registerAction("DisplayEditors", createAction<ZnDisplayEditorsAction>);
    registry.registerAction("FlipBrush", createAction<ZnFlipBrushAction>);
    // The canvas action registration lists this name as well, so renaming it concerns both places.
    registry.registerAction("FloodFill", createAction<ZnFloodFillAction>);
    registry.registerAction("LastBrush", createAction<ZnLastBrushAction>);
    registry.registerAction("Nub", createAction<ZnNubAction>);
    registry.registerAction("ZoomToFit", createAction<ZnZoomToFitAction>);
}
