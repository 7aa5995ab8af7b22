// Merging layers through the facade. The record of a merge is one combo of
// the stack before the change and the pixels of the layer that receives the
// others, so that one undo brings back both the list and the pixels.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/pending_change.h"
#include "paintcore/manager/undo/pnt_undo_combo.h"
#include "paintcore/manager/undo/pnt_undo_layer_stack.h"

namespace paintcore {

namespace {

// Both records are made before the change; the caller pushes the combo.
ky::RefPtr<PntUndoCombo> CombineStackAndStroke(PntUndoLayerStack* stackRecord, PntUndoStroke* strokeRecord)
{
    ky::RefPtr<PntUndoCombo> combo(new PntUndoCombo({stackRecord, strokeRecord}, "SidCombo"));
    if (stackRecord)
        stackRecord->release();
    return combo;
}

void Push(PaintManager& manager, PntUndoOper* record)
{
    if (PntUndoDatabase* database = manager.GetUndoDatabase())
        database->Push(record);
}

}  // namespace

const PaintManager::EditFailureTexts PaintManager::kLayersNotMerged = {
    u"There is not enough memory to merge the layers.\n", u"The layers could not be merged.\n"};

bool PaintManager::SuspendSelectionForMerge(int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    const int position = stack ? stack->FindLayerPositionByHandle(stack->GetSelectionLayerHandle()) : -1;
    if (position == -1 || !stack->IsLayerActive(position))
        return false;
    SetLayerActive(0, position, stackIndex);
    return true;
}

void PaintManager::RestoreSelectionAfterMerge(bool wasActive, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (wasActive && stack)
        SetLayerActive(1, stack->GetLayerCount() + 1, stackIndex);
}

bool PaintManager::MergeWhole(int stackIndex, Layer* receiver, Layer* alsoKept,
                              const std::function<int(LayerStack&)>& merge)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    const bool undo = IsUndoEnabled();
    KeptLayers kept;
    ky::RefPtr<PntUndoStroke> stroke;
    PntUndoLayerStack* stackRecord = nullptr;
    if (receiver) {
        kept.Keep(receiver, !undo);
        if (alsoKept)
            kept.Keep(alsoKept);
        if (undo) {
            stroke = MakeLayerUndo(stackIndex, stack, receiver);
            stackRecord = PushStackUndo(stackIndex, false);
        }
    }
    if (const int status = merge(*ResolveLayerStack(stackIndex))) {
        if (stackRecord) {
            ReplaceLayerStack(stackRecord->GetLayerStack(), stackRecord->GetStackIndex());
            stackRecord->release();
        }
        PutBackAndTell(stackIndex, ResolveLayerStack(stackIndex), kept, status, kLayersNotMerged);
        return false;
    }
    if (stroke)
        Push(*this, CombineStackAndStroke(stackRecord, stroke.get()).get());
    else if (stackRecord)
        stackRecord->release();
    return true;
}

bool PaintManager::MergeStack(int stackIndex, bool visibleOnly)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    LeaveCurrentProxy();
    if (!stack)
        return true;
    const bool selectionWasActive = SuspendSelectionForMerge(stackIndex);
    const BrushModes modes = SuspendBrushModes();
    Layer* target = visibleOnly ? stack->FindFirstPaintableLayer() : stack->GetBottomLayer();
    // Merging the visible layers goes ahead even without a target: the
    // stack then finds nothing to do.
    const bool done = !(target || visibleOnly) || MergeWhole(stackIndex, target, nullptr, [&](LayerStack& live) {
        return live.MergeLayers(visibleOnly);
    });
    RestoreBrushModes(modes);
    RestoreSelectionAfterMerge(selectionWasActive, stackIndex);
    EndEdit();
    return done;
}

bool PaintManager::MergeAllLayers(int stackIndex) { return MergeStack(stackIndex, false); }

bool PaintManager::MergeVisibleLayers(int stackIndex) { return MergeStack(stackIndex, true); }

bool PaintManager::MergeLayerDown(int handle)
{
    int position = -1, stackIndex = -1;
    FindLayerPosition(handle, &position, &stackIndex);
    LeaveCurrentProxy();
    LayerStack* stack = position == -1 ? nullptr : ResolveLayerStack(stackIndex);
    if (!stack)
        return true;
    const int upperHandle = stack->GetLayerHandle(position);
    const int currentBefore = stack->GetCurrentLayerPosition();
    const bool selectionWasActive = SuspendSelectionForMerge(stackIndex);
    const BrushModes modes = SuspendBrushModes();
    if (currentBefore != position)
        SetCurrentLayer(position, stackIndex, 1, 0);
    int lowerHandle = -1;
    GetNextLayerHandle(upperHandle, &lowerHandle);
    Layer* lower = lowerHandle == -1 ? nullptr : stack->FindLayerByHandle(lowerHandle);
    // The layer above is trimmed to the canvas margin before it is drawn:
    // it keeps its pixels too when the merge is given up.
    const bool done =
        !lower || MergeWhole(stackIndex, lower, stack->FindLayerByHandle(upperHandle),
                             [&](LayerStack& live) { return live.MergeLayerDown(upperHandle, lowerHandle, 1); });
    if (!done && currentBefore != position)
        SetCurrentLayer(currentBefore, stackIndex, 1, 0);
    RestoreBrushModes(modes);
    RestoreSelectionAfterMerge(selectionWasActive, stackIndex);
    EndEdit();
    return done;
}

}  // namespace paintcore
