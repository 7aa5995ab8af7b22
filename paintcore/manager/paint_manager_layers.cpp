// The facade's layer edits: adding, deleting, clearing, cropping,
// duplicating, reordering and selecting the layers of a stack, each with the
// undo record its change needs.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/pending_change.h"
#include "paintcore/manager/undo/pnt_undo_layer_stack.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"

#include <optional>

namespace paintcore {

namespace {

// A stack record pushed before a change of the layer list. The record makes
// a copy of the stack live in the slot, so callers look the stack up again.
void RecordStack(PaintManager& manager, int stackIndex)
{
    if (!manager.IsUndoEnabled())
        return;
    if (PntUndoLayerStack* record = manager.PushStackUndo(stackIndex, true))
        record->release();
}

}  // namespace

const PaintManager::EditFailureTexts PaintManager::kSelectionNotLifted = {
    u"There is not enough memory to lift the selection into a layer of its own.\n",
    u"The selection could not be lifted into a layer of its own.\n"};

namespace {

const char16_t kNoMemoryToClear[] = u"There is not enough memory to clear the layer.\n";
const char16_t kNotCleared[] = u"The layer could not be cleared.\n";
const char16_t kNoMemoryToCrop[] = u"There is not enough memory to crop the layer.\n";
const char16_t kNotCropped[] = u"The layer could not be cropped.\n";

}  // namespace

void PaintManager::LeaveCurrentProxy()
{
    if (currentStack && currentStack->IsInProxy())
        ExitProxy(kCurrentStack);
}

ky::RefPtr<PntUndoStroke> PaintManager::MakeLayerUndo(int stackIndex, LayerStack* stack, Layer* layer)
{
    if (!stack || !layer || !IsUndoEnabled())
        return nullptr;
    return ky::RefPtr<PntUndoStroke>(new PntUndoStroke(this, stackIndex, stack->GetLayerPosition(layer), stack, layer,
                                                       layer->GetColorImage(), layer->GetStencilImage(), "SidStroke"));
}

void PaintManager::PushLayerUndo(int stackIndex, LayerStack* stack, Layer* layer)
{
    ky::RefPtr<PntUndoStroke> record = MakeLayerUndo(stackIndex, stack, layer);
    if (record)
        if (PntUndoDatabase* database = GetUndoDatabase())
            database->Push(record.get());
}

bool PaintManager::EditLayerWhole(int stackIndex, LayerStack* stack, Layer* layer, const std::function<int()>& edit,
                                  const EditFailureTexts& told)
{
    // Paint on the current layer keeps inside its mask; other layers are
    // edited whole.
    if (layer == stack->GetCurrentLayer() && !PaintStaysMasked(*stack))
        return false;
    // The proxy's working pictures are not the layer's own: it ends first,
    // so that what is kept is what the layer shows.
    stack->ExitProxyIfActive();
    return EditWhole(stackIndex, stack, layer, edit, told, true);
}

bool PaintManager::EditWhole(int stackIndex, LayerStack* stack, Layer* layer, const std::function<int()>& edit,
                             const EditFailureTexts& told, bool record)
{
    // With undo, the record gives the layer its new pictures, and the change
    // must land in those.
    const bool recorded = record && IsUndoEnabled();
    KeptLayers kept;
    kept.Keep(layer, !recorded);
    ky::RefPtr<PntUndoStroke> undo = recorded ? MakeLayerUndo(stackIndex, stack, layer) : nullptr;
    if (const int status = edit()) {
        PutBackAndTell(stackIndex, stack, kept, status, told);
        return false;
    }
    if (undo)
        if (PntUndoDatabase* database = GetUndoDatabase())
            database->Push(undo.get());
    return true;
}

void PaintManager::PutBackAndTell(int stackIndex, LayerStack* stack, KeptLayers& kept, int status,
                                  const EditFailureTexts& told)
{
    kept.PutBack();
    stack->GetCurrentPaintOps();
    stack->ClearCachedComposite();
    stack->Invalidate(true, true);
    AddDirtyRect(stack->GetCanvasBox(), stackIndex);
    stack->UpdateView();
    PaintCoreHostCallbacks::reportToUser(status == ilNoMemory ? told.noMemory : told.failed);
}

int PaintManager::CreateTemporaryLayerCopy(int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    Layer* source = stack ? stack->GetCurrentLayer() : nullptr;
    if (!source)
        return 0;
    // The lift trims and cuts the current layer and resets the selection
    // one after another; a step that fails takes the others back.
    KeptLayers kept;
    kept.Keep(source);
    if (Layer* selection = stack->GetSelectionLayer())
        kept.Keep(selection);
    const int status = stack->CreateTemporaryLayerCopy();
    if (status)
        PutBackAndTell(stackIndex, stack, kept, status, kSelectionNotLifted);
    return status;
}

int PaintManager::ExitProxy(int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    pendingProxyExit = 0;
    if (!stack)
        return 0;
    stack->GetCurrentPaintOps();
    stack->ExitProxy();
    return 0;
}

bool PaintManager::IsInProxy(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack && stack->IsInProxy();
}

int PaintManager::AddLayer(ilImage* color, ilImage* second, uint8_t mask, uint8_t spare, uint8_t recordUndo,
                           int stackIndex, uint8_t shape, int x, int y, int position, uint8_t refresh, uint8_t stencil,
                           uint8_t pagePass)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    // Pictures handed in by callers (readers included) are held to the
    // image-size limits.
    const ilTile box = ImageBox(color);
    if (!stack || (color && !box.empty() && !IsImageSizeAllowed(box.nx, box.ny))) {
        EndEdit();
        return -1;
    }
    const BrushModes modes = SuspendBrushModes();
    std::optional<PendingStackRecord> record;
    if (recordUndo)
        record.emplace(*this, stackIndex);
    stack = ResolveLayerStack(stackIndex);
    const int added =
        stack->AddLayer(color, second, mask, stencil, spare, shape, 0, position, refresh, 0, 0, pagePass != 0);
    // A layer refused, or one whose pictures could not be copied, leaves
    // the stack as it was, without an undo step.
    if (record)
        added == -1 ? record->GiveUp() : record->Push();
    if (added != -1 && (x != 0 || y != 0)) {
        ViewTransform identity;
        identity.setIdentity();
        stack->TransformLayer(identity, x, y, added, true, true);
    }
    RestoreBrushModes(modes);
    EndEdit();
    return added == -1 ? -1 : GetLayerHandle(added, stackIndex);
}

int PaintManager::AddTextLayer(LayerTextObj* text, int x, int y, int)
{
    // One transparent pixel to start from; the text renderer fills it later.
    static uint32_t transparentPixel = 0;
    ilImageRef pixel(new ilMBMemoryImg(&transparentPixel, ilSize(1, 1, 1, 4), ilUInt8, ilInterleaved));
    const int handle = AddLayer(pixel.get(), nullptr, 0, 1, 1, kCurrentStack, 0, 0, 0, LayerStack::kCurrent, 1, 0, 1);
    if (handle == -1)
        return -1;
    if ((x != 0 || y != 0) && currentStack) {
        ViewTransform identity;
        identity.setIdentity();
        currentStack->TransformLayer(identity, x, y, LayerStack::kCurrent, true, true);
        if (!currentStack->IsInProxy())
            EndEdit();
    }
    SetLayerFlags(0xA5, LayerStack::kCurrent, kCurrentStack);
    SetLayerTextObj(text, LayerStack::kCurrent);
    SetLayerEditorFlag(0, LayerStack::kCurrent, kCurrentStack);
    return handle;
}

void PaintManager::DeleteLayer(int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    // The last layer is cleared instead: a stack never runs out of layers.
    if (stack->GetLayerCount() == 1) {
        ClearLayer(stackIndex);
        return;
    }
    const BrushModes modes = SuspendBrushModes();
    RecordStack(*this, stackIndex);
    ResolveLayerStack(stackIndex)->DeleteLayer(LayerStack::kCurrent, true);
    RestoreBrushModes(modes);
}

bool PaintManager::ClearLayer(int stackIndex)
{
    LeaveCurrentProxy();
    LayerStack* stack = ResolveLayerStack(stackIndex);
    // The whole-layer edit keeps paint on the current layer inside its mask.
    Layer* current = stack ? stack->GetCurrentLayer() : nullptr;
    if (!current)
        return true;
    const BrushModes modes = SuspendBrushModes();
    const bool done = EditLayerWhole(stackIndex, stack, current, [&] { return stack->ClearLayer(); },
                                     {kNoMemoryToClear, kNotCleared});
    RestoreBrushModes(modes);
    if (done)
        EndEdit();
    return done;
}

void PaintManager::EraseCurrentLayer(int stackIndex)
{
    EraseCurrent(stackIndex, [](LayerStack& stack) { return stack.EraseCurrentLayer(); });
}

void PaintManager::EraseCurrentLayerBoxes(const std::vector<ilTile>& viewBoxes, int stackIndex)
{
    EraseCurrent(stackIndex, [&](LayerStack& stack) { return stack.EraseCurrentLayerBoxes(viewBoxes); });
}

void PaintManager::EraseCurrent(int stackIndex, const std::function<int(LayerStack&)>& erase)
{
    LeaveCurrentProxy();
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack || !PaintStaysMasked(*stack))
        return;
    const BrushModes modes = SuspendBrushModes();
    // No copy of the layer is kept: a guide picture is erased at every
    // redraw, and a layer seeded by a kept copy would hold every page it had
    // before. An erase that stops leaves only what it was asked to take away,
    // which the next one takes; the user is told.
    if (const int status = erase(*stack)) {
        KeptLayers none;
        PutBackAndTell(stackIndex, stack, none, status, {kNoMemoryToClear, kNotCleared});
    }
    RestoreBrushModes(modes);
}

void PaintManager::PaintCurrentLayerWithFillColor(int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack || !PaintStaysMasked(*stack))
        return;
    PushLayerUndo(stackIndex, stack, stack->GetCurrentLayer());
    stack->FillCurrentLayer();
}

void PaintManager::ClearLayerAbove(int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    Layer* current = stack ? stack->GetCurrentLayer() : nullptr;
    Layer* above = current && current != stack->GetSelectionLayer() ? current->GetAbove() : nullptr;
    if (!above)
        return;
    const BrushModes modes = SuspendBrushModes();
    PushLayerUndo(stackIndex, stack, above);
    ilImage* color = above->GetColorImage();
    const ilTile bounds = ImageBox(color);
    const uint32_t zero = 0;
    if (!bounds.empty())
        color->fillTile(bounds, &zero);
    current->MarkThumbnailStale();
    RestoreBrushModes(modes);
}

void PaintManager::CropLayer(const ilTile& box, int handle, uint8_t recordUndo)
{
    LeaveCurrentProxy();
    LayerStack* stack = nullptr;
    int stackIndex = -1;
    Layer* layer = FindLayerAnywhere(handle, &stack, &stackIndex);
    if (!layer)
        return;
    const BrushModes modes = SuspendBrushModes();
    const auto crop = [&] { return stack->CropLayer(box, handle); };
    bool done = true;
    if (recordUndo) {
        done = EditWhole(stackIndex, stack, layer, crop, {kNoMemoryToCrop, kNotCropped}, true);
    } else if (const int status = crop()) {
        // Unrecorded, the crop is the caller's, who keeps what it cuts away
        // (an interactive transform's snapshot): no copy of the layer is
        // kept here, which would seed the layer's pictures for good.
        KeptLayers none;
        PutBackAndTell(stackIndex, stack, none, status, {kNoMemoryToCrop, kNotCropped});
        done = false;
    }
    RestoreBrushModes(modes);
    if (done)
        EndEdit();
}

void PaintManager::ClearLayerRect(const ilTile& box, int handle)
{
    LeaveCurrentProxy();
    LayerStack* stack = nullptr;
    int stackIndex = -1;
    Layer* layer = FindLayerAnywhere(handle, &stack, &stackIndex);
    if (!layer || (layer->GetFlags() & Layer::kShapeLayerFlag))
        return;
    const BrushModes modes = SuspendBrushModes();
    const bool done = EditLayerWhole(stackIndex, stack, layer, [&] { return stack->ClearLayerBox(box, handle); },
                                     {kNoMemoryToClear, kNotCleared});
    RestoreBrushModes(modes);
    if (done)
        EndEdit();
}

void PaintManager::DeleteLayerContents(int handle)
{
    LeaveCurrentProxy();
    LayerStack* stack = nullptr;
    int stackIndex = -1;
    Layer* layer = FindLayerAnywhere(handle, &stack, &stackIndex);
    if (!layer)
        return;
    const BrushModes modes = SuspendBrushModes();
    const bool done = EditLayerWhole(stackIndex, stack, layer, [&] { return stack->ClearLayerContents(handle); },
                                     {kNoMemoryToClear, kNotCleared});
    RestoreBrushModes(modes);
    if (done)
        EndEdit();
}

bool PaintManager::DuplicateCurrentLayer(uint8_t option, int stackIndex)
{
    LeaveCurrentProxy();
    if (!ResolveLayerStack(stackIndex))
        return false;
    const BrushModes modes = SuspendBrushModes();
    PendingStackRecord record(*this, stackIndex);
    const bool done = ResolveLayerStack(stackIndex)->DuplicateCurrentLayer(option != 0);
    done ? record.Push() : record.GiveUp();
    RestoreBrushModes(modes);
    EndEdit();
    return done;
}

void PaintManager::ApplyMaskLayers(int stackIndex)
{
    if (!ResolveLayerStack(stackIndex))
        return;
    const BrushModes modes = SuspendBrushModes();
    RecordStack(*this, stackIndex);
    ResolveLayerStack(stackIndex)->RemoveMaskLayers();
    RestoreBrushModes(modes);
}

void PaintManager::MoveCurrentLayerTo(int position)
{
    if (!currentStack)
        return;
    RecordStack(*this, currentIndex);
    currentStack->MoveCurrentLayerTo(position);
}

int PaintManager::SetCurrentLayer(int position, int stackIndex, uint8_t refresh, uint8_t force)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return 0;
    const BrushModes modes = SuspendBrushModes();
    stack->SetCurrentLayer(position, refresh, force);
    RestoreBrushModes(modes);
    return 0;
}

// The step towards count + 1 may reach the selection layer, which sits next
// to the top of the list.
int PaintManager::SelectLayerAbove()
{
    if (!currentStack)
        return -1;
    SetCurrentLayer(currentStack->GetCurrentLayerPosition() + 1, currentIndex, 1, 0);
    return currentStack->GetCurrentLayerHandle();
}

int PaintManager::SelectLayerBelow()
{
    if (!currentStack)
        return -1;
    SetCurrentLayer(currentStack->GetCurrentLayerPosition() - 1, currentIndex, 1, 0);
    return currentStack->GetCurrentLayerHandle();
}

bool PaintManager::SelectLayerAtPoint(int x, int y, uint8_t skipShapeLayers, float alphaThreshold, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return false;
    const int position = stack->FindLayerAtPoint(x, y, skipShapeLayers != 0, alphaThreshold);
    if (position == -1 || !stack->IsLayerVisible(position))
        return false;
    SetCurrentLayer(position, stackIndex, 1, 0);
    return true;
}

// Free functions on the process-wide facade.

void PaintCoreClearLayer(int stackIndex) { PaintManager::Instance().ClearLayer(stackIndex); }

bool PaintCoreAddEmptyLayer(int stackIndex, uint8_t mask)
{
    return PaintManager::Instance().AddLayer(nullptr, nullptr, mask, 0, 1, stackIndex, 0, 0, 0, LayerStack::kCurrent, 1,
                                             0, 1) != -1;
}

int PaintCoreSelectLayerBelow() { return PaintManager::Instance().SelectLayerBelow(); }

int PaintCoreSelectLayerAbove() { return PaintManager::Instance().SelectLayerAbove(); }

bool PaintCoreDuplicateCurrentLayer(int stackIndex)
{
    return PaintManager::Instance().DuplicateCurrentLayer(1, stackIndex);
}

bool PaintCoreMergeVisibleLayers(int stackIndex) { return PaintManager::Instance().MergeVisibleLayers(stackIndex); }

bool PaintCoreMergeAllLayers(int stackIndex) { return PaintManager::Instance().MergeAllLayers(stackIndex); }

void PaintCoreDeleteLayer(int stackIndex) { PaintManager::Instance().DeleteLayer(stackIndex); }

bool PaintCoreMergeLayerDown(int handle) { return PaintManager::Instance().MergeLayerDown(handle); }

}  // namespace paintcore
