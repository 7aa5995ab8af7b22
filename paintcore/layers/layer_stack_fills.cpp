// The stack's flood fills: the sketch fill of a layer with the operation kept
// for adjustment in proxy mode, the tolerance fill of a layer, the magic
// wand and the fill behind a layer's content.

#include "paintcore/convolution/il_convolution_img.h"
#include "paintcore/fills/flood_fill.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/image_blender.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace paintcore {
namespace {

bool IsShapeLayer(const Layer* layer) { return (layer->GetFlags() & Layer::kShapeLayerFlag) != 0; }

// A view coordinate in layer terms rounds by adding 0.5 and truncating.
int RoundedCoordinate(float v) { return static_cast<int>(v + 0.5f); }

ilTile Moved(const ilTile& box, int dx, int dy) { return ilTile(box.x + dx, box.y + dy, 0, box.nx, box.ny, 1); }

// The current layer's colour image when the kept fill can be adjusted on
// it; null without a kept fill, a current layer or a smart colour image, and
// for a shape layer. An empty layer is filled whole instead.
ilImage* KeptFillTarget(LayerStack& stack)
{
    Layer* layer = stack.GetCurrentLayer();
    if (!layer || IsShapeLayer(layer))
        return nullptr;
    ilTile bounds;
    layer->GetBounds(&bounds, false);
    if (bounds.empty()) {
        stack.FillCurrentLayer();
        return nullptr;
    }
    if (!stack.GetFloodFillOperation())
        return nullptr;
    return ilSmartImage::isSmartImage(layer->GetColorImage());
}

constexpr float kFillBehindSigma = 0.33333334f;
constexpr float kFillBehindToleranceSlack = 0.02f;
// The transparent margin around the content from which the fill behind
// starts, so that it reaches everything outside the content.
constexpr int kFillBehindMargin = 32;

}  // namespace

ResourceRef<PaintOps> LayerStack::OpsForLayer(Layer* layer)
{
    if (layer == currentLayer)
        return ResourceRef<PaintOps>(GetCurrentPaintOps());
    return ResourceRef<PaintOps>(new PaintOps(layer->GetColorImage(), true));
}

int32_t LayerStack::FloodFill(const FloodFillRecord& fill)
{
    Layer* layer = FindLayerByHandle(fill.handle);
    if (!layer || IsShapeLayer(layer))
        return 0;
    float fx = static_cast<float>(fill.x), fy = static_cast<float>(fill.y);
    ViewToLayer(&fx, &fy, GetLayerPosition(layer));
    int x = RoundedCoordinate(fx), y = RoundedCoordinate(fy);
    int ox = 0, oy = 0;
    layer->GetOffset(&ox, &oy);
    const ilTile k = Moved(canvasBox, -ox, -oy);
    if (x < k.x || x > k.x + k.nx || y < k.y || y > k.y + k.ny)
        return 0;

    ilImage* destination = ilSmartImage::isSmartImage(layer->GetColorImage());
    ilImageRef source;
    if (fill.sampleAllLayers) {
        // Without the whole picture to sample there is nothing to fill by.
        if (destination && !FlattenLayers(source, -1))
            return ilNoMemory;
    } else {
        source = destination;
    }
    if (!source || !destination)
        return 0;
    kyColorRGBA color = fill.color;
    color.premultiplyIfStraight();
    fillColor = color;
    if (ilSmartImage* smart = ilSmartImage::isSmartImage(source.get()))
        smart->shrinkWrap(false);

    ilTile content;
    if (fill.sampleAllLayers)
        content = UnionVisibleLayerBounds();
    else
        layer->GetBounds(&content, false);
    if (!fill.sampleAllLayers && content.empty()) {
        FillCurrentLayer();
        return 0;
    }
    presentThroughHost = 1;
    clearDamageAfterUpdate = 1;
    if (fill.sampleAllLayers) {
        x += ox;
        y += oy;
    }
    const bool all = fill.sampleAllLayers != 0;
    floodFillOp.reset(new SketchFloodFillOperation(canvasBox, content, ox, oy, layer->IsMask(), all, all));
    // A mask that could not be grown whole (its pages or the source's could
    // not be had) colours nothing.
    if (!floodFillOp->Run(x, y, fill.tolerance, source.get()) || !floodFillOp->ApplyColor(color, destination)) {
        floodFillOp.reset();
        FinishFillFailure();
        return ilNoMemory;
    }
    FinishFillDamage(layer, all);
    if (!inProxy)
        floodFillOp.reset();
    return 0;
}

void LayerStack::FinishFillDamage(Layer* layer, bool sampleAllLayers)
{
    if (!floodFillOp)
        return;
    ilTile filled = floodFillOp->GetFilledBox();
    if (!sampleAllLayers)
        filled = Moved(filled, layer->GetOffsetX(), layer->GetOffsetY());
    // The filled box's width and height are the differences of inclusive
    // bounds, one short of what the fill wrote: its last column and row
    // are redrawn too, or a soft edge there stays stale on the screen.
    AddDirtyBox(ilTile(filled.x, filled.y, 0, filled.nx + 1, filled.ny + 1, 1));
    AddDirtyBox(GetDirtyBox());
    ComposeIfNeeded();
    UpdateView();
    ClearCachedComposite();
    ReplaceDamage(filled);
}

void LayerStack::FinishFillFailure()
{
    // What a failed recolouring wrote is shown for what it is.
    ClearCachedComposite();
    AddDirtyBox(canvasBox);
    ComposeIfNeeded();
    UpdateView();
}

int LayerStack::RefillWithTolerance(float tolerance)
{
    ilImage* color = KeptFillTarget(*this);
    if (!color)
        return 0;
    // A mask that could not be grown whole colours nothing, and is not kept
    // for recolouring: the layer keeps the fill it shows.
    if (!floodFillOp->Run(floodFillOp->GetSeedX(), floodFillOp->GetSeedY(), tolerance, color) ||
        !floodFillOp->ApplyColor(floodFillOp->GetColor(), color)) {
        floodFillOp.reset();
        FinishFillFailure();
        return ilNoMemory;
    }
    ClearCachedComposite();
    FinishFillDamage(currentLayer, false);
    return 0;
}

int LayerStack::RecolourLastFill(const kyColorRGBA& c)
{
    fillColor = c;
    ilImage* color = KeptFillTarget(*this);
    if (!color)
        return 0;
    if (!floodFillOp->ApplyColor(c, color)) {
        floodFillOp.reset();
        FinishFillFailure();
        return ilNoMemory;
    }
    FinishFillDamage(currentLayer, false);
    return 0;
}

int LayerStack::CommitFloodFill()
{
    ilImage* color = KeptFillTarget(*this);
    if (!color)
        return 0;
    if (!floodFillOp->ApplyColor(floodFillOp->GetColor(), color)) {
        floodFillOp.reset();
        FinishFillFailure();
        return ilNoMemory;
    }
    FinishFillDamage(currentLayer, false);
    ClearCachedComposite();
    floodFillOp.reset();
    return 0;
}

int LayerStack::FloodFillLayer(int32_t x, int32_t y, float tolerance, const kyColorRGBA& c, int32_t handle)
{
    Layer* layer = FindLayerByHandle(handle);
    if (!layer)
        return 0;
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    ViewToLayer(&fx, &fy, GetLayerPosition(layer));
    return ToleranceFillLayer(layer, RoundedCoordinate(fx), RoundedCoordinate(fy), tolerance, c);
}

int LayerStack::ToleranceFillLayer(Layer* layer, int32_t x, int32_t y, float tolerance, const kyColorRGBA& c)
{
    if (IsShapeLayer(layer))
        return 0;
    ilSmartImage* color = ilSmartImage::isSmartImage(layer->GetColorImage());
    if (!color)
        return 0;
    kyColorRGBA premultiplied = c;
    premultiplied.premultiplyIfStraight();
    color->shrinkWrap(false);
    ilTile bounds;
    layer->GetBounds(&bounds, false);
    int ox = 0, oy = 0;
    layer->GetOffset(&ox, &oy);
    const ilTile canvas = Moved(canvasBox, -ox, -oy);
    ResourceRef<PaintOps> ops = OpsForLayer(layer);
    if (!ops)
        return 0;

    if (bounds.empty()) {
        uint32_t word = 0;
        premultiplied.toPackedRGBA(&word);
        if (color->getFillValue().getCount() == 1) {
            const uint32_t a = word >> 24;
            word = a | a << 8 | a << 16 | a << 24;
        }
        ops->set_blend_factors(1, 0);
        if (const int status =
                PaintWriteStatus(ops->fill_rect(canvas.x, canvas.y, canvas.nx, canvas.ny, &word, nullptr)))
            return status;
        Invalidate(false, false);
        PaintCoreHostCallbacks::current().stackChanged();
        return 0;
    }

    ilImageRef copy(new ilSmartImage(color));
    presentThroughHost = 1;
    clearDamageAfterUpdate = 1;
    const int32_t left = bounds.x - 2, top = bounds.y - 2;
    const int32_t right = bounds.x + bounds.nx + 3, bottom = bounds.y + bounds.ny + 3;
    const int32_t seedX = std::min(std::max(x, left), right);
    const int32_t seedY = std::min(std::max(y, top), bottom);

    ilTile grown;
    bool reached = false;
    {
        PixelPageCache cache(copy.get());
        FloodFillOperation fill(seedX, seedY, tolerance, premultiplied, &cache, layer->IsMask());
        // The seed lies within the bounds, so a fill that answers false
        // could not have its pages.
        if (!fill.Fill(seedX, seedY, left, top, right, bottom, true))
            return ilNoMemory;
        reached = fill.ReachedBounds();
        grown = ilTile(fill.filledLeft - 2, fill.filledTop - 2, 0, fill.filledRight - fill.filledLeft + 4,
                       fill.filledBottom - fill.filledTop + 4, 1);
    }
    if (reached || viewTransform.scaleX > 2.0f)
        grown = ilTile::unite(grown, canvas);
    ops->set_blend_factors(1, 0);
    if (const int status = PaintWriteStatus(
            ops->rect_copy(grown.x, grown.y, grown.nx, grown.ny, copy.get(), grown.x, grown.y, nullptr, 1.0f, 1.0f)))
        return status;
    copy = nullptr;

    grown = Moved(grown, ox, oy);
    const ilTile dirty = GetDirtyBox();
    ClearCachedComposite();
    if (reached) {
        AddDirtyBox(canvasBox);
        ComposeIfNeeded();
        UpdateView();
        grown = canvasBox;
    } else {
        AddDirtyBox(grown);
        AddDirtyBox(dirty);
        ComposeIfNeeded();
        UpdateView();
    }
    ReplaceDamage(grown);
    return 0;
}

int LayerStack::MagicWandSelect(int32_t x, int32_t y, float tolerance, const kyColorRGBA* modeColor, bool fresh,
                                int32_t handle)
{
    Layer* layer = FindLayerByHandle(handle);
    if (!layer || IsShapeLayer(layer) || !modeColor)
        return 0;
    ilTile bounds;
    layer->GetBounds(&bounds, true);
    ilImage* color = layer->GetColorImage();
    ilImage* selection = selectionLayer ? selectionLayer->GetColorImage() : nullptr;
    if (bounds.empty() || !color || !selection)
        return 0;
    if (ilSmartImage* smart = ilSmartImage::isSmartImage(color))
        smart->shrinkWrap(false);
    if (ilSmartImage* smart = ilSmartImage::isSmartImage(selection))
        smart->shrinkWrap(false);
    const uint8_t zero = 0;
    ilImageRef reachedMask(new ilSmartImage(ilPixel(ilUInt8, 1, &zero)));
    presentThroughHost = 1;
    clearDamageAfterUpdate = 1;

    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    ViewToLayer(&fx, &fy, GetLayerPosition(layer));
    const int32_t seedX = std::min(std::max(static_cast<int32_t>(fx), bounds.x), bounds.x + bounds.nx);
    const int32_t seedY = std::min(std::max(static_cast<int32_t>(fy), bounds.y), bounds.y + bounds.ny);
    int ox = 0, oy = 0;
    layer->GetOffset(&ox, &oy);
    SketchFloodFillOperation fill(canvasBox, bounds, ox, oy, layer->IsMask(), false, false);
    // Until the selection is written nothing has changed.
    if (!fill.Run(seedX, seedY, tolerance, color) || !fill.CopyMaskTo(reachedMask.get()))
        return ilNoMemory;
    const ilTile filled = fill.GetFilledBox();

    int sx = 0, sy = 0;
    selectionLayer->GetOffset(&sx, &sy);
    const int dx = ox - sx, dy = oy - sy;
    const bool add = modeColor->a == 0.0f;
    if (add) {
        // Inverted over the filled box: reached pixels 0, the rest 255.
        ResourceRef<PaintOps> invert(new PaintOps(reachedMask.get(), true));
        invert->set_blend_factors(9, 0);
        const uint8_t full = 255;
        if (const int status =
                PaintWriteStatus(invert->fill_rect(filled.x, filled.y, filled.nx, filled.ny, &full, nullptr)))
            return status;
    }
    // From here on a failure may leave the selection part changed.
    if (fresh) {
        const uint8_t v = add ? 255 : 0;
        if (const int status = selection->fillTile(canvasBox, &v))
            return status;
        if (const int status = selection->setFillValue(ilPixel(ilUInt8, 1, &v)))
            return status;
    }
    ResourceRef<PaintOps> combine(new PaintOps(selection, true));
    if (add)
        combine->set_blend_factors(8, 0);
    else
        combine->set_blend_factors(6, 1);
    if (const int status =
            PaintWriteStatus(combine->rect_copy(filled.x + dx, filled.y + dy, filled.nx, filled.ny, reachedMask.get(),
                                                filled.x, filled.y, nullptr, 1.0f, 1.0f)))
        return status;

    reachedMask = nullptr;
    maskApplies = 1;
    ClearCachedComposite();
    InvalidateAbove();
    AddDirtyBox(canvasBox);
    ComposeIfNeeded();
    UpdateView();
    ReplaceDamage(canvasBox);
    return 0;
}

int LayerStack::FillBehind(const kyColorRGBA* c, float blurRadius, float tolerance)
{
    if (!currentLayer || !c)
        return 0;
    currentLayer->ShrinkWrap(false, false);
    ilImage* color = currentLayer->GetColorImage();
    const ilTile bounds = ImageBox(color);
    if (bounds.empty()) {
        std::printf("ShrinkWrap -- empty bounds\n");
        std::fflush(stdout);
        return 0;
    }

    // The content with a transparent margin, its partly covered pixels made
    // more opaque so that soft lines close their areas.
    const int width = bounds.nx + 2 * kFillBehindMargin, height = bounds.ny + 2 * kFillBehindMargin;
    auto* margined = new ilConvolutionImg(ilSize(width, height, 1, color->getCsize()), ilUInt8);
    ilImageRef marginedHold(margined);
    if (!margined->getBuffer())
        return ilNoMemory;
    const uint32_t clear = 0;
    if (const int status = margined->fillTile(ilTile(0, 0, 0, width, height, 1), &clear))
        return status;
    if (const int status = margined->copyRegion(kFillBehindMargin, kFillBehindMargin, 0, bounds.nx, bounds.ny, 1, color,
                                                bounds.x, bounds.y, 0, nullptr, 1))
        return status;
    if (blurRadius > 0.01f) {
        ConvolutionKernel blur;
        blur.Init(-1.0f, blurRadius, kFillBehindSigma);
        margined->Apply(blur);
    }
    {
        ResourceRef<ImageBlender> blender(new ImageBlender(margined));
        blender->SetBlendType(1);
        if (const int status = blender->Blend(0, 0, width, height, margined, 0, 0, nullptr))
            return status;
    }
    ilImageRef coverage(new ilSmartImage(margined->getFillValue()));
    if (const int status = coverage->copyRegion(bounds.x - kFillBehindMargin, bounds.y - kFillBehindMargin, 0, width,
                                                height, 1, margined, 0, 0, 0, nullptr, 1))
        return status;
    marginedHold = nullptr;
    const ilTile d = static_cast<ilSmartImage*>(coverage.get())->getBounds();
    if (d.empty())
        return 0;

    // Reached from outside: 255; the content and what it encloses: 0, also
    // on the part of the painted box that the fill's box leaves out.
    const uint8_t zero = 0;
    ilImageRef outside(new ilSmartImage(ilPixel(ilUInt8, 1, &zero)));
    // The coverage has the layer's pixel size: one byte for a mask.
    SketchFloodFillOperation fill(d, d, 0, 0, color->getCsize() == 1, true, false);
    // The fill fails only for want of the pages of its mask or source.
    if (!fill.Run(bounds.x - kFillBehindMargin + 1, bounds.y - kFillBehindMargin + 1,
                  tolerance + kFillBehindToleranceSlack, coverage.get()) ||
        !fill.CopyMaskTo(outside.get()))
        return ilNoMemory;

    uint32_t word = 0;
    c->toPackedRGBA(&word);
    ResourceRef<MaskingPaintOps> ops(new MaskingPaintOps(color, outside.get(), 0, 0));
    ops->set_blend_factors(9, 1);
    const int status = PaintWriteStatus(ops->fill_rect(
        bounds.x - kFillBehindMargin + 1, bounds.y - kFillBehindMargin + 1, bounds.nx + 2 * (kFillBehindMargin - 1),
        bounds.ny + 2 * (kFillBehindMargin - 1), &word, nullptr));
    ops->set_blend_factors(1, 0);
    if (status != 0)
        return status;
    currentLayer->ShrinkWrap(false, false);
    currentLayer->MarkThumbnailStale();
    AddDirtyBox(canvasBox);
    return 0;
}

int LayerStack::ToleranceFillCurrentLayer(const kyColorRGBA& color, float tolerance, int mode)
{
    if (!currentLayer)
        return 0;
    kyColorRGBA premultiplied = color;
    premultiplied.premultiplyIfStraight();
    if (mode != kFillSurroundings) {
        if (const int status = FillBehind(&premultiplied, 0.0f, tolerance))
            return status;
        ClearCachedComposite();
        UpdateView();
        return 0;
    }
    // A seed beyond the content's top-left corner lands on the corner of the
    // fill bounds, outside the content, so the fill takes what surrounds it.
    const int32_t outside = std::numeric_limits<int32_t>::min();
    return ToleranceFillLayer(currentLayer, outside, outside, tolerance, premultiplied);
}

}  // namespace paintcore
