/*
 * Keeps the settings of the software paint operations and readies them for drawing. set_stamp
 * picks the renderer for a stamp from the callback, the paint source, the texture and the blend
 * style; each renderer is created at first need and kept until destruction. begin_stroke then sets
 * up the pickup and reservoir images from the stamp and style as they stand, so both belong before
 * the stroke. Changing the stamp, and beginning or ending a stroke, first lets go of the target
 * pages the small-dab road holds locked.
 */
#include "paintcore/ops/soft_paint_ops.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/smart_image_services.h"

#include <cstring>

namespace paintcore {

namespace {

bool isWetStyle(int style) { return style == SmudgeStyle || style == AcrylicStyle || style == ColourlessBlenderStyle; }

bool isStyleWithPath(int style) { return style == MarkerStyle || isWetStyle(style); }

}  // namespace

SoftPaintOps::SoftPaintOps(ilImage* targetImage) : PaintOps(targetImage, false) { update_write_mask(); }

SoftPaintOps::~SoftPaintOps()
{
    // Letting the pages go also settles deferred damage. The renderers were created with the stamp
    // and these operations, so they are deleted before the stamp's reference is dropped.
    release_held_pages();
    delete feedbackRenderer;
    delete separableRenderer;
    delete plainRenderer;
    currentRenderer = nullptr;
    pickupImage = ilImageRef();
    UnrefResource(stamp);
    stamp = nullptr;
    reservoirImage = ilImageRef();
}

void SoftPaintOps::update_write_mask()
{
    const int n = target ? target->getCsize() : 0;
    // Channel 0 owns the top byte: enables 1, 0, 1, 1 on four channels give 0xff00ffff. Channels
    // the target lacks keep their bits set, so a fully enabled target of any channel count gives
    // 0xffffffff, the value small_dab_fits requires.
    uint32_t mask = 0xffffffffu;
    if (channelEnables[0] == 0)
        mask &= ~0xff000000u;
    if (n > 1 && channelEnables[1] == 0)
        mask &= ~0x00ff0000u;
    if (n > 2 && channelEnables[2] == 0)
        mask &= ~0x0000ff00u;
    if (n > 3 && channelEnables[3] == 0)
        mask &= ~0x000000ffu;
    writeMask = mask;
}

int SoftPaintOps::set_channel_mask(int c0, int c1, int c2, int c3)
{
    channelEnables[0] = c0;
    if (target && target->getCsize() == 4) {
        channelEnables[1] = c1;
        channelEnables[2] = c2;
        channelEnables[3] = c3;
    }
    update_write_mask();
    return 0;
}

int SoftPaintOps::set_channel_mask_array(const int* enables)
{
    const int n = target ? target->getCsize() : 0;
    for (int i = 0; i < n && i < 4; ++i)
        channelEnables[i] = enables[i];
    update_write_mask();
    return 0;
}

int SoftPaintOps::set_stamp(StampView* newStamp, DabCallback callback)
{
    release_held_pages();
    // The new reference comes first: setting the same stamp again could otherwise delete it when
    // this held the last one.
    RefResource(newStamp);
    UnrefResource(stamp);
    stamp = newStamp;

    StampImpl* chosen = nullptr;
    if (newStamp) {
        // Coverage and colour separate for in-place paint and for a plain
        // constant colour; textures, wet styles and feedback need the dab
        // image with the paint multiplied in.
        ilImage* source = newStamp->GetPaintSourceImage();
        const bool flat = source && source->getXsize() == 1 && source->getYsize() == 1;
        const bool plainColour = flat && !newStamp->GetTextureImage() && !isStyleWithPath(blendStyle) && !stampFeedback;
        const bool separable = newStamp->GetFlags() == 2 || plainColour;
        StampRenderers* renderers = GetStampRenderers();
        if (callback) {
            if (!feedbackRenderer && renderers)
                feedbackRenderer = renderers->CreateFeedback(newStamp, this, callback);
            chosen = feedbackRenderer;
        } else if (separable) {
            if (!separableRenderer && renderers)
                separableRenderer = renderers->CreateSeparable(newStamp, this);
            chosen = separableRenderer;
        } else {
            if (!plainRenderer && renderers)
                plainRenderer = renderers->CreatePlain(newStamp, this);
            chosen = plainRenderer;
        }
    }
    if (chosen)
        chosen->SetStamp(newStamp);
    if (chosen != currentRenderer) {
        // The renderer being left gives up its stamp. With a null stamp nothing is chosen, so the
        // current renderer is detached and the call answers 0.
        if (currentRenderer)
            currentRenderer->SetStamp(nullptr);
        currentRenderer = chosen;
    }
    return currentRenderer ? currentRenderer->HasStamp() : 0;
}

int SoftPaintOps::set_blend_factors(int source, int destination)
{
    sourceFactor = source;
    destinationFactor = destination;
    return 0;
}

int SoftPaintOps::get_blend_factors(int& source, int& destination)
{
    source = sourceFactor;
    destination = destinationFactor;
    return 0;
}

int SoftPaintOps::push_unscaled(bool flag)
{
    if (flag) {
        // A push under a scale is refused with 0 and not counted, so a caller pops only after a 1;
        // an extra pop would undo an outer push.
        if (scaleX != 1.0f || scaleY != 1.0f)
            return 0;
        ++unscaledNesting;
        return 1;
    }
    if (unscaledNesting > 0)
        --unscaledNesting;
    return 1;
}

int SoftPaintOps::is_unscaled() { return scaleX == 1.0f && scaleY == 1.0f; }

int SoftPaintOps::begin_stroke()
{
    release_held_pages();
    PaintOps::begin_stroke();
    prepare_stamp_buffers();
    return 0;
}

int SoftPaintOps::end_stroke()
{
    release_held_pages();
    return PaintOps::end_stroke();
}

void SoftPaintOps::set_mask_image(ilImage* image)
{
    // An image that is not smart means no mask. No reference is taken, so the caller keeps the
    // image alive.
    maskImage = (image && GetSmartImageServices().isSmartImage(image)) ? image : nullptr;
}

void SoftPaintOps::set_texture(ilImageRef texture)
{
    if (separableRenderer)
        separableRenderer->SetTexture(texture);
}

ilImageRef& SoftPaintOps::get_texture(ilImageRef& out)
{
    if (separableRenderer)
        separableRenderer->GetTexture(out);
    else
        out = ilImageRef();
    return out;
}

void SoftPaintOps::reset_texture()
{
    if (separableRenderer)
        separableRenderer->ResetTexture();
}

void SoftPaintOps::set_pickup_image(ilImage* image)
{
    if (image == pickupImage.get())
        return;
    // The old image goes before the checks, so one with a different channel count leaves no pickup
    // image at all.
    pickupImage = ilImageRef();
    if (!image || !target)
        return;
    if (image->getCsize() == target->getCsize())
        pickupImage = image;
}

void SoftPaintOps::copy_blend_style_to(PaintOps* other)
{
    other->set_blend_param_a(blendParamA);
    other->set_stamp_blend_style(blendStyle);
}

void SoftPaintOps::prepare_stamp_buffers()
{
    const bool needsPickup = stamp && (stamp->GetOpacityUseRange() || isStyleWithPath(blendStyle));
    // An existing pickup image is kept with its contents while the stamp needs one, and is left
    // alone when no stamp is set.
    if (!pickupImage && needsPickup && target) {
        const int channels = target->getCsize();
        uint8_t bytes[ilPixel::kDataBytes];
        std::memset(bytes, 0x7f, sizeof bytes);
        pickupImage = GetSmartImageServices().createImage(target, ilPixel(ilUInt8, channels, bytes));
    } else if (pickupImage && stamp && !needsPickup) {
        pickupImage = ilImageRef();
    }
    if (separableRenderer && isWetStyle(blendStyle)) {
        const int w = separableRenderer->TextureWidth();
        const int h = separableRenderer->TextureHeight();
        ilImage* reservoir = reservoirImage.get();
        // A reservoir large enough both ways is reused: after 128 x 128, a 64 x 32 texture keeps
        // it, while 200 x 50 replaces it with one of exactly that size.
        if (!reservoir || reservoir->getXsize() < w || reservoir->getYsize() < h)
            reservoirImage = new ilMBMemoryImg(ilSize(w, h, 1, 4), ilInt8, ilInterleaved);
        auto* memory = static_cast<ilMemoryImg*>(reservoirImage.get());
        // The whole buffer is cleared, at four bytes a pixel, even where it exceeds the texture,
        // so a reused reservoir carries nothing over from an earlier stroke.
        if (void* pixels = memory->getBuffer())
            std::memset(pixels, 0, static_cast<size_t>(memory->getXsize()) * memory->getYsize() * 4);
    }
}

}  // namespace paintcore
