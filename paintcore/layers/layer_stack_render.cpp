// The pictures the host takes from a stack: the view image composed from
// the damage, the render image resampled from it through the view mapping,
// the flattened picture and the checkerboard fill.

#include "paintcore/layers/layer_stack.h"

#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/shared_render_buffer.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/image_blender.h"

#include <algorithm>
#include <typeinfo>

namespace paintcore {

namespace {

// The source box of `image` drawn at the given scale into a new
// `width` x `height` smart image on the image's fill value.
ilImageRef ScaleImageRegion(ilImage* image, int width, int height, float scaleX, float scaleY, const ilTile& box,
                            int depth)
{
    const int channels = image->getCsize();
    ilMBMemoryImg source(ilSize(box.nx, box.ny, 1, channels), ilUInt8, ilInterleaved);
    source.setFillValue(image->getFillValue());
    if (CopyBoxMoved(&source, image, ilTile(box.x, box.y, 0, box.nx, box.ny, depth > 0 ? depth : 1), -box.x, -box.y) !=
        0)
        return ilImageRef();
    source.setDrawTransform(scaleX, scaleY, 0.0f, 0.0f, 0.0f);
    ilMBMemoryImg scaled(ilSize(width, height, 1, channels), ilUInt8, ilInterleaved);
    scaled.setFillValue(image->getFillValue());
    if (FillWithFillValue(&scaled, ilTile(0, 0, 0, width, height, 1)) != 0)
        return ilImageRef();
    source.resampleTransformed(0.0f, 0.0f, float(box.nx), float(box.ny), scaled.getBuffer(), width, height);
    return CopyToSmartImage(&scaled);
}

// The view and render images are plain memory images nearly always: their
// type is checked once before the walk of the class tree that a cast takes.
template <class Wanted>
Wanted* AsMemoryImage(ilImage* image)
{
    if (image && typeid(*image) == typeid(ilMBMemoryImg))
        return static_cast<ilMBMemoryImg*>(image);
    return dynamic_cast<Wanted*>(image);
}

}  // namespace

void LayerStack::RefreshSharedRenderBuffer()
{
    if (!hasRenderTarget)
        RefreshSharedRenderBufferSize();
}

// Lays the render image over the caller's pixels or the shared buffer.
void LayerStack::LayRenderImage()
{
    renderImage = nullptr;
    renderOps = nullptr;
    renderBlender = nullptr;
    void* pixels = renderPixels;
    int width = renderWidth, height = renderHeight;
    if (!hasRenderTarget) {
        SharedRenderBuffer& shared = TheSharedRenderBuffer();
        if (shared.pixels.empty())
            RefreshSharedRenderBufferSize();
        pixels = shared.pixels.empty() ? nullptr : shared.pixels.data();
        width = shared.width;
        height = shared.height;
        renderBufferGeneration = shared.generation;
    }
    if (!pixels || width <= 0 || height <= 0)
        return;
    renderImage = new ilMBMemoryImg(pixels, ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    renderOps = new PaintOps(renderImage.get(), true);
    renderBlender = new ImageBlender(renderImage.get());
}

// A render image over a shared buffer that has since moved is laid again
// before anything reads or writes through it.
void LayerStack::EnsureRenderImage()
{
    const bool stale = !hasRenderTarget && renderBufferGeneration != TheSharedRenderBuffer().generation;
    if (renderImage && !stale)
        return;
    LayRenderImage();
    viewChanged = 1;
}

ilImage* LayerStack::RenderImage(bool toRenderImage)
{
    EnsureRenderImage();
    ilTile box = ilTile::unite(damageBox, viewDamageBox);
    if (box.empty() || !currentLayer)
        return toRenderImage ? renderImage.get() : viewImage.get();
    const uint32_t unfinished = composesLeftUnfinished;
    if (!IsViewNavigating())
        ComposeIfNeeded();
    const bool whole = composesLeftUnfinished == unfinished;
    box.x += canvasOriginX;
    box.y += canvasOriginY;
    auto* picture = AsMemoryImage<ilMBMemoryImg>(viewImage.get());
    if (toRenderImage && picture) {
        // Composing may have moved the shared buffer.
        EnsureRenderImage();
        auto* target = AsMemoryImage<ilMemoryImg>(renderImage.get());
        if (target) {
            PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
            float multipliers[4], offsets[4];
            host.viewColorTransform(view ? host.viewImage(view) : nullptr, multipliers, offsets);
            picture->setColorTransform(multipliers[0], multipliers[1], multipliers[2], multipliers[3], offsets[0],
                                       offsets[1], offsets[2], offsets[3]);
            picture->minifyFilter = 0;
            picture->magnifyFilter = 0;
            // The view's rotation is not applied on this road.
            picture->setDrawTransform(viewTransform.scaleX, viewTransform.scaleY, 0.0f, viewTransform.centerX,
                                      viewTransform.centerY);
            picture->setDrawOffset(viewTransform.panX, viewTransform.panY);
            picture->resampleTransformed(float(box.x), float(box.y), float(box.nx), float(box.ny), target->getBuffer(),
                                         target->getXsize(), target->getYsize());
            picture->setDrawOffset(0.0f, 0.0f);
            SetPaintedSinceRender(false);
        }
    }
    // The screen shows what could be composed, and the rest is composed
    // again; the view image is also what a save writes out, so one not
    // composed whole is no picture.
    if (toRenderImage)
        return renderImage.get();
    return whole ? viewImage.get() : nullptr;
}

ilImage* LayerStack::RecreateRenderImage()
{
    renderImage = nullptr;
    renderOps = nullptr;
    renderBlender = nullptr;
    return RenderImage(true);
}

void LayerStack::SetRenderTarget(void* pixels, int width, int height)
{
    if (pixels && hasRenderTarget && pixels == renderPixels && width == renderWidth && height == renderHeight)
        return;
    renderImage = nullptr;
    renderOps = nullptr;
    renderBlender = nullptr;
    if (pixels) {
        renderPixels = pixels;
        renderWidth = width;
        renderHeight = height;
        hasRenderTarget = 1;
    } else {
        renderPixels = nullptr;
        renderWidth = renderHeight = 0;
        hasRenderTarget = 0;
        ForgetSharedRenderBufferSize();
        RefreshSharedRenderBuffer();
    }
    LayRenderImage();
    viewChanged = 1;
    if (inProxy && proxyParms.keep == 0)
        RebuildProxyComposites();
}

int LayerStack::GetRenderWidth() const { return hasRenderTarget ? renderWidth : TheSharedRenderBuffer().width; }

int LayerStack::GetRenderHeight() const { return hasRenderTarget ? renderHeight : TheSharedRenderBuffer().height; }

PaintOps* LayerStack::GetRenderOps()
{
    EnsureRenderImage();
    return renderOps.get();
}

Resource* LayerStack::GetRenderBlender()
{
    EnsureRenderImage();
    return renderBlender.get();
}

void LayerStack::RenderFlattened(ilImageRef& out, bool showMasks)
{
    GetCurrentPaintOps();
    // The picture always has the background colour under it.
    const uint8_t savedTransparent = transparentBackground;
    transparentBackground = 0;
    const uint32_t unfinished = composesLeftUnfinished;
    ilImageRef below, above;
    BuildCompositeBelow(below);
    BuildCompositeAbove(above, showMasks, 0);
    RefreshCanvasBox();
    AddDirtyBox(canvasBox);
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    int width = 0, height = 0;
    host.viewImageSize(view ? host.viewImage(view) : nullptr, &width, &height);
    ilImageRef picture;
    if (width > 0 && height > 0) {
        picture = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
        PaintOps ops(picture.get(), true);
        ComposeRegion(above, below, showMasks, &ops);
        // A picture with a composite or a layer missing is none: the
        // caller keeps what it is given.
        if (composesLeftUnfinished != unfinished)
            picture = nullptr;
    }
    transparentBackground = savedTransparent;
    AddDirtyBox(canvasBox);
    UpdateView();
    out = picture;
}

void LayerStack::FillCheckerboard(int squareSize)
{
    if (!currentLayer || (currentLayer->GetFlags() & Layer::kShapeLayerFlag) || squareSize <= 0)
        return;
    ilImage* color = currentLayer->GetColorImage();
    RefreshCanvasBox();
    const int n = squareSize;
    const int columns = canvasBox.nx / n + (canvasBox.nx % n ? 1 : 0);
    const int rows = canvasBox.ny / n + (canvasBox.ny % n ? 1 : 0);
    const uint8_t white[4] = {0xff, 0xff, 0xff, 0xff};
    const uint8_t black[4] = {0, 0, 0, 0xff};
    for (int i = 0; color && i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            color->fillTile(ilTile(canvasBox.x + n * j, canvasBox.y + n * i, 0, n, n, 1), (i + j) % 2 ? white : black);
    AddDirtyBox(canvasBox);
    UpdateView();
    PaintCoreHostCallbacks::current().stackChanged();
    ResetPaintDamage();
}

PreviewTarget LayerStack::CreatePreviewTarget(int width, int height, const ilTile& source, int depth)
{
    PreviewTarget preview;
    if (width <= 0 || height <= 0 || source.nx <= 0 || source.ny <= 0)
        return preview;
    const float scale = std::min(float(width) / float(source.nx), float(height) / float(source.ny));
    uint32_t background = 0;
    backgroundColor.toPackedRGBA(&background);
    const uint8_t bytes[4] = {uint8_t(background), uint8_t(background >> 8), uint8_t(background >> 16),
                              uint8_t(background >> 24)};
    ilMBMemoryImg canvas(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    canvas.setFillValue(ilPixel(ilUInt8, 4, bytes));
    // A preview whose images could not be made is handed back empty, as
    // one of no size is.
    if (FillWithFillValue(&canvas, ilTile(0, 0, 0, width, height, 1)) != 0)
        return preview;
    preview.image = ScaleImageRegion(&canvas, width, height, 1.0f, 1.0f, ilTile(0, 0, 0, width, height, 1), depth);
    if (!preview.image)
        return preview;
    preview.plain = new PaintOps(preview.image.get(), true);
    preview.ops = preview.plain;
    if (maskImage && !ImageBox(maskImage.get()).empty()) {
        const int dx = currentLayer ? currentLayer->GetOffsetX() : 0;
        const int dy = currentLayer ? currentLayer->GetOffsetY() : 0;
        const ilTile box(source.x + dx, source.y + dy, 0, source.nx, source.ny, 1);
        preview.mask = ScaleImageRegion(maskImage.get(), width, height, scale, scale, box, depth);
        if (!preview.mask)
            return PreviewTarget();
        preview.ops = new MaskingPaintOps(preview.plain.get(), preview.mask.get(), 0, 0);
    }
    return preview;
}

}  // namespace paintcore
