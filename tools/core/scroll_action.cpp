/*
 * Wraps each scroll-bar step in a ZnScrollEvent, and on handling one has the tool manager's scroll
 * tool move the view. Events of another type are ignored.
 */
#include "tools/core/scroll_action.h"

#include "actions/core/action_factory.h"
#include "actions/core/scroll_event.h"
#include "services/actions/action_registry.h"
#include "tools/core/scroll_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

void ZnScrollAction::recordScroll(int orientation, int hitPart, float position)
{
    addEvent(new ZnScrollEvent(orientation, hitPart, position));
}

void ZnScrollAction::handleEvent(kyActionEvent* event)
{
    auto* scroll = dynamic_cast<ZnScrollEvent*>(event);
    // Asked before instance(), which would otherwise make the manager here merely to handle an
    // event.
    if (!scroll || !ZnSketchToolManager::exists())
        return;
    if (auto* tool = dynamic_cast<ZnScrollTool*>(ZnSketchToolManager::instance()->toolById(kScrollToolId)))
        tool->scrollView(scroll->orientation, scroll->hitPart, scroll->position);
}

void registerToolActions() { kyActionRegistry::instance().registerAction("Scroll", createAction<ZnScrollAction>); }
