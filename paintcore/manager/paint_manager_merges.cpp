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

const char16_t kNoMemoryToMerge[] = u"There is not enough memory to merge the layers.\n";
const char16_t kNotMerged[] = u"The layers could not be merged.\n";

}  // namespace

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

void PaintManager::MergeStack(int stackIndex, bool visibleOnly)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    LeaveCurrentProxy();
    if (!stack)
        return;
    const bool selectionWasActive = SuspendSelectionForMerge(stackIndex);
    const BrushModes modes = SuspendBrushModes();
    Layer* target = visibleOnly ? stack->FindFirstPaintableLayer() : stack->GetBottomLayer();
    ky::RefPtr<PntUndoCombo> combo;
    KeptLayers kept;
    if (target && IsUndoEnabled()) {
        ky::RefPtr<PntUndoStroke> stroke = MakeLayerUndo(stackIndex, stack, target);
        combo = CombineStackAndStroke(PushStackUndo(stackIndex, false), stroke.get());
    } else if (target) {
        kept.Keep(target);
    }
    // Merging the visible layers goes ahead even without a target: the
    // stack then finds nothing to do.
    const int status = target || visibleOnly ? ResolveLayerStack(stackIndex)->MergeLayers(visibleOnly) : 0;
    if (status)
        GiveUpMerge(stackIndex, combo.get(), kept, status);
    else if (combo)
        Push(*this, combo.get());
    RestoreBrushModes(modes);
    RestoreSelectionAfterMerge(selectionWasActive, stackIndex);
    EndEdit();
}

void PaintManager::GiveUpMerge(int stackIndex, PntUndoOper* records, KeptLayers& kept, int status)
{
    // The records made for the merge, never pushed, take the stack and the
    // receiving layer back as an undo would; without undo the kept pictures
    // do.
    if (records) {
        uint8_t redraw = 0;
        records->Undo(&redraw);
    }
    PutBackAndTell(stackIndex, ResolveLayerStack(stackIndex), kept, status, {kNoMemoryToMerge, kNotMerged});
}

void PaintManager::MergeAllLayers(int stackIndex) { MergeStack(stackIndex, false); }

void PaintManager::MergeVisibleLayers(int stackIndex) { MergeStack(stackIndex, true); }

void PaintManager::MergeLayerDown(int handle)
{
    int position = -1, stackIndex = -1;
    FindLayerPosition(handle, &position, &stackIndex);
    LeaveCurrentProxy();
    LayerStack* stack = position == -1 ? nullptr : ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    const int upperHandle = stack->GetLayerHandle(position);
    const bool selectionWasActive = SuspendSelectionForMerge(stackIndex);
    const BrushModes modes = SuspendBrushModes();
    const int wasCurrent = stack->GetCurrentLayerPosition();
    if (wasCurrent != position)
        SetCurrentLayer(position, stackIndex, 1, 0);
    int lowerHandle = -1;
    GetNextLayerHandle(upperHandle, &lowerHandle);
    Layer* lower = lowerHandle == -1 ? nullptr : stack->FindLayerByHandle(lowerHandle);
    if (lower) {
        ky::RefPtr<PntUndoStroke> stroke;
        PntUndoLayerStack* stackRecord = nullptr;
        if (IsUndoEnabled()) {
            stroke = MakeLayerUndo(stackIndex, stack, lower);
            stackRecord = PushStackUndo(stackIndex, false);
        }
        KeptLayers kept;
        if (!stroke)
            kept.Keep(lower);
        ky::RefPtr<PntUndoCombo> combo = stroke ? CombineStackAndStroke(stackRecord, stroke.get()) : nullptr;
        if (const int status = ResolveLayerStack(stackIndex)->MergeLayerDown(upperHandle, lowerHandle, 1)) {
            GiveUpMerge(stackIndex, combo.get(), kept, status);
            SetCurrentLayer(wasCurrent, stackIndex, 1, 0);
        } else if (combo) {
            Push(*this, combo.get());
        }
    }
    RestoreBrushModes(modes);
    RestoreSelectionAfterMerge(selectionWasActive, stackIndex);
    EndEdit();
}

}  // namespace paintcore
