#pragma once
// The selection tools behind the clear, copy and cut edits: the tool of the
// given id from the tool manager answers.
#include "canvas/document/edit_actions.h"

class ZnSelectionToolsEditPort : public ZnSelectionEditPort {
public:
    bool hasSelection(int toolId) override;
    void clear(int toolId) override;
    // Copying to the clipboard is not built yet: copy does nothing, and cut,
    // which clears only after a successful copy, leaves the pixels alone.
    void copy(int toolId, bool shallow) override;
    void cut(int toolId) override;
};
