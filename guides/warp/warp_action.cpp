#include "guides/warp/warp_action.h"

#include "guides/warp/warp_tool.h"

#include "services/actions/action_manager.h"

void ZnWarpAction::onActivate(const ZnSimpleFloatEvent&)
{
    if (ZnWarpTool* tool = ZnWarpTool::ofToolManager())
        tool->beginWarp();
}

void ZnWarpAction::onDeactivate(const ZnSimpleFloatEvent&)
{
    if (ZnWarpTool* tool = ZnWarpTool::ofToolManager())
        tool->endWarp();
}

void ZnWarpAction::onPenDown(const ZnSimpleFloatEvent& event)
{
    if (ZnWarpTool* tool = ZnWarpTool::ofToolManager())
        tool->press(event.x, event.y);
    kyActionManager::instance().setInteractionActive(true);
}

void ZnWarpAction::onMove(const ZnSimpleFloatEvent& event)
{
    if (ZnWarpTool* tool = ZnWarpTool::ofToolManager())
        tool->drag(event.x, event.y);
}

void ZnWarpAction::onPenUp(const ZnSimpleFloatEvent& event)
{
    if (ZnWarpTool* tool = ZnWarpTool::ofToolManager())
        tool->release(event.x, event.y);
    kyActionManager::instance().setInteractionActive(false);
}
