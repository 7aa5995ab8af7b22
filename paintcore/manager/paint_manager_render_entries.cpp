// Pictures of a stack for the host, and the check that the host still shows
// the current stack with the transform the stack holds.

#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"

namespace paintcore {

int PaintManager::PrepareStackCompositeBuffers(int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return 0;
    return stack->GetRenderOps() && stack->GetRenderBlender() ? 1 : 0;
}

ilImage* PaintManager::RenderStackViewImage(int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->RecreateRenderImage() : nullptr;
}

ilImage* PaintManager::RenderLayersWithFlags(ilImageRef& out, int stackIndex, int flagMask)
{
    out = nullptr;
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->FlattenLayers(out, flagMask);
    return out.get();
}

void PaintManager::SyncCurrentViewTransform()
{
    LayerStack* stack = currentStack;
    if (!stack || stack->GetCompositeMode() != 1 || strokeActive)
        return;
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    void* view = stack->GetView();
    const ViewTransform shown(view ? host.viewImage(view) : nullptr);
    if (stack->GetViewTransform() == shown)
        return;
    const Layer* current = stack->GetCurrentLayer();
    if (stack->GetCanvasBox().empty() || (current && current == stack->GetSelectionLayer()))
        return;
    host.viewRefresh(view, 1);
}

ilImage* PaintManager::SetStackBackgroundImage(ilImage* image, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetBackgroundImage(image);
    return image;
}

void PaintManager::RenderScaledRegion(PreviewTarget* out, int width, int height, const ilTile& source, int depth)
{
    *out = PreviewTarget();
    // Both the target and the copy of the source box are made at the
    // caller's sizes.
    if (currentStack && IsImageSizeAllowed(width, height) && IsImageSizeAllowed(source.nx, source.ny))
        *out = currentStack->CreatePreviewTarget(width, height, source, depth);
}

}  // namespace paintcore
