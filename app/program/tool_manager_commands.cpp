/*
 * Carries out the application's tool commands by handing them to the tool manager, most in a
 * single call. Commands that need a tool itself look it up by id on every call and keep no pointer
 * afterwards. Where a command fits one kind of tool, the result is also cast, so an id of another
 * kind is treated like a tool that is not there.
 */
#include "app/program/tool_manager_commands.h"

#include "brushes/apply/brush_application.h"
#include "guides/snap/symmetry_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/selection/select_tool.h"

void ZnToolManagerCommands::finishPendingOperations() { m_tools.finishPendingOperations(1); }

void ZnToolManagerCommands::finishCurrentOperation() { m_tools.finishPendingOperations(1); }

void ZnToolManagerCommands::finishShape(int id)
{
    // The cast of a null pointer is null, so this one test covers both an unknown id and a tool of
    // another kind.
    if (auto* tool = dynamic_cast<ZnTool*>(m_tools.toolById(id)))
        tool->endOpenShape();
}

// The leading :: picks the free function; without it the method would call itself without end.
bool ZnToolManagerCommands::isBrushCaptureMode() const { return ::isBrushCaptureMode(); }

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

bool ZnToolManagerCommands::isToolActive(int id) const
{
    // The guides are switched on beside the current tool, never current.
    if (id == kRulerToolId || id == kEllipseToolId || id == kSymmetryToolId || id == kFrenchCurveToolId) {
        const kyTool* guide = m_tools.toolById(id);
        return guide && guide->isEngaged();
    }
    return m_tools.isToolActive(id);
}

void ZnToolManagerCommands::activateTool(int id)
{
    if (kyTool* tool = m_tools.toolById(id))
        tool->activate();
}

void ZnToolManagerCommands::refreshTool(int id)
{
    kyTool* tool = m_tools.toolById(id);
    // Symmetry is tried first because it has its own update. For an unknown id both tests fail and
    // nothing happens.
    if (auto* symmetry = dynamic_cast<ZnSymmetryTool*>(tool))
        symmetry->updateAxes(true);
    else if (tool)
        tool->notifyChanged();
}

namespace {

ZnSelect* selectionTool(const ZnSketchToolManager& tools, int id)
{
    return dynamic_cast<ZnSelect*>(tools.toolById(id));
}

}  // namespace

bool ZnToolManagerCommands::hasSelection(int id) const
{
    const ZnSelect* tool = selectionTool(m_tools, id);
    return tool && tool->hasSelection();
}

ZnAffine ZnToolManagerCommands::selectionTransform(int id) const
{
    const ZnSelect* tool = selectionTool(m_tools, id);
    if (!tool)
        return ZnAffine{1, 0, 0, 1, 0, 0};
    tools::Affine2D floating, inverse;
    tool->transforms(&floating, &inverse);
    // The order is the 2x2 part row by row, then the third column. An identity matrix so gives 1,
    // 0, 0, 1, 0, 0, the same value returned above when there is no selection tool.
    return ZnAffine{floating.get(0, 0), floating.get(0, 1), floating.get(1, 0),
                    floating.get(1, 1), floating.get(0, 2), floating.get(1, 2)};
}

void ZnToolManagerCommands::selectAll(int id)
{
    if (ZnSelect* tool = selectionTool(m_tools, id))
        tool->requestSelectAll();
}

void ZnToolManagerCommands::paste(int id)
{
    if (ZnSelect* tool = selectionTool(m_tools, id))
        tool->requestPaste();
}

void ZnToolManagerCommands::cropToSelection(int id)
{
    if (ZnSelect* tool = selectionTool(m_tools, id))
        tool->requestCropToSelection();
}
