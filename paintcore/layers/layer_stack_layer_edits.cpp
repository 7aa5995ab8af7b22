// Operations that rewrite one layer's pixels as a whole: clearing it through
// the selection or its masks, keeping or clearing a box, filling the canvas
// with the fill colour, applying a colour adjustment, replacing its picture
// and inverting a mask layer.

#include "paintcore/layers/color_adjust/il_color_adjust_img.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/memory/image/il_data_type.h"

namespace paintcore {
namespace {

// Clears, crops, fills, recolours, replaces or inverts the pixels of one layer and then, on most
// paths, drops the cached composite so the change shows. Edits by handle for clearing and cropping
// enter through EditableLayer, which leaves proxy mode and resets the current layer's stencil
// before a pixel is touched. Clearing of the current layer runs through ClearCurrentThroughMasks,
// which picks selection, plain or layer mask clearing and finally zeroes the fill value. Boxes
// arrive in canvas or view terms while images are addressed in layer terms, so offsets are
// subtracted on the way in. Status results are 0 for success or nothing to do.
bool IsShapeLayer(const Layer* layer) { return (layer->GetFlags() & Layer::kShapeLayerFlag) != 0; }

// A box of canvas terms in the terms of the layer's pixels.
ilTile InLayerTerms(const Layer* layer, const ilTile& box)
{
    int x = 0, y = 0;
    layer->GetOffset(&x, &y);
    // Only the position shifts, the size stays: with a layer offset of 30, a box at x 100 becomes
    // x 70.
    return ilTile(box.x - x, box.y - y, 0, box.nx, box.ny, 1);
}

// The layer's content box in canvas terms.
ilTile PlacedBoundsOf(Layer* layer)
{
    ilTile box;
    layer->GetBounds(&box, false);
    box.x += layer->GetOffsetX();
    box.y += layer->GetOffsetY();
    return box;
}

// Transparent everywhere from now on, with the pages that held pixels freed;
// 0 or the status of the fill.
int ZeroFillValue(ilImage* color)
{
    // One zero word serves both pixel sizes, as a mask reads one byte of it and a colour layer
    // four.
    const uint32_t zero = 0;
    // The fill value goes first because it stands in for the pages freed next; freed earlier,
    // cleared areas could show the former value.
    if (const int status = color->setFillValue(ilPixel(ilUInt8, color->getCsize(), &zero)))
        return status;
    if (ilSmartImage* smart = ilSmartImage::isSmartImage(color))
        smart->compactPages();
    return 0;
}

}  // namespace

// Two results must be checked in order: a non-zero status is a failure, and a zero status with a
// null layer means there is nothing to edit. The stencil reset concerns the current layer, even
// when the handle names a different one.
int LayerStack::EditableLayer(int handle, Layer*& layer)
{
    layer = FindLayerByHandle(handle);
    if (!layer || IsShapeLayer(layer)) {
        layer = nullptr;
        return 0;
    }
    if (inProxy)
        ExitProxy();
    if (currentLayer)
        if (const int status = currentLayer->ResetStencil()) {
            layer = nullptr;
            return status;
        }
    return 0;
}

// Edits to the current layer leave the parts above and below it valid, so just the cached
// composite is dropped. An edit elsewhere changes one of those parts, and both are invalidated
// without working out which.
void LayerStack::RebuildAroundUnlessCurrent(const Layer* layer)
{
    if (layer != currentLayer) {
        InvalidateAbove();
        InvalidateBelow();
    }
    ClearCachedComposite();
}

int LayerStack::ClearLayerBox(const ilTile& box, int32_t handle)
{
    Layer* layer = nullptr;
    if (const int status = EditableLayer(handle, layer))
        return status;
    if (!layer)
        return 0;
    const uint32_t zero = 0;
    if (const int status = layer->GetColorImage()->fillTile(InLayerTerms(layer, box), &zero))
        return status;
    RebuildAroundUnlessCurrent(layer);
    return 0;
}

int LayerStack::CropLayer(const ilTile& box, int32_t handle)
{
    Layer* layer = nullptr;
    if (const int status = EditableLayer(handle, layer))
        return status;
    if (!layer)
        return 0;
    ilImage* color = layer->GetColorImage();
    const ilTile keep = InLayerTerms(layer, box);
    const ilTile bounds = ImageBox(color);
    const uint32_t zero = 0;
    // The last argument is the box left untouched, so the fill covers the stored bounds minus the
    // kept box. Bounds from 0 to 100 with a kept box from 20 to 60 lose 0 to 20 and 60 to 100.
    if (!bounds.empty())
        if (const int status = color->fillTile(bounds, &zero, nullptr, &keep))
            return status;
    RebuildAroundUnlessCurrent(layer);
    return 0;
}

// With a non-empty active selection the pixels are scaled by it and the fill value stays as it
// was; otherwise the stored pixels and the fill value both become zero.
int LayerStack::ClearLayerContents(int32_t handle)
{
    Layer* layer = nullptr;
    if (const int status = EditableLayer(handle, layer))
        return status;
    if (!layer)
        return 0;
    // The call is made first because currentOps is used directly afterwards and has to be present
    // by then.
    if (GetCurrentPaintOps())
        currentOps->set_pickup_image(nullptr);
    // The layer the handle names is the one cleared, current or not.
    ilImage* color = layer->GetColorImage();
    const ilTile bounds = ImageBox(color);
    ilImage* selection = selectionLayer && selectionLayer->IsActive() ? selectionLayer->GetColorImage() : nullptr;
    const ilTile selected = ImageBox(selection);
    if (selection && !selected.empty()) {
        // Multiplied by the selection value: pixels under 0 (selected) go,
        // pixels under 255 stay.
        ResourceRef<PaintOps> ops(new PaintOps(color, true));
        ops->set_blend_factors(0, 6);
        ilTile d = ilTile::unite(selected, canvasBox);
        d = bounds.empty() ? d : ilTile::unite(bounds, d);
        int lx = 0, ly = 0, sx = 0, sy = 0;
        layer->GetOffset(&lx, &ly);
        selectionLayer->GetOffset(&sx, &sy);
        // A layer pixel p lies at p + lx on the canvas and so at p + lx - sx in the selection:
        // with lx 10 and sx 4, pixel 0 reads selection pixel 6. A four-channel layer needs the
        // one-channel coverage spread over its channels, a mask takes it directly.
        if (const int status = PaintWriteStatus(
                ops->rect_copy(d.x, d.y, d.nx, d.ny, selection, d.x + lx - sx, d.y + ly - sy,
                               color->getCsize() == 4 ? CoverageAsFourChannels() : nullptr, 1.0f, 1.0f)))
            return status;
    } else {
        ResourceRef<PaintOps> ops = layer == currentLayer && currentOps ? currentOps.get() : new PaintOps(color, true);
        const uint32_t zero = 0;
        // Factors 1 and 0 replace what is there; blending a transparent zero over the pixels would
        // not clear them.
        ops->set_blend_factors(1, 0);
        if (!bounds.empty())
            if (const int status =
                    PaintWriteStatus(ops->fill_rect(bounds.x, bounds.y, bounds.nx, bounds.ny, &zero, nullptr)))
                return status;
        // The rectangle above reaches just the stored bounds; the fill value covers the rest of
        // the layer.
        if (const int status = color->setFillValue(ilPixel(ilUInt8, color->getCsize(), &zero)))
            return status;
    }
    RebuildAroundUnlessCurrent(layer);
    AddDirtyBox(canvasBox);
    UpdateView();
    return 0;
}

// Paints the stack's fillColor, so a caller that wants a particular colour stores it there first,
// as FloodFill does with its premultiplied colour. The layer is replaced across the canvas,
// whatever it held.
int32_t LayerStack::FillCurrentLayer()
{
    PaintOps* ops = GetCurrentPaintOps();
    if (!ops || !currentLayer)
        return 0;
    uint32_t word = 0;
    fillColor.toPackedRGBA(&word);
    if (currentLayer->IsMask()) {
        // A mask stores coverage, so the top byte, alpha, is repeated in all four: 0x80FF0000
        // becomes 0x80808080.
        const uint32_t a = word >> 24;
        word = a | a << 8 | a << 16 | a << 24;
    }
    int x = 0, y = 0;
    currentLayer->GetOffset(&x, &y);
    const ilTile& c = canvasBox;
    ops->set_blend_factors(1, 0);
    ops->fill_rect(c.x - x, c.y - y, c.nx, c.ny, &word, nullptr);
    ClearCachedComposite();
    Invalidate(false, false);
    return PaintCoreHostCallbacks::current().stackChanged();
}

int LayerStack::AdjustLayerColors(int32_t handle, const ColorAdjustParm* parm, ColorAnalysisCache** extra)
{
    Layer* layer = FindLayerByHandle(handle);
    if (!layer || IsShapeLayer(layer))
        return 0;
    ilTile bounds;
    layer->GetBounds(&bounds, false);
    if (bounds.empty())
        return 0;
    presentThroughHost = 1;
    clearDamageAfterUpdate = 1;
    layer->ShrinkWrap(false, false);
    // Read again because shrink wrapping can tighten the box, and a layer whose pixels are all
    // clear may turn out empty only now.
    layer->GetBounds(&bounds, false);
    if (bounds.empty() || !GetCurrentPaintOps())
        return 0;
    // The adjusted pixels go back into the layer that was asked for, through
    // operations of its own when it is not the current one.
    ResourceRef<PaintOps> ops = layer == currentLayer ? currentOps.get() : new PaintOps(layer->GetColorImage(), true);
    ops->set_pickup_image(nullptr);
    ilTile target;
    ops->get_target_bounds(&target);
    if (!target.empty()) {
        // The working picture starts at 0, 0 whatever the position of the content: bounds at 40,
        // 60 are copied to 0, 0, adjusted, and written back at 40, 60. The reference on the next
        // line keeps it alive through the early returns.
        ilColorAdjustImg* picture = new ilColorAdjustImg(ilSize(bounds.nx, bounds.ny, 1, 4));
        ilImageRef hold(picture);
        if (!picture->getBuffer())
            return ilNoMemory;
        if (const int status = picture->copyRegion(0, 0, 0, bounds.nx, bounds.ny, 1, layer->GetColorImage(), bounds.x,
                                                   bounds.y, 0, nullptr, 1))
            return status;
        picture->MarkChanged();
        picture->Apply(parm, extra);
        ops->set_blend_factors(1, 0);
        if (const int status = PaintWriteStatus(
                ops->rect_copy(bounds.x, bounds.y, bounds.nx, bounds.ny, picture, 0, 0, nullptr, 1.0f, 1.0f)))
            return status;
    }
    ClearCachedComposite();
    AddDirtyBox(target);
    ComposeIfNeeded();
    UpdateView();
    return 0;
}

// Needs a current layer, which both callers check. An applying selection wins over the layer mask;
// without either, the stored pixels are cleared outright. When a layer mask exists and
// clearUnderLayerMask is false, the pixels stay and just the fill value is zeroed.
int LayerStack::ClearCurrentThroughMasks(bool clearUnderLayerMask)
{
    if (GetCurrentPaintOps())
        currentOps->set_pickup_image(nullptr);
    ilImage* color = currentLayer->GetColorImage();
    const ilTile bounds = ImageBox(color);
    const ilTile maskBox = ImageBox(maskImage.get());
    const uint32_t zero = 0;
    int status = 0;
    if (maskApplies) {
        status = ClearLayerContents(currentLayer->GetHandle());
    } else if (!maskImage || maskBox.empty()) {
        if (currentOps) {
            currentOps->set_blend_factors(1, 0);
            if (!bounds.empty())
                status =
                    PaintWriteStatus(currentOps->fill_rect(bounds.x, bounds.y, bounds.nx, bounds.ny, &zero, nullptr));
        }
    } else if (clearUnderLayerMask) {
        // Multiplied by the mask: kept under 255, gone under 0.
        ResourceRef<PaintOps> ops(new PaintOps(color, true));
        ops->set_blend_factors(0, 6);
        ilTile d = ilTile::unite(maskBox, canvasBox);
        d = bounds.empty() ? d : ilTile::unite(bounds, d);
        int x = 0, y = 0;
        currentLayer->GetOffset(&x, &y);
        // The mask is read at canvas positions, so the layer's offset is added to the layer pixel.
        status =
            PaintWriteStatus(ops->rect_copy(d.x, d.y, d.nx, d.ny, maskImage.get(), d.x + x, d.y + y,
                                            color->getCsize() == 4 ? CoverageAsFourChannels() : nullptr, 1.0f, 1.0f));
    }
    // A failed clear returns before the fill value changes.
    if (status)
        return status;
    return ZeroFillValue(color);
}

int LayerStack::ClearLayer()
{
    if (!currentLayer || IsShapeLayer(currentLayer))
        return 0;
    ClearCachedComposite();
    if (inProxy)
        ExitProxy();
    // The stencil is applied before clearing, and its failure ends the call with the pixels not
    // yet cleared.
    if (const int status = currentLayer->ApplyStencil())
        return status;
    currentLayer->ShrinkWrap(false, false);
    if (const int status = ClearCurrentThroughMasks(true))
        return status;
    AddDirtyBox(PlacedBoundsOf(currentLayer));
    UpdateView();
    return 0;
}

int LayerStack::EraseCurrentLayer()
{
    if (!currentLayer || IsShapeLayer(currentLayer))
        return 0;
    if (inProxy)
        ExitProxy();
    if (const int status = currentLayer->ApplyStencil())
        return status;
    // With a layer mask and no selection nothing is cleared here; the caller
    // refreshes.
    return ClearCurrentThroughMasks(false);
}

// Clears the given view boxes, or falls back to erasing the layer as a whole when proxy mode, a
// selection or a layer mask is involved. No redraw is requested here.
int LayerStack::EraseCurrentLayerBoxes(const std::vector<ilTile>& viewBoxes)
{
    if (!currentLayer || IsShapeLayer(currentLayer))
        return 0;
    // Masks, stencils and proxies clear through their own roads.
    if (inProxy || maskApplies || (maskImage && !ImageBox(maskImage.get()).empty()) || !GetCurrentPaintOps())
        return EraseCurrentLayer();
    // A stencil multiplies what is clear to clear: outside the boxes the
    // layer stays as it is.
    if (const int status = currentLayer->ApplyStencil())
        return status;
    currentOps->set_pickup_image(nullptr);
    ilImage* color = currentLayer->GetColorImage();
    const ilTile bounds = ImageBox(color);
    const uint32_t zero = 0;
    currentOps->set_blend_factors(1, 0);
    // View to layer takes off both the canvas origin and the layer offset: view x 150 with origin
    // 20 and offset 30 is layer x 100.
    const int dx = canvasOriginX + currentLayer->GetOffsetX(), dy = canvasOriginY + currentLayer->GetOffsetY();
    for (const ilTile& view : viewBoxes) {
        // Clipping to the stored bounds avoids writing where there are no pixels to clear; that
        // area is covered by the zero fill value set at the end, even for an empty list of boxes.
        const ilTile box = ilTile::intersect(ilTile(view.x - dx, view.y - dy, 0, view.nx, view.ny, 1), bounds);
        if (!box.empty())
            if (const int status =
                    PaintWriteStatus(currentOps->fill_rect(box.x, box.y, box.nx, box.ny, &zero, nullptr)))
                return status;
    }
    return ZeroFillValue(color);
}

void LayerStack::ClearLayerBelowCurrent()
{
    Layer* below = currentLayer ? currentLayer->GetBelow() : nullptr;
    if (!below)
        return;
    ilImage* color = below->GetColorImage();
    const uint32_t zero = 0;
    const ilTile bounds = ImageBox(color);
    if (!bounds.empty())
        color->fillTile(bounds, &zero);
    currentLayer->MarkThumbnailStale();
}

bool LayerStack::ReplaceLayerImage(ilImage* picture, int32_t handle)
{
    Layer* layer = FindLayerByHandle(handle);
    if (!layer || IsShapeLayer(layer) || !picture)
        return false;
    // The layer keeps a copy, made before anything changes; the caller
    // keeps the picture.
    ilImageRef copy(CopyToSmartImage(picture));
    // A failed copy returns while proxy mode and the current layer are still as they were.
    if (!copy)
        return false;
    if (inProxy)
        ExitProxy();
    // Stays -1 when the layer is already current, which tells the end of the method that there is
    // no layer to switch back to.
    int remembered = -1;
    if (layer != currentLayer) {
        remembered = GetCurrentLayerPosition();
        SetCurrentLayer(GetLayerPosition(layer), false, false);
    }
    // The new picture comes with a new stencil showing everything, which
    // needs no page memory.
    layer->SetStencilImage(NewSmartImage(1, 255));
    if (GetCurrentPaintOps())
        currentOps->set_pickup_image(nullptr);
    layer->SetColorImage(copy.get());
    RecordChangedLayer(layer);
    // Called for its effect, as the result is dropped, while the replaced layer is still the
    // current one and already has its new image.
    GetCurrentPaintOps();
    if (remembered > 0)
        SetCurrentLayer(remembered, true, false);
    ClearCachedComposite();
    AddDirtyBox(canvasBox);
    UpdateView();
    return true;
}

int LayerStack::InvertMaskLayer(int32_t position)
{
    Layer* layer = FindLayer(position);
    if (!layer || !layer->IsMask())
        return 0;
    if (const int status = layer->InvertMask())
        return status;
    // The canvas outside the stored pixels holds the inverted value
    // explicitly.
    ilImage* color = layer->GetColorImage();
    const ilPixel fill = color->getFillValue();
    const ilTile bounds = ImageBox(color);
    // The stored bounds are left out because InvertMask has dealt with them, and writing the fill
    // value there would wipe the mask. With empty bounds nothing is left out and the whole canvas
    // is written.
    if (const int status = color->fillTile(canvasBox, fill.getData(), nullptr, bounds.empty() ? nullptr : &bounds))
        return status;
    if (layer != currentLayer)
        InvalidateAbove();
    ClearCachedComposite();
    AddDirtyBox(canvasBox);
    UpdateView();
    return 0;
}

}  // namespace paintcore
