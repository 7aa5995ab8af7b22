/*
 * Each edit is routed to the selection tool registered under the given id, looked up anew on every
 * call, so no tool pointer is kept between edits. Without such a tool, hasSelection answers false
 * and the edits do nothing.
 */
#include "tools/selection/selection_edit_port.h"

#include "tools/core/sketch_tool_manager.h"
#include "tools/selection/select_tool.h"

namespace {

ZnSelect* selectionTool(int toolId)
{
    if (!ZnSketchToolManager::exists())
        return nullptr;
    // The cast also gives null when the id belongs to a tool of another kind.
    return dynamic_cast<ZnSelect*>(ZnSketchToolManager::instance()->toolById(toolId));
}

}  // namespace

bool ZnSelectionToolsEditPort::hasSelection(int toolId)
{
    ZnSelect* tool = selectionTool(toolId);
    return tool && tool->hasSelection();
}

void ZnSelectionToolsEditPort::clear(int toolId)
{
    if (ZnSelect* tool = selectionTool(toolId))
        tool->clear();
}

void ZnSelectionToolsEditPort::copy(int toolId, bool shallow)
{
    if (ZnSelect* tool = selectionTool(toolId)) {
        if (shallow)
            tool->copySelection();
        else
            tool->copyMerged();
    }
}

void ZnSelectionToolsEditPort::cut(int toolId)
{
    if (ZnSelect* tool = selectionTool(toolId))
        tool->cut();
}
