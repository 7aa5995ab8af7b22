/*
 * Turns a pick on the pad into a change-colour action and passes colours from other such actions
 * back to the pad. The owner pointer breaks the loop: the controller gives its own actions this as
 * owner and skips them when they are reported back.
 */
#include "colour/pad/color_pad_controller.h"

#include "services/actions/action_manager.h"
#include "tools/actions/color_action.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

ZnColorPadController* ZnColorPadController::instance()
{
    // Not deleted, so the this captured by the listener in the constructor stays valid.
    static ZnColorPadController* controller = new ZnColorPadController;
    return controller;
}

ZnColorPadController::ZnColorPadController()
{
    ZnChangeColorAction::listeners().push_back(
        [this](const kyColorRGBA& colour, const void* owner) { setColor(colour, owner); });
}

void ZnColorPadController::colorPicked(const kyColorRGBA& colour)
{
    kyActionManager::instance().submitAction(new ZnChangeColorAction(colour, this), true);
}

void ZnColorPadController::onClick(ZnView*)
{
    if (ZnColorPad::exists())
        ZnColorPad::instance()->paletteDismissed();
    if (ZnSketchToolManager::exists())
        ZnSketchToolManager::instance()->setCurrentTool(kEyeDropperToolId);
}

void ZnColorPadController::setColor(const kyColorRGBA& colour, const void* sender)
{
    if (sender != this)
        setColor(colour);
}

void ZnColorPadController::setColor(const kyColorRGBA& colour)
{
    // The pad that does not exist yet takes the colour when it is made.
    if (ZnColorPad::exists())
        ZnColorPad::instance()->setColor(colour);
}
