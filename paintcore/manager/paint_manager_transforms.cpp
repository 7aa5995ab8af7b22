// The facade's proxy mode, layer and stack transforms, flips and quarter
// turns, stencils and colour adjustment. Transforms of a layer shown in
// proxy mode leave the palette refresh to the commit.

#include "foundation/threads/task_status.h"
#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/color_adjust/il_color_adjust_img.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/pending_change.h"
#include "paintcore/manager/undo/pnt_undo_layer_stack.h"
#include "paintcore/memory/smart/smart_image.h"

#include <algorithm>

namespace paintcore {

namespace {

// Changes whole layers and whole stacks: transforms and warps, flips, quarter turns, stencils,
// colour adjustment and the proxy mode used for live transforms. An entry resolves its stack or
// layer, lets that do the work and, where the palette must follow, calls EndEdit. Flips and turns
// that can fail partway first keep the old pictures, put them back on failure, and push their undo
// record only after success. Queries of sizes and boxes clear their results first, so a stack that
// does not resolve gives zeros.
const char16_t kNoMemoryToFlipCanvas[] = u"There is not enough memory to flip the canvas.\n";
const char16_t kCanvasNotFlipped[] = u"The canvas could not be flipped.\n";
const char16_t kNoMemoryToRotateImage[] = u"There is not enough memory to rotate the image.\n";
const char16_t kImageNotRotated[] = u"The image could not be rotated.\n";
const char16_t kNoMemoryToAdjust[] = u"There is not enough memory to adjust the colors of the layer.\n";
const char16_t kNotAdjusted[] = u"The colors of the layer could not be adjusted.\n";
const char16_t kNoMemoryForStencil[] = u"There is not enough memory to change the stencil of the layer.\n";
const char16_t kStencilNotChanged[] = u"The stencil of the layer could not be changed.\n";
const char16_t kNoMemoryToApplyStencil[] = u"There is not enough memory to apply the stencil to the layer.\n";
const char16_t kStencilNotApplied[] = u"The stencil could not be applied to the layer.\n";

// A change of every layer of a stack, all or nothing. With undo, the record
// keeps the stack as it was and a copy of it becomes the live stack; either
// way each live layer works on pictures of its own. A change given up
// puts the stack as it was back.
class StackChange {
public:
    // The index must resolve to a stack, because the body uses the stack unchecked; callers test
    // it first. The canvas origin is applied before the layers are kept, so that PutBack restores
    // them in that state.
    StackChange(PaintManager& manager, int stackIndex)
        : record(manager, stackIndex), stack(manager.ResolveLayerStack(stackIndex))
    {
        stack->ApplyCanvasOrigin();
        kept.KeepStack(*stack);
    }
    LayerStack& Stack() { return *stack; }
    void Commit() { record.Push(); }
    // The pictures go back into the layers first, and then the record gives up its replacement
    // stack. Callers do not use Stack() after this.
    void GiveUp()
    {
        kept.PutBack();
        record.GiveUp();
    }

private:
    // The members are constructed in this order, and it matters: creating the record may put a
    // copy in as the live stack, and the stack pointer must be resolved after that.
    PendingStackRecord record;
    LayerStack* stack;
    KeptLayers kept;
};

// A layer made ready for a whole-picture change: stencil baked, pixels
// outside the canvas cleared.
int TrimToCanvas(LayerStack& stack, Layer* layer)
{
    // A failed stencil returns before any pixels outside the canvas are cleared; 0 means that both
    // steps worked.
    if (const int status = layer->ApplyStencil())
        return status;
    return stack.ClearOutsideCanvas(layer->GetHandle());
}

// The picture's own size, for the image-size limits; a picture without
// pixels passes.
bool SizeAllowed(const PaintManager& manager, ilImage* image)
{
    const ilTile box = ImageBox(image);
    return box.empty() || manager.IsImageSizeAllowed(box.nx, box.ny);
}

}  // namespace

bool PaintManager::EnterProxy(ProxyParms& parms, int count, const int* positions, int stackIndex)
{
    // Cancels an exit still waiting from an earlier proxy period; otherwise the next
    // ClearStackDamage would end the new period too.
    pendingProxyExit = 0;
    LayerStack* stack = ResolveLayerStack(stackIndex);
    return stack && stack->EnterProxy(parms, count, positions);
}

int PaintManager::TransformLayersInProxy(const ViewTransform& record, int minifyFilter, int magnifyFilter,
                                         int stackIndex, const ilTile* shown)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return 0;
    // Called for its effect: it binds the paint operations to the proxy layers before they are
    // drawn into. The entry answers 0 even without a stack, so its result says nothing about
    // success.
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
    // A proxy exit that was put off runs here, once the damage has been cleared. It applies to the
    // stack stored with the request, which need not be the one passed in.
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
    // The record is made before the transform, while the layer still has its old picture, but it
    // is pushed only once the transform is known to have worked.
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
    // Each position gets a record of its own before anything is warped: three positions mean three
    // calls, with each layer still in its old state.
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
    // The offsets are cut to whole pixels toward zero, 12.7 to 12 and -12.7 to -12.
    // TransformLayerFloat passes them on with their fractions.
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

bool PaintManager::FlipLayer(uint8_t horizontal, uint8_t vertical, uint8_t trimFirst, int handle)
{
    LayerStack* stack = nullptr;
    int stackIndex = -1;
    Layer* layer = FindLayerAnywhere(handle, &stack, &stackIndex);
    if (!layer)
        return false;
    // A flip about neither axis counts as success and leaves no undo record.
    if (!horizontal && !vertical)
        return true;
    // A flip that fails gives the layer its picture back, and the trim
    // belongs to the flip: the trimmed layer gets its pixels outside the
    // canvas back too. The layer's record seeds its pictures next.
    Layer* current = trimFirst ? stack->GetCurrentLayer() : nullptr;
    KeptLayers kept;
    // The second argument is true when undo is off, the case in which no undo record will seed the
    // layer's pictures.
    kept.Keep(layer, !IsUndoEnabled());
    // The trim works on the current layer, which need not be the one being flipped. Both are kept
    // then, and a layer that is both is kept once.
    if (current && current != layer)
        kept.Keep(current);
    // Made before the trim, so that undo also brings back the pixels outside the canvas.
    ky::RefPtr<PntUndoStroke> pending = MakeLayerUndo(stackIndex, stack, layer);
    if (current)
        if (const int status = TrimToCanvas(*stack, current)) {
            kept.PutBack();
            LayerStack::ReportLayerFlipFailure(status);
            return false;
        }
    if (!stack->FlipLayerByHandle(horizontal != 0, vertical != 0, handle)) {
        kept.PutBack();
        return false;
    }
    if (pending)
        if (PntUndoDatabase* database = GetUndoDatabase())
            database->Push(pending.get());
    EndEdit();
    return true;
}

bool PaintManager::FlipStack(uint8_t horizontal, uint8_t vertical, int stackIndex)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return false;
    if (!horizontal && !vertical)
        return true;
    StackChange change(*this, stackIndex);
    // With undo on, the live stack is now a copy, so the pointer resolved above must be replaced.
    stack = &change.Stack();
    int status = 0;
    // Layer positions start at 1. The first failure ends the loop, and GiveUp then also restores
    // the layers that were already flipped.
    for (int position = 1; status == 0 && position <= stack->GetLayerCount(); ++position) {
        Layer* layer = stack->FindLayer(position);
        status = TrimToCanvas(*stack, layer);
        if (status == 0)
            status = layer->Flip(horizontal != 0, vertical != 0);
        // Flip turns the picture within the layer; the layer's place must be mirrored across the
        // canvas as well, or a layer off centre would stay on its old side.
        if (status == 0)
            stack->MirrorLayerPosition(layer, horizontal != 0, vertical != 0);
    }
    if (status != 0) {
        change.GiveUp();
        PaintCoreHostCallbacks::reportToUser(status == ilNoMemory ? kNoMemoryToFlipCanvas : kCanvasNotFlipped);
        return false;
    }
    change.Commit();
    EndEdit();
    stack->Invalidate(true, true);
    return true;
}

bool PaintManager::RotateStack(uint8_t direction, int stackIndex, kyUtil::TaskStatus* progress)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    if (!stack)
        return false;
    // A copy, not a reference: the stack may be exchanged below, and the later sums need the
    // canvas as it was before the turn.
    const ilTile canvas = stack->GetCanvasBox();
    // The turned picture is as tall as the canvas was wide.
    if (!canvas.empty() && !IsImageSizeAllowed(canvas.ny, canvas.nx))
        return false;
    const float cx = float(canvas.nx) / 2.0f;
    const float cy = float(canvas.ny) / 2.0f;
    StackChange change(*this, stackIndex);
    stack = &change.Stack();
    // Turning about the old centre; d moves the result onto the new canvas,
    // whose sides are exchanged.
    const float d = float(canvas.nx - canvas.ny) / 2.0f;
    const int count = stack->GetLayerCount();
    if (progress) {
        progress->setSize(canvas.nx, canvas.ny, count);
        progress->start(*progress);
    }
    int status = 0;
    for (int position = 1; status == 0 && position <= count; ++position) {
        Layer* layer = stack->FindLayer(position);
        if (!layer)
            continue;
        if ((status = TrimToCanvas(*stack, layer)) != 0)
            break;
        // Shrinks the layer to its content first, so that the box measured below is the one the
        // turn is worked out from. The box is measured again after the turn, as its corner may
        // differ.
        layer->ShrinkWrap(false, false);
        ilTile before;
        layer->GetBounds(&before, false);
        // The corner of the layer's box on the canvas: its place within the layer plus the layer's
        // offset.
        const float x0 = float(before.x + layer->GetOffsetX());
        const float y0 = float(before.y + layer->GetOffsetY());
        const float w0 = float(before.nx), h0 = float(before.ny);
        if ((status = layer->Rotate(direction != 0)) != 0)
            break;
        ilTile after;
        layer->GetBounds(&after, false);
        float left = 0.0f, top = 0.0f;
        // On a canvas of 800 by 600, cx is 400, cy 300 and d 100. A box at (100, 50), 200 wide and
        // 80 high, gets left 150 and top 400 here. Applying d makes that (50, 500) on the new 600
        // by 800 canvas: the old y became x, and the old right edge is now the top, at 800 - 300.
        if (direction) {
            left = y0 - cy + cx;
            top = cx - x0 - w0 + cy;
        } else {
            // The opposite turn takes the same box to left 570 and top 0, and with d to (470,
            // 100): the old bottom edge now faces left, at 600 - 130, and the old x became y.
            left = cy - y0 - h0 + cx;
            top = x0 - cx + cy;
        }
        // The box's own corner is subtracted because the offset places the layer's origin, while
        // left and top describe where the box must land.
        layer->SetOffset(left - float(after.x) - d, top - float(after.y) + d);
        stack->RecordChangedLayer(layer);
        // With four layers the second reports 0.49 and the last 0.98; the bar stays short of 1
        // because the commit is still to come.
        if (progress)
            progress->setFractionDone(float(position) * 0.98f / float(count));
    }
    if (status != 0) {
        change.GiveUp();
        PaintCoreHostCallbacks::reportToUser(status == ilNoMemory ? kNoMemoryToRotateImage : kImageNotRotated);
        return false;
    }
    change.Commit();
    stack->InvalidateAbove();
    EndEdit();
    return true;
}

// A single -1 covers an unknown handle, a picture over the size limit and a replacement the stack
// refused. The edit is ended only after success.
int PaintManager::ReplaceLayerImage(ilImage* image, int handle)
{
    LayerStack* stack = FindStackOfLayer(handle);
    if (!stack || !SizeAllowed(*this, image) || !stack->ReplaceLayerImage(image, handle))
        return -1;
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
    // Set after the composite has worked, so a refused one does not mark the layer as modified.
    layer->SetModified(1);
    return true;
}

bool PaintManager::OpenLayerStencil(int position, int stackIndex)
{
    return EditLayerStencil(
        position, stackIndex, [position](LayerStack& stack) { return stack.ResetLayerStencil(position); },
        {kNoMemoryForStencil, kStencilNotChanged}, true);
}

bool PaintManager::CloseLayerStencil(int position, int stackIndex)
{
    return EditLayerStencil(
        position, stackIndex, [position](LayerStack& stack) { return stack.ClearLayerStencil(position); },
        {kNoMemoryForStencil, kStencilNotChanged}, true);
}

bool PaintManager::ApplyLayerStencil(int position, uint8_t withComposite, int stackIndex)
{
    return EditLayerStencil(
        position, stackIndex,
        [position, withComposite](LayerStack& stack) { return stack.ApplyLayerStencil(position, withComposite != 0); },
        {kNoMemoryToApplyStencil, kStencilNotApplied}, false);
}

// The common path of the stencil entries. They differ in the edit they pass, the failure texts and
// whether the view is redrawn. The edit returns a status, and when EditLayerWhole answers false,
// neither the redraw nor EndEdit takes place.
bool PaintManager::EditLayerStencil(int position, int stackIndex, const std::function<int(LayerStack&)>& edit,
                                    const EditFailureTexts& told, bool redraw)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    Layer* layer = stack ? stack->FindLayer(position) : nullptr;
    if (!layer)
        return false;
    if (!EditLayerWhole(
            stackIndex, stack, layer, [&] { return edit(*stack); }, told))
        return false;
    if (redraw) {
        InvalidateCurrentStack(1, 1);
        EndEdit();
    }
    return true;
}

bool PaintManager::AdjustLayerColors(int handle, int stackIndex, const ColorAdjustParm* parm,
                                     ColorAnalysisCache** extra)
{
    LayerStack* stack = ResolveLayerStack(stackIndex);
    Layer* layer = stack ? stack->FindLayerByHandle(handle) : nullptr;
    // The test of the layer comes first, so an unknown stack or handle gives false and the
    // adjustment is not started.
    return layer &&
           EditLayerWhole(stackIndex, stack, layer, [&] { return stack->AdjustLayerColors(handle, parm, extra); },
                          {kNoMemoryToAdjust, kNotAdjusted});
}

// Adjusts the given image itself, by way of a copy: the pixels are copied out, adjusted in the
// copy, and drawn back over the image. A null or empty image is left alone.
void PaintManager::ApplyColorAdjustPreview(ilImage* image, const ColorAdjustParm* parm, ColorAnalysisCache** extra)
{
    if (!image)
        return;
    ilSize size;
    image->getSize(size);
    if (size.x < 1 || size.y < 1)
        return;
    ilColorAdjustImg* adjusted = new ilColorAdjustImg(ilSize(size.x, size.y, 1, 4));
    // Holds the copy for the rest of the function, so that the early return below releases it too.
    ilImageRef hold(adjusted);
    // Pixels that cannot all be read are left as they are: the adjusted
    // copy's missing part would overwrite them.
    if (adjusted->copyRegion(0, 0, 0, size.x, size.y, 1, image, 0, 0, 0, nullptr, 1) != ilOK)
        return;
    adjusted->MarkChanged();
    adjusted->Apply(parm, extra);
    ResourceRef<PaintOps> ops(new PaintOps(image, true));
    ops->set_blend_factors(1, 0);
    ops->rect_copy(0, 0, size.x, size.y, adjusted, 0, 0, nullptr, 1.0f, 1.0f);
}

// The results are cleared first, so callers get an empty box at zero when the stack does not
// resolve.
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
    // A negative amount is added on the near side, while a positive one is the far edge to reach,
    // and the canvas never shrinks. For a width of 800, -50 gives 850, 900 gives 900, and 300
    // leaves 800. The sums use 64 bits so that they can be compared with the limit below before
    // being narrowed.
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

// The picture is owned by out, and the returned pointer is the same picture, so it is good for as
// long as out holds it. Without a stack, out keeps what it had and the result is null.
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
    // Kind 3 starts the new layer from a copy of the current layer's picture; the other kinds
    // start without one.
    if (kind == 3) {
        // No region from a layer that has pixels: its copy failed, and an
        // empty layer would pass for it.
        if (!GetLayerRegionImage(region, &x, &y, stack->GetCurrentLayerHandle(), 0, 0, 0) &&
            GetCurrentLayerImage(stackIndex))
            return -1;
        // An empty region passes this test, so copying an empty layer still adds an empty layer.
        if (!SizeAllowed(*this, region.get()))
            return -1;
    }
    // For kind 3, x and y carry the position of the copied region, so the copy lands where its
    // original is. They stay 0 for the other kinds.
    return stack->AddLayer(region.get(), nullptr, kind == 1, kind == 2, 1, true, kind, LayerStack::kCurrent, true, x, y,
                           true);
}

void PaintCoreStartup() { PaintManager::Instance().Startup(); }

}  // namespace paintcore
