#pragma once
// The canvas area standing in as the commands' document and action maker
// until documents exist: undo and redo, and the nub mode. Every paint-core record (a
// stroke) is one step of the application's undo stack; Undo and Redo step
// that stack through the Undo and Redo actions and show the canvas again,
// and the enable queries read it. The other document questions answer as
// for a picture the commands cannot edit or save yet, and no other action
// is made. It is also the document the undo commands mark: nothing can be
// saved yet, so the marks are not kept.
#include "actions/undo/undo_document_port.h"
#include "app/commands/action_request.h"
#include "app/commands/command_document.h"

class ZnSketchViewController;

class ZnCanvasUndo : public ZnCommandDocument, public ZnActionMaker, public ZnUndoDocumentPort {
public:
    // Installs itself as the undo commands' document, and leaves again.
    explicit ZnCanvasUndo(ZnSketchViewController& canvas);
    ~ZnCanvasUndo() override;

    // Undo, Redo and Nub; null for every other kind.
    kyAction* make(const ZnActionRequest& request) override;
    // After a step: the stack's layers changed behind the view.
    void redrawWholeStack();

    // ZnCommandDocument
    bool exists() const override { return true; }
    int changeCount() const override { return 0; }
    kyString::IString filePath() const override { return kyString::IString(); }
    // Never while a stroke is being drawn.
    bool canUndo() const override;
    bool canRedo() const override;
    ZnLayerState currentLayer() const override { return ZnLayerState(); }
    void stackExtents(int& width, int& height, int& depth) const override { width = height = depth = 0; }
    bool saveCopyTo(const kyString::IString&) override { return false; }

    // ZnUndoDocumentPort
    kyUndo::Manager* undoManager() override;
    void setModified(bool) override {}
    void setUndoInProgress(bool) override {}

private:
    ZnSketchViewController& m_canvas;
};
