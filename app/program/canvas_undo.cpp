/*
 * Turns undo and redo requests into actions that step the global undo stack and then redraw the
 * canvas. The menu asks canUndo and canRedo, make builds the action, and the action's perform
 * calls back into redrawWholeStack. A stroke in progress blocks both the queries and the steps.
 */
#include "app/program/canvas_undo.h"

#include "actions/undo/undo_actions.h"
#include "actions/user/view_actions.h"
#include "canvas/controller/sketch_view_controller.h"
#include "foundation/undo/undo.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

namespace {

bool strokeInProgress() { return paintcore::PaintManager::Instance().IsStrokeActive(); }

// Undo or Redo on the canvas: nothing while a stroke is drawn, and the
// canvas shown again after the step.
template <class Step>
class CanvasStep : public Step {
public:
    explicit CanvasStep(ZnCanvasUndo& canvas) : m_canvas(canvas) {}
    bool perform() override
    {
        // Tested again here, since a stroke may have begun between the making of the action and
        // its run.
        if (strokeInProgress())
            return false;
        Step::perform();
        m_canvas.redrawWholeStack();
        return true;
    }

private:
    ZnCanvasUndo& m_canvas;
};

}  // namespace

ZnCanvasUndo::ZnCanvasUndo(ZnSketchViewController& canvas) : m_canvas(canvas) { setUndoDocument(this); }

ZnCanvasUndo::~ZnCanvasUndo()
{
    // Leaves a document installed later in place.
    if (undoDocument() == this)
        setUndoDocument(nullptr);
}

kyUndo::Manager* ZnCanvasUndo::undoManager() { return kyUndo::Manager::global(); }

void ZnCanvasUndo::redrawWholeStack()
{
    // A step can touch any part of the picture, so the whole canvas box is marked dirty before the
    // view redraws. With no such stack, just the view is redrawn.
    if (paintcore::LayerStack* stack = paintcore::PaintManager::Instance().GetLayerStack(m_canvas.stackId())) {
        stack->Invalidate(true, true);
        stack->AddDirtyBox(stack->GetCanvasBox());
    }
    m_canvas.redraw();
}

kyAction* ZnCanvasUndo::make(const ZnActionRequest& request)
{
    if (request.kind == ZnActionKind::Undo)
        return new CanvasStep<ZnUndoAction>(*this);
    if (request.kind == ZnActionKind::Redo)
        return new CanvasStep<ZnRedoAction>(*this);
    if (request.kind == ZnActionKind::Nub)
        return new ZnNubAction(request.isNub, request.isFullScreen, request.isLeftHanded);
    return nullptr;
}

bool ZnCanvasUndo::canUndo() const
{
    kyUndo::Manager* undo = kyUndo::Manager::global();
    // Without a manager the answer is false, and the stroke test comes before the stack is asked.
    return undo && !strokeInProgress() && undo->canUndo();
}

bool ZnCanvasUndo::canRedo() const
{
    kyUndo::Manager* undo = kyUndo::Manager::global();
    return undo && !strokeInProgress() && undo->canRedo();
}
