// The facade's view entries: each resolves its stack index and hands the call
// to that stack; without a stack it does nothing or answers the neutral value.

#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

namespace paintcore {

namespace {

// Halves away from zero, so that a view panned by half pixels lands on the
// same pixel grid in both directions.
float RoundPan(float value) { return value > 0.0f ? float(int(value + 0.5f)) : float(-int(0.5f - value)); }

}  // namespace

// Reads the slot table directly instead of going through ResolveLayerStack, so the index must name
// a slot itself.
ViewerParms* PaintManager::GetStackViewerParms(int stackIndex) const
{
    // The range tests come first because the last test indexes slots with the same value; an index
    // of -1 or kStackSlots returns null before the array is touched.
    if (stackIndex < 0 || stackIndex >= kStackSlots || !slots[stackIndex])
        return nullptr;
    return slots[stackIndex]->GetViewerParms();
}

ViewerParms* PaintManager::GetCurrentStackViewerParms() const
{
    return currentStack ? currentStack->GetViewerParms() : nullptr;
}

void PaintManager::AttachStackView(ViewerParms* parms, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->AttachView(parms);
}

// The view comes back as an untyped pointer, so the caller has to know its real type; null can
// mean that no stack was resolved.
void* PaintManager::GetStackView(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetView() : nullptr;
}

// Only the two pan values are rounded, and in a local copy, so the caller's transform stays as it
// was. A panX of 2.5 reaches the stack as 3, -2.5 as -3 and 2.4 as 2. A null transform leaves the
// stack's view unchanged.
void PaintManager::SetViewTransform(const ViewTransform* transform, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack || !transform)
        return;
    ViewTransform rounded = *transform;
    rounded.panX = RoundPan(rounded.panX);
    rounded.panY = RoundPan(rounded.panY);
    stack->SetViewTransform(rounded);
}

const ViewTransform* PaintManager::GetViewTransform(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    // This is the address of the object the stack returns by reference, not a copy, so it must not
    // be used after that object is gone.
    return stack ? &stack->GetViewTransform() : nullptr;
}

// Without a stack x and y keep the values passed in, and nothing is returned to tell the caller
// that no conversion took place. The three conversions below behave the same way.
void PaintManager::ImageToView(float* x, float* y, int stackIndex) const
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->ImageToView(x, y);
}

void PaintManager::ViewToImage(float* x, float* y, int stackIndex) const
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->ViewToImage(x, y);
}

// The layer position is handed on without a range check here; only the stack index is resolved
// first.
void PaintManager::ViewToLayer(float* x, float* y, int position, int stackIndex) const
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->ViewToLayer(x, y, position);
}

void PaintManager::LayerToView(float* x, float* y, int position, int stackIndex) const
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->LayerToView(x, y, position);
}

void PaintManager::SetCanvasOrigin(int x, int y, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetCanvasOrigin(x, y);
}

// Without a stack neither x nor y is written, so callers should initialise both before the call.
void PaintManager::GetCanvasOrigin(int* x, int* y, int stackIndex) const
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->GetCanvasOrigin(x, y);
}

void PaintManager::AddDirtyRect(const ilTile& box, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->AddDirtyBox(box);
}

// Unlike GetCanvasOrigin, this writes its result in either case, with an all-zero box when there
// is no stack, so out must point to a valid tile.
void PaintManager::GetStackDirtyBox(ilTile* out, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    *out = stack ? stack->GetDirtyBox() : ilTile(0, 0, 0, 0, 0, 0);
}

void PaintManager::RequestFullRedraw(int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->RequestFullRedraw();
}

void PaintManager::LockUpdates(int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->LockUpdates();
}

void PaintManager::UnlockUpdates(int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->RebuildComposites();
}

void PaintManager::UpdateCurrentView()
{
    if (currentStack)
        currentStack->UpdateView();
}

void PaintManager::ComposeViewBoxes(const std::vector<ilTile>& viewBoxes, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->ComposeViewBoxes(viewBoxes);
}

void PaintManager::InvalidateCurrentStack(int rebuildAbove, uint8_t rebuildBelow)
{
    // The stack takes the two flags in the opposite order from this method: a call with (1, 0)
    // arrives as (false, true). Any nonzero value counts as true.
    if (currentStack)
        currentStack->Invalidate(rebuildBelow != 0, rebuildAbove != 0);
}

void PaintManager::SetStackDisplayFlags(int stackIndex, uint8_t present, uint8_t compose)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetPresentThroughHost(present != 0, compose != 0);
}

uint8_t PaintManager::GetStackPresentFlag(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? uint8_t(stack->GetPresentThroughHost()) : 0;
}

// What callers know here as the compose flag is read from the stack's clear-damage-after-update
// setting. A 0 can also mean that there is no stack.
uint8_t PaintManager::GetStackComposeFlag(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? uint8_t(stack->GetClearDamageAfterUpdate()) : 0;
}

// Walks the slots themselves and skips empty ones. The second argument is always true, in the
// place where SetStackDisplayFlags passes compose, so a compose value of 0 chosen earlier for one
// stack is not passed along.
void PaintManager::SetAllStacksPresentFlag(uint8_t present)
{
    for (LayerStack* stack : slots)
        if (stack)
            stack->SetPresentThroughHost(present != 0, true);
}

ilImage* PaintManager::RenderStackImage(int stackIndex, uint8_t toRenderImage)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->RenderImage(toRenderImage != 0) : nullptr;
}

void PaintManager::RebuildStackComposite(int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->RebuildComposite();
}

void PaintManager::GetStackCompositeRect(ilTile* out, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    // Either branch fills out, so the caller gets a defined rectangle even without a stack.
    if (stack)
        stack->GetCompositeRect(out);
    else
        *out = ilTile(0, 0, 0, 0, 0, 0);
}

ilImage* PaintManager::GetStackCompositeImage(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetCompositeImage() : nullptr;
}

void PaintManager::SetBackgroundColor(const kyColorRGBA* color, int stackIndex, uint8_t rebuild)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    // A null color drops the whole call, including a requested rebuild.
    if (stack && color)
        stack->SetBackgroundColor(*color, rebuild != 0);
}

void PaintManager::SetStackRenderTarget(void* pixels, int width, int height, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex)) {
        // The target is set before the redraw is requested, so the request applies to the new
        // buffer. That buffer holds nothing the stack has drawn yet, and updating dirty areas
        // alone would leave the rest of it unfilled.
        stack->SetRenderTarget(pixels, width, height);
        stack->RequestFullRedraw();
    }
}

// The flag goes to the stack as the raw byte, not reduced to true or false as in the other
// setters, so its exact value is preserved.
void PaintManager::SetCurrentCanvasBox(const ilTile& box, uint8_t flag)
{
    if (currentStack)
        currentStack->SetCanvasBox(box, flag);
}

const ilTile* PaintManager::GetCurrentCanvasBox() const
{
    return currentStack ? currentStack->GetCanvasBoxAddress() : nullptr;
}

}  // namespace paintcore
