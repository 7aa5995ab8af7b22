/*
 * Turns a layer into the picture that the stack draws, from its colour pixels, its opacity, its
 * own stencil and the stencil layers above it. GetRenderImage refreshes the stencil composite
 * first, then hands out the colour image itself or renders into a new image that also becomes the
 * shared scratch. Stencil coverage is gathered over the run of masks and stencils directly above
 * an ordinary layer and kept until the layer is marked modified; mask coverage is gathered anew on
 * each call. The methods that answer an int give 0 for success, while RenderIntoTarget gives true.
 */
#include "paintcore/layers/layer.h"

#include "paintcore/layers/compose_layer_image.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_scratch.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/ops/blend_factor.h"

#include <memory>

namespace paintcore {

namespace {

uint8_t FillByte(ilImage* image) { return image->getFillValue().getData()[0]; }

// The fill of a composite after one more coverage drawn over it; the status
// of the edge pages' fill.
int CombineFillValues(ilImage* composite, ilImage* drawn)
{
    const float v = float(FillByte(drawn));
    const float u = float(FillByte(composite));
    // The drawn fill goes over the one already there: 128 over 128 gives 127 / 255 * 128 + 128 =
    // 191.75, cut to 191. A drawn 0 changes nothing and a drawn 255 gives 255.
    const uint8_t combined = uint8_t(int((255.0f - v) * (1.0f / 255.0f) * u + v));
    return composite->setFillValue(ilPixel(ilUInt8, 1, &combined));
}

int FillBox(PaintOps& ops, const ilTile& box, uint8_t value)
{
    // All four bytes hold the value, so it is the same in whichever channel is read. The blend
    // factors set beforehand decide whether it replaces, scales or inverts the pixels.
    const uint8_t pixel[4] = {value, value, value, value};
    return PaintWriteStatus(ops.fill_rect(box.x, box.y, box.nx, box.ny, pixel, nullptr));
}

int CopyInto(PaintOps& ops, const ilTile& to, ilImage* source, int srcX, int srcY)
{
    return PaintWriteStatus(ops.rect_copy(to.x, to.y, to.nx, to.ny, source, srcX, srcY, nullptr, 1.0f, 1.0f));
}

}  // namespace

// An ordinary layer gets 1, so its overlay opacity never weakens it.
float Layer::OverlayFactor() const { return isMask || isStencil ? overlayOpacity : 1.0f; }

int Layer::RenderToScratch(const ilTile* box, ilImageRef& out) { return RenderWithMaskImage(box, nullptr, out); }

// A coverage image given here takes the place of the layer's own stencil. It must be held by
// something other than `out`, which is cleared at the start. On failure `out` stays null.
int Layer::RenderWithMaskImage(const ilTile* box, ilImage* coverage, ilImageRef& out)
{
    out = nullptr;
    // A fresh image every time: a caller still holding the last result keeps
    // its pixels.
    ilImageRef scratch(NewSmartImage(4, 0));
    PaintOps ops(scratch.get(), true);
    // The hook runs before the image pointers below are read, so the arguments see what it brought
    // up to date.
    RenderHook(false, true);
    LayerComposeArgs args;
    args.box = box;
    args.ops = &ops;
    args.source = colorImage.get();
    args.coverage = coverage ? coverage : stencilImage.get();
    args.opacity = opacity;
    args.mask = isMask;
    args.stencil = isStencil;
    args.tint = overlayColor;
    args.factor = OverlayFactor();
    int status = ComposeLayerImage(args);
    // Without coverage the stencil composite is used as it stands, which is why GetRenderImage
    // updates it before it calls RenderToScratch.
    if (!status && coverage)
        status = UpdateStencilComposite(box);
    if (!status)
        status = MultiplyByStencilComposite(box, &ops);
    if (status) {
        // The shared scratch goes too, so that RenderScratch does not go on offering an earlier
        // picture after a failure.
        ReleaseRenderScratch();
        return status;
    }
    SetRenderScratch(scratch.get());
    out = scratch;
    return 0;
}

// An opaque ordinary layer without stencil content answers with its colour image uncopied, so
// writing into the result would write into the layer. All other cases give a new image.
int Layer::GetRenderImage(const ilTile* box, bool hookA, bool hookB, ilImageRef& out)
{
    out = nullptr;
    const bool paintLayer = !isMask && !isStencil;
    if (paintLayer)
        if (const int status = UpdateStencilComposite(box))
            return status;
    if (paintLayer && opacity >= kOpaqueFactor) {
        const bool stencilContent = !ImageBox(stencilImage.get()).empty();
        const bool compositeContent = stencilComposite && !ImageBox(stencilComposite.get()).empty();
        if (stencilContent || compositeContent)
            return RenderToScratch(box, out);
        ReleaseRenderScratch();
        RenderHook(hookA, hookB);
        out = colorImage;
        return 0;
    }
    return RenderToScratch(box, out);
}

// Works on the pixels already in the target, not on the colour image, and applies the layer's
// stencils and opacity to them. False means that an update, a copy or a write failed.
bool Layer::RenderIntoTarget(const ilTile* box, PaintOps* ops)
{
    if (UpdateStencilComposite(box))
        return false;
    // At full strength, with no stencil over the box, the layer leaves the
    // target as it is. Copying it to read it back would share its pages, and
    // writing the box back would then copy every page the box touches whole.
    if (box && !(opacity < kOpaqueFactor) && !(OverlayFactor() < kOpaqueFactor) &&
        ilTile::intersect(ImageBox(stencilImage.get()), *box).empty() &&
        ilTile::intersect(ImageBox(stencilComposite.get()), *box).empty()) {
        ops->set_blend_factors(One, Zero);
        return true;
    }
    // The compose step writes into the same target, so it reads from a separate copy.
    ilImageRef copy(CopyToSmartImage(ops->get_target()));
    if (!copy)
        return false;
    LayerComposeArgs args;
    args.box = box;
    args.ops = ops;
    args.source = copy.get();
    args.coverage = stencilImage.get();
    args.opacity = opacity;
    args.tint = overlayColor;
    args.factor = OverlayFactor();
    if (ComposeLayerImage(args))
        return false;
    return MultiplyByStencilComposite(box, ops) == 0;
}

// Rebuilds the kept composite of the stencils above, stored inverted: a stencil value of 200 is
// kept as 55. A null composite means that nothing is cut away. The box is ignored, and the
// composite is made for the whole layer.
int Layer::UpdateStencilComposite(const ilTile*)
{
    if (isMask || isStencil || !modified)
        return 0;
    // Masks below the first stencil are passed over. If an ordinary layer or the top comes first,
    // no composite is made, the loop below does nothing and an older composite is dropped.
    Layer* start = above;
    while (start && start->isMask)
        start = start->above;
    ilImageRef composite;
    ilImageRef scratch;
    std::unique_ptr<PaintOps> compositeOps, scratchOps;
    if (start && start->isStencil) {
        composite = NewSmartImage(1, 0);
        scratch = NewSmartImage(1, 0);
        compositeOps.reset(new PaintOps(composite.get(), true));
        scratchOps.reset(new PaintOps(scratch.get(), true));
        compositeOps->set_blend_factors(One, Zero);
        scratchOps->set_blend_factors(One, Zero);
        ilTile own;
        GetBounds(&own, false);
        // A composite not made whole keeps the last one and is made again
        // at the next update.
        if (const int status = FillBox(*compositeOps, own, 0))
            return status;
    }
    const int dx = -GetOffsetX(), dy = -GetOffsetY();
    bool contributed = false;
    for (Layer* layer = start; composite && layer && (layer->isMask || layer->isStencil); layer = layer->above) {
        if (!layer->isStencil || !(layer->opacity > kInvisibleOpacity) || !layer->visible || !layer->enabled)
            continue;
        // Its own pixels are read, brought up to date by its hook.
        layer->RenderHook(false, true);
        layer->ShrinkWrap(false, false);
        const ilTile from = ImageBox(layer->colorImage.get());
        const ilTile to(from.x + dx, from.y + dy, from.z, from.nx, from.ny, from.nz);
        if (const int status = CombineFillValues(composite.get(), layer->colorImage.get()))
            return status;
        int status = 0;
        if (layer->opacity < kOpaqueFactor) {
            // A partly opaque stencil is copied plain into the scratch, then multiplied by its
            // opacity: a pixel of 200 with an opacity byte of 128 becomes about 100. Only the box
            // just written is read back, so what earlier layers left elsewhere does no harm.
            scratchOps->set_blend_factors(One, Zero);
            status = CopyInto(*scratchOps, to, layer->colorImage.get(), from.x, from.y);
            scratchOps->set_blend_factors(Zero, SrcAlpha);
            if (!status)
                status = FillBox(*scratchOps, to, FactorByte(layer->opacity));
            if (!status)
                status = CopyInto(*compositeOps, to, scratch.get(), to.x, to.y);
        } else {
            status = CopyInto(*compositeOps, to, layer->colorImage.get(), from.x, from.y);
        }
        if (status)
            return status;
        // The first stencil drawn replaces the zeros and each later one goes over the result, so
        // 128 over 128 gives about 192 instead of overflowing.
        compositeOps->set_blend_factors(One, OneMinusSrcAlpha);
        contributed = true;
    }
    if (!contributed)
        composite = nullptr;
    if (composite) {
        ilSmartImage* smart = ilSmartImage::isSmartImage(composite.get());
        smart->shrinkWrap(false);
        smart->growValidBox(1);
        const ilTile box = ImageBox(smart);
        const uint8_t full = 255;
        if (const int status = smart->setFillValue(ilPixel(ilUInt8, 1, &full)))
            return status;
        // These factors give 255 times one minus the old value, so 200 becomes 55 and an uncovered
        // 0 becomes 255, the fill value just set for the outside.
        compositeOps->set_blend_factors(OneMinusDstAlpha, Zero);
        if (const int status = FillBox(*compositeOps, box, 255))
            return status;
        smart->shrinkWrap(false);
        if (ImageBox(smart).empty())
            composite = nullptr;
    }
    scratchOps.reset();
    compositeOps.reset();
    stencilComposite = composite;
    modified = 0;
    return 0;
}

// Status 0 with a null `out` means that no mask took part. A failure leaves `out` null as well, so
// the caller has to test the status first. Without `startHere` the search begins above this layer
// and passes over stencils.
int Layer::BuildMaskComposite(const ilTile& box, bool startHere, ilImageRef& out)
{
    out = nullptr;
    Layer* start = this;
    if (!startHere) {
        start = above;
        while (start && start->isStencil)
            start = start->above;
    }
    if (!start || !start->isMask)
        return 0;
    ilImageRef composite(NewSmartImage(1, 0));
    ilImageRef scratch(NewSmartImage(1, 0));
    PaintOps compositeOps(composite.get(), true);
    PaintOps scratchOps(scratch.get(), true);
    compositeOps.set_blend_factors(One, Zero);
    scratchOps.set_blend_factors(One, Zero);
    bool drawn = false;
    for (Layer* layer = start; layer && (layer->isMask || layer->isStencil); layer = layer->above) {
        if (!layer->isMask || !(layer->opacity > kInvisibleOpacity) || !layer->active)
            continue;
        // Its own pixels are read, brought up to date by its hook.
        layer->RenderHook(false, true);
        layer->ShrinkWrap(false, false);
        // The box less the layer's offset is the place in the layer's own pixels: box x 100 with
        // an offset of 30 reads from 70.
        const int sx = box.x - layer->GetOffsetX(), sy = box.y - layer->GetOffsetY();
        const bool stencilContent = !ImageBox(layer->stencilImage.get()).empty();
        if (const int status = CombineFillValues(composite.get(), layer->colorImage.get()))
            return status;
        int status = 0;
        if (layer->opacity >= kOpaqueFactor && !stencilContent) {
            status = CopyInto(compositeOps, box, layer->colorImage.get(), sx, sy);
        } else {
            scratchOps.set_blend_factors(One, Zero);
            status = CopyInto(scratchOps, box, layer->colorImage.get(), sx, sy);
            scratchOps.set_blend_factors(Zero, SrcAlpha);
            // Stencil and opacity each multiply the copied mask: 200 through a stencil value of
            // 128 is about 100, and an opacity byte of 128 then makes it about 50.
            if (!status && stencilContent)
                status = CopyInto(scratchOps, box, layer->stencilImage.get(), sx, sy);
            if (!status && layer->opacity < kOpaqueFactor)
                status = FillBox(scratchOps, box, FactorByte(layer->opacity));
            if (!status)
                status = CopyInto(compositeOps, box, scratch.get(), box.x, box.y);
        }
        if (status)
            return status;
        compositeOps.set_blend_factors(One, OneMinusSrcAlpha);
        drawn = true;
    }
    if (drawn)
        out = composite;
    return 0;
}

}  // namespace paintcore
