/*
 * Walks a stack's layers along their above and below links and hands out handles instead of
 * pointers. The layer iterators look up their stack in Begin and then stand on the layer to be
 * returned next, so a call to Next reports that layer and moves on to the following one that
 * qualifies. They keep a raw layer pointer between calls, so layers must not be removed during a
 * walk. The handle searches at the end keep no state and start from a fresh lookup.
 */
#include "paintcore/manager/iterate/layer_iterators.h"

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

namespace paintcore {

namespace {

bool Excluded(const Layer* layer, bool skipMasks, bool skipStencils)
{
    return (skipMasks && layer->IsMask()) || (skipStencils && layer->IsStencil());
}

bool IsAttached(const Layer* layer) { return layer->IsMask() || layer->IsStencil(); }

bool IsKind(const Layer* layer, bool masks) { return masks ? layer->IsMask() : layer->IsStencil(); }

Layer* Step(Layer* layer, bool topDown) { return topDown ? layer->GetBelow() : layer->GetAbove(); }

// The handle's layer; null when no stack holds it.
Layer* FindLayerOfHandle(int handle)
{
    // A current-layer handle is a placeholder, so it is replaced by the stack's real one before
    // the search.
    LayerStack* stack = PaintManager::Instance().FindStackOfLayer(handle);
    return stack ? stack->FindLayerByHandle(handle == LayerStack::kCurrent ? stack->GetCurrentLayerHandle() : handle)
                 : nullptr;
}

// The first step is taken before the filter is applied, so the handle's own layer is not a
// candidate.
int NeighbourHandle(int handle, bool skipMasks, bool skipStencils, bool downwards)
{
    Layer* layer = FindLayerOfHandle(handle);
    if (!layer)
        return -1;
    layer = Step(layer, downwards);
    while (layer && Excluded(layer, skipMasks, skipStencils))
        layer = Step(layer, downwards);
    return layer ? layer->GetHandle() : -1;
}

}  // namespace

void LayerIterator::Begin()
{
    position = 1;
    layer = nullptr;
    stack = PaintManager::Instance().ResolveLayerStack(stackIndex);
    total = remaining = stack ? stack->GetLayerCount() : 0;
    if (!stack)
        return;
    // Taken before the excluded layers are subtracted, because positions count skipped layers too.
    if (topDown)
        position = total;
    // Makes total the number of layers the walk will return. With an ordinary layer, a mask and an
    // ordinary layer, skipping masks gives a total of 2 and positions 1 and 3.
    for (Layer* walk = stack->GetBottomLayer(); walk; walk = walk->GetAbove())
        if (Excluded(walk, skipMasks, skipStencils)) {
            --total;
            --remaining;
        }
    layer = topDown ? stack->GetTopLayer() : stack->GetBottomLayer();
    while (layer && Excluded(layer, skipMasks, skipStencils)) {
        layer = Step(layer, topDown);
        position += topDown ? -1 : 1;
    }
}

// Once the walk is done it returns -1 and leaves both outputs untouched.
int LayerIterator::Next(int* outStackIndex, int* outPosition)
{
    if (!layer)
        return -1;
    const int handle = layer->GetHandle();
    *outStackIndex = stackIndex;
    *outPosition = position;
    --remaining;
    // Steps at least once to leave the returned layer; position moves with the pointer, over
    // skipped layers as well.
    do {
        layer = Step(layer, topDown);
        position += topDown ? -1 : 1;
    } while (layer && Excluded(layer, skipMasks, skipStencils));
    return handle;
}

void AttachedLayerIterator::BeginMasks() { BeginKind(true); }

void AttachedLayerIterator::BeginStencils() { BeginKind(false); }

// The attached layers of an owner are the unbroken run of masks and stencils directly above it;
// the first ordinary layer ends the run. Without an owner or such a run, count is 0 and the first
// request returns -1.
void AttachedLayerIterator::BeginKind(bool masks)
{
    position = ownerPosition;
    count = 0;
    layer = nullptr;
    stack = PaintManager::Instance().ResolveLayerStack(stackIndex);
    Layer* owner = stack ? stack->FindLayer(ownerPosition) : nullptr;
    Layer* runBottom = owner ? owner->GetAbove() : nullptr;
    if (runBottom && !IsAttached(runBottom))
        runBottom = nullptr;
    Layer* runTop = runBottom;
    for (Layer* walk = runBottom; walk && IsAttached(walk); walk = walk->GetAbove()) {
        runTop = walk;
        if (IsKind(walk, masks))
            ++count;
    }
    layer = runBottom;
    position = ownerPosition + 1;
    if (topDown && count > 0 && runTop) {
        layer = runTop;
        position = ownerPosition + count;
    }
    remaining = count;
}

// At the end the stack index is still written and the position is set to -1, unlike in
// LayerIterator::Next.
int AttachedLayerIterator::NextKind(bool masks, int* outStackIndex, int* outPosition)
{
    *outStackIndex = stackIndex;
    if (!layer || !IsKind(layer, masks)) {
        *outPosition = -1;
        return -1;
    }
    const int handle = layer->GetHandle();
    *outPosition = position;
    --remaining;
    const auto advance = [this] {
        layer = Step(layer, topDown != 0);
        position += topDown ? -1 : 1;
        // Reaching an ordinary layer, the owner itself when going down, ends the walk.
        if (layer && !IsAttached(layer))
            layer = nullptr;
    };
    advance();
    // Passes over the other kind while still counting it: with an owner at 2, masks at 3 and 5 and
    // a stencil at 4, the masks are reported at 3 and 5.
    while (layer && IsKind(layer, !masks))
        advance();
    return handle;
}

int AttachedLayerIterator::NextMask(int* outStackIndex, int* outPosition)
{
    return NextKind(true, outStackIndex, outPosition);
}

int AttachedLayerIterator::NextStencil(int* outStackIndex, int* outPosition)
{
    return NextKind(false, outStackIndex, outPosition);
}

// Returns the next used slot and moves past it. With slots 0 and 2 used and remaining at 5, the
// calls give 0, 2 and then -1.
int StackSlotIterator::Next()
{
    if (remaining <= 0)
        return -1;
    --remaining;
    const PaintManager& manager = PaintManager::Instance();
    while (nextSlot < PaintManager::kStackSlots && !manager.IsStackSlotUsed(nextSlot))
        ++nextSlot;
    if (nextSlot >= PaintManager::kStackSlots) {
        // Clears the allowance so that later calls return at once.
        remaining = 0;
        return -1;
    }
    return nextSlot++;
}

int FindLayerHandleBelow(int handle, uint8_t skipMasks, uint8_t skipStencils)
{
    return NeighbourHandle(handle, skipMasks != 0, skipStencils != 0, true);
}

int FindLayerHandleAbove(int handle, uint8_t skipMasks, uint8_t skipStencils)
{
    return NeighbourHandle(handle, skipMasks != 0, skipStencils != 0, false);
}

// The handle's own layer is tested first, so an ordinary layer returns itself. A run of attached
// layers with nothing ordinary beneath it ends in null and gives -1.
int FindOwnerLayerHandle(int handle)
{
    Layer* layer = FindLayerOfHandle(handle);
    while (layer && IsAttached(layer))
        layer = layer->GetBelow();
    return layer ? layer->GetHandle() : -1;
}

}  // namespace paintcore
