/*
 * Ties nine action names to factory functions in the one shared action registry, so an action can
 * be made from its name alone. For the canvas actions each name equals what the class answers from
 * typeName(), and the two have to stay equal for a stored name to lead back to its class.
 */
#include "canvas/document/canvas_action_registration.h"

#include "actions/core/action_factory.h"
#include "canvas/document/canvas_actions.h"
#include "canvas/document/edit_actions.h"
#include "services/actions/action_registry.h"

void registerCanvasActions()
{
    kyActionRegistry& registry = kyActionRegistry::instance();
    registry.registerAction("CanvasSize", createAction<ZnCanvasSizeAction>);
    registry.registerAction("Clear", createAction<ZnClearAction>);
    registry.registerAction("Copy", createAction<ZnCopyAction>);
    registry.registerAction("Cut", createAction<ZnCutAction>);
    registry.registerAction("FlipCanvas", createAction<ZnFlipAction>);
    registry.registerAction("GrowCanvas", createAction<ZnGrowCanvasAction>);
    registry.registerAction("ImageColor", createAction<ZnImageColorAction>);
    registry.registerAction("ImageSize", createAction<ZnImageSizeAction>);
    registry.registerAction("RotateCanvas", createAction<ZnRotateAction>);
}
