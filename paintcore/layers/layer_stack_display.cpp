// Settings that change what the composites show: the background colour, a
// transparent view background, the selection outline mode, the tints of
// mask and selection layers, and painting into the current layer's stencil.

#include "paintcore/layers/layer_stack.h"

namespace paintcore {

namespace {

// Two colours that pack to the same word count as equal for the caller.
uint32_t Packed(const kyColorRGBA& color)
{
    uint32_t word = 0;
    color.toPackedRGBA(&word);
    return word;
}

}  // namespace

void LayerStack::SetBackgroundColor(const kyColorRGBA& color, bool rebuildBelow)
{
    // The cached snapshots hold the old colour under every layer.
    if (Packed(color) != Packed(backgroundColor)) {
        compositeCache.clear();
        proxyPicture = nullptr;
    }
    backgroundColor = color;
    if (rebuildBelow)
        InvalidateBelow();
    Invalidate(false, false);
}

// Composes right here and then resets the damage, so that the finished canvas box is not composed
// again.
void LayerStack::SetTransparentBackground(bool on)
{
    if (uint8_t(on) == transparentBackground)
        return;
    transparentBackground = on;
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    host.viewOption(view ? host.viewImage(view) : nullptr, uint8_t(on));
    InvalidateBelow();
    RefreshCanvasBox();
    AddDirtyBox(canvasBox);
    ComposeIfNeeded();
    ResetPaintDamage();
    NotifyCurrentChanged(1);
}

// Mode 1 is the one that runs the outline timer; other modes stop it.
void LayerStack::SetCompositeMode(int mode)
{
    if (mode == outlineMode)
        return;
    outlineMode = mode;
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    if (mode == 1) {
        // A timer is started just when none runs, so that outlineTimer does not lose the one it
        // holds.
        if (selectionLayer && outlineTimer == 0)
            outlineTimer = host.startTimer(100, OnOutlineTick, this);
    } else {
        StopOutlineTimer();
        if (outlineOverlay) {
            // Wipes the last outline drawn, which would otherwise stay in the overlay after the
            // timer stops.
            const uint32_t zero = 0;
            outlineOverlay->fillTile(ilTile(0, 0, 0, GetRenderWidth(), GetRenderHeight(), 1), &zero);
        }
    }
    RefreshCanvasBox();
    AddDirtyBox(canvasBox);
    InvalidateAbove();
    ComposeIfNeeded();
    host.stackChanged();
}

// The tint is kept even when no selection layer is visible; just the redraw is skipped.
void LayerStack::SetSelectionTint(const kyColorRGBA& color)
{
    selectionTint = color;
    if (selectionLayer && selectionLayer->IsVisible()) {
        selectionLayer->SetOverlayColor(color);
        Invalidate(false, true);
    }
}

// Masks take tint and opacity, stencils the opacity alone. A stack with neither is not redrawn.
void LayerStack::SetMaskTint(const kyColorRGBA& color)
{
    maskTint = color;
    bool changed = false;
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove()) {
        if (layer->IsMask()) {
            layer->SetOverlayColor(maskTint);
            layer->SetOverlayOpacity(maskOverlayOpacity);
            changed = true;
        } else if (layer->IsStencil()) {
            layer->SetOverlayOpacity(maskOverlayOpacity);
            changed = true;
        }
    }
    if (changed) {
        cachedComposite = nullptr;
        Invalidate(false, true);
    }
}

// The pass over the layers in SetMaskTint also hands out the opacity, so the new value must be
// stored before the call.
void LayerStack::SetMaskOverlayOpacity(float opacity)
{
    maskOverlayOpacity = opacity;
    SetMaskTint(maskTint);
}

// Refused while a stroke is active, since the stroke's paint operations would be dropped under it.
// All three references are cleared before GetCurrentPaintOps, so that none made for the previous
// target is used again.
void LayerStack::SetEditing(bool paintTheStencil)
{
    PaintManagerServices* manager = PaintManagerServices::current();
    if ((manager && manager->IsStrokeActive()) || uint8_t(paintTheStencil) == paintStencil)
        return;
    paintStencil = paintTheStencil;
    maskingOps = nullptr;
    layerOps = nullptr;
    currentOps = nullptr;
    GetCurrentPaintOps();
}

}  // namespace paintcore
