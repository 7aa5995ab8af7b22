/*
 * Moves tools between current, previous, temporary and pending by calling their activate,
 * deactivate, suspend and resume in a fixed order. A push suspends the current tool under the
 * temporary one; a pop either resumes it or switches to the pending tool through setCurrentTool,
 * which refuses during playback. The four pointers borrow from the map, which owns the tools.
 */
#include "tools/core/tool_manager.h"

#include "services/actions/action_manager.h"

bool kyToolManager::isPlayingBack() { return kyActionManager::instance().isPlaying(); }

void kyToolManager::addTool(kyTool* tool)
{
    if (!tool)
        return;
    // An id seen for the first time gets a null slot here, which the last line fills.
    kyTool*& slot = tools[tool->id()];
    if (slot && slot != tool) {
        // Whatever still points at the old tool is cleared before the delete, so replacing the
        // current tool leaves none current.
        for (kyTool** held : {&current, &previous, &temporaryTool, &pendingTool})
            if (*held == slot)
                *held = nullptr;
        delete slot;
    }
    slot = tool;
}

kyTool* kyToolManager::toolById(int id) const
{
    auto found = tools.find(id);
    return found == tools.end() ? nullptr : found->second;
}

bool kyToolManager::setCurrentTool(int id)
{
    if (isPlayingBack())
        return false;
    kyTool* tool = toolById(id);
    if (!tool || tool == current)
        return false;
    if (current)
        current->deactivate();
    previous = current;
    // Set before activate runs, so the tool already finds itself current there.
    current = tool;
    return tool->activate();
}

void kyToolManager::swapWithPreviousTool()
{
    if (isPlayingBack() || !previous)
        return;
    if (current)
        current->deactivate();
    std::swap(current, previous);
    current->activate();
}

bool kyToolManager::isToolActive(int id) const
{
    const kyTool* active = temporaryTool ? temporaryTool : current;
    return active && active->id() == id;
}

bool kyToolManager::isTemporaryTool(int id) const { return temporaryTool && temporaryTool->id() == id; }

void kyToolManager::pushTemporaryTool(int id)
{
    kyTool* tool = toolById(id);
    if (!tool || temporaryTool || isToolActive(id))
        return;
    if (current)
        current->suspend();
    // The flag is raised before activate so the tool can tell a temporary start from a normal one;
    // a refusal takes it back.
    tool->temporary = true;
    if (tool->activate()) {
        temporaryTool = tool;
        return;
    }
    tool->temporary = false;
    if (current)
        current->resume();
}

void kyToolManager::setToolAfterTemporary(int id)
{
    if (temporaryTool)
        pendingTool = toolById(id);
}

void kyToolManager::popTemporaryTool()
{
    if (!temporaryTool)
        return;
    temporaryTool->deactivate();
    temporaryTool->temporary = false;
    temporaryTool = nullptr;
    // Taken and cleared first, so the choice serves one pop and cannot carry over to the next.
    kyTool* pending = pendingTool;
    pendingTool = nullptr;
    if (pending && (!current || pending->id() != current->id())) {
        setCurrentTool(pending->id());
        // During playback no switch happens: the suspended tool comes back.
        if (current == pending)
            return;
    }
    if (current)
        current->resume();
}

void kyToolManager::pushTemporaryToolByCommand(int commandId)
{
    if (commandId == 0 || temporaryTool)
        return;
    // The map is walked in ascending id order, so the lowest id wins if two tools carry the same
    // kind.
    for (const auto& entry : tools)
        if (entry.second->commandId == commandId) {
            pushTemporaryTool(entry.first);
            return;
        }
}

void kyToolManager::popTemporaryToolByCommand(int commandId)
{
    if (commandId == 0 || !temporaryTool)
        return;
    for (const auto& entry : tools)
        if (entry.second->commandId == commandId) {
            popTemporaryTool();
            return;
        }
}

void kyToolManager::deleteAllTools()
{
    std::map<int, kyTool*> going;
    // The map is emptied and the pointers cleared before any destructor runs, so a tool being
    // destroyed cannot be looked up, and a second call finds nothing to delete.
    going.swap(tools);
    current = previous = temporaryTool = pendingTool = nullptr;
    for (auto& entry : going)
        delete entry.second;
}
