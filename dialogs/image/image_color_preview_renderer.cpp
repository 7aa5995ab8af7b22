/*
 * Renders a preview of the colour adjustment from canvas-sized pictures of the current layer and
 * of the layers below and above it. The constructor builds these once; update scales the source to
 * the preview, adjusts it, composites the neighbours if Show All is on, and hands the result to
 * the preview stack. Scaled copies of the neighbours are made on first use and dropped by resize.
 * Pictures that could not be drawn whole are marked and drawn again at the next update.
 */
#include "dialogs/image/image_color_preview_renderer.h"

#include "dialogs/image/image_color_controller.h"
#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/color_adjust/color_analysis_cache.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/paint_ops.h"

#include <algorithm>
#include <cstdint>

using paintcore::Layer;
using paintcore::LayerStack;
using paintcore::PaintManager;
using paintcore::PaintOps;

namespace {

// Source plus destination times one minus source alpha; and replace.
constexpr int kOne = 1;
constexpr int kOneMinusSourceAlpha = 7;
constexpr int kZero = 0;

bool isDrawable(const Layer* layer) { return layer->IsVisible() && double(layer->GetOpacity()) > 0.002; }

bool isAttached(const Layer* layer) { return layer->IsMask() || layer->IsStencil(); }

// The layer's fill shows outside its data: it covers the whole canvas.
bool coversCanvas(const Layer* layer)
{
    ilImage* color = layer->GetColorImage();
    if (!color)
        return false;
    const uint8_t* bytes = color->getFillValue().getData();
    // A one-channel image is judged by its single byte. Otherwise four bytes are read, and one
    // non-zero byte is enough, even if the alpha is 0.
    if (color->getCsize() == 1)
        return bytes[0] != 0;
    return (bytes[0] | bytes[1] | bytes[2] | bytes[3]) != 0;
}

// Gives at least one pixel per side and sets no pixel values, so callers fill the picture or write
// it completely.
ilMBMemoryImg* newPicture(int width, int height)
{
    return new ilMBMemoryImg(ilSize(std::max(width, 1), std::max(height, 1), 1, 4), ilUInt8, ilInterleaved);
}

void fill(ilImage* image, uint32_t word)
{
    PaintOps ops(image, true);
    // Replaces the old pixels instead of blending with them; otherwise a word of 0 would clear
    // nothing.
    ops.set_blend_factors(kOne, kZero);
    ops.fill_rect(0, 0, image->getXsize(), image->getYsize(), &word, nullptr);
}

// Draws the picture over the target (same size) with the blend mode.
void drawOver(ilImage* target, ilImage* picture, int blendMode)
{
    PaintOps ops(target, true);
    ops.set_blend_factors(kOne, kOneMinusSourceAlpha);
    ops.set_layer_blend_mode(blendMode);
    ops.rect_copy(0, 0, target->getXsize(), target->getYsize(), picture, 0, 0, nullptr, 1.0f, 1.0f);
    ops.set_layer_blend_mode(0);
    ops.set_blend_factors(kOne, kZero);
}

LayerStack* currentStack() { return PaintManager::Instance().GetLayerStack(PaintManager::kCurrentStack); }

}  // namespace

ZnImageColorPreviewRenderer::ZnImageColorPreviewRenderer(int previewWidth, int previewHeight, int previewStack,
                                                         const ZnImageColorController* controller)
    : m_previewWidth(std::max(previewWidth, 1)),
      m_previewHeight(std::max(previewHeight, 1)),
      m_previewStack(previewStack),
      m_controller(controller)
{
    m_workImage = newPicture(m_previewWidth, m_previewHeight);
    // Comes first because it stores the canvas box and the background value, which the two layer
    // builders and fitToPreview use.
    buildSource();
    buildLayersAbove();
    buildLayersBelow();
    fitToPreview();
}

ZnImageColorPreviewRenderer::~ZnImageColorPreviewRenderer() { paintcore::ReleaseColorAnalysis(&m_adjustCache); }

ilMBMemoryImg* ZnImageColorPreviewRenderer::newCanvasPicture() const
{
    ilMBMemoryImg* picture = newPicture(m_canvasWidth, m_canvasHeight);
    fill(picture, 0);
    return picture;
}

// Draws one layer into a canvas-sized picture. True also covers a layer with nothing to draw;
// false means that rendering or copying failed, and callers use it to schedule another attempt.
bool ZnImageColorPreviewRenderer::place(Layer* layer, ilImage* target, int blendMode) const
{
    // Layer pixels to canvas pixels, the canvas box's corner at the
    // picture's origin.
    const int dx = layer->GetOffsetX(), dy = layer->GetOffsetY();
    ilTile from;
    int toX = 0, toY = 0;
    if (coversCanvas(layer)) {
        // The whole canvas is fetched in layer coordinates and lands at the picture's origin. With
        // the canvas at 0 and a layer offset of 20, the tile starts at layer pixel -20.
        from = ilTile(m_canvasX - dx, m_canvasY - dy, 0, m_canvasWidth, m_canvasHeight, 1);
    } else {
        layer->GetBounds(&from, false);
        from.z = 0;
        from.nz = 1;
        if (from.empty())
            return true;
        // With an offset of 10, data starting at layer pixel 5 and the canvas box at 3, the copy
        // starts at picture pixel 12.
        toX = dx + from.x - m_canvasX;
        toY = dy + from.y - m_canvasY;
    }
    ilImageRef image;
    if (layer->GetRenderImage(&from, false, true, image))
        return false;
    if (!image)
        return true;
    PaintOps ops(target, true);
    ops.set_blend_factors(kOne, kOneMinusSourceAlpha);
    ops.set_layer_blend_mode(blendMode);
    const int status = ops.rect_copy(toX, toY, from.nx, from.ny, image.get(), from.x, from.y, nullptr, 1.0f, 1.0f);
    ops.set_layer_blend_mode(0);
    return status == 0;
}

void ZnImageColorPreviewRenderer::buildSource()
{
    // The analysis belongs to the previous source pixels and must not be used with the new ones.
    paintcore::ReleaseColorAnalysis(&m_adjustCache);
    LayerStack* stack = currentStack();
    if (!stack)
        return;
    const ilTile& box = stack->GetCanvasBox();
    m_canvasX = box.x;
    m_canvasY = box.y;
    m_canvasWidth = box.nx;
    m_canvasHeight = box.ny;
    m_background = backgroundValue();
    ilMBMemoryImg* source = newCanvasPicture();
    m_sourceImage = source;
    m_sourceWhole = true;
    if (Layer* layer = stack->GetCurrentLayer()) {
        m_currentBlendMode = layer->GetBlendMode();
        // The source holds the layer's own pixels; its blend mode acts
        // when the preview composites it.
        m_sourceWhole = place(layer, source, 0);
    }
}

// Gives 0, fully transparent, when there is no stack, or when the stack's background is
// transparent and the host reports that the view shows transparency. Otherwise it is the packed
// background colour.
uint32_t ZnImageColorPreviewRenderer::backgroundValue() const
{
    LayerStack* stack = currentStack();
    if (!stack)
        return 0;
    if (stack->GetTransparentBackground()) {
        PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
        void* view = stack->GetView();
        if (host.viewShowsTransparency(view ? host.viewImage(view) : nullptr))
            return 0;
    }
    uint32_t word = 0;
    stack->GetBackgroundColor().toPackedRGBA(&word);
    return word;
}

// Flattens the layers above into one picture, which works only if their blend modes are all 0:
// plain source-over layers can be merged before they meet what lies below. Other modes need the
// pixels beneath them, so compositePreview then handles the layers one by one.
void ZnImageColorPreviewRenderer::buildLayersAbove()
{
    LayerStack* stack = currentStack();
    Layer* current = stack ? stack->GetCurrentLayer() : nullptr;
    if (!current || !current->GetAbove())
        return;
    m_aboveImage = nullptr;
    m_aboveScaled = nullptr;
    m_aboveLayersScaled.clear();
    m_aboveLayersBuilt = false;
    m_aboveWhole = true;
    m_allAboveNormal = true;
    // Hidden layers count here as well, so a hidden layer with another mode also selects the
    // layer-by-layer path.
    for (Layer* layer = current->GetAbove(); layer; layer = layer->GetAbove())
        if (layer->GetBlendMode() != 0)
            m_allAboveNormal = false;
    if (!m_allAboveNormal)
        return;
    const bool skipSelection = stack->IsSelectionLayerCurrent() || isAttached(current);
    ilMBMemoryImg* above = newCanvasPicture();
    m_aboveImage = above;
    for (Layer* layer = current->GetAbove(); layer; layer = layer->GetAbove()) {
        if (!isDrawable(layer) || isAttached(layer) || (skipSelection && layer == stack->GetSelectionLayer()))
            continue;
        // place stands left of the && so that the remaining layers are still drawn after one has
        // failed.
        m_aboveWhole = place(layer, above, layer->GetBlendMode()) && m_aboveWhole;
    }
}

void ZnImageColorPreviewRenderer::buildLayersBelow()
{
    LayerStack* stack = currentStack();
    Layer* bottom = stack ? stack->GetBottomLayer() : nullptr;
    if (!bottom || bottom == stack->GetCurrentLayer())
        return;
    m_belowImage = nullptr;
    // Without this, compositePreview would go on using the copy scaled from the old picture.
    m_belowScaled = nullptr;
    m_belowWhole = true;
    ilMBMemoryImg* below = newCanvasPicture();
    // The background goes in first, so that the blend modes of the layers below act on it.
    fill(below, m_background);
    m_belowImage = below;
    for (Layer* layer = bottom; layer && layer != stack->GetCurrentLayer(); layer = layer->GetAbove()) {
        if (!isDrawable(layer) || isAttached(layer) || layer == stack->GetSelectionLayer())
            continue;
        m_belowWhole = place(layer, below, layer->GetBlendMode()) && m_belowWhole;
    }
}

void ZnImageColorPreviewRenderer::fitToPreview()
{
    if (m_canvasWidth <= 0 || m_canvasHeight <= 0)
        return;
    // The smaller ratio makes the whole canvas fit: 800 by 600 in a 200 by 200 preview gives 0.25,
    // with pans of 300 and 200. At the lower clamp a larger canvas is cropped: 4000 pixels in 200
    // would need 0.05, gets 0.1, and the middle 2000 show.
    const float s = std::clamp(
        std::min(float(m_previewWidth) / float(m_canvasWidth), float(m_previewHeight) / float(m_canvasHeight)), 0.1f,
        4.0f);
    m_scaleX = m_scaleY = s;
    m_panX = static_cast<int>(float(m_canvasWidth - m_previewWidth) / 2.0f);
    m_panY = static_cast<int>(float(m_canvasHeight - m_previewHeight) / 2.0f);
}

void ZnImageColorPreviewRenderer::canvasToPreview(float u, float v, float& x, float& y) const
{
    // Scales about the canvas centre, which lands in the middle of the preview. For 800 by 600 in
    // 200 by 200, ox is 300 - 400 * 0.75 = 0 and oy is 200 - 300 * 0.75 = -25, so the point (400,
    // 300) maps to (100, 100).
    const float ox = float(m_panX) - float(m_canvasWidth / 2) * (1.0f - m_scaleX);
    const float oy = float(m_panY) - float(m_canvasHeight / 2) * (1.0f - m_scaleY);
    x = m_scaleX * u - ox;
    y = m_scaleY * v - oy;
}

ilImageRef ZnImageColorPreviewRenderer::scaledToPreview(ilMBMemoryImg* canvasPicture) const
{
    ilMBMemoryImg* scaled = newPicture(m_previewWidth, m_previewHeight);
    ilImageRef hold(scaled);
    // Starts at zero so that preview pixels outside the canvas stay transparent.
    std::vector<uint32_t> words(size_t(m_previewWidth) * size_t(m_previewHeight), 0u);
    float ox = 0.0f, oy = 0.0f;
    canvasToPreview(0.0f, 0.0f, ox, oy);
    // Scale and offset are stored in the canvas picture itself, so they are set again for each
    // resampling. The offset is the negated preview position of the canvas origin, such as (0,
    // -25) in the example of 800 by 600 in 200 by 200.
    canvasPicture->setDrawScale(m_scaleX, m_scaleY);
    canvasPicture->setDrawOffset(-ox, -oy);
    canvasPicture->resampleTransformed(0.0f, 0.0f, float(m_canvasWidth), float(m_canvasHeight), words.data(),
                                       m_previewWidth, m_previewHeight);
    const ilTile whole(0, 0, 0, m_previewWidth, m_previewHeight, 1);
    scaled->writeTile(whole, words.data(), whole);
    return hold;
}

void ZnImageColorPreviewRenderer::dropScaledLayers()
{
    m_belowScaled = nullptr;
    m_aboveScaled = nullptr;
    // These exist only at preview size, so the layers must be drawn again. The flattened pictures
    // above and below keep their canvas-sized originals and need only rescaling.
    m_aboveLayersScaled.clear();
    m_aboveLayersBuilt = false;
}

void ZnImageColorPreviewRenderer::resize(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width != m_previewWidth || height != m_previewHeight) {
        m_previewWidth = width;
        m_previewHeight = height;
        m_workImage = newPicture(width, height);
        // The analysis was made for a work image of the old size. Nothing is redrawn here; the new
        // size shows at the next update.
        paintcore::ReleaseColorAnalysis(&m_adjustCache);
        dropScaledLayers();
    }
    fitToPreview();
}

void ZnImageColorPreviewRenderer::update()
{
    // The preview shows what could be drawn; a picture that could not be
    // drawn whole is drawn again for the next update.
    if (!m_sourceWhole)
        buildSource();
    if (!m_belowWhole)
        buildLayersBelow();
    if (!m_aboveWhole)
        buildLayersAbove();
    if (!m_workImage || !m_sourceImage)
        return;
    // Starts from the unadjusted source each time, because the adjustment changes the work image
    // in place and would otherwise build up from one update to the next.
    m_workImage = scaledToPreview(static_cast<ilMBMemoryImg*>(m_sourceImage.get()));
    if (m_controller && m_controller->isPreviewOn()) {
        const paintcore::ColorAdjustParm parm = m_controller->currentAdjustment();
        PaintManager::Instance().ApplyColorAdjustPreview(m_workImage.get(), &parm, &m_adjustCache);
    }
    // Dropped first, so that with Show All off the work image is handed over and not an earlier
    // composite.
    m_outputImage = nullptr;
    if (m_controller && m_controller->isShowAllOn())
        compositePreview();
    // A negative stack index means there is no stack to hand the picture to; the images are still
    // brought up to date.
    if (m_previewStack < 0)
        return;
    PaintManager& paint = PaintManager::Instance();
    const int handle = paint.GetLayerHandle(PaintManager::kCurrentStack, m_previewStack);
    // A preview that cannot take the new picture shows none rather than an
    // old one that no longer matches the settings.
    if (handle != -1 && paint.ReplaceLayerImage(m_outputImage ? m_outputImage.get() : m_workImage.get(), handle) != 0)
        if (paintcore::LayerStack* stack = paint.GetLayerStack(m_previewStack))
            stack->ClearLayer();
}

void ZnImageColorPreviewRenderer::compositePreview()
{
    ilMBMemoryImg* output = newPicture(m_previewWidth, m_previewHeight);
    m_outputImage = output;
    if (m_belowImage) {
        if (!m_belowScaled)
            m_belowScaled = scaledToPreview(static_cast<ilMBMemoryImg*>(m_belowImage.get()));
        fill(output, 0);
        drawOver(output, m_belowScaled.get(), 0);
    } else {
        // Without layers below, the background fills the whole preview, including the area outside
        // the canvas.
        fill(output, m_background);
    }
    // The adjusted layer meets the layers beneath it only here, so this is where its own blend
    // mode applies.
    drawOver(output, m_workImage.get(), m_currentBlendMode);
    if (m_allAboveNormal) {
        if (m_aboveImage) {
            if (!m_aboveScaled)
                m_aboveScaled = scaledToPreview(static_cast<ilMBMemoryImg*>(m_aboveImage.get()));
            drawOver(output, m_aboveScaled.get(), 0);
        }
        return;
    }
    if (!m_aboveLayersBuilt) {
        // One canvas-sized picture at a time, kept only at preview size.
        m_aboveLayersScaled.clear();
        // Set before the loop so that a failed layer can clear it. The pictures made so far are
        // still shown, and the next composite builds the list again.
        m_aboveLayersBuilt = true;
        LayerStack* stack = currentStack();
        Layer* current = stack ? stack->GetCurrentLayer() : nullptr;
        for (Layer* layer = current ? current->GetAbove() : nullptr; layer; layer = layer->GetAbove()) {
            if (!isDrawable(layer) || isAttached(layer))
                continue;
            ilImageRef canvasPicture(newCanvasPicture());
            // Shown as far as it could be drawn, and made again next time.
            if (!place(layer, canvasPicture.get(), 0))
                m_aboveLayersBuilt = false;
            m_aboveLayersScaled.push_back(
                {scaledToPreview(static_cast<ilMBMemoryImg*>(canvasPicture.get())), layer->GetBlendMode()});
        }
    }
    // The list runs from the layer just above the current one upwards, and drawing must keep that
    // order because each blend mode acts on the result so far.
    for (const ScaledLayer& layer : m_aboveLayersScaled)
        drawOver(output, layer.image.get(), layer.blendMode);
}
