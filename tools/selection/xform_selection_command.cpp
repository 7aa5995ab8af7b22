/*
 * Replays a stored pair of matrices on the selection tool: doIt() and undoIt() differ only in
 * which pair they hand to apply().
 */
#include "tools/selection/xform_selection_command.h"

#include "tools/selection/select_tool.h"

// The matrices are held as members, but the tool is a plain pointer that must stay valid as long
// as the command can run.
ZnXFormSelectionCommand::ZnXFormSelectionCommand(kyUndo::Group* group, const char* name,
                                                 const tools::Affine2D& oldMatrix, const tools::Affine2D& oldInverse,
                                                 const tools::Affine2D& newMatrix, const tools::Affine2D& newInverse,
                                                 ZnSelect* tool, bool applyToLayer)
    : kyUndo::Command(group, name),
      m_oldMatrix(oldMatrix),
      m_oldInverse(oldInverse),
      m_newMatrix(newMatrix),
      m_newInverse(newInverse),
      m_tool(tool),
      m_applyToLayer(applyToLayer)
{}

bool ZnXFormSelectionCommand::apply(const tools::Affine2D& matrix, const tools::Affine2D& inverse)
{
    m_tool->setTransforms(matrix, inverse);
    // Without m_applyToLayer the layer is left alone and the step succeeds.
    return !m_applyToLayer || m_tool->applyTransformToLayer(matrix);
}

bool ZnXFormSelectionCommand::doIt() { return apply(m_newMatrix, m_newInverse); }

bool ZnXFormSelectionCommand::undoIt() { return apply(m_oldMatrix, m_oldInverse); }
