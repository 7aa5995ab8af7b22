#include "guides/warp/warp_action.h"

#include "guides/warp/warp_tool.h"

#include "services/actions/action_manager.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

namespace {

// The warp tool of the manager at the moment a hook runs.
ZnWarpTool* warpTool()
{
    if (!ZnSketchToolManager::exists())
        return nullptr;
    return dynamic_cast<ZnWarpTool*>(ZnSketchToolManager::instance()->toolById(kWarpToolId));
}

}  // namespace

void ZnWarpAction::onActivate(const ZnSimpleFloatEvent&)
{
    if (ZnWarpTool* tool = warpTool())
        tool->beginWarp();
}

void ZnWarpAction::onDeactivate(const ZnSimpleFloatEvent&)
{
    if (ZnWarpTool* tool = warpTool())
        tool->endWarp();
}

void ZnWarpAction::onPenDown(const ZnSimpleFloatEvent& event)
{
    if (ZnWarpTool* tool = warpTool())
        tool->press(event.x, event.y);
    kyActionManager::instance().setInteractionActive(true);
}

void ZnWarpAction::onMove(const ZnSimpleFloatEvent& event)
{
    if (ZnWarpTool* tool = warpTool())
        tool->drag(event.x, event.y);
}

void ZnWarpAction::onPenUp(const ZnSimpleFloatEvent& event)
{
    if (ZnWarpTool* tool = warpTool())
        tool->release(event.x, event.y);
    kyActionManager::instance().setInteractionActive(false);
}
