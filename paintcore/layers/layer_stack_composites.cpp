// The composites around the current layer and the composing of a damaged
// rectangle from them: the composite below on the background colour, the
// current layer live with its blend mode, and the composite above (or, when
// a layer over the current one blends other than normally, those layers one
// by one).

#include "paintcore/layers/compose_bands.h"
#include "paintcore/layers/composite_cache.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/uniform_below_boxes.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/ops/blend_factor.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/page_grid.h"

#include <atomic>
#include <cstring>

namespace paintcore {

namespace {

// Opacities are floats compared with the double threshold, so the float
// nearest 0.002 (just above it) still shows.
bool IsDrawable(const Layer* layer) { return layer->IsVisible() && double(layer->GetOpacity()) > 0.002; }

bool Contributes(const Layer* layer) { return IsDrawable(layer) && !layer->IsMask() && !layer->IsStencil(); }

bool IsShapeLayer(const Layer* layer) { return (layer->GetFlags() & Layer::kShapeLayerFlag) != 0; }

bool CoversCanvas(const Layer* layer) { return FillShows(layer->GetColorImage()); }

// Whether `after` is what page walks leave of `before` when no compositing
// between them drew on the random dither: the first walk moves past a value
// used before, the others find it unused.
bool DitherLeftUnused(const DitherState& before, const DitherState& after)
{
    if (after.ditherCounter == before.ditherCounter && after.ditherUsed == before.ditherUsed)
        return true;
    DitherState walked = before;
    walked.advance();
    return after.ditherCounter == walked.ditherCounter && after.ditherUsed == walked.ditherUsed;
}

bool StrokeInProgress()
{
    PaintManagerServices* manager = PaintManagerServices::current();
    return manager && (manager->IsStrokeActive() || manager->GetImageStrokeFlag() != 0);
}

uint32_t Packed(const kyColorRGBA& color)
{
    uint32_t word = 0;
    color.toPackedRGBA(&word);
    return word;
}

int FillRect(PaintOps* ops, const ilTile& box, uint32_t word)
{
    return ops->fill_rect(box.x, box.y, box.nx, box.ny, &word, nullptr);
}

// Whether the composite below lays one value over `box` (pages of one
// value only; no pixel is read), and that value.
bool UniformOver(ilSmartImage* image, const ilTile& box, uint32_t* value)
{
    ilPixel pixel;
    if (!image || !image->isUniform(box, pixel, false) || pixel.getType() != ilUInt8 || pixel.getCount() != 4)
        return false;
    std::memcpy(value, pixel.getData(), 4);
    return true;
}

std::atomic<bool> g_uniformBelowAsBackground{true};

// Reads the swapped pages under the box in the order the swap file holds
// them. A box within one page has no order to keep: the copy's own lock
// brings that page in and marks it used, so asking first is only a walk.
void PageIn(ilImage* image, const ilTile& box)
{
    ilSmartImage* smart = ilSmartImage::isSmartImage(image);
    if (!smart)
        return;
    int pageWidth = 0, pageHeight = 0, z = 0, c = 0;
    smart->getPageSize(pageWidth, pageHeight, z, c);
    const auto onePage = [](int start, int extent, int page) {
        return page > 0 && extent > 0 && FloorToGrid(start, page) == FloorToGrid(start + extent - 1, page);
    };
    if (onePage(box.x, box.nx, pageWidth) && onePage(box.y, box.ny, pageHeight))
        return;
    smart->prefetch(&box);
}

// The copy of `source` at `srcX`, `srcY` to the box `to`: shared out in
// bands where the crew may share a copy that large, else straight on the
// one-thread copy (onto `background` when given) that the banded entry
// would come down to.
int CopyMaybeInBands(PaintOps* ops, const ilTile& to, ilImage* source, int srcX, int srcY, const uint32_t* background,
                     ComposeBands* bands)
{
    if (bands && bands->MayShare(size_t(to.nx) * size_t(to.ny)))
        return ops->rect_copy_in_bands(to.x, to.y, to.nx, to.ny, source, srcX, srcY, background, *bands);
    if (background)
        return ops->rect_copy_onto(to.x, to.y, to.nx, to.ny, source, srcX, srcY, *background);
    return ops->rect_copy(to.x, to.y, to.nx, to.ny, source, srcX, srcY, nullptr, 1.0f, 1.0f);
}

// Draws the effective image of `layer`, read from `from` (layer pixels),
// with its blend mode at `toX`, `toY` of the target; with a `background`,
// onto that colour (the target's pixels there are not read); with `bands`,
// a large copy shares out on their threads.
// Answers 0, or the status of the fill or copy that failed.
int DrawRenderImage(Layer* layer, PaintOps* ops, const ilTile& from, int toX, int toY,
                    const uint32_t* background = nullptr, ComposeBands* bands = nullptr)
{
    ilImageRef image;
    if (const int status = layer->GetRenderImage(&from, false, true, image))
        return status;
    if (!image) {
        int status = 0;
        if (background) {
            int sourceFactor = One, destinationFactor = Zero;
            ops->get_blend_factors(sourceFactor, destinationFactor);
            ops->set_blend_factors(One, Zero);
            status = FillRect(ops, ilTile(toX, toY, 0, from.nx, from.ny, 1), *background);
            ops->set_blend_factors(sourceFactor, destinationFactor);
        }
        return status;
    }
    PageIn(image.get(), from);
    ops->set_layer_blend_mode(layer->GetBlendMode());
    const int status =
        CopyMaybeInBands(ops, ilTile(toX, toY, 0, from.nx, from.ny, 1), image.get(), from.x, from.y, background, bands);
    ops->set_layer_blend_mode(0);
    return status;
}

// The threads a stack's copies share out on, started when first asked for.
ComposeBands& BandsOf(std::shared_ptr<ComposeBands>& bands)
{
    if (!bands)
        bands = std::make_shared<ComposeBands>();
    return *bands;
}

// A layer as a composite holds it: over the whole canvas when its fill
// shows, else over its own bounds. Answers 0 or the status of the draw.
int DrawIntoComposite(Layer* layer, PaintOps* ops, const ilTile& canvasBox, ComposeBands& bands)
{
    const int dx = layer->GetOffsetX(), dy = layer->GetOffsetY();
    if (CoversCanvas(layer)) {
        const ilTile from(canvasBox.x - dx, canvasBox.y - dy, 0, canvasBox.nx, canvasBox.ny, 1);
        return DrawRenderImage(layer, ops, from, canvasBox.x, canvasBox.y, nullptr, &bands);
    }
    ilTile bounds;
    layer->GetBounds(&bounds, false);
    bounds.z = 0;
    bounds.nz = 1;
    if (bounds.empty())
        return 0;
    return DrawRenderImage(layer, ops, bounds, bounds.x + dx, bounds.y + dy, nullptr, &bands);
}

// Shrinks a composite to its content, or drops it when nothing was drawn.
void FinishComposite(ilImageRef& slot, bool drawn)
{
    if (!drawn) {
        slot = nullptr;
        return;
    }
    if (ilSmartImage* smart = ilSmartImage::isSmartImage(slot.get()))
        smart->shrinkWrap(false);
}

// A composite whose fill is `fillValue`, with `box` filled with
// `canvasFill`; null when that fill is not whole.
ilImageRef NewFilledComposite(uint32_t fillValue, const ilTile& box, uint32_t canvasFill)
{
    const uint8_t bytes[4] = {uint8_t(fillValue), uint8_t(fillValue >> 8), uint8_t(fillValue >> 16),
                              uint8_t(fillValue >> 24)};
    ilImageRef image(new ilSmartImage(ilPixel(ilUInt8, 4, bytes)));
    const uint8_t fill[4] = {uint8_t(canvasFill), uint8_t(canvasFill >> 8), uint8_t(canvasFill >> 16),
                             uint8_t(canvasFill >> 24)};
    if (!box.empty() && image->fillTile(ilTile(box.x, box.y, 0, box.nx, box.ny, 1), fill) != 0)
        return nullptr;
    return image;
}

}  // namespace

bool LayerStack::ViewShowsTransparency() const
{
    if (!transparentBackground)
        return false;
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    return host.viewShowsTransparency(view ? host.viewImage(view) : nullptr);
}

void LayerStack::InvalidateBelow()
{
    ++refreshCounts.below;
    BuildCompositeBelow(belowComposite);
}

void LayerStack::InvalidateAbove()
{
    ++refreshCounts.above;
    BuildCompositeAbove(aboveComposite, true, 0);
}

void LayerStack::ReleaseComposites()
{
    belowComposite = nullptr;
    aboveComposite = nullptr;
}

std::vector<int32_t> LayerStack::ListLayerIdsBelowCurrent() const
{
    std::vector<int32_t> ids;
    if (updateLockCount > 0 || !currentLayer)
        return ids;
    for (Layer* layer = bottomLayer; layer && layer != currentLayer; layer = layer->GetAbove())
        ids.push_back(layer->GetId());
    return ids;
}

void LayerStack::BuildCompositeBelow(ilImageRef& slot)
{
    if (updateLockCount > 0)
        return;
    slot = nullptr;
    const std::vector<int32_t> ids = ListLayerIdsBelowCurrent();
    if (ids.empty())
        return;
    const uint32_t canvasFill = ViewShowsTransparency() ? 0u : Packed(backgroundColor);
    // A composite that cannot be started is built again for the next frame.
    const auto startSlot = [&] {
        slot = NewFilledComposite(Packed(backgroundColor), canvasBox, canvasFill);
        if (!slot)
            ComposeAgain(canvasBox);
        return slot.get() != nullptr;
    };
    if (!startSlot())
        return;
    std::vector<int32_t> done;
    size_t start = 0;
    Layer* walk = bottomLayer;
    bool drawn = false;
    int32_t lastId = 0;
    const CompositeCache::Lookup found = CompositeCache::Find(compositeCache, ids, &lastId, slot.get());
    // A snapshot that could not be copied whole may have left part of itself
    // in the slot: the composite is drawn from the bottom instead.
    if (found == CompositeCache::Lookup::NotCopied && !startSlot())
        return;
    if (found == CompositeCache::Lookup::Copied) {
        drawn = true;
        while (walk && walk->GetId() != lastId)
            walk = walk->GetAbove();
        for (size_t i = 0; i < ids.size(); ++i) {
            done.push_back(ids[i]);
            if (ids[i] == lastId)
                break;
        }
        start = done.size();
        walk = walk ? walk->GetAbove() : nullptr;
    }
    PaintOps ops(slot.get(), true);
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    for (size_t i = start; i < ids.size(); ++i) {
        Layer* layer = walk;
        while (layer && layer->GetId() != ids[i])
            layer = layer->GetAbove();
        if (!layer)
            continue;
        walk = layer->GetAbove();
        done.push_back(ids[i]);
        if (Contributes(layer)) {
            // A composite not drawn whole is neither kept nor stored: it is
            // built again for the next frame.
            if (DrawIntoComposite(layer, &ops, canvasBox, BandsOf(composeBands))) {
                slot = nullptr;
                ComposeAgain(canvasBox);
                return;
            }
            CompositeCache::Store(compositeCache, done, slot.get());
            drawn = true;
        }
        if (IsShapeLayer(layer))
            layer->ClearRenderChanged();
    }
    FinishComposite(slot, drawn);
}

int LayerStack::BuildCompositeAbove(ilImageRef& slot, bool showMasks, int maskRefresh)
{
    (void)maskRefresh;
    if (updateLockCount > 0)
        return 0;
    ilTile selectionBounds;
    if (selectionLayer)
        selectionLayer->GetBounds(&selectionBounds, false);
    maskApplies =
        selectionLayer && selectionLayer->IsActive() && !selectionBounds.empty() && currentLayer != selectionLayer;
    if (GetCurrentLayerPosition() < 0) {
        RefreshMaskImage();
        return 0;
    }
    slot = nullptr;
    aboveAllNormal = 1;
    for (Layer* layer = currentLayer->GetAbove(); layer; layer = layer->GetAbove())
        if (layer->GetBlendMode() != 0)
            aboveAllNormal = 0;
    // Those layers are drawn one by one as the view is composed. The mask
    // still follows the selection, or paint would go past it.
    if (!aboveAllNormal) {
        RefreshMaskImage();
        return 0;
    }
    const bool selectionShown = showMasks && selectionLayer && maskApplies && outlineMode == 0 &&
                                currentLayer != selectionLayer && IsDrawable(selectionLayer);
    // Nothing over the current layer: the composite would stay empty.
    if (!currentLayer->GetAbove() && !selectionShown) {
        RefreshMaskImage();
        return 0;
    }
    slot = NewFilledComposite(0, canvasBox, 0);
    if (!slot) {
        ComposeAgain(canvasBox);
        RefreshMaskImage();
        return 0;
    }
    PaintOps ops(slot.get(), true);
    ops.set_blend_factors(One, OneMinusSrcAlpha);
    bool ownRun = showMasks;
    bool drawn = false;
    const bool currentTakesMasks = !currentLayer->IsMask() && !currentLayer->IsStencil() && currentLayer->IsVisible();
    for (Layer* layer = currentLayer->GetAbove(); layer; layer = layer->GetAbove()) {
        const bool maskAllowed = layer->IsMask() && !maskApplies && ownRun;
        if (!layer->IsMask() && !layer->IsStencil())
            ownRun = false;
        const bool shown =
            IsDrawable(layer) && !layer->IsStencil() && (!layer->IsMask() || (maskAllowed && currentTakesMasks));
        if (shown) {
            if (DrawIntoComposite(layer, &ops, canvasBox, BandsOf(composeBands))) {
                slot = nullptr;
                ComposeAgain(canvasBox);
                RefreshMaskImage();
                return 0;
            }
            drawn = true;
        }
        if (IsShapeLayer(layer))
            layer->ClearRenderChanged();
    }
    if (selectionShown) {
        if (DrawIntoComposite(selectionLayer, &ops, canvasBox, BandsOf(composeBands))) {
            slot = nullptr;
            ComposeAgain(canvasBox);
            RefreshMaskImage();
            return 0;
        }
        drawn = true;
    }
    FinishComposite(slot, drawn);
    RefreshMaskImage();
    return 0;
}

void LayerStack::ComposeRegion(ilImageRef& above, ilImageRef& below, bool showMasks, PaintOps* target)
{
    if (updateLockCount > 0 || !target)
        return;
    const ilTile damage = GetDirtyBox();
    if (damage.empty() || !currentLayer)
        return;
    ComposeDamage(damage, above, below, showMasks, target);
}

void LayerStack::ComposeDamage(const ilTile& damage, ilImageRef& above, ilImageRef& below, bool showMasks,
                               PaintOps* target)
{
    BuildMissingComposites(above, below, showMasks);
    // Apart from a stroke's bands, the box goes in parts where the composite
    // below holds one value over whole pages: those are laid with the layer.
    const bool split = StrokeBandBoxes(damage, composeBoxes) ||
                       (g_uniformBelowAsBackground.load(std::memory_order_relaxed) && !ViewShowsTransparency() &&
                        SplitAtUniformPages(ilSmartImage::isSmartImage(below.get()), damage, composeBoxes));
    if (!split) {
        ComposeBox(damage, above, below, showMasks, target);
        return;
    }
    // The rounding that random dither draws changes with every page walk
    // that used it: parts composed with it would take other values than the
    // box in one, and leave the dabs after them others too. Such parts are
    // composed again as the box, from the dither they started with.
    const DitherState dither = threadDither();
    ComposeOutcome outcome = ComposeBoxes(composeBoxes, above, below, showMasks, target);
    if (!DitherLeftUnused(dither, threadDither())) {
        threadDither() = dither;
        composeBoxes.assign(1, damage);
        outcome = ComposeBoxes(composeBoxes, above, below, showMasks, target);
    }
    FinishCompose(damage, outcome, target);
}

void LayerStack::BuildMissingComposites(ilImageRef& above, ilImageRef& below, bool showMasks)
{
    if (StrokeInProgress())
        return;
    if (!above)
        BuildCompositeAbove(above, showMasks, 0);
    if (!below)
        BuildCompositeBelow(below);
}

void LayerStack::ComposeBox(const ilTile& damage, ilImageRef& above, ilImageRef& below, bool showMasks,
                            PaintOps* target)
{
    composeBoxes.assign(1, damage);
    FinishCompose(damage, ComposeBoxes(composeBoxes, above, below, showMasks, target), target);
}

// Every box is composed whole from the layers and composites, so boxes
// that overlap give what one of them gives; pixels outside the boxes keep
// what the view holds.
LayerStack::ComposeOutcome LayerStack::ComposeBoxes(const std::vector<ilTile>& rects, ilImageRef& above,
                                                    ilImageRef& below, bool showMasks, PaintOps* target)
{
    RefreshSharedRenderBuffer();
    ComposeBands* bands = &BandsOf(composeBands);
    // A stroke's wet paint may show beyond the layer's box.
    bool wetPaint = false;
    // A fill or copy that fails leaves the box rect composed: it is marked
    // to be composed again rather than left on screen as it is.
    bool whole = true;
    const auto heed = [&whole](int status) { whole = whole && status == 0; };
    const bool transparent = ViewShowsTransparency();
    PaintOps* paintOps = IsDrawable(currentLayer) ? GetCurrentPaintOps() : nullptr;
    // During a stroke through a mask the layer holds the paint unmasked
    // until the stroke ends; the masking ops' work image shows it masked.
    const bool wet =
        showMasks && maskImage && PaintOps::stroke_depth() > 0 && paintOps && maskingOps && maskingOps->has_mask();
    // The current layer drawn onto the background colour, or onto a
    // composite below that holds one value over the rect, takes it rect by
    // rect as it is laid over, rather than over a filled or copied box.
    const uint32_t background = Packed(backgroundColor);
    const bool ontoAllowed = !transparent && paintOps && !wet;
    ilSmartImage* uniformBelow = ontoAllowed && below && g_uniformBelowAsBackground.load(std::memory_order_relaxed)
                                     ? ilSmartImage::isSmartImage(below.get())
                                     : nullptr;
    // False when the current layer should show but has no operations: the
    // box holds only what lies under it.
    const auto composeOne = [&](const ilTile& rect) {
        const ilTile to(rect.x + canvasOriginX, rect.y + canvasOriginY, 0, rect.nx, rect.ny, 1);
        const ilTile layerBox(rect.x - currentLayer->GetOffsetX(), rect.y - currentLayer->GetOffsetY(), 0, rect.nx,
                              rect.ny, 1);
        uint32_t under = background;
        const bool onto = ontoAllowed && (!below || UniformOver(uniformBelow, rect, &under));
        target->set_blend_factors(One, Zero);
        if (transparent)
            heed(FillRect(target, to, 0));
        if (onto) {
            // Laid with the layer below.
        } else if (below) {
            heed(CopyMaybeInBands(target, to, below.get(), rect.x, rect.y, nullptr, bands));
        } else {
            heed(FillRect(target, to, transparent ? 0u : background));
        }
        target->set_blend_factors(One, OneMinusSrcAlpha);
        if (IsDrawable(currentLayer)) {
            if (!paintOps)
                return false;
            if (scratchOps)
                scratchOps->set_blend_factors(One, Zero);
            target->set_layer_blend_mode(currentLayer->GetBlendMode());
            if (wet) {
                wetPaint = true;
                ilImage* work = maskingOps->get_work_image(layerBox);
                ilImageRef shown;
                if (paintStencil) {
                    // Wet paint that cannot be shown through the stencil: the
                    // layer as it is, composed again.
                    if (currentLayer->RenderWithMaskImage(&layerBox, work, shown)) {
                        whole = false;
                        heed(DrawRenderImage(currentLayer, target, layerBox, to.x, to.y));
                    }
                } else if (!work) {
                    // No work picture to show the wet paint from: the layer as
                    // it is, composed again.
                    whole = false;
                    heed(DrawRenderImage(currentLayer, target, layerBox, to.x, to.y));
                } else if (scratchOps) {
                    ilImageRef colored;
                    bool tinted = true;
                    if (work->getCsize() == 1) {
                        // Paint into a coverage target shows in the layer's tint.
                        colored = NewSmartImage(4, 0);
                        PaintOps tint(colored.get(), true);
                        tint.set_blend_factors(One, Zero);
                        tinted = FillRect(&tint, layerBox, Packed(currentLayer->GetOverlayColor())) == 0;
                        tint.set_blend_factors(Zero, SrcAlpha);
                        tinted =
                            tinted && tint.rect_copy(layerBox.x, layerBox.y, layerBox.nx, layerBox.ny, work, layerBox.x,
                                                     layerBox.y, CoverageAsFourChannels(), 1.0f, 1.0f) == 0;
                        work = colored.get();
                    }
                    // Without the tint or the copies the wet paint cannot be
                    // shown: the frame shows the layer as it is, and the box is
                    // composed again.
                    if (tinted &&
                        scratchOps->rect_copy(layerBox.x, layerBox.y, layerBox.nx, layerBox.ny, work, layerBox.x,
                                              layerBox.y, nullptr, 1.0f, 1.0f) == 0 &&
                        currentLayer->RenderIntoTarget(&layerBox, scratchOps.get())) {
                        shown = scratchImage;
                    } else {
                        whole = false;
                        heed(DrawRenderImage(currentLayer, target, layerBox, to.x, to.y));
                    }
                }
                if (shown)
                    heed(target->rect_copy(to.x, to.y, to.nx, to.ny, shown.get(), layerBox.x, layerBox.y, nullptr, 1.0f,
                                           1.0f));
            } else {
                heed(DrawRenderImage(currentLayer, target, layerBox, to.x, to.y, onto ? &under : nullptr, bands));
            }
            target->set_layer_blend_mode(0);
        }
        if (IsShapeLayer(currentLayer))
            currentLayer->ClearRenderChanged();
        target->set_blend_factors(One, OneMinusSrcAlpha);
        if (aboveAllNormal) {
            if (above)
                heed(CopyMaybeInBands(target, to, above.get(), rect.x, rect.y, nullptr, bands));
        } else {
            for (Layer* layer = currentLayer->GetAbove(); layer; layer = layer->GetAbove()) {
                if (!IsDrawable(layer) || layer->IsStencil())
                    continue;
                const ilTile from(rect.x - layer->GetOffsetX(), rect.y - layer->GetOffsetY(), 0, rect.nx, rect.ny, 1);
                heed(DrawRenderImage(layer, target, from, to.x, to.y, nullptr, bands));
            }
        }
        target->set_blend_factors(One, Zero);
        return true;
    };
    bool finished = true;
    for (const ilTile& rect : rects)
        finished = composeOne(rect) && finished;
    return ComposeOutcome{whole, finished, wetPaint};
}

bool LayerStack::SetUniformBelowAsBackground(bool on) { return g_uniformBelowAsBackground.exchange(on); }

void LayerStack::FinishCompose(const ilTile& damage, const ComposeOutcome& outcome, PaintOps* target)
{
    if (!outcome.whole)
        ComposeAgain(damage);
    if (!outcome.finished)
        return;
    if (target == viewOps.get()) {
        if (outcome.wetPaint)
            proxyShown.Forget();
        else
            proxyShown.Composed(currentLayer, damage, canvasBox);
    }
}

void LayerStack::ComposeIfNeeded()
{
    if (updateLockCount > 0 || !currentLayer)
        return;
    // Asked once: the compose takes the box as answered here.
    const ilTile damage = GetDirtyBox();
    if (damage.empty() || !viewOps)
        return;
    ComposeDamage(damage, aboveComposite, belowComposite, true, viewOps.get());
    PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
    host.viewImageChanged(view ? host.viewImage(view) : nullptr);
}

void LayerStack::ComposeViewBoxes(const std::vector<ilTile>& viewBoxes)
{
    if (updateLockCount > 0 || !currentLayer || !viewOps)
        return;
    RefreshCanvasBox();
    // Once for every box: a composite with nothing in it stays missing.
    BuildMissingComposites(aboveComposite, belowComposite, true);
    bool composed = false;
    for (const ilTile& view : viewBoxes) {
        const ilTile canvas(view.x - canvasOriginX, view.y - canvasOriginY, 0, view.nx, view.ny, 1);
        const ilTile damage = ilTile::intersect(canvas, canvasBox);
        if (damage.empty())
            continue;
        ComposeBox(damage, aboveComposite, belowComposite, true, viewOps.get());
        composed = true;
    }
    if (composed) {
        PaintCoreHostCallbacks& host = PaintCoreHostCallbacks::current();
        host.viewImageChanged(view ? host.viewImage(view) : nullptr);
    }
    ResetPaintDamage();
}

// View-scaled composites are never made; only the old ones are dropped.
void LayerStack::RebuildProxyComposites()
{
    proxyBelowImage = nullptr;
    proxyAboveImage = nullptr;
}

}  // namespace paintcore
