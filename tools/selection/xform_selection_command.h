#pragma once
// One change of a selection's floating matrices as an undo step: doing it
// sets the new pair on the tool (and shows the floating layer through the
// new matrix when asked), undoing it the old pair.
#include "foundation/undo/undo.h"
#include "tools/selection/affine_2d.h"

class ZnSelect;

class ZnXFormSelectionCommand : public kyUndo::Command {
public:
    ZnXFormSelectionCommand(kyUndo::Group* group, const char* name, const tools::Affine2D& oldMatrix,
                            const tools::Affine2D& oldInverse, const tools::Affine2D& newMatrix,
                            const tools::Affine2D& newInverse, ZnSelect* tool, bool applyToLayer);

    bool doIt() override;
    bool undoIt() override;

private:
    // False when the preview refused the matrix.
    bool apply(const tools::Affine2D& matrix, const tools::Affine2D& inverse);

    tools::Affine2D m_oldMatrix, m_oldInverse, m_newMatrix, m_newInverse;
    ZnSelect* m_tool;
    bool m_applyToLayer;
};
