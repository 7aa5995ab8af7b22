/*
 * Hooks the warp tool into the program by handing over a maker, a pending operation and an action
 * type.
 */
#include "guides/warp/warp_tools.h"

#include "guides/warp/warp_action.h"
#include "guides/warp/warp_tool.h"

#include "actions/core/action_factory.h"
#include "services/actions/action_registry.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

namespace {

kyTool* makeWarpTool(ZnSketchToolManager* manager) { return new ZnWarpTool(manager); }

void commitOpenWarp(ZnSketchToolManager& manager)
{
    // Looks in the manager passed in; a missing tool or one of another type casts to null and is
    // passed over.
    if (auto* tool = dynamic_cast<ZnWarpTool*>(manager.toolById(kWarpToolId)); tool && tool->isWarpOpen())
        tool->commitOpenWarp();
}

}  // namespace

void registerWarpTool()
{
    ZnSketchToolManager::addToolMaker(&makeWarpTool);
    ZnSketchToolManager::addPendingOperation(&commitOpenWarp);
    kyActionRegistry::instance().registerAction("ZnWarpAction", createAction<ZnWarpAction>);
}
