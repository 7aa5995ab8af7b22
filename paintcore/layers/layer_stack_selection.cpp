// The selection layer: its value conventions (0 selected, 255 not), the
// operations that write it, and the mask image that painting goes through.

#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/ops/round_half_away.h"
#include "paintcore/stamps/shapes/sampling_lines.h"
#include "paintcore/stamps/shapes/shape_fill_renderer.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace paintcore {
namespace {

constexpr uint8_t kSelected = 0;
constexpr uint8_t kNotSelected = 255;
// The lasso's coverage is rendered no further than this beyond the canvas:
// enough for the soft edge of the canvas border pixels.
constexpr int kLassoCanvasMargin = 8;
// Polygon coordinates are limited to this before they become integers.
constexpr double kCoordinateLimit = 1 << 30;

// Every stored pixel of the image and its fill value; answers the fill's
// status. A fill that fails may have written part of the image.
int FillWhole(ilImage* image, uint8_t value)
{
    const ilTile bounds = ImageBox(image);
    if (!bounds.empty()) {
        if (const int status = image->fillTile(bounds, &value))
            return status;
    }
    // The new fill value reaches the parts of the edge pages beyond the
    // bounds too, and says when it cannot.
    return image->setFillValue(ilPixel(ilUInt8, 1, &value));
}

bool StrokeOrImageStrokeRunning()
{
    PaintManagerServices* manager = PaintManagerServices::current();
    return manager && (manager->IsStrokeActive() || manager->GetImageStrokeFlag() != 0);
}

bool StrokeRunning()
{
    PaintManagerServices* manager = PaintManagerServices::current();
    return manager && manager->IsStrokeActive();
}

int TruncatedCoordinate(float v)
{
    const double d = std::isfinite(v) ? double(v) : 0.0;
    return int(d < -kCoordinateLimit ? -kCoordinateLimit : (d > kCoordinateLimit ? kCoordinateLimit : d));
}

// The box from (x0, y0) to (x1, y1) inclusive, grown by `margin`, cut to
// `clip`; sizes in 64 bits so that far-off points cannot overflow them.
ilTile ClippedBox(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int margin, const ilTile& clip)
{
    const int64_t left = std::max<int64_t>(x0 - margin, clip.x);
    const int64_t top = std::max<int64_t>(y0 - margin, clip.y);
    const int64_t right = std::min<int64_t>(x1 + margin, int64_t(clip.x) + clip.nx);
    const int64_t bottom = std::min<int64_t>(y1 + margin, int64_t(clip.y) + clip.ny);
    if (right <= left || bottom <= top)
        return ilTile();
    return ilTile(int32_t(left), int32_t(top), 0, int32_t(right - left), int32_t(bottom - top), 1);
}

}  // namespace

void LayerStack::MakeSelectionLayer()
{
    ilImageRef mask(NewSmartImage(1, kSelected));
    selectionLayer = new Layer(mask.get(), nullptr, true, false, kNewLayerFlags, 0, 0);
    selectionLayer->Ref();
    selectionLayer->SetName("Selection");
    selectionLayer->SetOverlayColor(selectionTint);
    selectionLayer->SetOverlayOpacity(selectionOverlayOpacity);
    SelectionWritten(layerCount > 0);
}

void LayerStack::SelectionWritten(bool moreSelected)
{
    if (maskApplies)
        RefreshMaskImage(0);
    if (moreSelected)
        InvalidateAbove();
    selectionChanged = 1;
}

int LayerStack::ResetSelectionMask()
{
    if (!selectionLayer) {
        MakeSelectionLayer();
        return 0;
    }
    if (const int status = FillWhole(selectionLayer->GetColorImage(), kSelected))
        return status;
    SelectionWritten(layerCount > 0);
    return 0;
}

int LayerStack::ClearSelectionMask()
{
    if (selectionLayer)
        if (const int status = FillWhole(selectionLayer->GetColorImage(), kNotSelected))
            return status;
    SelectionWritten(false);
    return 0;
}

void LayerStack::CreateSelectionLayer(ilImage* picture, float x, float y)
{
    kyColorRGBA color = selectionTint;
    float opacity = selectionOverlayOpacity;
    std::string name = "Selection";
    if (selectionLayer) {
        color = selectionLayer->GetOverlayColor();
        opacity = selectionLayer->GetOverlayOpacity();
        name = selectionLayer->GetName();
        UnrefResource(selectionLayer);
        selectionLayer = nullptr;
    }
    if (picture && picture->getCsize() == 1) {
        ilImageRef image(new ilSmartImage(picture));
        selectionLayer = new Layer(image.get(), nullptr, true, false, kNewLayerFlags, 0, 0);
        selectionLayer->Ref();
        selectionLayer->SetName(name.c_str());
        selectionLayer->SetOverlayColor(color);
        selectionLayer->SetOverlayOpacity(opacity);
        selectionLayer->SetTransform(ViewTransform(), x, y);
        RecordChangedLayer(selectionLayer);
    } else {
        MakeSelectionLayer();
        std::printf("Can't copy a 1 channel image to the selection mask\n");
    }
    SelectionWritten(false);
}

int LayerStack::FillSelectionPolygon(const float* points, int32_t count)
{
    if (!points || count <= 0)
        return 0;
    if (!selectionLayer)
        MakeSelectionLayer();
    auto* edges = new ShapeEdge[size_t(count) + 1];
    SetSelectionLayerActive(true);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int32_t i = 0; i < count; ++i) {
        float x = points[2 * i], y = points[2 * i + 1];
        ViewToSelectionLayer(&x, &y);
        x = KeepOffSamplingLines(x);
        y = KeepOffSamplingLines(y);
        edges[i] = {x, y, 0.0f, 0.0f};
        if (i > 0) {
            edges[i - 1].dx = x - edges[i - 1].x;
            edges[i - 1].dy = y - edges[i - 1].y;
        }
        minX = i == 0 || x < minX ? x : minX;
        maxX = i == 0 || x > maxX ? x : maxX;
        minY = i == 0 || y < minY ? y : minY;
        maxY = i == 0 || y > maxY ? y : maxY;
    }
    edges[count - 1].dx = edges[0].x - edges[count - 1].x;
    edges[count - 1].dy = edges[0].y - edges[count - 1].y;

    // The polygon's box with four pixels around, cut to the canvas (in the
    // selection layer's terms) with a margin: however large or far off the
    // polygon, the coverage buffer never outgrows the canvas.
    int offsetX = 0, offsetY = 0;
    selectionLayer->GetOffset(&offsetX, &offsetY);
    const ilTile canvas(int32_t(int64_t(canvasBox.x) - offsetX - kLassoCanvasMargin),
                        int32_t(int64_t(canvasBox.y) - offsetY - kLassoCanvasMargin), 0,
                        canvasBox.nx + 2 * kLassoCanvasMargin, canvasBox.ny + 2 * kLassoCanvasMargin, 1);
    const ilTile box = ClippedBox(TruncatedCoordinate(minX), TruncatedCoordinate(minY), TruncatedCoordinate(maxX),
                                  TruncatedCoordinate(maxY), 4, canvas);
    ShapeFillRenderer renderer(edges, count, box);
    if (const int status = renderer.GetRenderStatus())
        return status;
    return AddImageToSelection(renderer.GetMask(), 0.0f, 0.0f);
}

int LayerStack::AddImageToSelection(ilImage* coverage, float dx, float dy)
{
    if (const int status = CombineWithSelection(coverage, dx, dy, true))
        return status;
    SelectionWritten(true);
    return 0;
}

int LayerStack::SubtractImageFromSelection(ilImage* coverage, float dx, float dy)
{
    if (const int status = CombineWithSelection(coverage, dx, dy, false))
        return status;
    SelectionWritten(false);
    return 0;
}

int LayerStack::CombineWithSelection(ilImage* coverage, float dx, float dy, bool add)
{
    if (!selectionLayer)
        MakeSelectionLayer();
    const ilTile b = ImageBox(coverage);
    if (b.empty())
        return 0;
    ResourceRef<PaintOps> ops(new PaintOps(selectionLayer->GetColorImage(), true));
    // Adding multiplies the selection value by (1 - coverage): covered
    // pixels become 0, selected. Subtracting lays the coverage over it.
    ops->set_blend_factors(add ? 0 : 1, 7);
    return PaintWriteStatus(ops->rect_copy(b.x + RoundHalfAway(dx), b.y + RoundHalfAway(dy), b.nx, b.ny, coverage, b.x,
                                           b.y, nullptr, 1.0f, 1.0f));
}

int LayerStack::SelectBox(const ilTile& box)
{
    if (const int status = FillSelectionBox(box, kSelected))
        return status;
    if (selectionLayer)
        SelectionWritten(true);
    return 0;
}

int LayerStack::DeselectBox(const ilTile& box)
{
    if (const int status = FillSelectionBox(box, kNotSelected))
        return status;
    if (selectionLayer)
        SelectionWritten(false);
    return 0;
}

int LayerStack::FillSelectionBox(const ilTile& box, uint8_t value)
{
    if (!selectionLayer)
        return 0;
    return selectionLayer->GetColorImage()->fillTile(ilTile(box.x, box.y, 0, box.nx, box.ny, 1), &value);
}

// The composite edits write the mask in two steps and tell the rest of the
// stack once, when both are done: a failed step leaves the rest as it was
// for the caller to give the selection its picture back.
int LayerStack::SelectOnlyBox(const ilTile& box)
{
    if (!selectionLayer)
        return ClearSelectionMask();
    int status = FillWhole(selectionLayer->GetColorImage(), kNotSelected);
    if (!status)
        status = FillSelectionBox(box, kSelected);
    if (!status)
        SelectionWritten(true);
    return status;
}

int LayerStack::SelectAllButBox(const ilTile& box)
{
    if (!selectionLayer)
        MakeSelectionLayer();
    int status = FillWhole(selectionLayer->GetColorImage(), kSelected);
    if (!status)
        status = FillSelectionBox(box, kNotSelected);
    if (!status)
        SelectionWritten(layerCount > 0);
    return status;
}

int LayerStack::SelectOnlyImage(ilImage* coverage)
{
    // Without a selection layer there is nothing to clear; the new one
    // starts with everything selected.
    if (!selectionLayer)
        return AddImageToSelection(coverage, 0.0f, 0.0f);
    int status = FillWhole(selectionLayer->GetColorImage(), kNotSelected);
    if (!status)
        status = CombineWithSelection(coverage, 0.0f, 0.0f, true);
    if (!status)
        SelectionWritten(true);
    return status;
}

int LayerStack::SelectAllButImage(ilImage* coverage)
{
    if (!selectionLayer)
        MakeSelectionLayer();
    int status = FillWhole(selectionLayer->GetColorImage(), kSelected);
    if (!status)
        status = CombineWithSelection(coverage, 0.0f, 0.0f, false);
    if (!status)
        SelectionWritten(layerCount > 0);
    return status;
}

void LayerStack::SetSelectionLayerActive(bool active)
{
    if (!selectionLayer)
        return;
    selectionLayer->SetActive(active);
    SetLayerVisible(layerCount + 1, active, 1);
}

bool LayerStack::IsSelectionActive() const { return selectionLayer && selectionLayer->IsActive(); }

void LayerStack::SetSelectionOverlayOpacity(float value)
{
    selectionOverlayOpacity = value;
    if (selectionLayer && selectionLayer->IsVisible()) {
        ClearCachedComposite();
        selectionLayer->SetOverlayOpacity(value);
        Invalidate(false, true);
    }
}

ilImage* LayerStack::GetSelectionMaskImage() const
{
    return selectionLayer && selectionLayer->IsActive() ? selectionLayer->GetColorImage() : nullptr;
}

void LayerStack::GetSelectionLayerOffset(int32_t* x, int32_t* y) const
{
    int ox = 0, oy = 0;
    if (selectionLayer)
        selectionLayer->GetOffset(&ox, &oy);
    *x = ox;
    *y = oy;
}

bool LayerStack::SelectionMaskApplies() const
{
    if (!selectionLayer || !selectionLayer->IsActive() || selectionLayer == currentLayer)
        return false;
    ilTile bounds;
    selectionLayer->GetBounds(&bounds, false);
    return !bounds.empty();
}

void LayerStack::RefreshMaskImage(int32_t)
{
    if (updateLockCount > 0 || StrokeOrImageStrokeRunning())
        return;
    const bool applies = SelectionMaskApplies();
    ilImageRef made;
    int status = 0;
    if (applies)
        status = selectionLayer->BuildMaskComposite(canvasBox, true, made);
    else if (currentLayer)
        status = currentLayer->BuildMaskComposite(canvasBox, false, made);
    // A mask that cannot be made whole is no reason to paint or show the
    // layer unmasked: the last mask stays in force and is made again when
    // paint ops are next asked for.
    maskOutdated = status != 0;
    if (maskOutdated)
        return;
    maskApplies = applies;
    maskImage = made;
    if (maskImage && !StrokeRunning()) {
        if (currentLayer && currentOps)
            currentOps->retarget(currentLayer->GetColorImage(), false, false);
        maskingOps = nullptr;
        GetCurrentPaintOps();
    }
}

int LayerStack::CopySelectionToLayer(Layer* layer)
{
    if (!layer || !selectionLayer)
        return 0;
    ilTile bounds;
    selectionLayer->GetBounds(&bounds, false);
    if (bounds.empty())
        return 0;
    ilImage* color = layer->GetColorImage();
    ilImageRef copy(new ilSmartImage(color ? color->getFillValue() : ilPixel()));
    int status = 0;
    if (layer->IsMask()) {
        status = CopyBox(copy.get(), selectionLayer->GetColorImage(), bounds);
    } else {
        ilImageRef effective;
        status = selectionLayer->GetRenderImage(nullptr, false, true, effective);
        if (!status)
            status = CopyBox(copy.get(), effective.get(), bounds);
    }
    // The layer keeps its own picture when the copy is not whole.
    if (status != 0)
        return status;
    layer->SetColorImage(copy.get());
    LayerTransformRecord record;
    int x = 0, y = 0;
    selectionLayer->GetOffset(&x, &y);
    record.x = float(x);
    record.y = float(y);
    layer->SetTransformRecord(record);
    RecordChangedLayer(layer);
    return 0;
}

int LayerStack::CopyMaskLayerToSelection(Layer* layer)
{
    if (!layer || !layer->IsMask())
        return 0;
    ilTile bounds;
    layer->GetBounds(&bounds, false);
    if (bounds.empty())
        return 0;
    if (!selectionLayer)
        MakeSelectionLayer();
    int status = FillWhole(selectionLayer->GetColorImage(), kSelected);
    if (!status)
        status = CopyBox(selectionLayer->GetColorImage(), layer->GetColorImage(), bounds);
    if (status)
        return status;
    LayerTransformRecord record;
    int x = 0, y = 0;
    layer->GetOffset(&x, &y);
    record.x = float(x);
    record.y = float(y);
    selectionLayer->SetTransformRecord(record);
    RecordChangedLayer(selectionLayer);
    SelectionWritten(layerCount > 0);
    return 0;
}

int LayerStack::AddLayerToSelection(Layer* layer)
{
    if (!layer)
        return 0;
    int x = 0, y = 0;
    layer->GetOffset(&x, &y);
    return AddImageToSelection(layer->GetColorImage(), float(x), float(y));
}

int LayerStack::SubtractLayerFromSelection(Layer* layer)
{
    if (!layer)
        return 0;
    int x = 0, y = 0;
    layer->GetOffset(&x, &y);
    return SubtractImageFromSelection(layer->GetColorImage(), float(x), float(y));
}

// The selection layer sits one above the top of the stack.
void LayerStack::ViewToSelectionLayer(float* x, float* y) const { ViewToLayer(x, y, layerCount + 1); }

}  // namespace paintcore
