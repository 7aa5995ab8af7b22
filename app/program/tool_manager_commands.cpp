#include "app/program/tool_manager_commands.h"

#include "tools/core/sketch_tool_manager.h"

void ZnToolManagerCommands::finishPendingOperations() { m_tools.finishPendingOperations(1); }

void ZnToolManagerCommands::suspendStrokeShapeMode() { m_tools.suspendStrokeShapeMode(); }

void ZnToolManagerCommands::closeSymmetryAndGuides() { m_tools.closeSymmetryAndGuides(); }

void ZnToolManagerCommands::afterUndo() { m_tools.resumePendingOperation(); }

void ZnToolManagerCommands::afterRedo() { m_tools.resumePendingOperation(); }

int ZnToolManagerCommands::currentToolId() const
{
    const kyTool* current = m_tools.currentTool();
    return current ? current->id() : kToolNone;
}

void ZnToolManagerCommands::setCurrentTool(int id) { m_tools.setCurrentTool(id); }

bool ZnToolManagerCommands::toolExists(int id) const { return m_tools.toolById(id) != nullptr; }

bool ZnToolManagerCommands::isToolActive(int id) const { return m_tools.isToolActive(id); }

void ZnToolManagerCommands::activateTool(int id)
{
    if (kyTool* tool = m_tools.toolById(id))
        tool->activate();
}

void ZnToolManagerCommands::refreshTool(int id)
{
    if (kyTool* tool = m_tools.toolById(id))
        tool->notifyChanged();
}
