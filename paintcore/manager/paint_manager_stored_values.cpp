// Small values that callers store with a stack or a layer and read back,
// and the entries around them that only resolve their stack.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

#include <algorithm>

namespace paintcore {

// Stores small values per stack and per layer for callers and hands them back. Stack values sit in
// an array by stack index and are reached through one lookup that resolves the stack first and
// answers null when there is none, so setters then change nothing and getters fall back to zero.
// Layer values are keyed by the layer's handle, so they follow a layer whose position changes. The
// view option and the selection feather also affect the picture, so their setters store the value
// first and then invalidate the stack.
PaintManager::StackValues* PaintManager::ValuesOf(int stackIndex, LayerStack** stack) const
{
    LayerStack* found = ResolveLayerStack(stackIndex);
    if (stack)
        *stack = found;
    return found ? const_cast<StackValues*>(&stackValues[stackIndex]) : nullptr;
}

// Returns a copy, default-constructed for a null layer or one with nothing stored, so reading adds
// no entry to the map.
PaintManager::LayerValues PaintManager::ValuesOfLayer(const Layer* layer) const
{
    const auto found = layer ? layerValues.find(layer->GetHandle()) : layerValues.end();
    return found == layerValues.end() ? LayerValues() : found->second;
}

uint8_t PaintManager::SetLayerMarkByte(uint8_t value, int position, int stackIndex)
{
    // The first write to a layer creates its entry. The value comes back even when no layer was
    // found, so the result does not tell whether it was stored.
    if (Layer* layer = FindLayerAt(position, stackIndex))
        layerValues[layer->GetHandle()].mark = value;
    return value;
}

uint8_t PaintManager::GetLayerMarkByte(int position, int stackIndex) const
{
    return ValuesOfLayer(FindLayerAt(position, stackIndex)).mark;
}

bool PaintManager::QueryLayerImages(int position, int stackIndex) const
{
    Layer* layer = FindLayerAt(position, stackIndex);
    return layer && layer->GetColorImage();
}

const int32_t* PaintManager::SetStackRecord(const int32_t* values, int stackIndex)
{
    // Four values are read, so the caller's array must hold at least that many; null leaves the
    // stored record as it was.
    if (StackValues* stored = ValuesOf(stackIndex))
        if (values)
            std::copy(values, values + 4, stored->record);
    return values;
}

void PaintManager::DiscardStackObject(int stackIndex) { ResolveLayerStack(stackIndex); }

bool PaintManager::NoOpLayerQuery(int stackIndex) const { return ResolveLayerStack(stackIndex) != nullptr; }

void PaintManager::NoOpLayerSetter(uint8_t, int) {}

LayerStack* PaintManager::SetSelectionOutlineFlag(uint8_t value, int stackIndex)
{
    LayerStack* stack = nullptr;
    if (StackValues* stored = ValuesOf(stackIndex, &stack))
        stored->selectionOutline = value;
    return stack;
}

uint8_t PaintManager::GetSelectionOutlineFlag(int stackIndex) const
{
    const StackValues* stored = ValuesOf(stackIndex);
    return stored ? stored->selectionOutline : 0;
}

void PaintManager::SetStackViewOption(uint8_t value, int stackIndex)
{
    LayerStack* stack = nullptr;
    StackValues* stored = ValuesOf(stackIndex, &stack);
    // An unchanged value stops here and costs no redraw.
    if (!stored || stored->viewOption == value)
        return;
    stored->viewOption = value;
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    void* view = stack->GetView();
    host.viewOption(view ? host.viewImage(view) : nullptr, value);
    stack->InvalidateAbove();
    // The whole canvas is damaged before the view is updated, so that the update covers all of it.
    stack->AddDamage(stack->GetCanvasBox());
    stack->UpdateView();
}

uint8_t PaintManager::GetStackViewOption(int stackIndex) const
{
    const StackValues* stored = ValuesOf(stackIndex);
    return stored ? stored->viewOption : 0;
}

void PaintManager::SetSelectionFeather(float value, int stackIndex)
{
    LayerStack* stack = nullptr;
    StackValues* stored = ValuesOf(stackIndex, &stack);
    if (!stored)
        return;
    // Stored even without an active selection; just the redraw is skipped then.
    stored->selectionFeather = value;
    Layer* selection = stack->GetSelectionLayer();
    if (!selection || !selection->IsActive())
        return;
    stack->ClearCachedComposite();
    stack->Invalidate(true, false);
}

ilImage* PaintManager::GetStackCanvasSource(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetViewImage() : nullptr;
}

ilImage* PaintManager::GetScaledLayerImageFlushed(ilImageRef& out, int handle, int stackIndex, float scale)
{
    // The open edit has to be finished before the scaled image is made, or the image would miss
    // it.
    if (IsLayerThumbnailDirty(handle, stackIndex))
        FinishCurrentLayerEdit();
    return GetScaledLayerImage(out, handle, stackIndex, scale);
}

void PaintManager::FlushProxyLayers(int stackIndex)
{
    // The stack keeps no list of layers waiting for an update: binding the
    // paint operations to the proxy layers again is all there is to do.
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->GetCurrentPaintOps();
}

}  // namespace paintcore
