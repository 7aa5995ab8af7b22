#pragma once

// One selection change as an undo step: doing it restores the selection
// after the change, undoing it the selection before. It takes the
// after-snapshot itself when made and owns both; it is not run when added.

#include "foundation/undo/undo.h"
#include "tools/selection/selection_snapshot.h"

#include <memory>

class ZnSelect;

class ZnSelectCommand : public kyUndo::Command {
public:
    ZnSelectCommand(kyUndo::Group* group, const char* name, ZnSelect* tool,
                    std::unique_ptr<tools::ZnSelectionSnapshot> before);

    bool doIt() override;
    bool undoIt() override;

private:
    ZnSelect* m_tool;
    std::unique_ptr<tools::ZnSelectionSnapshot> m_before, m_after;
};
