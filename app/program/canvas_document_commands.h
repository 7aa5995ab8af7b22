#pragma once
// The main frame's sketch document as the commands see it: the document
// behind their enable queries and copies, and the maker of the actions
// they submit (undo and redo, the canvas turns and flips, the colour
// adjustments, the selection edits, the nub mode). Undo and Redo step the application's
// undo stack and show the canvas again; they are refused while a stroke is
// drawn.
#include "app/commands/action_request.h"
#include "app/commands/command_document.h"
#include "app/shell/shell_host.h"
#include "paintcore/memory/image/il_image.h"

class ZnSketchViewController;

class ZnCanvasDocumentCommands : public ZnCommandDocument, public ZnActionMaker, public ZnMailDocument {
public:
    explicit ZnCanvasDocumentCommands(ZnSketchViewController& canvas) : m_canvas(canvas) {}

    // A new action for the request; null for the kinds made elsewhere.
    kyAction* make(const ZnActionRequest& request) override;
    // After a step: the stack's layers changed behind the view.
    void redrawWholeStack();

    // ZnCommandDocument, over the holder's current document.
    bool exists() const override;
    int changeCount() const override;
    kyString::IString filePath() const override;
    // Never while a stroke is being drawn.
    bool canUndo() const override;
    bool canRedo() const override;
    ZnLayerState currentLayer() const override;
    void stackExtents(int& width, int& height, int& depth) const override;
    bool saveCopyTo(const kyString::IString& path) override;

    // ZnMailDocument: also a screen capture's, and changed since saved.
    bool isSnapshot() const override;
    bool isModified() const override;

    // The canvas's picture as it would be saved, for printing; null without
    // a document.
    ilImageRef flatPicture() const;

private:
    ZnSketchViewController& m_canvas;
};
