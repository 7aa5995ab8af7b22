/*
 * Adds, removes, moves and copies the layers of a stack, which is a doubly linked list from
 * bottomLayer to topLayer with the selection layer kept outside it. Changes of order come down to
 * LinkAbove and UnlinkLayer, which mend the neighbours, the count and the position index but leave
 * reference counts to their callers. A layer and the masks and stencils directly above it form a
 * run that is deleted or moved together. The public edits leave the proxy first, change the list,
 * and then rebuild or drop the composites and tell the host.
 */
#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/shape_layer.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_pixel.h"
#include "paintcore/ops/blend_factor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace paintcore {

namespace {

// Answers 0 for no image, so a layer without a colour picture passes neither as an ordinary layer
// nor as a mask.
int Channels(ilImage* image) { return image ? image->getCsize() : 0; }

// Fills every part of the image's data outside `keep` with its fill value.
// Answers the first failure of its fills.
int ClearOutside(ilImage* image, const ilTile& keep)
{
    if (!image)
        return 0;
    // Walks the rectangles of the image box that are left once `keep` is taken out; an image
    // wholly inside `keep` has none and is not touched.
    ilTileDifference parts(ImageBox(image), keep);
    while (parts.next())
        if (const int status = FillWithFillValue(image, parts.result))
            return status;
    return 0;
}

}  // namespace

// A null anchor puts the layer at the bottom. The layer must not be linked already, since its old
// neighbours are not mended here. No reference is taken.
void LayerStack::LinkAbove(Layer* layer, Layer* anchor)
{
    Layer* above = anchor ? anchor->GetAbove() : bottomLayer;
    layer->SetBelow(anchor);
    layer->SetAbove(above);
    if (anchor)
        anchor->SetAbove(layer);
    else
        bottomLayer = layer;
    if (above)
        above->SetBelow(layer);
    else
        topLayer = layer;
    ++layerCount;
    // Set to -1 wherever the order or the current layer changes, so that a remembered position
    // does not outlive the order it was counted in.
    currentPosition = -1;
    IndexPositions();
    DropCacheEntriesAbove(layer);
}

// What is cached for a layer higher up also rests on the layers beneath it, so each of them is
// recorded as changed.
void LayerStack::DropCacheEntriesAbove(Layer* layer)
{
    for (Layer* above = layer->GetAbove(); above; above = above->GetAbove())
        RecordChangedLayer(above);
}

// Takes a position, or kCurrent for the current layer. If no anchor is found, or the stack is
// empty, the layer goes to the bottom.
void LayerStack::InsertLayerAbove(Layer* layer, bool skipAttached, int position)
{
    ClearCachedComposite();
    Layer* anchor = position == kCurrent ? currentLayer : FindLayer(position);
    // The selection layer lies outside the list: inserting above it means
    // above the top.
    if (anchor && anchor == selectionLayer)
        anchor = topLayer;
    if (!anchor || layerCount == 0) {
        LinkAbove(layer, nullptr);
        return;
    }
    // The test against topLayer comes first because the one after it reads the layer above the
    // anchor. One channel marks a mask or stencil: with an owner at 1 and masks at 2 and 3, a
    // four-channel layer inserted above 1 lands above 3.
    if (anchor != topLayer && skipAttached && Channels(layer->GetColorImage()) == 4 &&
        Channels(anchor->GetAbove()->GetColorImage()) == 1) {
        // A new ordinary layer never lands between an owner and its run.
        while (anchor->GetAbove() && Channels(anchor->GetAbove()->GetColorImage()) == 1)
            anchor = anchor->GetAbove();
    }
    LinkAbove(layer, anchor);
}

// Takes the layer out of the list without releasing it: RemoveLayer drops the reference
// afterwards, while the moves link the same layer again. If it was current, the layer below
// becomes current, else the one above, else none.
void LayerStack::UnlinkLayer(Layer* layer)
{
    ClearCachedComposite();
    if (layer == currentLayer)
        currentLayer = layer->GetBelow() ? layer->GetBelow() : layer->GetAbove();
    // A sole layer has no neighbours and is known by being the bottom one. A layer outside the
    // list must not lower the count.
    const bool linked = layer->GetBelow() || layer->GetAbove() || bottomLayer == layer;
    if (linked) {
        Layer* below = layer->GetBelow();
        Layer* above = layer->GetAbove();
        if (below)
            below->SetAbove(above);
        else
            bottomLayer = above;
        if (above)
            above->SetBelow(below);
        else
            topLayer = below;
        layer->SetAbove(nullptr);
        layer->SetBelow(nullptr);
        --layerCount;
    }
    currentPosition = -1;
    IndexPositions();
    RecordChangedLayer(layer);
}

// Removes this one layer and not its attached run, which DeleteLayer handles. The reference is
// released after unlinking, because unlinking still reads the layer.
void LayerStack::RemoveLayer(Layer* layer)
{
    currentPosition = -1;
    ClearCachedComposite();
    RecordChangedLayer(layer);
    if (layer->GetBelow() || layer->GetAbove()) {
        UnlinkLayer(layer);
        layer->Unref();
    } else {
        // A stack that had layers keeps one: the last is emptied instead,
        // given new empty pictures, which need no page memory.
        layer->SetStencilImage(NewSmartImage(1, 255));
        // The new picture keeps the channel count, which tells coverage layers from ordinary ones.
        if (ilImage* color = layer->GetColorImage())
            layer->SetColorImage(NewSmartImage(color->getCsize(), 0));
    }
    PaintCoreHostCallbacks::current().layersChanged(0);
    ClearPickupImage();
    UpdateLayerFlags();
}

// The run goes from bottom to top with the given layer first, an order the moves rely on when they
// link it again. A mask or stencil is a run of its own, and a null layer gives an empty one.
std::vector<Layer*> LayerStack::CollectAttachedRun(Layer* layer) const
{
    std::vector<Layer*> run;
    if (!layer)
        return run;
    run.push_back(layer);
    if (layer->IsMask() || layer->IsStencil())
        return run;
    for (Layer* above = layer->GetAbove(); above && (above->IsMask() || above->IsStencil()); above = above->GetAbove())
        run.push_back(above);
    return run;
}

void LayerStack::DeleteLayer(int handle, bool refresh)
{
    if (inProxy)
        ExitProxy();
    Layer* layer = FindLayerByHandle(handle);
    if (!layer || layer == selectionLayer)
        return;
    ClearCachedComposite();
    // Collected before anything is removed, since removal changes the links the run is read from.
    std::vector<Layer*> run = CollectAttachedRun(layer);
    // The attached layers go before their owner. In a stack of one owner and two masks both masks
    // are unlinked, and the owner, then alone, is emptied and stays.
    for (size_t i = 1; i < run.size(); ++i)
        RemoveLayer(run[i]);
    RemoveLayer(layer);
    // Without a refresh the rebuild is merely noted in deferredInvalidate, which the next
    // Invalidate clears.
    if (refresh)
        Invalidate(true, true);
    else
        deferredInvalidate = 1;
    UpdateLayerFlags();
    NotifyCurrentChanged(1);
}

// Unlike RemoveLayer this leaves the list empty. Unlinking moves bottomLayer up by one each time,
// which ends the loop.
void LayerStack::RemoveAllLayers()
{
    if (inProxy)
        ExitProxy();
    while (bottomLayer) {
        Layer* layer = bottomLayer;
        UnlinkLayer(layer);
        layer->Unref();
    }
    // The selection layer may be current, and unlinking the others does not change that.
    currentLayer = nullptr;
    compositeCache.clear();
    proxyPicture = nullptr;
    aboveComposite = nullptr;
    belowComposite = nullptr;
    PaintCoreHostCallbacks::current().layersChanged(0);
    UpdateLayerFlags();
}

void LayerStack::RemoveMaskLayers()
{
    if (inProxy)
        ExitProxy();
    Layer* layer = bottomLayer;
    // Removing the mask above a layer brings the next one down to it, so the inner loop asks again
    // until something else is there. Stencils stay. A mask at the very bottom ends the walk at
    // once.
    while (layer && !layer->IsMask()) {
        while (layer->GetAbove() && layer->GetAbove()->IsMask())
            RemoveLayer(layer->GetAbove());
        layer = layer->GetAbove();
    }
    PaintCoreHostCallbacks::current().layersChanged(0);
    SetCurrentLayer(1, true, false);
    UpdateLayerFlags();
    NotifyCurrentChanged(1);
}

// Answers the new layer's position, or -1 when a copy fails or a mask or stencil would belong to a
// shape layer. The pictures are copied before the layer is built, so a failure leaves the list as
// it was.
int LayerStack::AddLayer(ilImage* color, ilImage* second, bool mask, bool stencil, int, bool shape, int kind,
                         int position, bool refresh, int x, int y, bool compact)
{
    ClearCachedComposite();
    currentPosition = -1;
    if (inProxy)
        ExitProxy();
    if (mask || stencil) {
        Layer* at = FindLayer(position);
        Layer* owner = at ? at->FindOwner() : nullptr;
        if (owner && (owner->GetFlags() & Layer::kShapeLayerFlag))
            return -1;
    }
    if (position == kCurrent && IsSelectionLayerCurrent())
        currentLayer = topLayer;
    ilImageRef colorCopy;
    // A warp layer keeps the picture it bends as its base.
    ilImageRef baseCopy;
    if (color) {
        colorCopy = CopyToSmartImage(color);
        if (!colorCopy)
            return -1;
        // Pages that hold one value throughout become solid pages again.
        ilSmartImage* smart = ilSmartImage::isSmartImage(colorCopy.get());
        if (compact && smart && colorCopy->getCsize() == 4)
            smart->compactPages();
        // A given picture overrules the flags: one channel makes a mask, or a stencil if that was
        // asked for, and any other count makes neither.
        const bool coverage = color->getCsize() == 1;
        if (stencil) {
            stencil = coverage;
            mask = false;
        } else {
            mask = coverage;
        }
        if (kind == 3 && shape && !(baseCopy = CopyToSmartImage(color)))
            return -1;
    } else {
        colorCopy = NewSmartImage(mask || stencil ? 1 : 4, 0);
    }
    ilImageRef stencilCopy;
    if (second && !(stencilCopy = CopyToSmartImage(second)))
        return -1;
    // The layer gets its reference from AddLayerObject, and the stack gives it back with Unref on
    // removal.
    Layer* layer = shape ? new ShapeLayer(colorCopy.get(), stencilCopy.get(), baseCopy.get(), mask, stencil, kind, x, y)
                         : new Layer(colorCopy.get(), stencilCopy.get(), mask, stencil, kNewLayerFlags, x, y);
    AddLayerObject(layer, position, refresh);
    return GetLayerPosition(layer);
}

// Takes a reference for the stack and makes the layer current. With `refresh` off the composites
// are dropped but not rebuilt, which is left to the caller, as DuplicateCurrentLayer does after
// setting the copy's properties.
int LayerStack::AddLayerObject(Layer* layer, int position, bool refresh)
{
    if (IsSelectionLayerCurrent())
        currentLayer = topLayer;
    layer->Ref();
    InsertLayerAbove(layer, true, position);
    currentLayer = layer;
    currentPosition = -1;
    GetCurrentPaintOps();
    RefreshCanvasBox();
    belowComposite = nullptr;
    aboveComposite = nullptr;
    proxyBelowImage = nullptr;
    proxyAboveImage = nullptr;
    if (refresh) {
        InvalidateAbove();
        InvalidateBelow();
    }
    ClearPickupImage();
    // A new mask or stencil takes on the stack's present overlay settings, as SetMaskTint gives
    // them to the layers already there.
    if (layer->IsMask()) {
        layer->SetOverlayColor(maskTint);
        layer->SetOverlayOpacity(maskOverlayOpacity);
    } else if (layer->IsStencil()) {
        layer->SetOverlayOpacity(maskOverlayOpacity);
    }
    AddDamage(canvasBox);
    UpdateLayerFlags();
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    host.layersChanged(0);
    host.refreshTools();
    NotifyCurrentChanged(1);
    return GetCurrentLayerPosition();
}

// `force` goes through the whole change even if the layer is current already; `refresh` also
// damages the canvas and updates the view, whether or not the layer changed.
void LayerStack::SetCurrentLayer(int position, bool refresh, bool force)
{
    position = std::max(1, std::min(position, layerCount + 1));
    Layer* layer = FindLayer(position);
    if (soloCurrent) {
        for (Layer* other = bottomLayer; other; other = other->GetAbove()) {
            if (other == layer || !other->IsVisible())
                continue;
            // Read before hiding and written back after it, so that hiding for solo does not alter
            // the recorded change of visibility.
            const int kind = other->GetVisibilityChanged();
            other->SetVisible(false);
            other->SetVisibilityChanged(kind);
        }
    }
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    if (layer && (force || layer != currentLayer)) {
        if (inProxy)
            ExitProxy();
        currentLayer = layer;
        NotifyCurrentChanged(0);
        if (force || refresh) {
            GetCurrentPaintOps();
            InvalidateAbove();
            InvalidateBelow();
        } else {
            RefreshMaskImage();
        }
        RefreshCanvasBox();
        layer->SetModified(1);
        host.layersChanged(0);
        host.refreshTools();
    }
    if (refresh) {
        AddDamage(canvasBox);
        host.viewUpdate(view);
        host.stackChanged();
    }
    currentPosition = -1;
}

// Answers the remembered value as it was before the call, which is -1 when no position was
// remembered. The new one is clamped, and stored just when it differs from the current position.
int LayerStack::SetCurrentPositionCache(int position)
{
    position = std::max(1, std::min(position, layerCount + 1));
    const int previous = currentPosition;
    if (position != GetCurrentLayerPosition())
        currentPosition = position;
    return previous;
}

// The run lands directly below the layer that holds the position. With A, B, C, D from the bottom,
// moving D to 2 finds B, links D above A and gives A, D, B, C.
void LayerStack::MoveCurrentLayerTo(int position)
{
    if (inProxy)
        ExitProxy();
    Layer* moved = currentLayer;
    if (!moved)
        return;
    bool aboveTop = false;
    // Noted before clamping, because the last position by itself would put the run under the top
    // layer instead of above it.
    if (position > layerCount) {
        position = layerCount;
        aboveTop = true;
    } else {
        position = std::max(position, 1);
        // Keeps a mask off the bottom, where it would have no owner beneath it.
        if (position == 1 && moved->IsMask())
            position = 2;
    }
    if (moved == selectionLayer || GetLayerPosition(moved) == position)
        return;
    ClearCachedComposite();
    Layer* target = FindLayer(position);
    std::vector<Layer*> run = CollectAttachedRun(moved);
    // A target inside the run itself keeps the run where it is.
    Layer* anchor = moved->GetBelow();
    const bool targetInRun = std::find(run.begin(), run.end(), target) != run.end();
    for (Layer* layer : run)
        UnlinkLayer(layer);
    // topLayer and the target's lower neighbour are read after the run is unlinked; before that,
    // either could be a member of the run.
    if (aboveTop)
        anchor = topLayer;
    else if (!targetInRun)
        anchor = target ? target->GetBelow() : nullptr;
    // Each layer becomes the anchor of the next, which keeps the run in its order.
    for (Layer* layer : run) {
        LinkAbove(layer, anchor);
        anchor = layer;
    }
    // Unlinking passed the role of current layer to a neighbour.
    currentLayer = moved;
    currentPosition = -1;
    UpdateLayerFlags();
    InvalidateAbove();
    InvalidateBelow();
    Invalidate(false, false);
}

// The reference travels with the layer: this stack does not release it and the other takes no new
// one. No other stack, or this same one, means a move within the stack.
void LayerStack::MoveCurrentLayerToStack(LayerStack* other, int position)
{
    if (!other || other == this) {
        MoveCurrentLayerTo(position);
        return;
    }
    if (inProxy)
        ExitProxy();
    Layer* moved = currentLayer;
    if (!moved || moved == selectionLayer)
        return;
    ClearCachedComposite();
    std::vector<Layer*> run = CollectAttachedRun(moved);
    for (Layer* layer : run)
        UnlinkLayer(layer);
    // A stack that gave away its last layer gets an empty four-channel one.
    if (layerCount == 0) {
        AddLayer(nullptr, nullptr, false, false, 0, false, 0, kCurrent, true, 0, 0, false);
        currentLayer = bottomLayer;
    }
    UpdateLayerFlags();

    if (other->inProxy)
        other->ExitProxy();
    other->ClearCachedComposite();
    position = std::max(position, 1);
    Layer* anchor = other->topLayer;
    // Position 1 has nothing below it, which gives a null anchor and so the bottom; a position
    // past the count goes above the top.
    if (position <= other->layerCount)
        anchor = other->FindLayer(position)->GetBelow();
    for (Layer* layer : run) {
        other->LinkAbove(layer, anchor);
        other->currentLayer = layer;
        anchor = layer;
    }
    other->currentLayer = moved;
    other->currentPosition = -1;
    other->GetCurrentPaintOps();
    other->UpdateLayerFlags();
    other->InvalidateAbove();
    other->InvalidateBelow();
    other->Invalidate(false, false);
}

// Copies the layer without its attached run. Its properties are read first and set on the copy
// once AddLayer has made that the current layer.
bool LayerStack::DuplicateCurrentLayer(bool)
{
    if (inProxy)
        ExitProxy();
    Layer* source = currentLayer;
    if (!source || source == selectionLayer)
        return false;
    ClearCachedComposite();
    // Memory too short to trim leaves no room for the copy either.
    if (TrimLayerToCanvasMargin(source->GetHandle()) != 0)
        return false;
    int x = 0, y = 0;
    source->GetOffset(&x, &y);
    const float opacity = source->GetOpacity();
    float pivotX = 0.0f, pivotY = 0.0f;
    uint8_t pivotValid = 0;
    source->GetPivot(&pivotX, &pivotY, &pivotValid);
    const int blendMode = source->GetBlendMode();
    LayerTextObj* text = (source->GetFlags() & kLayerTextFlag) ? source->GetTextObj() : nullptr;

    // The copy is named "<name>-<n>" with the first n that is free; a long
    // name gives up its end to the suffix, so every n names a new layer.
    char name[Layer::kNameSize];
    const char* base = source->GetName();
    for (int n = 1;; ++n) {
        char suffix[16];
        const int suffixLength = std::snprintf(suffix, sizeof suffix, "-%d", n);
        // Leaves room for the suffix and the closing zero. With a name size of 32, say, the suffix
        // "-1" leaves 29 characters of the old name.
        const std::size_t keep = std::min(std::strlen(base), sizeof name - 1 - std::size_t(suffixLength));
        std::memcpy(name, base, keep);
        std::memcpy(name + keep, suffix, std::size_t(suffixLength) + 1);
        if (IsNameUnused(name))
            break;
    }

    // With a mask in force only the part it leaves open is copied.
    ilImageRef image = source->GetColorImage();
    if (maskImage && image) {
        ilImageRef masked(CopyToSmartImage(image.get()));
        if (!masked)
            return false;
        // Covers the mask, the picture and the canvas, so that no part of the picture escapes the
        // mask.
        ilTile box = ilTile::unite(ImageBox(maskImage.get()), ImageBox(image.get()));
        if (!canvasBox.empty())
            box = ilTile::unite(box, canvasBox);
        ResourceRef<PaintOps> ops(new PaintOps(masked.get(), true));
        // The source adds no colour and the picture is scaled by one minus its alpha: full
        // coverage clears a pixel, none keeps it, half keeps about half.
        ops->set_blend_factors(Zero, OneMinusSrcAlpha);
        ops->rect_copy(box.x, box.y, box.nx, box.ny, maskImage.get(), box.x + x, box.y + y, CoverageAsFourChannels(),
                       1.0f, 1.0f);
        static_cast<ilSmartImage*>(masked.get())->shrinkWrap(false);
        image = masked;
    }
    if (AddLayer(image.get(), source->GetStencilImage(), source->IsMask(), source->IsStencil(), 1, false, 0, kCurrent,
                 false, x, y, false) == -1)
        return false;
    Layer* copy = currentLayer;
    copy->SetBlendMode(blendMode);
    copy->SetName(name);
    copy->SetOffset(float(x), float(y));
    copy->SetOpacity(opacity);
    copy->SetPivot(pivotX, pivotY, pivotValid);
    RecordChangedLayer(copy);
    if (text) {
        // A copy of its own, so that editing one layer's text does not change the other's.
        ResourceRef<LayerTextObj> textCopy(new LayerTextObj(*text));
        copy->SetTextObj(textCopy.get());
        copy->SetFlagBits(kLayerTextFlag, true);
    }
    ilTile bounds = ImageBox(copy->GetColorImage());
    // The picture's box is in the layer's own pixels; the offset moves it to the canvas.
    bounds.x += x;
    bounds.y += y;
    AddDamage(ilTile::intersect(bounds, canvasBox));
    InvalidateAbove();
    InvalidateBelow();
    PaintCoreHostCallbacks::current().stackChanged();
    return true;
}

// Copies one layer without its masks and puts it above the current one. Answers its position, or
// -1 if it is not found or cannot be copied.
int LayerStack::CopyLayerFromStack(int handle, LayerStack* other)
{
    Layer* layer = other ? other->FindLayerByHandle(handle) : nullptr;
    if (!layer)
        return -1;
    Layer* copy = layer->Duplicate();
    return copy ? AddLayerObject(copy, kCurrent, true) : -1;
}

bool LayerStack::CopyFrom(LayerStack& other)
{
    if (other.inProxy)
        other.ExitProxy();
    // Every copy is made before the old layers go: a copy that fails leaves
    // the stack as it was.
    std::vector<ResourceRef<Layer>> copies;
    for (Layer* layer = other.bottomLayer; layer; layer = layer->GetAbove()) {
        ResourceRef<Layer> copy(layer->Duplicate());
        if (!copy)
            return false;
        copies.push_back(copy);
    }
    ResourceRef<Layer> selection;
    if (other.selectionLayer && !(selection = other.selectionLayer->Duplicate()))
        return false;
    ReleaseLayers();
    std::vector<std::pair<int, int>> idPairs;
    Layer* source = other.bottomLayer;
    for (const ResourceRef<Layer>& copy : copies) {
        // The reference the stack keeps; the one held by `copies` goes when the method ends.
        copy->Ref();
        // Each copy goes above the one before it, which was just made current. Skipping attached
        // layers is off because the order is already right.
        InsertLayerAbove(copy.get(), false, kCurrent);
        currentLayer = copy.get();
        // Pairs the old id with the new one, so that CopyCompositeCache can match the other
        // stack's entries to these layers. `source` keeps step with `copies`, which was filled in
        // the same order.
        idPairs.emplace_back(source->GetId(), copy->GetId());
        source = source->GetAbove();
    }
    if (selection) {
        selection->Ref();
        UnrefResource(selectionLayer);
        selectionLayer = selection.get();
    }
    outlineMode = other.outlineMode;
    maskApplies = other.maskApplies;
    selectionOverlayOpacity = other.selectionOverlayOpacity;
    maskOverlayOpacity = other.maskOverlayOpacity;
    selectionTint = other.selectionTint;
    maskTint = other.maskTint;
    // Replaces rather than unites, so that damage of the layers just released does not linger.
    ReplaceDamage(other.damageBox);
    viewDamageBox = other.viewDamageBox;
    backgroundColor = other.backgroundColor;
    viewTransform = other.viewTransform;
    transparentBackground = other.transparentBackground;
    paintStencil = other.paintStencil;
    canvasOriginX = other.canvasOriginX;
    canvasOriginY = other.canvasOriginY;
    presentThroughHost = other.presentThroughHost;
    clearDamageAfterUpdate = other.clearDamageAfterUpdate;
    selectionChanged = other.selectionChanged;
    outlinePhase = other.outlinePhase;
    aboveAllNormal = other.aboveAllNormal;
    inProxy = 0;
    CopyCompositeCache(other, idPairs);
    SetCurrentLayer(other.GetCurrentLayerPosition(), false, false);
    GetCurrentPaintOps();
    RefreshCanvasBox();
    // Taken over after the inserts, since each of them clears the cached composite.
    cachedComposite = other.cachedComposite;
    UpdateLayerFlags();
    return true;
}

// For callers to whom trimming is a saving and not a need: a failure is printed and they go on
// with the larger layer.
void LayerStack::TrimWhereMemoryAllows(int handle)
{
    if (const int status = TrimLayerToCanvasMargin(handle))
        std::printf("PaintCore: a layer keeps pixels beyond the canvas margin (status %d)\n", status);
}

int LayerStack::TrimLayerToCanvasMargin(int handle)
{
    RefreshCanvasBox();
    Layer* layer = FindLayerByHandle(handle);
    // Without a view there is no canvas to trim to.
    if (!layer || canvasBox.empty())
        return 0;
    float offsetX = 0.0f, offsetY = 0.0f;
    layer->GetOffsetF(&offsetX, &offsetY);
    // The canvas with 256 pixels more on every side, in the layer's own pixels. A canvas of 800 by
    // 600 at (0, 0) and an offset of (10, 0) keep (-266, -256) with 1312 by 1112.
    const ilTile keep(canvasBox.x - 256 - int(offsetX), canvasBox.y - 256 - int(offsetY), 0, canvasBox.nx + 512,
                      canvasBox.ny + 512, 1);
    int status = ClearOutside(layer->GetColorImage(), keep);
    // The stencil is left alone if clearing the colour failed, so the first failure is the one
    // answered. The shrink below runs in either case.
    if (status == 0)
        status = ClearOutside(layer->GetStencilImage(), keep);
    layer->ShrinkWrap(true, false);
    return status;
}

}  // namespace paintcore
