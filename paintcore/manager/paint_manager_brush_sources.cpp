// What a brush paints from besides its colour: the filtered copy of the
// current layer that the blur and sharpen brushes use, the paint texture,
// and stamp images sampled from the layer.

#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/stamps/stamp.h"

namespace paintcore {

// One of the two brush modes, switched on or off; `other` goes off with it.
static bool SwitchBrushMode(uint8_t& mode, uint8_t& other, bool on, LayerStack* stack)
{
    if (uint8_t(on) == mode && !(on && stack && !stack->GetFilteredSource()))
        return false;
    mode = on;
    if (on)
        other = 0;
    return true;
}

void PaintManager::SetBlurMode(bool on, bool rebuild)
{
    if (!SwitchBrushMode(blurMode, sharpenMode, on, currentStack) || !rebuild)
        return;
    ClearFilteredSource();
    RebuildFilteredSource();
}

void PaintManager::SetSharpenMode(bool on, bool rebuild)
{
    if (!SwitchBrushMode(sharpenMode, blurMode, on, currentStack) || !rebuild)
        return;
    ClearFilteredSource();
    RebuildFilteredSource();
}

void PaintManager::SetBlurRadius(float radius)
{
    if (radius == blurRadius)
        return;
    blurRadius = radius;
    if (blurMode) {
        SetBlurMode(false, true);
        SetBlurMode(true, true);
    }
}

// The sharpen brush's two values rebuild its source the same way.
static void CycleSharpen(PaintManager& manager, bool on)
{
    if (!on)
        return;
    manager.SetSharpenMode(false, true);
    manager.SetSharpenMode(true, true);
}

void PaintManager::SetSharpenRadius(float radius)
{
    if (radius == sharpenRadius)
        return;
    sharpenRadius = radius;
    CycleSharpen(*this, sharpenMode != 0);
}

void PaintManager::SetSharpenAmount(float amount)
{
    if (amount == sharpenAmount)
        return;
    sharpenAmount = amount;
    CycleSharpen(*this, sharpenMode != 0);
}

void PaintManager::ClearFilteredSource()
{
    if (currentStack)
        currentStack->ClearFilteredSource();
}

// Building the copy needs the convolution kernel of the layer filters, which
// this library does not have yet; until it does nothing is built and the
// stamp keeps its paint source, as for an empty layer.
void PaintManager::RebuildFilteredSource() {}

void PaintManager::SetFilteredSourceImage(ilImage* image)
{
    ClearFilteredSource();
    blurMode = sharpenMode = 0;
    if (!currentStack || !image)
        return;
    blurMode = 1;
    if (!currentStack->GetViewOptionA())
        return;
    ilImageRef copy(CopyToSmartImage(image));
    currentStack->SetFilteredSource(copy.get());
    stamp->SetPaintSource(new ImagePaintObj(copy.get()));
    stamp->SetFlags(2);
}

void PaintManager::SetPaintTexture(ilImage* texture, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (PaintOps* ops = stack ? stack->GetCurrentPaintOps() : nullptr)
        ops->set_texture(ilImageRef(texture));
}

void PaintManager::ResetPaintTexture(int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (PaintOps* ops = stack ? stack->GetCurrentPaintOps() : nullptr)
        ops->reset_texture();
}

ilImageRef& PaintManager::GetPaintTexture(ilImageRef& out, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    PaintOps* ops = stack ? stack->GetCurrentPaintOps() : nullptr;
    out = nullptr;
    return ops ? ops->get_texture(out) : out;
}

bool PaintManager::SetPaintSourceFromLayer(float x, float y, float radius, float angle, float squash, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    ResourceRef<ImagePaintObj> tip(stack ? stack->SetPaintSourceFromRegion(x, y, radius, angle, squash) : nullptr);
    if (!tip)
        return false;
    paintParms.SetStampImage(tip.get());
    stamp->SetTexture(tip.get());
    return true;
}

bool PaintManager::SetPaintSourceFromLayer2(float x, float y, float radius, float angle, float squash, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    ResourceRef<ImagePaintObj> sample(stack ? stack->SetPaintSourceFromRegion2(x, y, radius, angle, squash) : nullptr);
    if (!sample)
        return false;
    paintParms.SetSecondImage(sample.get());
    return true;
}

}  // namespace paintcore
