/*
 * Makes the swap in the constructor, so the record must be built before the edit, and the edit
 * must go to the copy rather than to the stack passed in. The record holds a reference to both
 * stacks, which keeps the one outside the slot alive for the next Undo or Redo.
 */
#include "paintcore/manager/undo/pnt_undo_layer_stack.h"

#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

namespace paintcore {

PntUndoLayerStack::PntUndoLayerStack(PaintManager* manager_, int stackIndex_, int layerPosition_, LayerStack* stack_,
                                     Layer* layer_, const char* name)
    : PntUndoLayer(manager_, stackIndex_, layerPosition_, stack_, layer_, name)
{
    AddId("SidLayerStack");
    if (!stack)
        return;
    copy = new LayerStack(*stack);
    copy->Ref();
    if (manager)
        manager->ReplaceLayerStack(copy, stackIndex);
}

PntUndoLayerStack::~PntUndoLayerStack() { UnrefResource(copy); }

void PntUndoLayerStack::Install(LayerStack* which, uint8_t* redrawRequest)
{
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    // A record built without a stack has neither original nor copy, so it returns here with the
    // redraw byte untouched.
    if (!which || !manager || !host.isCurrentStackView(stackIndex))
        return;
    manager->ReplaceLayerStack(which, stackIndex);
    if (redrawRequest) {
        *redrawRequest = 1;
        return;
    }
    which->Invalidate(true, true);
    host.stackChanged();
}

void PntUndoLayerStack::Undo(uint8_t* redrawRequest) { Install(stack, redrawRequest); }

void PntUndoLayerStack::Redo(uint8_t* redrawRequest) { Install(copy, redrawRequest); }

}  // namespace paintcore
