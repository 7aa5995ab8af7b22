#include "tools/selection/select_actions.h"

#include "actions/core/action_factory.h"
#include "services/actions/action_manager.h"
#include "services/actions/action_registry.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/selection/select_tool.h"

ZnSelect* ZnSelectActionBase::toolWithId(int id)
{
    if (!ZnSketchToolManager::exists())
        return nullptr;
    return dynamic_cast<ZnSelect*>(ZnSketchToolManager::instance()->toolById(id));
}

ZnSelect* ZnSelectAction::selectionTool() const { return toolWithId(kRectSelectToolId); }
ZnSelect* ZnLassoAction::selectionTool() const { return toolWithId(kLassoToolId); }
ZnSelect* ZnCropAction::selectionTool() const { return toolWithId(kCropToolId); }

void ZnSelectActionBase::recordSelectEvent(SelectEventType type) { addEvent(new ZnSelectEvent(type, 0.0f, 0.0f)); }

void ZnSelectActionBase::handleEvent(kyActionEvent* event)
{
    if (event && event->typeId() == kSelectEventId) {
        switch (static_cast<const ZnSelectEvent*>(event)->type) {
        case kSelectCommit:
            applyCommit();
            return;
        case kSelectPaste:
            applyPaste();
            return;
        case kSelectAllEvent:
            applySelectAll();
            return;
        case kSelectCropToSelection:
            applyCropToSelection();
            return;
        default:
            break;
        }
    }
    ZnPersistentLayerStackAction::handleEvent(event);
}

void ZnSelectActionBase::onActivate(const ZnSimpleFloatEvent&)
{
    if (ZnSelect* tool = selectionTool())
        tool->beginSession();
    kyActionManager::instance().setInteractionActive(true);
}

void ZnSelectActionBase::onDeactivate(const ZnSimpleFloatEvent&)
{
    if (ZnSelect* tool = selectionTool())
        tool->endSession();
    kyActionManager::instance().setInteractionActive(false);
}

void ZnSelectActionBase::onPenDown(const ZnSimpleFloatEvent& event)
{
    if (ZnSelect* tool = selectionTool())
        tool->press(event.x, event.y);
}

void ZnSelectActionBase::onMove(const ZnSimpleFloatEvent& event)
{
    if (ZnSelect* tool = selectionTool())
        tool->drag(event.x, event.y);
}

void ZnSelectActionBase::onPenUp(const ZnSimpleFloatEvent& event)
{
    if (ZnSelect* tool = selectionTool())
        tool->release(event.x, event.y);
}

void ZnSelectActionBase::applyCommit()
{
    if (ZnSelect* tool = selectionTool())
        tool->commitPendingSelection();
}

void ZnSelectActionBase::applyPaste()
{
    if (ZnSelect* tool = selectionTool())
        tool->paste(nullptr);
}

void ZnSelectActionBase::applySelectAll()
{
    if (ZnSelect* tool = selectionTool())
        tool->selectAll();
}

void ZnSelectActionBase::applyCropToSelection()
{
    if (ZnSelect* tool = selectionTool())
        tool->cropToSelection();
}

void registerSelectionActions()
{
    kyActionRegistry& registry = kyActionRegistry::instance();
    registry.registerAction("Select", createAction<ZnSelectAction>);
    registry.registerAction("Lasso", createAction<ZnLassoAction>);
    registry.registerAction("Crop", createAction<ZnCropAction>);
}
