#pragma once
// The selection tools behind the clear, copy and cut edits: the tool of the
// given id from the tool manager answers.
#include "canvas/document/edit_actions.h"

class ZnSelectionToolsEditPort : public ZnSelectionEditPort {
public:
    bool hasSelection(int toolId) override;
    void clear(int toolId) override;
    // Copies the current layer's selected pixels when shallow, else the
    // merged picture's, to the clipboard; cut clears only after its copy
    // succeeded.
    void copy(int toolId, bool shallow) override;
    void cut(int toolId) override;
};
