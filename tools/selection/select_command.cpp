/*
 * Undo and redo each put a whole stored snapshot back into the tool.
 */
#include "tools/selection/select_command.h"

#include "tools/selection/select_tool.h"

// Construct only after the selection has changed, since the tool's state now becomes the redo
// state.
ZnSelectCommand::ZnSelectCommand(kyUndo::Group* group, const char* name, ZnSelect* tool,
                                 std::unique_ptr<tools::ZnSelectionSnapshot> before)
    : kyUndo::Command(group, name), m_tool(tool), m_before(std::move(before)), m_after(tool->takeSnapshot())
{}

bool ZnSelectCommand::doIt()
{
    m_tool->restoreSnapshot(*m_after);
    return true;
}

bool ZnSelectCommand::undoIt()
{
    // Needs the constructor's before to be non-null.
    m_tool->restoreSnapshot(*m_before);
    return true;
}
