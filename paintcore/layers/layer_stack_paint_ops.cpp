#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/layer_images.h"

namespace paintcore {

namespace {

bool StrokeActive()
{
    PaintManagerServices* manager = PaintManagerServices::current();
    return manager && manager->IsStrokeActive();
}

}  // namespace

// One object is kept and moved between the current layer's images, so that
// the settings pushed into it survive layer changes; while a mask is in force
// it is wrapped so that painting stays inside the mask.
PaintOps* LayerStack::GetCurrentPaintOps()
{
    if (StrokeActive())
        return currentOps.get();
    if (maskOutdated)
        RefreshMaskImage();
    currentOps = layerOps.get();
    const bool stencilTarget = paintStencil != 0;
    auto target = [&]() -> ilImage* {
        if (!currentLayer)
            return nullptr;
        return stencilTarget ? currentLayer->GetStencilImage() : currentLayer->GetColorImage();
    };
    if (!layerOps) {
        if (!currentLayer)
            return nullptr;
        if (stencilTarget)
            currentLayer->EnsureStencil();
        layerOps = new PaintOps(target(), true);
        currentOps = layerOps.get();
    } else if (currentLayer &&
               (target() != currentOps->get_target() || (stencilTarget && !currentLayer->GetStencilImage()))) {
        if (stencilTarget)
            currentLayer->EnsureStencil();
        currentOps->retarget(target(), false, false);
    }
    const ilTile maskBox = ImageBox(maskImage.get());
    if (maskImage && !maskBox.empty() && currentLayer) {
        int x = 0, y = 0;
        currentLayer->GetOffset(&x, &y);
        if (maskingOps) {
            maskingOps->attach(currentOps.get());
            maskingOps->set_mask(maskImage.get(), x, y);
        } else {
            maskingOps = new MaskingPaintOps(currentOps.get(), maskImage.get(), x, y);
        }
        currentOps = maskingOps.get();
    } else if (maskingOps) {
        maskingOps = nullptr;
        currentOps = layerOps.get();
    }
    RefreshCanvasBox();
    return currentOps.get();
}

bool LayerStack::MaskReadyForPaint()
{
    if (StrokeActive())
        return true;
    if (maskOutdated)
        RefreshMaskImage();
    // A last mask made whole stays in force while a newer one is to be
    // made; without one the operations would paint unmasked.
    return !maskOutdated || (maskImage && !ImageBox(maskImage.get()).empty());
}

void LayerStack::SetStampBlendStyle(int style)
{
    if (currentOps)
        currentOps->set_stamp_blend_style(style);
}

void LayerStack::SetBlendParamA(float value)
{
    if (currentOps)
        currentOps->set_blend_param_a(value);
}

void LayerStack::SetMarkerBlend(bool on)
{
    if (currentOps)
        currentOps->set_marker_blend(on);
}

int LayerStack::RefreshProxyLayers()
{
    PaintManagerServices* manager = PaintManagerServices::current();
    const int mode = manager ? manager->GetStrokeMode() : 0;
    int failure = 0;
    for (int i = 0; i < proxyCount && proxyPositions; ++i) {
        Layer* layer = FindLayer(proxyPositions[i]);
        if (!layer)
            continue;
        if (const int status = layer->RebuildProxy())
            failure = failure != 0 ? failure : status;
        if (layer != currentLayer || !currentOps)
            continue;
        // Only the target moves: the implementation and the pickup image stay.
        ilImage* image = (mode == 3 || mode == 4) ? layer->GetStencilImage() : layer->GetColorImage();
        currentOps->retarget(image, true, true);
    }
    return failure;
}

void LayerStack::ClearPickupImage()
{
    if (PaintOps* ops = GetCurrentPaintOps())
        ops->set_pickup_image(nullptr);
}

}  // namespace paintcore
