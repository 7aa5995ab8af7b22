// The facade's layer lookups and property getters and setters. A layer is
// named by its position in one stack, by a handle looked for in that stack
// only, or by a handle looked for in every stack; without the stack or the
// layer a getter gives its neutral value and a setter does nothing.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/iterate/layer_iterators.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/ops/layer_blend_modes.h"

#include <cstdlib>
#include <cstring>

namespace paintcore {

// Turns a handle into a layer in two steps: FindLayerPosition gives the position and the stack
// index, then the stack found there gives the layer. Both out parameters may be null; when given,
// they are written on a miss too, so a caller never keeps an old stack pointer.
Layer* PaintManager::FindLayerAnywhere(int handle, LayerStack** stack, int* stackIndex) const
{
    int position = -1, index = -1;
    FindLayerPosition(handle, &position, &index);
    // A position of -1 means the handle was not found; no stack is then asked for, and the callers
    // see a null stack with a null layer.
    LayerStack* found = position == -1 ? nullptr : GetLayerStack(index);
    if (stack)
        *stack = found;
    if (stackIndex)
        *stackIndex = index;
    // The stack can be set while the layer is null, so callers have to test the returned layer
    // rather than the stack.
    return found ? found->FindLayer(position) : nullptr;
}

// Looks in the resolved stack only: a handle that lives in another stack gives null here, where
// FindLayerAnywhere would find it. The stack is handed back even when the handle is not in it.
Layer* PaintManager::FindLayerInStack(int handle, int stackIndex, LayerStack** stack) const
{
    LayerStack* found = ResolveLayerStack(stackIndex);
    if (stack)
        *stack = found;
    return found ? found->FindLayerByHandle(handle) : nullptr;
}

// The position may also be LayerStack::kCurrent, which GetCurrentLayerImage and RebaseCurrentLayer
// pass to reach the current layer. As with the lookups by handle, a non-null stack does not prove
// that a layer was found.
Layer* PaintManager::FindLayerAt(int position, int stackIndex, LayerStack** stack) const
{
    LayerStack* found = ResolveLayerStack(stackIndex);
    if (stack)
        *stack = found;
    return found ? found->FindLayer(position) : nullptr;
}

int PaintManager::GetLayerCount(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetLayerCount() : 0;
}

int PaintManager::GetCurrentLayerPosition(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetCurrentLayerPosition() : -1;
}

// The neutral value is -1 because 0 could be taken for a real handle; GetNextLayerHandle likewise
// reads -1 as no layer.
int PaintManager::GetLayerHandle(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetLayerHandle(position) : -1;
}

int PaintManager::GetTopLayerHandle(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetTopLayerHandle() : -1;
}

int PaintManager::GetBottomLayerHandle(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetBottomLayerHandle() : -1;
}

int PaintManager::GetSelectionLayerHandle(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetSelectionLayerHandle() : -1;
}

bool PaintManager::IsSelectionLayerCurrent(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack && stack->IsSelectionLayerCurrent();
}

// Stores the position in the stack's cache and answers with what the stack then reports as its
// current position, which need not be taken to equal the argument. Without a stack the answer is
// 0, not the -1 of GetCurrentLayerPosition.
int PaintManager::SetPendingCurrentLayer(int position, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return 0;
    stack->SetCurrentPositionCache(position);
    return stack->GetCurrentLayerPosition();
}

// Finds the handle that follows the given one in a top-down walk. If the walk yields 7, 5, 3, then
// 5 gives 3, and 3 gives -1 because the walk has ended. The result is set to -1 first, so each
// early return means no next layer; out must not be null.
void PaintManager::GetNextLayerHandle(int handle, int* out) const
{
    *out = -1;
    // The walks below end on -1, so it can never match a layer and is turned away before any
    // lookup.
    if (handle == -1)
        return;
    int position = -1, stackIndex = -1;
    FindLayerPosition(handle, &position, &stackIndex);
    LayerStack* stack = position == -1 ? nullptr : GetLayerStack(stackIndex);
    if (!stack)
        return;
    // The walks compare real handles, so the kCurrent placeholder has to be exchanged for the
    // current layer's own handle. This needs the stack, hence it comes after the position lookup.
    if (handle == LayerStack::kCurrent)
        handle = stack->GetCurrentLayerHandle();
    Layer* layer = stack->FindLayer(position);
    if (layer && layer->IsMask()) {
        // A mask layer steps through the masks of its owner.
        Layer* owner = layer->FindOwner();
        // This walk is limited to one owner's masks, so the last mask of a layer gives -1 instead
        // of running on into the masks of the next layer.
        AttachedLayerIterator masks;
        masks.stackIndex = stackIndex;
        masks.ownerPosition = owner ? stack->GetLayerPosition(owner) : 0;
        masks.topDown = 1;
        masks.BeginMasks();
        int at = 0, index = 0;
        for (int walk = masks.NextMask(&index, &at); walk != -1; walk = masks.NextMask(&index, &at))
            if (walk == handle) {
                *out = masks.NextMask(&index, &at);
                return;
            }
        // A mask that was not met ends here with -1; the walk below is set to skip masks and could
        // not match it either.
        return;
    }
    LayerIterator layers;
    layers.stackIndex = stackIndex;
    // With masks and stencils left out, the step goes from one ordinary layer to the next. A
    // handle the walk skips matches nothing and leaves -1 in the result.
    layers.skipMasks = layers.skipStencils = layers.topDown = 1;
    layers.Begin();
    int at = 0, index = 0;
    for (int walk = layers.Next(&index, &at); walk != -1; walk = layers.Next(&index, &at))
        if (walk == handle) {
            *out = layers.Next(&index, &at);
            return;
        }
}

const char* PaintManager::GetLayerName(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetLayerName(position) : nullptr;
}

void PaintManager::SetLayerName(const char* name, int position, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetLayerName(position, name);
}

// The -1 for a missing stack is negative so that it cannot be confused with the 0 of a fully
// transparent layer.
float PaintManager::GetLayerOpacity(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetLayerOpacity(position) : -1.0f;
}

void PaintManager::SetLayerOpacity(float opacity, int position, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetLayerOpacity(position, opacity);
}

bool PaintManager::IsLayerVisible(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack && stack->IsLayerVisible(position);
}

// Any non-zero value of visible counts as shown; kind is passed on to the stack unchanged.
void PaintManager::SetLayerVisible(uint8_t visible, int position, int stackIndex, int kind)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetLayerVisible(position, visible != 0, kind);
}

// The return value is 0 whether or not a stack was found, so it tells the caller nothing about
// success.
int PaintManager::SetOtherLayersVisible(uint8_t visible, int stackIndex, int kind)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetOtherLayersVisible(visible != 0, kind);
    return 0;
}

bool PaintManager::IsLayerLocked(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack && stack->IsLayerLocked(position);
}

void PaintManager::SetLayerLocked(uint8_t locked, int position, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetLayerLocked(position, locked != 0);
}

bool PaintManager::IsLayerActive(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack && stack->IsLayerActive(position);
}

// The stack's setter takes the flag before the position here, the reverse of SetLayerLocked and
// SetLayerEditorFlag. Since bool and int convert into each other silently, swapped arguments would
// still compile.
void PaintManager::SetLayerActive(uint8_t active, int position, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetLayerActive(active != 0, position);
}

bool PaintManager::IsMaskLayer(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack && stack->IsMaskLayer(position);
}

// Stencil layers are the ones attached to the paint layer they cut.
bool PaintManager::IsLayerAttached(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack && stack->IsStencilLayer(position);
}

bool PaintManager::GetLayerEditorFlag(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack && stack->GetLayerEditorFlag(position);
}

void PaintManager::SetLayerEditorFlag(uint8_t value, int position, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetLayerEditorFlag(position, value != 0);
}

// The setting travels as an int in both directions and is not narrowed to a yes or no, unlike the
// lock and visibility flags.
int PaintManager::GetPreserveTransparency(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetPreserveTransparency(position) : 0;
}

void PaintManager::SetPreserveTransparency(int value, int position, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetPreserveTransparency(position, value);
}

int PaintManager::GetLayerColorTag(int position, int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetLayerColorTag(position) : 0;
}

void PaintManager::SetLayerColorTag(int tag, int position, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetLayerColorTag(position, tag);
}

// Without a stack x and y are left untouched, so callers should give them a value beforehand. The
// offset is the layer's own, without the canvas origin that GetLayerCanvasPosition adds.
void PaintManager::GetLayerOffset(int* x, int* y, int position, int stackIndex) const
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->GetLayerOffset(position, x, y);
}

void PaintManager::GetLayerOffsetF(float* x, float* y, int position, int stackIndex) const
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->GetLayerOffsetF(position, x, y);
}

// A handle found in no stack leaves x and y as the caller had them.
void PaintManager::GetLayerOffsetByHandle(int* x, int* y, int handle) const
{
    if (Layer* layer = FindLayerAnywhere(handle, nullptr, nullptr))
        layer->GetOffset(x, y);
}

void PaintManager::GetLayerOffsetFByHandle(float* x, float* y, int handle) const
{
    if (Layer* layer = FindLayerAnywhere(handle, nullptr, nullptr))
        layer->GetOffsetF(x, y);
}

// Takes a canvas position and stores it as a layer offset by subtracting the canvas origin. With
// the origin at (10, 20), a position of (110, 70) becomes the offset (100, 50);
// GetLayerCanvasPosition adds the origin again and gives back (110, 70).
void PaintManager::SetLayerPosition(float x, float y, int flag, int position, int stackIndex)
{
    LayerStack* stack = nullptr;
    Layer* layer = FindLayerAt(position, stackIndex, &stack);
    if (!layer)
        return;
    int originX = 0, originY = 0;
    stack->GetCanvasOrigin(&originX, &originY);
    layer->SetOffset(x - float(originX), y - float(originY));
    // The flag is kept by the manager under the layer's handle, not in the layer itself. The cast
    // keeps the low eight bits, so 256 would be stored as 0.
    layerValues[layer->GetHandle()].positionFlag = uint8_t(flag);
    // The layer is reported as changed only once its offset and flag are both in place.
    stack->RecordChangedLayer(layer);
}

// The inverse of SetLayerPosition. The result is reset first, so a missing layer yields a default
// position and not leftovers of an earlier call.
void PaintManager::GetLayerCanvasPosition(LayerCanvasPosition* out, int position, int stackIndex) const
{
    *out = LayerCanvasPosition();
    LayerStack* stack = nullptr;
    Layer* layer = FindLayerAt(position, stackIndex, &stack);
    if (!layer)
        return;
    int originX = 0, originY = 0;
    stack->GetCanvasOrigin(&originX, &originY);
    layer->GetOffsetF(&out->x, &out->y);
    out->x += float(originX);
    out->y += float(originY);
    out->flag = ValuesOfLayer(layer).positionFlag;
}

void PaintManager::GetLayerBounds(ilTile* out, int handle) const
{
    // The lookup is the condition of the expression below and runs before either branch, so stack
    // is set by the time its bounds are asked for.
    LayerStack* stack = nullptr;
    *out = FindLayerAnywhere(handle, &stack, nullptr) ? stack->GetLayerBounds(handle) : ilTile();
}

// The index only has to resolve to some stack; the handle is then looked for in every stack, so
// the flags may come from a layer outside the indexed one. GetLayerBlendMode and
// GetLayerXmlMetadata work the same way.
uint32_t PaintManager::GetLayerFlags(int handle, int stackIndex) const
{
    if (!ResolveLayerStack(stackIndex))
        return 0;
    Layer* layer = FindLayerAnywhere(handle, nullptr, nullptr);
    return layer ? layer->GetFlags() : 0;
}

// Stricter than GetLayerFlags: the handle must be in the resolved stack, otherwise nothing
// changes. The layer is turned back into a position because the stack's setter takes one.
void PaintManager::SetLayerFlags(uint32_t flags, int handle, int stackIndex)
{
    LayerStack* stack = nullptr;
    Layer* layer = FindLayerInStack(handle, stackIndex, &stack);
    if (!layer)
        return;
    stack->SetLayerFlags(stack->GetLayerPosition(layer), flags);
    UpdateLayerFlags(kCurrentStack);
}

int PaintManager::UpdateLayerFlags(int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->UpdateLayerFlags();
    return 0;
}

// Decided by the flag bit alone; whether the layer holds a text object is not looked at.
bool PaintManager::IsTextLayer(int position, int stackIndex) const
{
    Layer* layer = FindLayerAt(position, stackIndex);
    return layer && (layer->GetFlags() & Layer::kTextLayerFlag);
}

int PaintManager::GetLayerBlendMode(int handle, int stackIndex) const
{
    if (!ResolveLayerStack(stackIndex))
        return 0;
    Layer* layer = FindLayerAnywhere(handle, nullptr, nullptr);
    return layer ? layer->GetBlendMode() : 0;
}

void PaintManager::SetLayerBlendMode(int mode, int handle, int stackIndex)
{
    if (!ResolveLayerStack(stackIndex))
        return;
    // The change goes through the stack that holds the layer, which may differ from the one
    // stackIndex names.
    LayerStack* stack = nullptr;
    Layer* layer = FindLayerAnywhere(handle, &stack, nullptr);
    if (!layer)
        return;
    // Readers of documents may hand over any value; one that is no mode would
    // composite nothing, so the layer keeps Normal instead.
    stack->SetLayerBlendMode(stack->GetLayerPosition(layer), int(LayerBlendModeOrNormal(mode).mode));
}

const char* PaintManager::GetLayerXmlMetadata(int handle, int stackIndex) const
{
    if (!ResolveLayerStack(stackIndex))
        return nullptr;
    Layer* layer = FindLayerAnywhere(handle, nullptr, nullptr);
    return layer ? layer->GetXmlMetadata() : nullptr;
}

void PaintManager::SetLayerXmlMetadata(const char* text, int handle, int stackIndex)
{
    if (!ResolveLayerStack(stackIndex))
        return;
    // The owning stack has to come from the lookup, since the position passed to the setter is
    // only valid within that stack.
    LayerStack* stack = nullptr;
    if (Layer* layer = FindLayerAnywhere(handle, &stack, nullptr))
        stack->SetLayerXmlMetadata(stack->GetLayerPosition(layer), text);
}

LayerTextObj* PaintManager::GetLayerTextObj(int handle) const
{
    Layer* layer = FindLayerAnywhere(handle, nullptr, nullptr);
    return layer ? layer->GetTextObj() : nullptr;
}

// The unnamed last parameter is ignored: the handle alone decides which stack and layer get the
// text object.
void PaintManager::SetLayerTextObj(LayerTextObj* text, int handle, int)
{
    LayerStack* stack = nullptr;
    if (Layer* layer = FindLayerAnywhere(handle, &stack, nullptr))
        stack->SetLayerTextObj(stack->GetLayerPosition(layer), text);
}

const char* PaintManager::GetStackXmlMetadata(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetXmlMetadata() : nullptr;
}

void PaintManager::SetStackXmlMetadata(const char* text, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetXmlMetadata(text);
}

ilImage* PaintManager::GetCurrentLayerImage(int stackIndex) const
{
    Layer* layer = FindLayerAt(LayerStack::kCurrent, stackIndex);
    return layer ? layer->GetColorImage() : nullptr;
}

// The offset is filled in by the stack that holds the layer; when the handle is unknown the answer
// is null and x and y are not written.
ilImage* PaintManager::GetLayerImageAndOffset(int* x, int* y, int handle) const
{
    LayerStack* stack = nullptr;
    return FindLayerAnywhere(handle, &stack, nullptr) ? stack->GetLayerImageAndOffset(handle, x, y) : nullptr;
}

// The thumbnail is the layer's auxiliary image, the same one SetLayerImage replaces.
ilImage* PaintManager::GetLayerThumbnailImage(int handle, int stackIndex) const
{
    Layer* layer = FindLayerInStack(handle, stackIndex);
    return layer ? layer->GetAuxImage() : nullptr;
}

// Sets the auxiliary image that GetLayerThumbnailImage returns, not the colour image that
// GetCurrentLayerImage returns.
void PaintManager::SetLayerImage(ilImage* image, int handle, int stackIndex)
{
    if (Layer* layer = FindLayerInStack(handle, stackIndex))
        layer->SetAuxImage(image);
}

// False can mean that there is no current layer as well as that RebaseOrigin itself answered
// false.
bool PaintManager::RebaseCurrentLayer(int stackIndex)
{
    Layer* layer = FindLayerAt(LayerStack::kCurrent, stackIndex);
    return layer && layer->RebaseOrigin();
}

void PaintManager::MarkLayerThumbnailDirty(int handle, int stackIndex)
{
    if (Layer* layer = FindLayerInStack(handle, stackIndex))
        layer->MarkThumbnailStale();
}

bool PaintManager::IsLayerThumbnailDirty(int handle, int stackIndex) const
{
    Layer* layer = FindLayerInStack(handle, stackIndex);
    return layer && layer->IsThumbnailStale();
}

void PaintManager::SetLayerThumbnailSize(int width, int height, int handle, int stackIndex)
{
    if (Layer* layer = FindLayerInStack(handle, stackIndex))
        layer->SetThumbnailSize(width, height);
}

void PaintManager::SetShowCurrentLayerOnly(uint8_t value, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetSoloCurrent(value != 0);
}

bool PaintManager::GetShowCurrentLayerOnly(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack && stack->GetSoloCurrent();
}

// The target is named by index, while the source is whichever stack holds the handle. A missing
// target or an unknown handle gives -1 before anything is copied.
int PaintManager::CopyLayerFromStack(int handle, int targetStackIndex)
{
    LayerStack* target = ResolveLayerStack(targetStackIndex);
    LayerStack* source = nullptr;
    if (!target || !FindLayerAnywhere(handle, &source, nullptr))
        return -1;
    return target->CopyLayerFromStack(handle, source);
}

// Null is the answer after a successful rebuild, and also when neither index resolves. If just one
// of the two stacks exists, nothing is copied and that stack is returned.
LayerStack* PaintManager::RebuildStackFrom(int targetStackIndex, int sourceStackIndex)
{
    LayerStack* target = ResolveLayerStack(targetStackIndex);
    LayerStack* source = ResolveLayerStack(sourceStackIndex);
    if (!target || !source)
        return target ? target : source;
    // A rebuild whose copies failed leaves the target as it was and answers
    // it.
    return target->CopyFrom(*source) ? nullptr : target;
}

int PaintManager::CountStaleLayers(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->CountStaleLayers() : 0;
}

}  // namespace paintcore
