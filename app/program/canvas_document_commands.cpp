/*
 * Turns requests from the program into canvas actions and answers its questions about the open
 * document. Actions are built from the request's fields and handed back unperformed; undo and redo
 * get a wrapper that refuses to run during a stroke and redraws afterwards. Document queries go to
 * the current sketch document, which may be absent, and layer and size queries go to the paint
 * manager for this canvas's stack.
 */
#include "app/program/canvas_document_commands.h"

#include "actions/undo/undo_actions.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/canvas_actions.h"
#include "canvas/document/edit_actions.h"
#include "canvas/document/sketch_document.h"
#include "canvas/document/view_actions.h"
#include "canvas/main_window/file_actions.h"
#include "foundation/undo/undo.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

using paintcore::PaintManager;

namespace {

bool strokeInProgress() { return PaintManager::Instance().IsStrokeActive(); }

// Undo or Redo on the canvas: nothing while a stroke is drawn, and the
// canvas shown again after the step.
template <class Step>
class CanvasStep : public Step {
public:
    // Keeps a reference to the commands object, which must therefore outlive the action.
    explicit CanvasStep(ZnCanvasDocumentCommands& canvas) : m_canvas(canvas) {}
    bool perform() override
    {
        // Tested again when the action runs, since a stroke may have begun after canUndo or
        // canRedo was asked. Returning false here leaves the history untouched.
        if (strokeInProgress())
            return false;
        // The qualified name runs the base action's own step; a plain perform() would call this
        // override again without end.
        Step::perform();
        m_canvas.redrawWholeStack();
        return true;
    }

private:
    ZnCanvasDocumentCommands& m_canvas;
};

}  // namespace

void ZnCanvasDocumentCommands::redrawWholeStack()
{
    // The canvas is redrawn even when there is no stack. With one, its whole canvas box is marked
    // dirty, because this function is not told which part a step changed.
    if (paintcore::LayerStack* stack = PaintManager::Instance().GetLayerStack(m_canvas.stackId())) {
        stack->Invalidate(true, true);
        stack->AddDirtyBox(stack->GetCanvasBox());
    }
    m_canvas.redraw();
}

// Each call allocates a new action and keeps no pointer to it, so it belongs to the caller. A kind
// without a case gives null, which the caller has to expect.
kyAction* ZnCanvasDocumentCommands::make(const ZnActionRequest& request)
{
    switch (request.kind) {
    case ZnActionKind::FileNew:
        return new ZnFileNewAction;
    case ZnActionKind::OpenFile: {
        auto* open = new ZnOpenFileAction(request.fileToOpen);
        open->openAsReadOnly = request.openAsReadOnly;
        open->openAsTemplate = request.openAsTemplate;
        open->isMartenFile = request.isMartenFile;
        return open;
    }
    case ZnActionKind::SaveFile:
        return new ZnSaveFileAction;
    case ZnActionKind::SaveFileAs: {
        auto* save = new ZnSaveFileAsAction;
        save->saveAsCopy = request.saveAsCopy;
        return save;
    }
    case ZnActionKind::Undo:
        return new CanvasStep<ZnUndoAction>(*this);
    case ZnActionKind::Redo:
        return new CanvasStep<ZnRedoAction>(*this);
    case ZnActionKind::Rotate:
        return new ZnRotateAction(request.rotateRight);
    case ZnActionKind::Flip:
        return new ZnFlipAction(request.flipVertical, request.flipLayerOnly);
    case ZnActionKind::ImageColor:
        // The fourth parameter is a switch carried as a float: 0 is off and any other value is on.
        return new ZnImageColorAction(request.colorType, request.colorParms[0], request.colorParms[1],
                                      request.colorParms[2], request.colorParms[3] != 0.0f);
    case ZnActionKind::Cut:
        return new ZnCutAction;
    case ZnActionKind::Copy:
        return new ZnCopyAction(request.copyShallow);
    case ZnActionKind::Clear:
        return new ZnClearAction;
    case ZnActionKind::Nub:
        return new ZnNubAction(request.isNub, request.isFullScreen, request.isLeftHanded);
    default:
        return nullptr;
    }
}

bool ZnCanvasDocumentCommands::exists() const { return ZnSketchDocumentHolder::document() != nullptr; }

int ZnCanvasDocumentCommands::changeCount() const
{
    const ZnSketchDocument* document = ZnSketchDocumentHolder::document();
    return document ? document->modifiedCount() : 0;
}

kyString::IString ZnCanvasDocumentCommands::filePath() const
{
    const ZnSketchDocument* document = ZnSketchDocumentHolder::document();
    return document ? document->path() : kyString::IString();
}

// Answers false without an undo manager or while a stroke is active, the same stroke test the
// action makes when it runs.
bool ZnCanvasDocumentCommands::canUndo() const
{
    kyUndo::Manager* undo = kyUndo::Manager::global();
    return undo && !strokeInProgress() && undo->canUndo();
}

bool ZnCanvasDocumentCommands::canRedo() const
{
    kyUndo::Manager* undo = kyUndo::Manager::global();
    return undo && !strokeInProgress() && undo->canRedo();
}

ZnLayerState ZnCanvasDocumentCommands::currentLayer() const
{
    PaintManager& paint = PaintManager::Instance();
    ZnLayerState state;
    const int position = paint.GetCurrentLayerPosition(m_canvas.stackId());
    // Positions count from 1 here; anything lower means no current layer, and the state goes back
    // with its default values.
    if (position < 1)
        return state;
    state.visible = paint.IsLayerVisible(position, m_canvas.stackId());
    state.locked = paint.IsLayerLocked(position, m_canvas.stackId());
    state.isText = paint.IsTextLayer(position, m_canvas.stackId());
    return state;
}

void ZnCanvasDocumentCommands::stackExtents(int& width, int& height, int& depth) const
{
    int x = 0, y = 0;
    PaintManager::Instance().GetCanvasSize(&x, &y, &width, &height, m_canvas.stackId());
    // The depth is just a flag for a usable canvas: 800 by 600 gives 1, and a zero width or height
    // gives 0. The origin is fetched because the call requires it and is then dropped.
    depth = width > 0 && height > 0 ? 1 : 0;
}

bool ZnCanvasDocumentCommands::saveCopyTo(const kyString::IString& path)
{
    ZnSketchDocument* document = ZnSketchDocumentHolder::document();
    // False covers both a missing document and a save that failed.
    return document && document->saveCopyAs(path);
}

bool ZnCanvasDocumentCommands::isSnapshot() const
{
    const ZnSketchDocument* document = ZnSketchDocumentHolder::document();
    return document && document->isFromSnapshot();
}

bool ZnCanvasDocumentCommands::isModified() const
{
    const ZnSketchDocument* document = ZnSketchDocumentHolder::document();
    // With no document this answers true, while changeCount answers 0, so a caller asking about
    // real edits should check exists first.
    return !document || document->isModified();
}

ilImageRef ZnCanvasDocumentCommands::flatPicture() const
{
    if (!ZnSketchDocumentHolder::document())
        return ilImageRef();
    // The stroke being edited joins the stack first, as a save does.
    PaintManager& paint = PaintManager::Instance();
    // The order matters: the edit must be in the stack, and the stack invalidated, before the copy
    // is made, or the picture could lack the latest stroke.
    paint.FinishCurrentLayerEdit();
    paint.InvalidateCurrentStack(1, 1);
    return flatCopyOfStack(m_canvas.stackId());
}
