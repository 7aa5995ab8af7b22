#pragma once
// The Undo and Redo actions: one step of the current document's undo stack,
// with the layer user interface's refresh held until the step is done, and
// the whole current stack composited again when a command of the step
// changed more than its layer.
#include "services/actions/action.h"

class ZnUndoAction : public kyAction {
public:
    // Nothing without a document or without a step to undo; always true.
    bool perform() override;
    kyString::CString typeName() const override { return "Undo"; }
};

class ZnRedoAction : public kyAction {
public:
    bool perform() override;
    kyString::CString typeName() const override { return "Redo"; }
};

// "Undo" and "Redo" in the action registry. Safe to call more than once.
void registerUndoActions();
