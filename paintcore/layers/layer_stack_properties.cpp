/*
 * Finds layers by position or handle and reads or changes their properties. Positions count from 1
 * at the bottom, with the selection layer one past the top; the lookups turn a position or handle
 * into a layer before a property is touched, and a failed lookup yields a neutral value or no
 * action. An optional index replaces walks along the list, so it has to be rebuilt or dropped when
 * the list changes. Changes of visibility or opacity also drop the cached composite and invalidate
 * the layers below or above the current one, depending on where the changed layer lies.
 */
#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/layer_images.h"
#include "paintcore/ops/blend_factor.h"

#include <cstdio>
#include <cstring>

namespace paintcore {

Layer* LayerStack::FindLayer(int position) const
{
    // May return null, as there need not be a current layer.
    if (position == kCurrent)
        return currentLayer;
    // The selection layer is not in the linked list but has the position after the top: with three
    // layers it is 4. The result is null if there is no selection layer.
    if (position == layerCount + 1)
        return selectionLayer;
    // Has to precede the indexed lookup, where a negative position would turn into a huge unsigned
    // subscript.
    if (position < 1)
        return nullptr;
    if (IsPositionIndexed())
        return position <= layerCount ? layersByPosition[std::size_t(position)] : nullptr;
    Layer* layer = bottomLayer;
    // A position past the top runs off the list and ends as null, the same answer the index gives.
    for (int i = 1; layer && i < position; ++i)
        layer = layer->GetAbove();
    return layer;
}

void LayerStack::IndexPositions()
{
    DropPositionIndex();
    // Slot 0 is a filler so that a position can be used directly as a subscript; three layers make
    // four entries.
    layersByPosition.assign(1, nullptr);
    int position = 1;
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove(), ++position) {
        layersByPosition.push_back(layer);
        positionsOfLayers.emplace(layer, position);
        // The walk from the bottom finds the lowest layer of a handle.
        layersByHandle.emplace(layer->GetHandle(), layer);
    }
    // A list that does not hold layerCount layers is never indexed.
    if (!IsPositionIndexed())
        DropPositionIndex();
}

// The three containers are filled and emptied together, because the lookups decide between index
// and walk by a single test.
void LayerStack::DropPositionIndex()
{
    layersByPosition.clear();
    positionsOfLayers.clear();
    layersByHandle.clear();
}

Layer* LayerStack::FindLayerByHandle(int handle) const
{
    if (handle == kCurrent)
        return currentLayer;
    if (handle == kNone)
        return nullptr;
    if (IsPositionIndexed()) {
        const auto found = layersByHandle.find(handle);
        if (found != layersByHandle.end())
            return found->second;
    } else {
        for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove())
            if (layer->GetHandle() == handle)
                return layer;
    }
    // Tried last, so a layer in the list wins over the selection layer if both have the same
    // handle.
    if (selectionLayer && selectionLayer->GetHandle() == handle)
        return selectionLayer;
    return nullptr;
}

// The reverse of FindLayer, including the extra position for the selection layer. A null layer or
// one that is not in this stack gives -1.
int LayerStack::GetLayerPosition(const Layer* layer) const
{
    if (!layer)
        return -1;
    if (layer == selectionLayer)
        return layerCount + 1;
    if (IsPositionIndexed()) {
        const auto found = positionsOfLayers.find(layer);
        return found != positionsOfLayers.end() ? found->second : -1;
    }
    int position = 1;
    for (Layer* walk = bottomLayer; walk; walk = walk->GetAbove(), ++position)
        if (walk == layer)
            return position;
    return -1;
}

int LayerStack::FindLayerPositionByHandle(int handle) const
{
    if (handle == kNone)
        return -1;
    return GetLayerPosition(FindLayerByHandle(handle));
}

int LayerStack::GetLayerHandle(int position) const
{
    Layer* layer = FindLayer(position);
    return layer ? layer->GetHandle() : -1;
}

int LayerStack::GetCurrentLayerPosition() const
{
    // currentPosition is a remembered value, and negative means not known. Code that switches
    // currentLayer must set it to -1 or to the new position, or this returns the old layer's
    // place.
    return currentPosition >= 0 ? currentPosition : GetLayerPosition(currentLayer);
}

// MergeLayers takes this layer as the one to merge into when only visible layers are merged.
Layer* LayerStack::FindFirstPaintableLayer() const
{
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove())
        if (layer->IsVisible() && !layer->IsMask() && !layer->IsStencil())
            return layer;
    return nullptr;
}

// The comparison is case-sensitive and covers the layers in the list, not the selection layer.
bool LayerStack::IsNameUnused(const char* name) const
{
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove())
        if (std::strcmp(layer->GetName(), name) == 0)
            return false;
    return true;
}

// Works in two passes, since the layers under the background are passed before the background is
// found. With layers 1, 2 and 3 and the background at 2, the first pass marks 3 as above and the
// second marks 1 as below.
void LayerStack::UpdateLayerFlags()
{
    Layer* background = nullptr;
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove()) {
        uint32_t flags = layer->GetFlags();
        // Only the lowest layer carrying the flag counts as the background, and it loses its paint
        // flag. A higher one is handled like an ordinary layer.
        if (!background && (flags & kLayerBackgroundFlag)) {
            background = layer;
            layer->SetFlags((flags | kLayerBackgroundFlag) &
                            ~(kLayerPaintFlag | kLayerAboveBackgroundFlag | kLayerBelowBackgroundFlag));
            continue;
        }
        // Old marks are cleared first, so that layers moved across the background do not keep a
        // stale one.
        flags &= ~(kLayerAboveBackgroundFlag | kLayerBelowBackgroundFlag);
        if (background)
            flags |= kLayerAboveBackgroundFlag;
        // Text is tested before special, so a layer with both flags loses only the paint flag. A
        // special layer without text is cut down to that single bit, which drops the above mark as
        // well.
        if (flags & kLayerTextFlag)
            flags &= ~kLayerPaintFlag;
        else if (flags & kLayerSpecialFlag)
            flags = kLayerSpecialFlag;
        else
            flags |= kLayerPaintFlag;
        layer->SetFlags(flags);
    }
    if (!background)
        return;
    // Needs no null test, because background was found in this same list.
    for (Layer* layer = bottomLayer; layer != background; layer = layer->GetAbove())
        layer->SetFlagBits(kLayerBelowBackgroundFlag, true);
}

void LayerStack::Dump()
{
    if (PaintCoreHostCallbacks::current().debugSwitch() != 8214)
        return;
    int position = 1;
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove(), ++position) {
        std::printf(" Index(%d) ", position);
        layer->Dump();
    }
    std::printf("\n<<<< LayerStack [end] >>>>\n");
}

bool LayerStack::IsLayerVisible(int position) const
{
    Layer* layer = FindLayer(position);
    return layer && layer->IsVisible();
}

void LayerStack::SetLayerVisible(int position, bool visible, int kind)
{
    Layer* layer = FindLayer(position);
    // A call that changes nothing returns before kind is stored, so the layer keeps the kind of
    // its last real change.
    if (!layer || layer->IsVisible() == visible)
        return;
    layer->SetVisible(visible);
    // SetOtherLayersVisible reads this value later to decide which layers it may show again.
    layer->SetVisibilityChanged(kind);
    layer->SetModified(1);
    RecordChangedLayer(layer);
    ClearCachedComposite();
    // The selection layer has no place in the list to compare with the current layer's, so it is
    // treated as lying above.
    if (layer == selectionLayer) {
        InvalidateAbove();
        Invalidate(false, false);
        PaintCoreHostCallbacks::current().stackChanged();
        return;
    }
    const int current = GetCurrentLayerPosition();
    const int at = GetLayerPosition(layer);
    // With the current layer at 3, a change at 1 invalidates what lies below and a change at 5
    // what lies above.
    if (at < current)
        InvalidateBelow();
    // A mask directly over the current layer belongs to the part above, so toggling the current
    // layer itself then affects that part too.
    const bool maskOnCurrent = currentLayer && currentLayer->GetAbove() && currentLayer->GetAbove()->IsMask();
    if (at > current || (at == current && maskOnCurrent))
        InvalidateAbove();
    Invalidate(false, false);
}

bool LayerStack::IsLayerLocked(int position) const
{
    Layer* layer = FindLayer(position);
    return layer && layer->IsLocked();
}

void LayerStack::SetLayerLocked(int position, bool locked)
{
    Layer* layer = FindLayer(position);
    // The background layer can be locked here but not unlocked.
    if (!layer || (!locked && (layer->GetFlags() & kLayerBackgroundFlag)))
        return;
    layer->SetLocked(locked);
}

bool LayerStack::GetLayerEditorFlag(int position) const
{
    Layer* layer = FindLayer(position);
    return layer && layer->GetEditorFlag();
}

void LayerStack::SetLayerEditorFlag(int position, bool on)
{
    if (Layer* layer = FindLayer(position))
        layer->SetEditorFlag(on);
}

int LayerStack::GetPreserveTransparency(int position) const
{
    Layer* layer = FindLayer(position);
    return layer ? layer->GetPreserveTransparency() : 0;
}

void LayerStack::SetPreserveTransparency(int position, int value)
{
    if (Layer* layer = FindLayer(position))
        layer->SetPreserveTransparency(value);
}

bool LayerStack::IsLayerActive(int position) const
{
    Layer* layer = FindLayer(position);
    return layer && layer->IsActive();
}

void LayerStack::SetLayerActive(bool active, int position)
{
    Layer* layer = FindLayer(position);
    if (!layer || layer->IsActive() == active)
        return;
    layer->SetActive(active);
    // The mask image is renewed when any layer's active state changes; the repainting below is
    // needed only for the selection layer.
    RefreshMaskImage();
    if (layer != selectionLayer)
        return;
    InvalidateAbove();
    AddDamage(canvasBox);
    ClearCachedComposite();
    PaintCoreHostCallbacks::current().stackChanged();
}

bool LayerStack::IsLayerEnabled(int position) const
{
    Layer* layer = FindLayer(position);
    return layer && layer->IsEnabled();
}

void LayerStack::SetLayerEnabled(int position, bool enabled)
{
    if (Layer* layer = FindLayer(position))
        layer->SetEnabled(enabled);
}

bool LayerStack::IsMaskLayer(int position) const
{
    Layer* layer = FindLayer(position);
    return layer && layer->IsMask();
}

bool LayerStack::IsStencilLayer(int position) const
{
    Layer* layer = FindLayer(position);
    return layer && layer->IsStencil();
}

const char* LayerStack::GetLayerName(int position) const
{
    Layer* layer = FindLayer(position);
    return layer ? layer->GetName() : nullptr;
}

void LayerStack::SetLayerName(int position, const char* name)
{
    Layer* layer = FindLayer(position);
    if (!layer)
        return;
    layer->SetName(name);
    // Sent whichever layer was renamed, not just for the current one.
    NotifyCurrentChanged(1);
}

const char* LayerStack::GetLayerXmlMetadata(int position) const
{
    Layer* layer = FindLayer(position);
    return layer ? layer->GetXmlMetadata() : nullptr;
}

void LayerStack::SetLayerXmlMetadata(int position, const char* text)
{
    Layer* layer = FindLayer(position);
    if (!layer)
        return;
    layer->SetXmlMetadata(text);
    NotifyCurrentChanged(1);
}

uint32_t LayerStack::GetLayerFlags(int position) const
{
    Layer* layer = FindLayer(position);
    return layer ? layer->GetFlags() : 0;
}

void LayerStack::SetLayerFlags(int position, uint32_t flags)
{
    Layer* layer = FindLayer(position);
    if (!layer)
        return;
    // Replaces the whole word, whereas SetLayerFlagBits touches only the given bits.
    // UpdateLayerFlags sets the paint, above and below bits anew on its next run, so values given
    // for those here may not last.
    layer->SetFlags(flags);
    NotifyCurrentChanged(1);
}

void LayerStack::SetLayerFlagBits(int position, uint32_t bits, bool on)
{
    Layer* layer = FindLayer(position);
    if (!layer)
        return;
    layer->SetFlagBits(bits, on);
    NotifyCurrentChanged(1);
}

int LayerStack::GetLayerBlendMode(int position) const
{
    Layer* layer = FindLayer(position);
    return layer ? layer->GetBlendMode() : 0;
}

void LayerStack::SetLayerBlendMode(int position, int mode)
{
    Layer* layer = FindLayer(position);
    if (!layer)
        return;
    layer->SetBlendMode(mode);
    RecordChangedLayer(layer);
    NotifyCurrentChanged(1);
}

int LayerStack::GetLayerColorTag(int position) const
{
    Layer* layer = FindLayer(position);
    return layer ? layer->GetColorTag() : 0;
}

void LayerStack::SetLayerColorTag(int position, int tag)
{
    Layer* layer = FindLayer(position);
    if (!layer)
        return;
    layer->SetColorTag(tag);
    NotifyCurrentChanged(1);
}

float LayerStack::GetLayerOpacity(int position) const
{
    Layer* layer = FindLayer(position);
    return layer ? layer->GetOpacity() : 0.0f;
}

void LayerStack::SetLayerOpacity(int position, float opacity)
{
    Layer* layer = FindLayer(position);
    // An exact comparison, enough to keep repeated calls with the same value from dropping the
    // cached composite.
    if (!layer || layer->GetOpacity() == opacity)
        return;
    layer->SetOpacity(opacity);
    RecordChangedLayer(layer);
    ClearCachedComposite();
    const int current = GetCurrentLayerPosition();
    const int at = GetLayerPosition(layer);
    // A change to the current layer's own opacity invalidates neither side.
    if (at < current)
        InvalidateBelow();
    else if (at > current)
        InvalidateAbove();
    Invalidate(false, false);
}

// A missing layer reports 0.5, matching the last component of the fallback in
// GetLayerOverlayColor.
float LayerStack::GetLayerOverlayOpacity(int position) const
{
    Layer* layer = FindLayer(position);
    return layer ? layer->GetOverlayOpacity() : 0.5f;
}

void LayerStack::SetLayerOverlayOpacity(int position, float opacity)
{
    if (Layer* layer = FindLayer(position))
        layer->SetOverlayOpacity(opacity);
}

kyColorRGBA LayerStack::GetLayerOverlayColor(int position) const
{
    if (Layer* layer = FindLayer(position))
        return layer->GetOverlayColor();
    kyColorRGBA none(0.5f, 0.0f, 0.0f, 0.5f);
    none.snap();
    return none;
}

void LayerStack::SetLayerOverlayTint(int position, const kyColorRGBA& color)
{
    if (Layer* layer = FindLayer(position))
        layer->SetOverlayColor(color);
}

LayerTextObj* LayerStack::GetLayerTextObj(int position) const
{
    Layer* layer = FindLayer(position);
    return layer ? layer->GetTextObj() : nullptr;
}

void LayerStack::SetLayerTextObj(int position, LayerTextObj* object)
{
    Layer* layer = FindLayer(position);
    // Null is ignored, so a text object can be replaced through this call but not removed.
    if (layer && object && object != layer->GetTextObj())
        layer->SetTextObj(object);
}

// For a missing layer x and y are left untouched, so callers should set them beforehand.
// GetLayerOffsetF behaves the same way.
void LayerStack::GetLayerOffset(int position, int* x, int* y) const
{
    if (Layer* layer = FindLayer(position))
        layer->GetOffset(x, y);
}

void LayerStack::GetLayerOffsetF(int position, float* x, float* y) const
{
    if (Layer* layer = FindLayer(position))
        layer->GetOffsetF(x, y);
}

void LayerStack::SetLayerThumbnailSize(int position, int width, int height)
{
    if (Layer* layer = FindLayer(position))
        layer->SetThumbnailSize(width, height);
}

void LayerStack::SetOtherLayersVisible(bool visible, int kind)
{
    bool changed = false;
    auto follow = [&](Layer* layer) {
        if (layer == currentLayer || layer->IsVisible() == visible)
            return;
        // Hiding applies to all other visible layers. Showing with kind 2 brings back only those
        // whose last change was also of kind 2: if B is visible and C was hidden with kind 1,
        // hiding with 2 and then showing with 2 restores B and leaves C hidden.
        if (!visible || kind == 1 || (kind == 2 && layer->GetVisibilityChanged() == 2)) {
            layer->SetVisible(visible);
            layer->SetVisibilityChanged(kind);
            changed = true;
        }
    };
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove())
        follow(layer);
    if (selectionLayer)
        follow(selectionLayer);
    // The current layer is shown even when the others are being hidden. It also sets changed, so
    // the refresh below always runs when there is a current layer.
    if (currentLayer) {
        currentLayer->SetVisible(true);
        currentLayer->SetVisibilityChanged(kind);
        changed = true;
    }
    if (!changed)
        return;
    ClearCachedComposite();
    Invalidate(true, true);
    PaintCoreHostCallbacks::current().stackChanged();
}

void LayerStack::ShowOnlyCurrentMasks()
{
    // Holds whether the last layer passed that is not a mask is the current one, so masks follow
    // the layer they sit on. In the order A, mask, B, mask, mask with B current, the first mask is
    // hidden and the other two are shown. A mask at the very bottom is hidden.
    bool show = false;
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove()) {
        if (!layer->IsMask()) {
            show = layer == currentLayer;
            continue;
        }
        layer->SetVisible(show);
        layer->SetVisibilityChanged(1);
    }
    InvalidateAbove();
}

// Gives the view image's area in the layer's own pixels, not the extent of its content. A view
// starting at 0, an offset of 30 and a canvas origin of 10 give a box starting at -40.
ilTile LayerStack::GetLayerBounds(int handle) const
{
    Layer* layer = FindLayerByHandle(handle);
    if (!layer)
        return ilTile();
    ilTile box = ImageBox(viewImage.get());
    box.x -= layer->GetOffsetX() + canvasOriginX;
    box.y -= layer->GetOffsetY() + canvasOriginY;
    return box;
}

ilImage* LayerStack::GetLayerImageAndOffset(int handle, int* x, int* y) const
{
    Layer* layer = FindLayerByHandle(handle);
    if (!layer)
        return nullptr;
    ilImage* image = layer->GetColorImage();
    // The test is what makes the cast valid, as only a smart image can be shrink-wrapped.
    if (image && ilSmartImage::isSmartImage(image))
        static_cast<ilSmartImage*>(image)->shrinkWrap(false);
    // Written only if the layer exists; on a null result x and y keep what the caller had in them.
    layer->GetOffset(x, y);
    return image;
}

// Undoes the shift made by SetLayerPivot. The origin is added whether or not the pivot is marked
// valid, so valid has to be looked at before x and y are used.
void LayerStack::GetLayerPivotInCanvas(int position, float* x, float* y, uint8_t* valid) const
{
    Layer* layer = FindLayer(position);
    if (!layer) {
        *x = *y = 0.0f;
        *valid = 0;
        return;
    }
    layer->GetPivot(x, y, valid);
    *x += float(canvasOriginX);
    *y += float(canvasOriginY);
}

bool LayerStack::CompositeImageOverLayer(ilImage* image, int handle)
{
    Layer* layer = FindLayerByHandle(handle);
    if (!layer || !image)
        return false;
    PaintOps* ops = layer->GetPaintOps();
    if (!ops)
        return false;
    // The operations object belongs to the layer and is used again later, so its blend factors are
    // saved here and put back after the copy.
    int source = 0, destination = 0;
    ops->get_blend_factors(source, destination);
    // Source-over for colours already multiplied by their alpha.
    ops->set_blend_factors(One, OneMinusSrcAlpha);
    const ilTile box = ImageBox(image);
    // The image's own box serves as source and destination alike, so its coordinates must already
    // be the layer's; the layer's offset is not applied.
    ops->rect_copy(box.x, box.y, box.nx, box.ny, image, box.x, box.y, nullptr, 1.0f, 1.0f);
    ops->set_blend_factors(source, destination);
    layer->MarkThumbnailStale();
    return true;
}

bool LayerStack::HasStencilContent(int position) const
{
    Layer* layer = FindLayer(position);
    return layer && !layer->IsStencilEmpty();
}

// Returns 0 on success and also for a missing layer. If the composite step fails, its status is
// returned and the stencil is not applied.
int LayerStack::ApplyLayerStencil(int position, bool withComposite)
{
    Layer* layer = FindLayer(position);
    if (!layer)
        return 0;
    if (withComposite)
        if (const int status = layer->ApplyStencilComposite())
            return status;
    return layer->ApplyStencil();
}

int LayerStack::ResetLayerStencil(int position)
{
    Layer* layer = FindLayer(position);
    return layer ? layer->ResetStencil() : 0;
}

int LayerStack::ClearLayerStencil(int position)
{
    Layer* layer = FindLayer(position);
    return layer ? layer->ClearStencil() : 0;
}

}  // namespace paintcore
