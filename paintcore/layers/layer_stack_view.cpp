// Binding a stack to its host view, and the conversions between view,
// canvas and layer points.

#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"

namespace paintcore {

// Painting may run this far past every canvas edge.
constexpr int kPaintMargin = 256;

ViewerParms* LayerStack::GetViewerParms() { return PaintCoreHostCallbacks::current().viewParms(view); }

void LayerStack::AttachView(ViewerParms* parms)
{
    PaintCoreHostCallbacks::current().setViewParms(view, parms);
    BindView();
}

// The host calls this when it has replaced the image its view shows.
void LayerStack::RebuildComposite()
{
    BindView();
    canvasBox = GetCanvasBox();
    Invalidate(true, true);
    NotifyCurrentChanged(1);
}

void LayerStack::SetViewTransform(const ViewTransform& transform)
{
    viewTransform = transform;
    viewChanged = 1;
    if (inProxy && proxyParms.keep == 0)
        RebuildProxyComposites();
}

void LayerStack::RefreshCanvasBox()
{
    ilTile box = ImageBox(viewImage.get());
    // Taking off the canvas origin turns the image's box into canvas coordinates; CanvasBoxToView
    // adds the origin back.
    box.x -= canvasOriginX;
    box.y -= canvasOriginY;
    canvasBox = box;
    if (!currentOps || !currentLayer)
        return;
    float offsetX = 0.0f, offsetY = 0.0f;
    currentLayer->GetOffsetF(&offsetX, &offsetY);
    // The clip is in the current layer's own coordinates, so the layer offset is taken off. A
    // canvas 800 wide at x 0 with a layer offset of 100 gives a start of 0 - 256 - 100 = -356 and
    // a width of 800 + 512 = 1312, which is canvas x -256 up to 1056.
    const ilTile clip(canvasBox.x - kPaintMargin - int(offsetX), canvasBox.y - kPaintMargin - int(offsetY), 0,
                      canvasBox.nx + 2 * kPaintMargin, canvasBox.ny + 2 * kPaintMargin, 1);
    PaintOps* ops = currentOps->get_impl() ? currentOps->get_impl() : currentOps.get();
    ops->set_clip_box(clip);
}

// Refreshes before it returns, so with a current layer and paint ops a call also resets their
// clip. The reference is to the member itself, which the next refresh changes.
const ilTile& LayerStack::GetCanvasBox()
{
    RefreshCanvasBox();
    return canvasBox;
}

// The box lasts only until the next refresh, which takes it from the view
// image again.
void LayerStack::SetCanvasBox(const ilTile& box, uint8_t option)
{
    canvasBox = box;
    canvasBoxOption = option;
    RefreshCanvasBox();
}

void LayerStack::CanvasBoxToView(ilTile* out, const ilTile& canvas) const
{
    ilTile box = canvas;
    box.x += canvasOriginX;
    box.y += canvasOriginY;
    viewTransform.ImageBoxToView(&box, 0, 0);
    *out = ilTile::intersect(box, ilTile(0, 0, 0, renderWidth, renderHeight, 1));
}

void LayerStack::GetCanvasBoxInView(ilTile* out) { CanvasBoxToView(out, GetCanvasBox()); }

// The layer offset applies to image points, so it is added before the view conversion; ViewToLayer
// undoes the two steps in the opposite order.
void LayerStack::LayerToView(float* x, float* y, int position) const
{
    int offsetX = 0, offsetY = 0;
    GetLayerOffset(position, &offsetX, &offsetY);
    *x += float(offsetX);
    *y += float(offsetY);
    ImageToView(x, y);
}

void LayerStack::ViewToLayer(float* x, float* y, int position) const
{
    ViewToImage(x, y);
    int offsetX = 0, offsetY = 0;
    GetLayerOffset(position, &offsetX, &offsetY);
    *x -= float(offsetX);
    *y -= float(offsetY);
}

// Walks down from the top, so the first hit is the uppermost one. The position drops by one for
// each layer passed, skipped ones included, which keeps it in step with the walk. A threshold of
// 0.5 becomes int(127.5) = 127; at 0 any visible layer that is not skipped matches, even where it
// is transparent.
int LayerStack::FindLayerAtPoint(int32_t x, int32_t y, bool skipShapeLayers, float alphaThreshold) const
{
    const uint8_t threshold = uint8_t(int(alphaThreshold * 255.0f));
    int position = layerCount;
    for (Layer* layer = topLayer; layer; layer = layer->GetBelow(), --position) {
        if (skipShapeLayers && (layer->GetFlags() & Layer::kShapeLayerFlag))
            continue;
        float lx = float(x), ly = float(y);
        ViewToLayer(&lx, &ly, position);
        const ilTile pixelBox(int(lx), int(ly), 0, 1, 1, 1);
        // A coverage image fills only the low byte, so it never counts as
        // opaque here.
        uint32_t pixel = 0;
        if (ilImage* image = layer->GetColorImage())
            image->readTile(pixelBox, &pixel, pixelBox);
        if ((pixel >> 24) >= threshold && layer->IsVisible())
            return position;
    }
    return -1;
}

ilImageRef LayerStack::GetScaledLayerImage(int position, float scale) const
{
    Layer* layer = FindLayer(position);
    if (!layer)
        return ilImageRef();
    return layer->GetThumbnail(canvasBox, canvasOriginX, canvasOriginY, scale);
}

// Tests against the same box and origin that GetScaledLayerImage passes, so a layer whose
// thumbnail that call has just redrawn successfully is not counted.
int LayerStack::CountStaleLayers() const
{
    int count = 0;
    for (Layer* layer = bottomLayer; layer; layer = layer->GetAbove())
        if ((layer->GetFlags() & 0x20) && !layer->IsThumbnailValid(canvasBox, canvasOriginX, canvasOriginY))
            ++count;
    return count;
}

void LayerStack::MarkThumbnailDirty(int position)
{
    if (Layer* layer = FindLayer(position))
        layer->MarkThumbnailStale();
}

bool LayerStack::IsThumbnailDirty(int position) const
{
    Layer* layer = FindLayer(position);
    return layer && layer->IsThumbnailStale();
}

}  // namespace paintcore
