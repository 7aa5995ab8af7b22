// What a brush paints from besides its colour: the filtered copy of the
// current layer that the blur and sharpen brushes use, the paint texture,
// and stamp images sampled from the layer.

#include "paintcore/convolution/il_convolution_img.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/stamps/stamp.h"

namespace paintcore {

// The spread of the brushes' kernels relative to their radius.
static constexpr float kFilteredSourceSigma = 0.33333334f;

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
    // A copy that cannot be made leaves none: the mode stays on and the
    // next switch to it tries again.
    if (!RebuildFilteredSource())
        return;
}

void PaintManager::SetSharpenMode(bool on, bool rebuild)
{
    if (!SwitchBrushMode(sharpenMode, blurMode, on, currentStack) || !rebuild)
        return;
    ClearFilteredSource();
    // A copy that cannot be made leaves none: the mode stays on and the
    // next switch to it tries again.
    if (!RebuildFilteredSource())
        return;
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

// The blur brush paints from a blurred copy of the whole layer, margin and
// all; the sharpen brush only from the sharpened layer content, so that its
// halo does not spread beyond the paint.
bool PaintManager::RebuildFilteredSource()
{
    LayerStack* stack = currentStack;
    Layer* layer = stack ? stack->GetCurrentLayer() : nullptr;
    ilSmartImage* color = layer ? ilSmartImage::isSmartImage(layer->GetColorImage()) : nullptr;
    const bool blur = blurMode && stack && stack->GetViewOptionA();
    const bool sharpen = !blur && sharpenMode && stack && stack->GetViewOptionB();
    if (!color || (!blur && !sharpen))
        return true;
    color->shrinkWrap(false);
    const ilTile bounds = ImageBox(color);
    if (bounds.empty())
        return true;
    PaintCoreHostCallbacks::current().setBusy(true);
    ilImageRef target(new ilSmartImage(color->getFillValue()));
    ConvolutionKernel kernel;
    kernel.Init(blur ? -1.0f : sharpenAmount, blur ? blurRadius : sharpenRadius, kFilteredSourceSigma);
    const int half = kernel.GetSize() / 2;
    const ilTile grown(bounds.x - half, bounds.y - half, 0, bounds.nx + 2 * half, bounds.ny + 2 * half, 1);
    auto* picture = new ilConvolutionImg(ilSize(grown.nx, grown.ny, 1, color->getCsize()), ilUInt8);
    ilImageRef hold(picture);
    int status = picture->copyRegion(0, 0, 0, grown.nx, grown.ny, 1, color, grown.x, grown.y, 0, nullptr, 1);
    if (status == ilOK) {
        picture->Apply(kernel);
        status = blur ? target->copyRegion(grown.x, grown.y, 0, grown.nx, grown.ny, 1, picture, 0, 0, 0, nullptr, 1)
                      : target->copyRegion(bounds.x, bounds.y, 0, bounds.nx, bounds.ny, 1, picture, half, half, 0,
                                           nullptr, 1);
    }
    if (status != ilOK) {
        // A copy short of some of the layer would paint clear where the
        // layer has pixels: no new source is given.
        PaintCoreHostCallbacks::current().setBusy(false);
        return false;
    }
    stack->SetFilteredSource(target.get());
    stamp->SetPaintSource(new ImagePaintObj(target.get()));
    stamp->SetFlags(2);
    PaintCoreHostCallbacks::current().setBusy(false);
    return true;
}

bool PaintManager::SetFilteredSourceImage(ilImage* image)
{
    ClearFilteredSource();
    blurMode = sharpenMode = 0;
    if (!currentStack || !image)
        return false;
    blurMode = 1;
    if (!currentStack->GetViewOptionA())
        return true;
    ilImageRef copy(CopyToSmartImage(image));
    // Without its copy there is no source to blur from.
    if (!copy) {
        blurMode = 0;
        return false;
    }
    currentStack->SetFilteredSource(copy.get());
    stamp->SetPaintSource(new ImagePaintObj(copy.get()));
    stamp->SetFlags(2);
    return true;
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
