#include "app/program/canvas_undo.h"

#include "canvas/controller/sketch_view_controller.h"
#include "foundation/undo/undo.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "services/actions/action.h"

namespace {

// Undo or Redo as an action of the action manager.
class UndoStepAction : public kyAction {
public:
    UndoStepAction(ZnCanvasUndo& canvas, bool redo) : m_canvas(canvas), m_redo(redo)
    {
        // Strokes are not recorded as actions yet; a recorded step would
        // replay against strokes that the recording does not hold.
        time = -1.0f;
    }
    bool perform() override { return m_canvas.step(m_redo); }
    kyString::CString typeName() const override { return m_redo ? "Redo" : "Undo"; }

private:
    ZnCanvasUndo& m_canvas;
    bool m_redo;
};

kyUndo::Manager* undoStack() { return kyUndo::Manager::global(); }

bool strokeInProgress() { return paintcore::PaintManager::Instance().IsStrokeActive(); }

// The stack's layers changed behind the view: all of it is composited again.
void redrawWholeStack(ZnSketchViewController& canvas)
{
    if (paintcore::LayerStack* stack = paintcore::PaintManager::Instance().GetLayerStack(canvas.stackId())) {
        stack->Invalidate(true, true);
        stack->AddDirtyBox(stack->GetCanvasBox());
    }
    canvas.redraw();
}

}  // namespace

bool ZnCanvasUndo::step(bool redo)
{
    kyUndo::Manager* undo = undoStack();
    if (!undo || strokeInProgress() || !(redo ? undo->canRedo() : undo->canUndo()))
        return false;
    // Every paint-core record asks for its whole stack to be shown again.
    const bool stepped = redo ? undo->doIt(nullptr) : undo->undoIt(nullptr);
    redrawWholeStack(m_canvas);
    return stepped;
}

kyAction* ZnCanvasUndo::make(const ZnActionRequest& request)
{
    if (request.kind == ZnActionKind::Undo)
        return new UndoStepAction(*this, false);
    if (request.kind == ZnActionKind::Redo)
        return new UndoStepAction(*this, true);
    return nullptr;
}

bool ZnCanvasUndo::canUndo() const
{
    kyUndo::Manager* undo = undoStack();
    return undo && !strokeInProgress() && undo->canUndo();
}

bool ZnCanvasUndo::canRedo() const
{
    kyUndo::Manager* undo = undoStack();
    return undo && !strokeInProgress() && undo->canRedo();
}
