// Flood fills and the magic wand through the facade. A fill preview works in
// the stack's proxy mode, so that tolerance and colour changes refill it
// without new undo records; the layer's record is made once, before the
// preview starts.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/proxy_parms.h"
#include "paintcore/manager/paint_manager.h"

namespace paintcore {
namespace {

// Routes each fill or wand selection to the resolved layer stack, and decides whether it becomes
// an undo step. Outside proxy mode, FloodFill wraps the work in a whole-layer edit;
// FloodFillPreview enters proxy mode, after which SetFillTolerance and SetFillColor can redo the
// fill. Those two do nothing unless their stack is in proxy mode. Fills made outside a whole-layer
// edit pass their status to TellFillFailure, which tells the user.
const char16_t kNoLayerForFill[] = u"No image layer present. Please create a new Image Layer before using Floodfill.";
const char16_t kNoLayerForWand[] =
    u"There is no image layer in the window. This happens when magic wand is done before an image layer has been "
    u"created.";
const char16_t kNoMemoryToFill[] = u"There is not enough memory to fill the layer.\n";
const char16_t kNotFilled[] = u"The layer could not be filled.\n";

// Silent on 0; running out of memory gets its own message, and any other status the general one.
void TellFillFailure(int status)
{
    if (status != 0)
        PaintCoreHostCallbacks::reportToUser(status == ilNoMemory ? kNoMemoryToFill : kNotFilled);
}

}  // namespace

// Returns 0 when the fill is made, and also when there is no stack, after a message. A failed
// whole-layer edit or a refused mask gives -1, and a failed direct fill gives its own status.
int PaintManager::FloodFill(int x, int y, float tolerance, const kyColorRGBA& color, uint8_t sampleAllLayers,
                            int position, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack) {
        PaintCoreHostCallbacks::current().showMessage(kNoLayerForFill);
        return 0;
    }
    LayerStack::FloodFillRecord fill;
    fill.x = x;
    fill.y = y;
    fill.tolerance = tolerance;
    fill.color = color;
    fill.sampleAllLayers = sampleAllLayers;
    // The record names its layer by handle, so a position is translated first; kCurrent is passed
    // on as it is.
    fill.handle = position == LayerStack::kCurrent ? LayerStack::kCurrent : stack->GetLayerHandle(position);
    Layer* current = stack->GetCurrentLayer();
    if (!(currentStack && currentStack->IsInProxy()) && current) {
        // Out of proxy mode the fill is one undo step, recorded only when
        // the fill is made.
        const bool done = EditLayerWhole(stackIndex, stack, current, [&] { return int(stack->FloodFill(fill)); },
                                         {kNoMemoryToFill, kNotFilled});
        return done ? 0 : -1;
    }
    if (!PaintStaysMasked(*stack))
        return -1;
    // A preview fill that fails leaves the layer as it was.
    const int status = stack->FloodFill(fill);
    TellFillFailure(status);
    return status;
}

// Starts a preview, or refills one already running. Only the start records undo and enters proxy
// mode, so repeated calls add no further undo steps.
void PaintManager::FloodFillPreview(int x, int y, float tolerance, const kyColorRGBA& color, int handle, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack) {
        PaintCoreHostCallbacks::current().showMessage(kNoLayerForFill);
        return;
    }
    if (!PaintStaysMasked(*stack))
        return;
    if (currentStack && currentStack->IsInProxy()) {
        // Already previewing: the proxy layers are flushed before the new fill, and the undo
        // record made at the start still serves.
        FlushProxyLayers(kCurrentStack);
    } else {
        Layer* layer = stack->FindLayerByHandle(handle);
        if (!layer)
            return;
        // Has to come before EnterProxy and the fill, so that the record holds the layer as it was
        // before the preview.
        PushLayerUndo(stackIndex, stack, stack->GetCurrentLayer());
        stack->ResetPaintDamage();
        ProxyParms parms(1, 1);
        // EnterProxy takes layer positions, not handles; this is a list of one.
        const int position = stack->GetLayerPosition(layer);
        EnterProxy(parms, 1, &position, stackIndex);
    }
    TellFillFailure(stack->FloodFillLayer(x, y, tolerance, color, handle));
}

// Fills directly, without an undo record or proxy mode of its own. Without a stack it does
// nothing.
void PaintManager::FloodFillLayer(int x, int y, float tolerance, const kyColorRGBA& color, int handle, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        TellFillFailure(stack->FloodFillLayer(x, y, tolerance, color, handle));
}

void PaintManager::SetFillTolerance(float tolerance, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack || !stack->IsInProxy())
        return;
    // Flushed before the refill, in the same order as a repeated FloodFillPreview.
    FlushProxyLayers(stackIndex);
    TellFillFailure(stack->RefillWithTolerance(tolerance));
}

// Returns 1 whenever a preview was there to recolour, even if the recolouring failed; the user is
// told of that separately. 0 means that there was no stack or no preview.
int PaintManager::SetFillColor(const kyColorRGBA& color, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack || !stack->IsInProxy())
        return 0;
    FlushProxyLayers(stackIndex);
    TellFillFailure(stack->RecolourLastFill(color));
    return 1;
}

// Returns 1 on success and 0 on failure, the reverse of FloodFill.
int PaintManager::ToleranceFillCurrentLayer(const kyColorRGBA* color, float tolerance, int mode, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack || !color)
        return 0;
    // Callers hand the colour over in the host's channel order.
    kyColorRGBA fill(color->b, color->g, color->r, color->a);
    // Done after the channels are swapped, on the local copy, so the caller's colour is left
    // alone.
    fill.premultiplyIfStraight();
    Layer* layer = stack->GetCurrentLayer();
    if (!layer)
        return 0;
    // The brush modes are suspended for the edit and restored before its result is tested, so a
    // failed fill brings them back too.
    const BrushModes modes = SuspendBrushModes();
    const bool done = EditLayerWhole(stackIndex, stack, layer,
                                     [&] { return stack->ToleranceFillCurrentLayer(fill, tolerance, mode); },
                                     {kNoMemoryToFill, kNotFilled});
    RestoreBrushModes(modes);
    if (!done)
        return 0;
    EndEdit();
    return 1;
}

// Selects by colour into the stack's selection layer, and does nothing if the stack has none. The
// caller can ask for an undo step, which is made only while undo is enabled.
void PaintManager::MagicWandSelect(int x, int y, float tolerance, const kyColorRGBA* modeColor, uint8_t fresh,
                                   uint8_t recordUndo, int handle, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack) {
        PaintCoreHostCallbacks::current().showMessage(kNoLayerForWand);
        return;
    }
    // Shared by both paths below, so that the selection is made the same way with or without undo.
    const auto select = [&] { return stack->MagicWandSelect(x, y, tolerance, modeColor, fresh != 0, handle); };
    Layer* selection = stack->GetSelectionLayer();
    if (!selection)
        return;
    if (recordUndo && IsUndoEnabled()) {
        // One undo step, recorded only when the selection is made whole.
        if (EditLayerWhole(stackIndex, stack, selection, select, kSelectionNotMade))
            EndEdit();
        return;
    }
    // Without undo the selection still goes through a guarded edit with the same failure messages,
    // but no EndEdit follows.
    EditWhole(stackIndex, stack, selection, select, kSelectionNotMade, false);
}

}  // namespace paintcore
