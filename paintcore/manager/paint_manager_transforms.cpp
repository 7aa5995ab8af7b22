// The facade's proxy mode, layer and stack transforms, flips and quarter
// turns, stencils and colour adjustment. Transforms of a layer shown in
// proxy mode leave the palette refresh to the commit.

#include "foundation/threads/task_status.h"
#include "paintcore/layers/color_adjust/il_color_adjust_img.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/undo/pnt_undo_layer_stack.h"
#include "paintcore/memory/smart/smart_image.h"

#include <algorithm>

namespace paintcore {

namespace {

// A stack record keeps the old layers, which share their pictures with the
// live copy. Before the pixels of every layer change in place, each live
// layer gets pictures of its own, seeded by the shared ones: the kept layers
// then still show the state before.
void RecordStackChange(PaintManager& manager, int stackIndex)
{
    if (!manager.IsUndoEnabled())
        return;
    PntUndoLayerStack* record = manager.PushStackUndo(stackIndex, true);
    if (!record)
        return;
    record->release();
    LayerStack* stack = manager.ResolveLayerStack(stackIndex);
    for (Layer* layer = stack->GetBottomLayer(); layer; layer = layer->GetAbove()) {
        if (ilSmartImage* color = ilSmartImage::isSmartImage(layer->GetColorImage())) {
            ilImageRef own(new ilSmartImage(static_cast<ilImage*>(color)));
            layer->SetColorImage(own.get());
        }
        if (ilSmartImage* stencil = ilSmartImage::isSmartImage(layer->GetStencilImage())) {
            ilImageRef own(new ilSmartImage(static_cast<ilImage*>(stencil)));
            layer->SetStencilImage(own.get());
        }
    }
}

// The picture's own size, for the image-size limits; a picture without
// pixels passes.
bool SizeAllowed(const PaintManager& manager, ilImage* image)
{
    const ilTile box = ImageBox(image);
    return box.empty() || manager.IsImageSizeAllowed(box.nx, box.ny);
}

}  // namespace

void PaintManager::EnterProxy(ProxyParms& parms, int count, const int* positions, int stackIndex)
{
    pendingProxyExit = 0;
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->EnterProxy(parms, count, positions);
}

int PaintManager::TransformLayersInProxy(const ViewTransform& record, int minifyFilter, int magnifyFilter,
                                         int stackIndex, const ilTile* shown)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return 0;
    stack->GetCurrentPaintOps();
    stack->TransformProxyLayers(record, minifyFilter, magnifyFilter, shown);
    return 0;
}

int PaintManager::WarpLayersInProxy(const Quad& quad, int filterKind, int stackIndex, int ignored, double biasX,
                                    double biasY)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return 0;
    stack->GetCurrentPaintOps();
    stack->WarpProxyLayersToQuad(quad, filterKind, ignored, biasX, biasY);
    return 0;
}

void PaintManager::ReleaseProxyImages(int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->ReleaseProxyImages();
}

void PaintManager::SetProxyHint(int value, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->ProxyHook(value);
}

void PaintManager::SetStackMark(int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetProxyUserFlag();
}

void PaintManager::ClearStackMark(int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->ClearProxyUserFlag(0);
}

bool PaintManager::GetStackMark(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack && stack->GetProxyUserFlag();
}

void PaintManager::ClearStackDamage(int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    stack->ClearDamage();
    if (pendingProxyExit) {
        ExitProxy(pendingProxyExitStack);
        pendingProxyExit = 0;
    }
}

void PaintManager::ApplyLayerTransform(const ViewTransform& record, int count, const int* positions, int minifyFilter,
                                       int magnifyFilter, int stackIndex, uint8_t updateView)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    ky::RefPtr<PntUndoStroke> pending = MakeLayerUndo(stackIndex, stack, stack->GetCurrentLayer());
    stack->ApplyLayerTransform(record, count, positions, minifyFilter, magnifyFilter, updateView != 0);
    // A transform that could not be drawn left the layer as it was: there
    // is nothing to undo.
    Layer* layer = stack->GetCurrentLayer();
    if (pending && layer && layer->GetTransformStatus() == 0)
        if (PntUndoDatabase* database = GetUndoDatabase())
            database->Push(pending.get());
    if (!(currentStack && currentStack->IsInProxy()))
        EndEdit();
}

int PaintManager::WarpLayers(const Quad& quad, int count, const int* positions, int filterKind, int ignored,
                             int stackIndex, double biasX, double biasY)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return 0;
    for (int i = 0; i < count; ++i)
        PushLayerUndo(stackIndex, stack, stack->FindLayer(positions[i]));
    stack->WarpLayersToQuad(quad, count, positions, filterKind, ignored, biasX, biasY);
    EndEdit();
    return 0;
}

void PaintManager::TransformLayer(const LayerPlacement& placement, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    stack->TransformLayer(placement.transform, int(placement.x), int(placement.y), placement.position,
                          placement.updateView != 0, placement.unconstrained != 0);
    if (!(currentStack && currentStack->IsInProxy()))
        EndEdit();
}

void PaintManager::TransformLayerFloat(const LayerPlacement& placement, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    stack->GetCurrentPaintOps();
    stack->TransformLayerFloat(placement.transform, placement.x, placement.y, placement.position,
                               placement.updateView != 0, placement.unconstrained != 0);
    if (!(currentStack && currentStack->IsInProxy()))
        EndEdit();
}

void PaintManager::FlipLayer(uint8_t horizontal, uint8_t vertical, uint8_t trimFirst, int handle)
{
    LayerStack* stack = nullptr;
    int stackIndex = -1;
    Layer* layer = FindLayerAnywhere(handle, &stack, &stackIndex);
    if ((!horizontal && !vertical) || !layer)
        return;
    PushLayerUndo(stackIndex, stack, layer);
    if (trimFirst)
        if (Layer* current = stack->GetCurrentLayer()) {
            current->ApplyStencil();
            stack->ClearOutsideCanvas(current->GetHandle());
        }
    stack->FlipLayerByHandle(horizontal != 0, vertical != 0, handle);
    EndEdit();
}

void PaintManager::FlipStack(uint8_t horizontal, uint8_t vertical, int stackIndex)
{
    if ((!horizontal && !vertical) || !ResolveLayerStack(stackIndex))
        return;
    RecordStackChange(*this, stackIndex);
    LayerStack* stack = ResolveLayerStack(stackIndex);
    stack->ApplyCanvasOrigin();
    for (int position = 1; position <= stack->GetLayerCount(); ++position) {
        Layer* layer = stack->FindLayer(position);
        layer->ApplyStencil();
        stack->ClearOutsideCanvas(layer->GetHandle());
        layer->Flip(horizontal != 0, vertical != 0);
        stack->MirrorLayerPosition(layer, horizontal != 0, vertical != 0);
    }
    EndEdit();
    stack->Invalidate(true, true);
}

void PaintManager::RotateStack(uint8_t direction, int stackIndex, kyUtil::TaskStatus* progress)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    const ilTile canvas = stack->GetCanvasBox();
    // The turned picture is as tall as the canvas was wide.
    if (!canvas.empty() && !IsImageSizeAllowed(canvas.ny, canvas.nx))
        return;
    RecordStackChange(*this, stackIndex);
    stack = ResolveLayerStack(stackIndex);
    const float cx = float(canvas.nx) / 2.0f;
    const float cy = float(canvas.ny) / 2.0f;
    stack->ApplyCanvasOrigin();
    // Turning about the old centre; d moves the result onto the new canvas,
    // whose sides are exchanged.
    const float d = float(canvas.nx - canvas.ny) / 2.0f;
    const int count = stack->GetLayerCount();
    if (progress) {
        progress->setSize(canvas.nx, canvas.ny, count);
        progress->start(*progress);
    }
    for (int position = 1; position <= count; ++position) {
        Layer* layer = stack->FindLayer(position);
        if (!layer)
            continue;
        layer->ApplyStencil();
        stack->ClearOutsideCanvas(layer->GetHandle());
        layer->ShrinkWrap(false, false);
        ilTile before;
        layer->GetBounds(&before, false);
        const float x0 = float(before.x + layer->GetOffsetX());
        const float y0 = float(before.y + layer->GetOffsetY());
        const float w0 = float(before.nx), h0 = float(before.ny);
        layer->Rotate(direction != 0);
        ilTile after;
        layer->GetBounds(&after, false);
        float left = 0.0f, top = 0.0f;
        if (direction) {
            left = y0 - cy + cx;
            top = cx - x0 - w0 + cy;
        } else {
            left = cy - y0 - h0 + cx;
            top = x0 - cx + cy;
        }
        layer->SetOffset(left - float(after.x) - d, top - float(after.y) + d);
        stack->RecordChangedLayer(layer);
        if (progress)
            progress->setFractionDone(float(position) * 0.98f / float(count));
    }
    stack->InvalidateAbove();
    EndEdit();
}

int PaintManager::ReplaceLayerImage(ilImage* image, int handle)
{
    LayerStack* stack = FindStackOfLayer(handle);
    if (!stack || !SizeAllowed(*this, image))
        return 0;
    stack->ReplaceLayerImage(image, handle);
    EndEdit();
    return 0;
}

bool PaintManager::CompositeImageIntoLayer(ilImage* image, int handle)
{
    if (!image || handle == -1 || !SizeAllowed(*this, image))
        return false;
    LayerStack* stack = nullptr;
    Layer* layer = FindLayerAnywhere(handle, &stack, nullptr);
    if (!layer)
        return false;
    EndEdit();
    if (!stack->CompositeImageOverLayer(image, handle))
        return false;
    layer->SetModified(1);
    return true;
}

void PaintManager::OpenLayerStencil(int position, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    PushLayerUndo(stackIndex, stack, stack->GetCurrentLayer());
    LeaveCurrentProxy();
    stack->ResetLayerStencil(position);
    InvalidateCurrentStack(1, 1);
    EndEdit();
}

void PaintManager::CloseLayerStencil(int position, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    PushLayerUndo(stackIndex, stack, stack->GetCurrentLayer());
    LeaveCurrentProxy();
    stack->ClearLayerStencil(position);
    InvalidateCurrentStack(1, 1);
    EndEdit();
}

void PaintManager::ApplyLayerStencil(int position, uint8_t withComposite, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    PushLayerUndo(stackIndex, stack, stack->FindLayer(position));
    LeaveCurrentProxy();
    stack->ApplyLayerStencil(position, withComposite != 0);
}

void PaintManager::AdjustLayerColors(int handle, int stackIndex, const ColorAdjustParm* parm,
                                     ColorAnalysisCache** extra)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    PushLayerUndo(stackIndex, stack, stack->GetCurrentLayer());
    stack->AdjustLayerColors(handle, parm, extra);
}

void PaintManager::ApplyColorAdjustPreview(ilImage* image, const ColorAdjustParm* parm, ColorAnalysisCache** extra)
{
    if (!image)
        return;
    ilSize size;
    image->getSize(size);
    if (size.x < 1 || size.y < 1)
        return;
    ilColorAdjustImg* adjusted = new ilColorAdjustImg(ilSize(size.x, size.y, 1, 4));
    ilImageRef hold(adjusted);
    adjusted->copyRegion(0, 0, 0, size.x, size.y, 1, image, 0, 0, 0, nullptr, 1);
    adjusted->MarkChanged();
    adjusted->Apply(parm, extra);
    ResourceRef<PaintOps> ops(new PaintOps(image, true));
    ops->set_blend_factors(1, 0);
    ops->rect_copy(0, 0, size.x, size.y, adjusted, 0, 0, nullptr, 1.0f, 1.0f);
}

void PaintManager::GetLayerTransformBox(int* x, int* y, int* width, int* height, uint8_t shrinkFirst, int position,
                                        int stackIndex, uint8_t boundsFlag)
{
    *x = *y = *width = *height = 0;
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->GetLayerTransformBox(x, y, width, height, shrinkFirst != 0, position, true, boundsFlag != 0);
}

void PaintManager::GetCanvasSize(int* x, int* y, int* width, int* height, int stackIndex) const
{
    *x = *y = *width = *height = 0;
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return;
    const ilTile& box = stack->GetCanvasBox();
    *x = box.x;
    *y = box.y;
    *width = box.nx;
    *height = box.ny;
}

ilTile* PaintManager::GetCanvasBox(ilTile* out, int stackIndex) const
{
    *out = ilTile(0, 0, 0, 0, 0, 0);
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->GetCanvasBoxInView(out);
    return out;
}

ilTile* PaintManager::GetVisibleLayersBounds(ilTile* out, int stackIndex) const
{
    *out = ilTile(0, 0, 0, 0, 0, 0);
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        *out = stack->UnionVisibleLayerBounds();
    return out;
}

bool PaintManager::IsCanvasResizeAllowed(float dx, float dy) const
{
    int width = 0, height = 0;
    if (currentStack) {
        const ilTile& box = currentStack->GetCanvasBox();
        width = box.nx;
        height = box.ny;
    }
    const int64_t x = int64_t(dx), y = int64_t(dy);
    const int64_t newWidth = x < 0 ? width - x : std::max<int64_t>(width, x);
    const int64_t newHeight = y < 0 ? height - y : std::max<int64_t>(height, y);
    if (newWidth > INT32_MAX || newHeight > INT32_MAX)
        return false;
    return IsImageSizeAllowed(int(newWidth), int(newHeight));
}

ilImage* PaintManager::GetCachedComposite(int stackIndex) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack ? stack->GetCachedComposite() : nullptr;
}

void PaintManager::SetCachedComposite(ilImage* image, int stackIndex)
{
    if (LayerStack* stack = ResolveLayerStack(stackIndex))
        stack->SetCachedComposite(image);
}

ilImage* PaintManager::GetScaledLayerImage(ilImageRef& out, int handle, int stackIndex, float scale) const
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return nullptr;
    out = stack->GetScaledLayerImage(stack->FindLayerPositionByHandle(handle), scale);
    return out.get();
}

int PaintManager::AddLayerOfKind(int stackIndex, int kind)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return -1;
    ilImageRef region;
    int x = 0, y = 0;
    if (kind == 3) {
        GetLayerRegionImage(region, &x, &y, stack->GetCurrentLayerHandle(), 0, 0, 0);
        if (!SizeAllowed(*this, region.get()))
            return -1;
    }
    return stack->AddLayer(region.get(), nullptr, kind == 1, kind == 2, 1, true, kind, LayerStack::kCurrent, true, x, y,
                           true);
}

void PaintCoreStartup() { PaintManager::Instance().Startup(); }

}  // namespace paintcore
