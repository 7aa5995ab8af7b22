// Pictures cut out of layers for other parts of the program: a layer's image
// restricted to the selection, samples under the brush that become paint
// sources, and the lift of the selected part of the current layer onto a new
// layer.

#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/stamps/image_paint_obj.h"

#include <cstdint>
#include <cstring>

namespace paintcore {
namespace {

constexpr const char* kTemporaryLayerName = "_______Temporary_Layer_______";

bool IsShape(const Layer* layer) { return (layer->GetFlags() & Layer::kShapeLayerFlag) != 0; }

// The layout that reads a one-channel mask for a target of `channels`.
const ilTileConfig* MaskLayoutFor(int channels) { return channels == 4 ? CoverageAsFourChannels() : nullptr; }

// Multiplies `target` by one minus `mask` over `box` united with the mask's
// box and `canvas`, the mask read moved by (dx, dy). 0, or the status of the
// copy that failed.
int MultiplyByInverseMask(ilImage* target, ilImage* mask, const ilTile& box, const ilTile& canvas, int dx, int dy)
{
    // The union takes in the canvas as well as the mask's own box, so target pixels beyond the
    // mask's stored pixels are multiplied too. An empty `box` is left out of the union.
    ilTile d = ilTile::unite(ImageBox(mask), canvas);
    d = box.empty() ? d : ilTile::unite(box, d);
    if (d.empty())
        return 0;
    // `mask` is only read; the result lands in `target` itself, so a caller that must keep its
    // pixels passes a copy.
    ResourceRef<PaintOps> ops(new PaintOps(target, true));
    ops->set_blend_factors(0, 7);
    // The mask position is the target position plus (dx, dy). With a layer offset of (10, 0)
    // passed in, target pixel (5, 5) is multiplied by one minus mask pixel (15, 5).
    return ops->rect_copy(d.x, d.y, d.nx, d.ny, mask, d.x + dx, d.y + dy, MaskLayoutFor(target->getCsize()), 1.0f,
                          1.0f);
}

ilTile LayerBounds(Layer* layer)
{
    ilTile bounds;
    layer->GetBounds(&bounds, false);
    return bounds;
}

// The cast is unchecked: `image` must really be an ilSmartImage, as the images built in the
// functions below are.
void ShrinkWrapImage(ilImage* image) { static_cast<ilSmartImage*>(image)->shrinkWrap(false); }

ilSmartImage* NewFilledSmartImage(int channels, uint32_t word)
{
    // The pixel is read from the bytes of `word`, so one 32-bit value serves images of up to four
    // 8-bit channels.
    return new ilSmartImage(ilPixel(ilUInt8, channels, &word));
}

// An 8-bit picture of the given size whose pixels start transparent, so
// that whatever a resampling leaves unwritten has a defined value.
ilMBMemoryImg* NewClearPicture(int width, int height, int depth, int channels)
{
    auto* picture = new ilMBMemoryImg(ilSize(width, height, depth, channels), ilUInt8, ilInterleaved);
    // Each factor is widened before multiplying, so the byte count is not computed in int. A
    // picture without a buffer is returned as it is, not as null.
    if (void* buffer = picture->getBuffer())
        std::memset(buffer, 0, size_t(width) * size_t(height) * size_t(depth) * size_t(channels));
    return picture;
}

// The square of `side` around (x, y) in the layer's terms: its corner.
void RegionCorner(float x, float y, float radius, int* left, int* top, int* side)
{
    *left = int(x - radius + 0.5f);
    *top = int(y - radius + 0.5f);
    *side = int(2.0f * radius + 0.5f);
}

}  // namespace

// `out` stays null until the last step, so a failure anywhere hands back no picture; `x` and `y`
// may already have been written by then. On success they give the canvas position of the picture's
// origin. There are three cases: the selection layer itself, a layer cut by the selection, and a
// whole layer less the mask image.
ilImageRef& LayerStack::GetLayerRegionImage(ilImageRef& out, int32_t* x, int32_t* y, int32_t handle, bool onBackground,
                                            bool insideSelection, bool backgroundFirst)
{
    out = nullptr;
    Layer* layer = FindLayerByHandle(handle);
    if (!layer)
        return out;
    ilImageRef source;
    // A mask layer is read straight from its colour image after its render hook has run. Other
    // layers supply a rendered image, and a nonzero result from that call means there is none.
    if (layer->IsMask()) {
        layer->RenderHook(true, false);
        source = layer->GetColorImage();
    } else if (layer->GetRenderImage(nullptr, true, false, source)) {
        return out;
    }
    if (!source)
        return out;
    const int channels = source->getCsize();
    int lx = 0, ly = 0;
    layer->GetOffset(&lx, &ly);
    const ilTile sourceBox = ImageBox(source.get());

    ilImageRef result;
    ilTile keep;
    uint32_t background = 0;
    backgroundColor.toPackedRGBA(&background);
    // An inactive selection, or one with empty bounds, counts as no selection: a request for the
    // inside of it then falls through to the whole-layer case.
    const bool selectionUsable = selectionLayer && selectionLayer->IsActive() && !LayerBounds(selectionLayer).empty();

    if (layer == selectionLayer) {
        if (!layer->IsMaskFilled()) {
            result = new ilSmartImage(source.get());
            ShrinkWrapImage(result.get());
            keep = ImageBox(result.get());
            *x = lx;
            *y = ly;
        } else {
            // A filled mask also has a value outside its stored pixels, so it is laid out in
            // canvas coordinates on the same fill value. Its valid box becomes the whole canvas,
            // and its origin is therefore (0, 0).
            result = new ilSmartImage(source->getFillValue());
            if (CopyBoxMoved(result.get(), source.get(), sourceBox, lx, ly) != 0)
                return out;
            keep = canvasBox;
            static_cast<ilSmartImage*>(result.get())->setValidBox(keep, false);
            *x = *y = 0;
        }
    } else if (insideSelection && selectionUsable) {
        // Putting the background down first means the selection cuts it together with the layer,
        // so it follows the selection's outline. Otherwise it is added at the end and fills the
        // whole kept rectangle.
        const bool backgroundUnder = onBackground && backgroundFirst && !layer->IsMask();
        const uint32_t fill = backgroundUnder ? background : 0;
        result = NewFilledSmartImage(channels, fill);
        ResourceRef<PaintOps> ops(new PaintOps(result.get(), true));

        // Shrinking comes before the bounds are read, so that they describe the tightened mask.
        selectionLayer->ShrinkWrap(false, false);
        ilTile sb;
        selectionLayer->GetBounds(&sb, false);
        ilImage* mask = selectionLayer->GetColorImage();
        int sx = 0, sy = 0;
        selectionLayer->GetOffset(&sx, &sy);
        if (sx != 0 || sy != 0) {
            // Re-based onto the canvas so that the mask can be read without
            // an offset from here on.
            ilImageRef rebased(new ilSmartImage(mask->getFillValue()));
            if (CopyBoxMoved(rebased.get(), mask, sb, sx, sy) != 0)
                return out;
            // This changes the stack's own selection layer, not a copy: the image moves by the
            // offset and the offset becomes zero, so the selection stays in place on the canvas.
            // The change is recorded for that reason. `mask` must switch to the new image, which
            // the layer holds once `rebased` goes out of scope.
            selectionLayer->SetColorImage(rebased.get());
            selectionLayer->SetOffset(0.0f, 0.0f);
            RecordChangedLayer(selectionLayer);
            mask = rebased.get();
        }
        sb = sourceBox.empty() ? sb : ilTile::unite(sb, sourceBox);

        // A region short of some of the layer's or the mask's pixels is no
        // region.
        ops->set_blend_factors(1, backgroundUnder ? 7 : 0);
        // The corner of `sb` becomes pixel (0, 0) of the result. With `sb` at (40, 30) and a layer
        // offset of (10, 0), that pixel comes from layer pixel (30, 30) and is then multiplied
        // using mask pixel (40, 30).
        if (ops->rect_copy(0, 0, sb.nx, sb.ny, source.get(), sb.x - lx, sb.y - ly, nullptr, 1.0f, 1.0f) != 0)
            return out;
        // These are the factors of MultiplyByInverseMask: a mask value of 0 keeps the pixel and a
        // full value clears it.
        ops->set_blend_factors(0, 7);
        if (ops->rect_copy(0, 0, sb.nx, sb.ny, mask, sb.x, sb.y, MaskLayoutFor(channels), 1.0f, 1.0f) != 0)
            return out;
        ShrinkWrapImage(result.get());
        *x = sb.x;
        *y = sb.y;
        keep = ImageBox(result.get());
        // A filled mask's own values cannot tell how far the region reaches, since zero is a
        // meaningful mask value and also the result's fill. A fully set scratch image is cut by
        // the same selection instead, and its shrunken box becomes the valid box of the result.
        if (layer->IsMask() && layer->IsMaskFilled()) {
            ilImageRef scratch(NewFilledSmartImage(channels, fill));
            ResourceRef<PaintOps> scratchOps(new PaintOps(scratch.get(), true));
            const uint32_t full = 0xFFFFFFFFu;
            scratchOps->set_blend_factors(1, 0);
            if (scratchOps->fill_rect(0, 0, sb.nx, sb.ny, &full, nullptr) != 0)
                return out;
            scratchOps->set_blend_factors(0, 7);
            if (scratchOps->rect_copy(0, 0, sb.nx, sb.ny, mask, sb.x, sb.y, MaskLayoutFor(channels), 1.0f, 1.0f) != 0)
                return out;
            ShrinkWrapImage(scratch.get());
            keep = ImageBox(scratch.get());
            static_cast<ilSmartImage*>(result.get())->setValidBox(keep, false);
        }
    } else {
        // No background was laid down in this case, so the flag is cleared to let the step at the
        // end add it.
        backgroundFirst = false;
        result = new ilSmartImage(source.get());
        // The mask lies on the canvas and the copy in layer coordinates, hence the layer's offset
        // as the shift. The copy takes the multiplication, so the layer keeps its pixels.
        if (maskImage && !ImageBox(maskImage.get()).empty() &&
            MultiplyByInverseMask(result.get(), maskImage.get(), sourceBox, canvasBox, lx, ly) != 0)
            return out;
        *x = lx;
        *y = ly;
        ShrinkWrapImage(result.get());
        keep = ImageBox(result.get());
    }

    // Masks and stencils get no background. An empty `keep` box leaves nothing to fill.
    if (onBackground && !layer->IsMask() && !layer->IsStencil() && !backgroundFirst && !keep.empty()) {
        // The background colour goes under the content.
        ResourceRef<PaintOps> ops(new PaintOps(result.get(), true));
        ops->set_blend_factors(9, 1);
        const uint32_t fill = background;
        if (ops->fill_rect(keep.x, keep.y, keep.nx, keep.ny, &fill, nullptr) != 0)
            return out;
        ShrinkWrapImage(result.get());
    }
    out = result;
    return out;
}

// Cuts the rectangle out of the source, turns it, then squashes it. Each step resamples into a
// second picture and copies the outcome back into the first, so the result keeps the requested
// width and height. Any failing step yields null.
ilImageRef LayerStack::MakeRegionSample(const RegionSample& sample)
{
    if (!sample.source || sample.width <= 0 || sample.height <= 0)
        return nullptr;
    const int w = sample.width, h = sample.height, depth = sample.depth, channels = sample.channels;
    ilImageRef region(NewClearPicture(w, h, depth, channels));
    auto* picture = static_cast<ilMBMemoryImg*>(region.get());
    // A sample that is not whole (a page of the layer that cannot be read
    // back) is no sample: a part left clear would pass for the layer's.
    if (picture->copyRegion(0, 0, 0, w, h, depth, sample.source, sample.x, sample.y, 0, nullptr, 1) != ilOK)
        return nullptr;

    // Turned in steps of 3 degrees, the other way round.
    const float steps = sample.angle * 0.33333334f;
    // Adding or subtracting a half before the truncation rounds to the nearest step on both sides
    // of zero. An angle of 10 gives 3.33, so 3 steps and -9 degrees; -10 gives 9 degrees. An angle
    // of 1 rounds to no step and skips the resampling.
    const int rounded = int(steps < 0.0f ? steps - 0.5f : steps + 0.5f);
    const int degrees = -3 * rounded;
    if (degrees != 0) {
        picture->setDrawTransform(1.0f, 1.0f, float(degrees), 0.0f, 0.0f);
        int tw = 0, th = 0, tx = 0, ty = 0;
        // The turned picture needs a larger box than the sample. A 100 by 100 sample turned by 45
        // degrees needs about 141 each way, and the copy back then starts about 20 pixels in,
        // which keeps the middle.
        picture->getTransformedBounds(0.0f, 0.0f, float(w), float(h), tw, th, tx, ty);
        ilImageRef turned(NewClearPicture(tw, th, 1, channels));
        auto* turnedPicture = static_cast<ilMBMemoryImg*>(turned.get());
        const int drawn =
            picture->resampleTransformed(0.0f, 0.0f, float(w), float(h), turnedPicture->getBuffer(), tw, th);
        // The draw transform stays set on the picture, so it is put back before the squash below,
        // which would otherwise turn the sample again. This also happens when the drawing failed.
        picture->setDrawTransform(1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        // The sample keeps its size: the corners that turn out are lost.
        if (drawn != ilOK || picture->copyRegion(0, 0, 0, w, h, 1, turned.get(), int(float(tw - w) * 0.5f),
                                                 int(float(th - h) * 0.5f), 0, nullptr, 1) != ilOK)
            return nullptr;
    }

    // Only the height is squashed. The factor is used as a divisor, so it must not be zero.
    if (sample.squash != 1.0f) {
        ilImageRef squashed(NewClearPicture(w, h, depth, channels));
        auto* squashedPicture = static_cast<ilMBMemoryImg*>(squashed.get());
        const float inverse = 1.0f / sample.squash;
        picture->setDrawScale(1.0f, inverse);
        // The offset goes with the scale to squash about the middle row. For a height of 100 and a
        // squash of 0.5 the scale is 2 and the offset is 0.5 * 50 * 2 = 50.
        picture->setDrawOffset(0.0f, (1.0f - sample.squash) * (float(h) * 0.5f) * inverse);
        const int drawn =
            picture->resampleTransformed(0.0f, 0.0f, float(w), float(h), squashedPicture->getBuffer(), w, h);
        picture->setDrawTransform(1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        picture->setDrawOffset(0.0f, 0.0f);
        if (drawn != ilOK || picture->copyRegion(0, 0, 0, w, h, depth, squashed.get(), 0, 0, 0, nullptr, 1) != ilOK)
            return nullptr;
    }
    return region;
}

// Builds a one-channel brush tip from the current layer under the brush. Layers with neither one
// nor four channels give null, as does a failed sample. The caller receives a newly allocated
// object.
ImagePaintObj* LayerStack::SetPaintSourceFromRegion(float x, float y, float radius, float angle, float squash)
{
    ViewToLayer(&x, &y, kCurrent);
    if (!currentLayer || !currentLayer->GetColorImage())
        return nullptr;
    ilImage* color = currentLayer->GetColorImage();
    int left = 0, top = 0, side = 0;
    // The square is rounded to whole pixels: x = 50 with a radius of 10 gives a left edge of 40
    // and a side of 20.
    RegionCorner(x, y, radius, &left, &top, &side);
    ilImageRef tip;
    if (color->getCsize() == 1) {
        tip = MakeRegionSample({color, left, top, side, side, 1, 1, angle, squash});
    } else if (color->getCsize() == 4) {
        ilImageRef sample = MakeRegionSample({color, left, top, side, side, 1, 4, angle, squash});
        if (sample) {
            // The brush tip is the sample's alpha.
            tip = NewClearPicture(side, side, 1, 1);
            auto* words = static_cast<const uint32_t*>(static_cast<ilMBMemoryImg*>(sample.get())->getBuffer());
            auto* bytes = static_cast<uint8_t*>(static_cast<ilMBMemoryImg*>(tip.get())->getBuffer());
            // Alpha is the top byte of each packed 32-bit pixel. The loop treats both buffers as
            // `side` * `side` pixels without row padding, which is how the two pictures were
            // sized.
            for (size_t i = 0; i < size_t(side) * size_t(side); ++i)
                bytes[i] = uint8_t(words[i] >> 24);
        }
    }
    return tip ? new ImagePaintObj(tip.get()) : nullptr;
}

// Unlike SetPaintSourceFromRegion, this keeps all four channels, so the source paints with the
// layer's colours; a one-channel layer has none to give and is refused.
ImagePaintObj* LayerStack::SetPaintSourceFromRegion2(float x, float y, float radius, float angle, float squash)
{
    if (!currentLayer || !currentLayer->GetColorImage() || currentLayer->GetColorImage()->getCsize() == 1)
        return nullptr;
    ViewToLayer(&x, &y, kCurrent);
    int left = 0, top = 0, side = 0;
    RegionCorner(x, y, radius, &left, &top, &side);
    ilImageRef sample = MakeRegionSample({currentLayer->GetColorImage(), left, top, side, side, 1, 4, angle, squash});
    return sample ? new ImagePaintObj(sample.get()) : nullptr;
}

ilImageRef LayerStack::SampleCurrentLayerRegion(float x, float y, float size)
{
    if (!currentLayer || !currentLayer->GetColorImage())
        return nullptr;
    ViewToLayer(&x, &y, kCurrent);
    // The side is truncated while the corner is rounded from the untruncated half. A size of 21.7
    // at x = 50 gives a side of 21 and a left edge of int(39.65) = 39.
    const int side = int(size);
    const float half = size / 2.0f;
    const int left = int(x - half + 0.5f), top = int(y - half + 0.5f);
    ilImage* color = currentLayer->GetColorImage();
    if (color->getCsize() == 1)
        return nullptr;
    return MakeRegionSample({color, left, top, side, side, 1, 4, 0.0f, 1.0f});
}

// Copies the current layer into a new one, cuts the selection out of the layer below it, then
// resets the selection. Zero also means there was nothing to lift: no current layer, the selection
// layer or a shape layer. Once the new layer exists, a failure has to go through DropLiftedLayer;
// before that, a plain return is enough.
int LayerStack::CreateTemporaryLayerCopy()
{
    Layer* source = currentLayer;
    if (!source || source == selectionLayer || IsShape(source))
        return 0;
    if (const int status = source->ResetStencil())
        return status;
    if (const int status = TrimLayerToCanvasMargin(kCurrent))
        return status;
    // Offset, opacity and pivot are read after the trim, so they describe the layer as it will be
    // copied, and are held in locals to be set on the new layer.
    int ox = 0, oy = 0;
    source->GetOffset(&ox, &oy);
    const float opacity = source->GetOpacity();
    float pivotX = 0.0f, pivotY = 0.0f;
    uint8_t pivotValid = 0;
    source->GetPivot(&pivotX, &pivotY, &pivotValid);

    ilImageRef content = source->GetColorImage();
    if (maskImage && content) {
        // The mask is applied to a separate image, because the source must keep its pixels until
        // the cut further down. Without a mask image, the source's own image is passed on.
        ilImageRef masked(new ilSmartImage(content->getFillValue()));
        const ilTile b = ImageBox(content.get());
        // Nothing is lifted from a copy that is not whole.
        if (const int status = CopyBox(masked.get(), content.get(), b))
            return status;
        if (const int status = MultiplyByInverseMask(masked.get(), maskImage.get(), b, canvasBox, ox, oy))
            return status;
        ShrinkWrapImage(masked.get());
        content = masked;
    }
    // A shape layer never gets here, so neither does a warp shape.
    const int kind = source->IsStencil() ? 2 : 0;
    // AddLayer makes the new layer the current one, which is how `lifted` is found; `source` still
    // points to the old one. A result of -1 is reported as lack of memory.
    if (AddLayer(content.get(), source->GetStencilImage(), source->IsMask(), source->IsStencil(), 1, false, kind,
                 kCurrent, false, 0, 0, true) == -1)
        return ilNoMemory;
    Layer* lifted = currentLayer;
    lifted->SetName(kTemporaryLayerName);
    lifted->SetOffset(float(ox), float(oy));
    lifted->SetOpacity(opacity);
    lifted->SetPivot(pivotX, pivotY, pivotValid);
    RecordChangedLayer(lifted);

    // Without a usable selection the new layer keeps the whole copy and the
    // source keeps its pixels: the lift then duplicates the layer.
    if (Layer* below = lifted->GetBelow()) {
        // Proxy mode ends before the colour image of the layer below is fetched, since leaving it
        // resets the working copies of the layers taking part.
        if (inProxy)
            ExitProxy();
        ilImage* belowColor = below->GetColorImage();
        ilImage* selection = selectionLayer && selectionLayer->IsActive() ? selectionLayer->GetColorImage() : nullptr;
        const ilTile selected = ImageBox(selection);
        if (selection && !selected.empty() && belowColor) {
            int bx = 0, by = 0, sx = 0, sy = 0;
            below->GetOffset(&bx, &by);
            selectionLayer->GetOffset(&sx, &sy);
            ilTile d = ilTile::unite(selected, canvasBox);
            const ilTile bo = ImageBox(belowColor);
            d = bo.empty() ? d : ilTile::unite(bo, d);
            ResourceRef<PaintOps> ops(new PaintOps(belowColor, true));
            ops->set_blend_factors(0, 6);
            // Adding the lower layer's offset leads to the canvas, and subtracting the selection's
            // offset leads to the selection image. With offsets of 10 and 4, pixel 0 of the layer
            // reads selection pixel 6.
            const int cut = ops->rect_copy(d.x, d.y, d.nx, d.ny, selection, d.x + bx - sx, d.y + by - sy,
                                           MaskLayoutFor(belowColor->getCsize()), 1.0f, 1.0f);
            // Recorded before the status is looked at, because a copy that fails part way may
            // already have changed pixels.
            RecordChangedLayer(below);
            if (cut)
                return DropLiftedLayer(lifted, source, cut);
        }
    }
    if (const int status = ResetSelectionMask())
        return DropLiftedLayer(lifted, source, status);

    // The new layer's box is in its own coordinates; adding the offset it was given moves it onto
    // the canvas. Clipping then keeps the dirty box within the canvas.
    ilTile damage = ImageBox(lifted->GetColorImage());
    damage.x += ox;
    damage.y += oy;
    AddDirtyBox(ilTile::intersect(damage, canvasBox));
    InvalidateBelow();
    ResetPaintDamage();
    ClearCachedComposite();
    return 0;
}

int LayerStack::DropLiftedLayer(Layer* lifted, Layer* source, int status)
{
    // The deletion comes first because it can shift positions: the source's position is looked up
    // afterwards, when it is valid for SetCurrentLayer. The status is passed through so that a
    // caller can undo and return in one statement.
    DeleteLayer(lifted->GetHandle(), true);
    SetCurrentLayer(GetLayerPosition(source), false, true);
    return status;
}

}  // namespace paintcore
