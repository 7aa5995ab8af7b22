#pragma once
// The canvas area standing in as the commands' document and action maker
// until documents exist, for undo and redo only. Every paint-core record (a
// stroke) is one step of the application's undo stack; Undo and Redo step
// that stack and show the canvas again, and the enable queries read it. The
// other document questions answer as for a picture the commands cannot edit
// or save yet, and no other action is made.
#include "app/commands/action_request.h"
#include "app/commands/command_document.h"

class ZnSketchViewController;

class ZnCanvasUndo : public ZnCommandDocument, public ZnActionMaker {
public:
    explicit ZnCanvasUndo(ZnSketchViewController& canvas) : m_canvas(canvas) {}

    // One step back (or forward) on the application's undo stack; nothing
    // while a stroke is being drawn or when there is no such step. True
    // when a step was taken.
    bool step(bool redo);

    // ZnActionMaker: Undo and Redo; null for every other kind.
    kyAction* make(const ZnActionRequest& request) override;

    // ZnCommandDocument
    bool exists() const override { return true; }
    // Nothing can be saved yet, so nothing is at stake.
    int changeCount() const override { return 0; }
    kyString::IString filePath() const override { return kyString::IString(); }
    bool canUndo() const override;
    bool canRedo() const override;
    ZnLayerState currentLayer() const override { return ZnLayerState(); }
    void stackExtents(int& width, int& height, int& depth) const override { width = height = depth = 0; }
    bool saveCopyTo(const kyString::IString&) override { return false; }

private:
    ZnSketchViewController& m_canvas;
};
