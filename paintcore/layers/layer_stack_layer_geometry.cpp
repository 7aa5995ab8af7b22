// Moving single layers with the stack's canvas in mind, and the pieces that
// flipping or rotating the whole picture is built from.

#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"

namespace paintcore {

namespace {

const char16_t kNoMemoryToFlip[] = u"There is not enough memory to flip the layer.\n";
const char16_t kNotFlipped[] = u"The layer could not be flipped.\n";

// The layer's content box in canvas terms, at its whole-pixel offset.
ilTile PlacedBounds(Layer* layer)
{
    // The box is given in the layer's own pixels and has to be shifted before it can be compared
    // with the canvas or with another layer's box.
    ilTile box;
    layer->GetBounds(&box, false);
    box.x += layer->GetOffsetX();
    box.y += layer->GetOffsetY();
    return box;
}

float ClampTo(float value, int low, int high)
{
    if (value < float(low))
        return float(low);
    if (value > float(high))
        return float(high);
    return value;
}

ViewTransform Identity()
{
    ViewTransform identity;
    identity.setIdentity();
    return identity;
}

}  // namespace

// Unless unconstrained, the content keeps at least an edge on the canvas.
void LayerStack::TransformLayerFloat(const ViewTransform& record, float x, float y, int32_t position, bool updateView,
                                     bool unconstrained)
{
    // Shape layers are left alone, as is a position that finds no layer. In both cases the outline
    // refresh at the end is skipped too.
    Layer* layer = FindLayer(position);
    if (!layer || (layer->GetFlags() & Layer::kShapeLayerFlag))
        return;
    float offsetX = 0.0f, offsetY = 0.0f;
    layer->GetOffsetF(&offsetX, &offsetY);
    const ilTile canvas = GetCanvasBox();
    if (!unconstrained) {
        ilTile bounds;
        layer->GetBounds(&bounds, false);
        // The limits let the content go just as far as touching the canvas from outside. With a
        // canvas from 0 to 100 and content at x 10, 20 wide, x may run from 0 - 10 - 20 = -30,
        // where the content ends at 0, to 0 - 10 + 100 = 90, where it starts at 100.
        x = ClampTo(x, canvas.x - bounds.x - bounds.nx, canvas.x - bounds.x + canvas.nx);
        y = ClampTo(y, canvas.y - bounds.y - bounds.ny, canvas.y - bounds.y + canvas.ny);
    }
    // The test is on the clamped values, so pushing a layer further against a limit it has reached
    // does nothing. The record reaches the layer only together with a changed offset.
    if (x != offsetX || y != offsetY) {
        ClearCachedComposite();
        // Has to be read before SetTransform, because PlacedBounds works from the layer's live
        // offset.
        const ilTile before = PlacedBounds(layer);
        layer->SetTransform(record, x, y);
        RecordChangedLayer(layer);
        const ilTile after = PlacedBounds(layer);
        if (before.x != after.x || before.y != after.y) {
            // Uniting both places also repaints the pixels the layer has just left. A move that
            // changes the offset but not the whole-pixel box adds no damage.
            AddDamage(ilTile::intersect(ilTile::unite(before, after), canvasBox));
            if (updateView)
                UpdateView();
        }
    }
    ScheduleOutlineRefresh();
}

// Narrows to float before the call, so that the offset comparison there is made between values of
// the same precision.
void LayerStack::TransformLayer(const ViewTransform& record, double x, double y, int32_t position, bool updateView,
                                bool unconstrained)
{
    TransformLayerFloat(record, float(x), float(y), position, updateView, unconstrained);
}

// The four results are written without a check, so none of the pointers may be null. A missing
// layer gives an all-zero box.
void LayerStack::GetLayerTransformBox(int32_t* x, int32_t* y, int32_t* width, int32_t* height, bool shrinkFirst,
                                      int32_t position, bool addOffset, bool boundsFlag)
{
    Layer* layer = FindLayer(position);
    if (!layer) {
        *x = *y = *width = *height = 0;
        return;
    }
    // Shrinking comes first so that the bounds read next already reflect it.
    if (shrinkFirst)
        layer->ShrinkWrap(false, true);
    ilTile bounds;
    layer->GetBounds(&bounds, boundsFlag);
    *x = bounds.x + (addOffset ? layer->GetOffsetX() : 0);
    *y = bounds.y + (addOffset ? layer->GetOffsetY() : 0);
    *width = bounds.nx;
    *height = bounds.ny;
}

// The pivot is stored without the canvas origin, and GetLayerPivotInCanvas adds it back: with an
// origin of 20, an x of 50 is stored as 30 and read as 50.
void LayerStack::SetLayerPivot(float x, float y, int32_t valid, int32_t position)
{
    if (Layer* layer = FindLayer(position))
        layer->SetPivot(x - float(canvasOriginX), y - float(canvasOriginY), uint8_t(valid));
}

int LayerStack::ClearOutsideCanvas(int32_t handle)
{
    Layer* layer = FindLayerByHandle(handle);
    if (!layer)
        return 0;
    // The offset is baked before anything is measured, since the box to keep is worked out from
    // the offset that remains afterwards.
    if (const int status = layer->BakeOffset())
        return status;
    RecordChangedLayer(layer);
    // This renews the stack's shared canvasBox as well: a view image starting at 0 with a canvas
    // origin of 16 gives a box starting at -16.
    canvasBox = ImageBox(viewImage.get());
    canvasBox.x -= canvasOriginX;
    canvasBox.y -= canvasOriginY;
    float offsetX = 0.0f, offsetY = 0.0f;
    layer->GetOffsetF(&offsetX, &offsetY);
    // Taking off the layer's offset turns the canvas box into the layer's own pixels, the terms in
    // which both images are filled.
    const ilTile keep(canvasBox.x - int(offsetX), canvasBox.y - int(offsetY), 0, canvasBox.nx, canvasBox.ny, 1);
    for (ilImage* image : {layer->GetColorImage(), layer->GetStencilImage()}) {
        if (!image)
            continue;
        ilPixel fill = image->getFillValue();
        if (const int status = image->fillTile(ImageBox(image), fill.getData(), nullptr, &keep))
            return status;
    }
    return 0;
}

// Puts the content's box where mirroring the canvas about its centre takes
// it; the pixels are mirrored within their own box by the layer.
void LayerStack::MirrorLayerPosition(Layer* layer, bool horizontal, bool vertical)
{
    if (!layer)
        return;
    const ilTile canvas = canvasBox;
    ilTile bounds;
    layer->GetBounds(&bounds, false);
    int x = layer->GetOffsetX(), y = layer->GetOffsetY();
    // The box's far edge becomes its near edge, measured from the other side. On a canvas from 0
    // to 100, bounds at 10 and 20 wide with offset 5 cover 15 to 35; the new offset is 100 - 20 -
    // 20 - 5 = 55, which covers 65 to 85.
    if (horizontal)
        x = 2 * canvas.x + canvas.nx - 2 * bounds.x - bounds.nx - x;
    if (vertical)
        y = 2 * canvas.y + canvas.ny - 2 * bounds.y - bounds.ny - y;
    layer->SetOffset(float(x), float(y));
    RecordChangedLayer(layer);
}

void LayerStack::ReportLayerFlipFailure(int status)
{
    PaintCoreHostCallbacks::reportToUser(status == ilNoMemory ? kNoMemoryToFlip : kNotFlipped);
}

bool LayerStack::FlipLayerByHandle(bool horizontal, bool vertical, int32_t handle)
{
    Layer* layer = FindLayerByHandle(handle);
    if (!layer)
        return false;
    if (!horizontal && !vertical)
        return true;
    // The pixels go first: if they cannot be flipped, the layer keeps its position and the user is
    // told.
    if (const int status = layer->Flip(horizontal, vertical)) {
        ReportLayerFlipFailure(status);
        return false;
    }
    MirrorLayerPosition(layer, horizontal, vertical);
    Invalidate(true, true);
    ClearCachedComposite();
    return true;
}

// Folds the canvas origin into the layers, so that their offsets become
// plain canvas coordinates.
void LayerStack::ApplyCanvasOrigin()
{
    if (canvasOriginX == 0 && canvasOriginY == 0)
        return;
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove()) {
        // Replaces the layer's transform by the identity and keeps only the whole-pixel part of
        // its offset.
        layer->SetTransform(Identity(), float(layer->GetOffsetX() + canvasOriginX),
                            float(layer->GetOffsetY() + canvasOriginY));
        RecordChangedLayer(layer);
    }
    // Zeroed only after the loop, which still adds it to each layer. An origin of 16 turns an
    // offset of 5 into 21, and a second call then finds nothing to fold in.
    canvasOriginX = canvasOriginY = 0;
}

}  // namespace paintcore
