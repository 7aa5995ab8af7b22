/*
 * Hooks the transform-layer tool into the program by installing its tool maker, its puck maker,
 * its pending-operation handler and the factory of its recorded action.
 */
#include "tools/transform/transform_tools.h"

#include "actions/core/action_factory.h"
#include "services/actions/action_registry.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/pads/transform_puck.h"
#include "tools/transform/transform_layer_action.h"
#include "tools/transform/transform_layer_tool.h"

namespace {
kyTool* makeTransformLayerTool(ZnSketchToolManager* manager) { return new ZnTransformLayerTool(manager); }
}  // namespace

void registerTransformTools()
{
    ZnSketchToolManager::addToolMaker(makeTransformLayerTool);
    // Called by beginTransform when the tool has no puck yet; the tool owns the result.
    ZnTransformLayerTool::puckMaker() = [] { return new ZnTransformPuck; };
    // An open transform is applied before a command changes the document.
    ZnSketchToolManager::addPendingOperation([](ZnSketchToolManager& manager) {
        // The cast gives null for a missing tool as well as for one of another type, so both are
        // passed over.
        if (auto* tool = dynamic_cast<ZnTransformLayerTool*>(manager.toolById(kTransformLayerToolId)))
            tool->commitPendingOperation();
    });
    kyActionRegistry::instance().registerAction("TransformLayer", createAction<ZnTransformLayerAction>);
}
