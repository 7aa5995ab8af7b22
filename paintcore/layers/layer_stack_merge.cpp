// Combining layers: merging one layer into the layer under it, merging all
// (or all visible) layers into one, and flattening layers into a new picture
// without touching the stack.

#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/memory/image/il_data_type.h"

#include <vector>

namespace paintcore {
namespace {

// Layers fainter than this add nothing worth a composite.
constexpr double kVisibleOpacity = 0.002;

bool IsShapeLayer(const Layer* layer) { return (layer->GetFlags() & Layer::kShapeLayerFlag) != 0; }

ilTile PlacedLayerBounds(Layer* layer)
{
    ilTile box;
    layer->GetBounds(&box, false);
    box.x += layer->GetOffsetX();
    box.y += layer->GetOffsetY();
    return box;
}

// The picture a layer adds when merged: its pixels as they show, except for
// mask and stencil layers, whose coverage goes in as it is. 0, or the status
// of the render that failed.
int MergeSource(Layer* layer, ilImageRef& out)
{
    if (layer->IsMask() || layer->IsStencil()) {
        out = layer->GetColorImage();
        return 0;
    }
    return layer->GetRenderImage(nullptr, false, true, out);
}

// Source over destination with the source layer's blend mode, the source's
// box moved by the difference of the two layers' offsets. 0, or the status
// of the render or copy that failed.
int CompositeOnto(PaintOps* ops, Layer* source, Layer* target)
{
    ilImageRef picture;
    if (const int status = MergeSource(source, picture))
        return status;
    const ilTile s = ImageBox(picture.get());
    if (s.empty())
        return 0;
    ops->set_blend_factors(1, 7);
    ops->set_layer_blend_mode(source->GetBlendMode());
    const int status = PaintWriteStatus(ops->rect_copy(s.x + source->GetOffsetX() - target->GetOffsetX(),
                                                       s.y + source->GetOffsetY() - target->GetOffsetY(), s.nx, s.ny,
                                                       picture.get(), s.x, s.y, nullptr, 1.0f, 1.0f));
    ops->set_blend_factors(1, 0);
    ops->set_layer_blend_mode(0);
    return status;
}

// The fill value as a word: the single byte of a coverage image, else the
// packed pixel.
uint32_t FillWord(ilImage* image)
{
    const ilPixel& fill = image->getFillValue();
    const uint8_t* data = fill.getData();
    if (fill.getCount() == 1)
        return data[0];
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
}

}  // namespace

bool LayerStack::IsLayerUsable(const Layer* layer)
{
    return layer->IsVisible() && double(layer->GetOpacity()) > kVisibleOpacity && !layer->IsMask() &&
           !layer->IsStencil();
}

ilTile LayerStack::UnionVisibleLayerBounds()
{
    ilTile box(0, 0, 0, 0, 0, 1);
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove()) {
        if (double(layer->GetOpacity()) <= kVisibleOpacity || !layer->IsVisible())
            continue;
        layer->ShrinkWrap(false, false);
        box = ilTile::unite(box, PlacedLayerBounds(layer));
    }
    return box;
}

LayerStack::MergeStart LayerStack::KeepMergeStart(Layer* receiver) const
{
    return MergeStart{
        currentLayer,          currentPosition, receiver, receiver->IsVisible(), receiver->GetVisibilityChanged(),
        receiver->GetOpacity()};
}

void LayerStack::PutBackMergeStart(const MergeStart& start)
{
    start.receiver->SetOpacity(start.opacity);
    start.receiver->SetVisible(start.visible);
    start.receiver->SetVisibilityChanged(start.visibilityChanged);
    currentLayer = start.current;
    currentPosition = start.position;
    GetCurrentPaintOps();
}

void LayerStack::MakeCurrentAndVisible(Layer* layer)
{
    currentLayer = layer;
    currentPosition = -1;
    layer->SetVisible(true);
    layer->SetVisibilityChanged(1);
    GetCurrentPaintOps();
}

void LayerStack::RemoveAttachedAbove(Layer* layer)
{
    if (layer->IsMask())
        return;
    while (Layer* next = layer->GetAbove()) {
        if (!next->IsMask() && !next->IsStencil())
            break;
        RemoveLayer(next);
    }
}

int32_t LayerStack::MergeLayerDown(int32_t upperHandle, int32_t lowerHandle, int32_t /*unused*/)
{
    if (inProxy)
        ExitProxy();
    if (upperHandle == kNone || lowerHandle == kNone)
        return 0;
    Layer* upper = FindLayerByHandle(upperHandle);
    Layer* lower = FindLayerByHandle(lowerHandle);
    if (!upper || !lower)
        return 0;
    const bool bothVisible = upper->IsVisible() && lower->IsVisible();
    const MergeStart start = KeepMergeStart(lower);
    MakeCurrentAndVisible(lower);
    if (IsShapeLayer(upper) || IsShapeLayer(lower) || upper == selectionLayer || lower == selectionLayer)
        return 0;

    if (const int status = lower->ApplyStencil()) {
        PutBackMergeStart(start);
        return status;
    }
    if (const int status = lower->BakeOpacity()) {
        PutBackMergeStart(start);
        return status;
    }
    TrimWhereMemoryAllows(upperHandle);
    TrimWhereMemoryAllows(lowerHandle);
    if (currentOps) {
        currentOps->retarget(lower->GetColorImage(), false, false);
        if (const int status = CompositeOnto(currentOps.get(), upper, lower)) {
            PutBackMergeStart(start);
            return status;
        }
    }

    RemoveAttachedAbove(upper);
    UnlinkLayer(upper);
    upper->Unref();
    RemoveAttachedAbove(lower);

    MakeCurrentAndVisible(lower);
    InvalidateAbove();
    InvalidateBelow();
    if (!bothVisible) {
        AddDirtyBox(canvasBox);
        PaintCoreHostCallbacks::current().viewUpdate(view);
    }
    ClearCachedComposite();
    UpdateLayerFlags();
    NotifyCurrentChanged(1);
    return 0;
}

int32_t LayerStack::MergeLayers(bool visibleOnly)
{
    if (!currentOps)
        return 0;
    if (inProxy)
        ExitProxy();
    GetCurrentPaintOps();
    Layer* target = visibleOnly ? FindFirstPaintableLayer() : bottomLayer;
    if (!target)
        return 0;
    const MergeStart start = KeepMergeStart(target);
    if (const int status = target->ApplyStencil())
        return status;
    currentLayer = target;
    currentPosition = -1;

    if (const int status = target->BakeOpacity()) {
        PutBackMergeStart(start);
        return status;
    }
    currentOps->retarget(target->GetColorImage(), false, false);
    currentOps->set_blend_factors(1, 7);

    // Hidden and mask layers passed over with visibleOnly stay in the stack.
    // Every layer is drawn before any leaves it, so that a merge that cannot
    // be drawn whole leaves the list as it was.
    std::vector<Layer*> merged;
    for (Layer* cursor = target;;) {
        Layer* next = visibleOnly ? cursor->FindVisibleAbove(true) : cursor->GetAbove();
        if (!next)
            break;
        cursor = next;
        if (next->GetFlags() & kLayerBackgroundFlag)
            continue;
        if (!next->IsMask()) {
            if (const int status = CompositeOnto(currentOps.get(), next, target)) {
                currentOps->set_blend_factors(1, 0);
                PutBackMergeStart(start);
                return status;
            }
            currentOps->set_blend_factors(1, 7);
        }
        merged.push_back(next);
    }
    for (Layer* layer : merged) {
        UnlinkLayer(layer);
        layer->Unref();
    }

    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    host.layersChanged(0);
    currentOps->set_blend_factors(1, 0);
    currentLayer = target;
    currentPosition = -1;
    InvalidateBelow();
    InvalidateAbove();
    target->SetVisible(true);
    target->SetVisibilityChanged(1);
    UpdateLayerFlags();
    NotifyCurrentChanged(1);
    ClearCachedComposite();
    ComposeIfNeeded();
    host.stackChanged();
    return 0;
}

ilImageRef& LayerStack::FlattenLayers(ilImageRef& out, int32_t flagMask)
{
    out = nullptr;
    const uint8_t clear[4] = {0, 0, 0, 0};
    ilImageRef picture(new ilSmartImage(ilPixel(ilUInt8, 4, clear)));
    uint32_t background = 0;
    if (flagMask & 0x8000)
        backgroundColor.toPackedRGBA(&background);
    // A picture not drawn whole is none.
    if (picture->fillTile(canvasBox, &background))
        return out;

    ResourceRef<PaintOps> ops(new PaintOps(picture.get(), true));
    ops->set_blend_factors(1, 7);
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove()) {
        if (!(layer->GetFlags() & uint32_t(flagMask)) || !IsLayerUsable(layer))
            continue;
        layer->ShrinkWrap(true, false);
        ilTile box;
        layer->GetBounds(&box, false);
        const int ox = layer->GetOffsetX(), oy = layer->GetOffsetY();
        int dx = ox + box.x, dy = oy + box.y, sx = box.x, sy = box.y;
        // A layer filled beyond its pixels covers the whole canvas.
        if (FillWord(layer->GetColorImage()) != 0) {
            box = canvasBox;
            dx = box.x;
            dy = box.y;
            sx = box.x - ox;
            sy = box.y - oy;
        }
        if (box.empty())
            continue;
        const ilTile sourceBox(sx, sy, 0, box.nx, box.ny, 1);
        ilImageRef source;
        if (layer->GetRenderImage(&sourceBox, false, true, source))
            return out;
        if (ilSmartImage* smart = ilSmartImage::isSmartImage(source.get()))
            smart->realizeBox(&sourceBox);
        ops->set_layer_blend_mode(layer->GetBlendMode());
        const int status = ops->rect_copy(dx, dy, box.nx, box.ny, source.get(), sx, sy, nullptr, 1.0f, 1.0f);
        ops->set_layer_blend_mode(0);
        if (status)
            return out;
    }
    out = picture;
    return out;
}

}  // namespace paintcore
