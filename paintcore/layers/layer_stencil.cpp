/*
 * Maintains a layer's one-channel stencil and works coverage or opacity permanently into the
 * colour pixels. A stencil value of 255 keeps a pixel as it is, so new and reset stencils start
 * full. The multiplying steps share one blend pair, Zero and SrcAlpha, which drops the source
 * colour and scales the destination by the source's alpha. Methods that return int give 0 for
 * success and stop at the first failing step, so state that depends on the pixels is updated only
 * after they are written.
 */
#include "paintcore/layers/layer.h"

#include "paintcore/layers/layer_images.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart_transform/kept_render_crew.h"
#include "paintcore/ops/blend_factor.h"

#include <cstdio>
#include <cstring>

namespace paintcore {

namespace {

// Multiplies `box` of the image by the byte `a` in every channel; the
// fill's status.
int ScaleBoxBy(ilImage* image, const ilTile& box, uint8_t a)
{
    PaintOps ops(image, true);
    // With a = 128, a channel holding 200 becomes about 200 * 128 / 255 = 100.
    ops.set_blend_factors(Zero, SrcAlpha);
    const uint8_t pixel[4] = {a, a, a, a};
    return PaintWriteStatus(ops.fill_rect(box.x, box.y, box.nx, box.ny, pixel, nullptr));
}

}  // namespace

// The flag matters only when pageGranular is false.
void Layer::ShrinkWrap(bool pageGranular, bool flag)
{
    // A preview moves its layer at every step, and the picture it drew at
    // the last one is read whole: the render's kept threads, awake between
    // steps, share the reads.
    const KeptRenderCrew crew;
    for (ilImage* image : {colorImage.get(), stencilImage.get()}) {
        ilSmartImage* smart = ilSmartImage::isSmartImage(image);
        if (!smart)
            continue;
        if (pageGranular)
            smart->compactPages(crew.get());
        else
            smart->shrinkWrap(flag, crew.get());
    }
}

namespace {

const uint8_t kFullStencil[4] = {255, 255, 255, 255};

ilPixel FullStencilPixel() { return ilPixel(ilUInt8, 1, kFullStencil); }

// Multiplies every channel of `box` of the colour picture by `coverage`.
int MultiplyByCoverage(ilImage* color, ilImage* coverage, const ilTile& box)
{
    PaintOps ops(color, true);
    ops.set_blend_factors(Zero, SrcAlpha);
    return PaintWriteStatus(
        ops.rect_copy(box.x, box.y, box.nx, box.ny, coverage, box.x, box.y, CoverageAsFourChannels(), 1.0f, 1.0f));
}

}  // namespace

void Layer::EnsureStencil()
{
    // A new stencil has no pages yet: making it cannot fail.
    if (!stencilImage)
        stencilImage = new ilSmartImage(FullStencilPixel());
}

int Layer::ResetStencil()
{
    if (!stencilImage) {
        EnsureStencil();
        return 0;
    }
    // The fill value covers the area outside the image's box, while pixels already stored inside
    // it keep their old coverage until the fillTile below, so both steps are needed.
    if (const int status = stencilImage->setFillValue(FullStencilPixel()))
        return status;
    const ilTile box = ImageBox(stencilImage.get());
    if (box.empty())
        return 0;
    return stencilImage->fillTile(box, kFullStencil);
}

int Layer::ClearStencil()
{
    if (const int status = ResetStencil())
        return status;
    const uint8_t none[4] = {0, 0, 0, 0};
    // Zeroes the square from -4096 up to 4096 on both axes; beyond it the coverage stays at the
    // full value the reset gave.
    return stencilImage->fillTile(ilTile(-4096, -4096, 0, 8192, 8192, 1), none);
}

void Layer::SetStencilImage(ilImage* image)
{
    if (image && image->getCsize() != 1) {
        EnsureStencil();
        return;
    }
    if (!image || !ilSmartImage::isSmartImage(image))
        std::printf("New Stencil must be smart!\n");
    stencilImage = image;
    EnsureStencil();
}

// The reset comes only after a successful multiply. Without it a second call would count the
// coverage twice, taking a half-covered pixel to a quarter; after a failure the stencil is still
// there to apply.
int Layer::ApplyStencil()
{
    const ilTile box = ImageBox(stencilImage.get());
    if (colorImage && !box.empty())
        if (const int status = MultiplyByCoverage(colorImage.get(), stencilImage.get(), box))
            return status;
    thumbnailStale = 1;
    return ResetStencil();
}

// Draws through the caller's ops and leaves their blend factors changed, so the caller must set
// its own before painting on. A null box means the layer's bounds.
int Layer::MultiplyByStencilComposite(const ilTile* box, PaintOps* ops)
{
    if (!stencilComposite)
        return 0;
    ilTile limit;
    if (box)
        limit = *box;
    else
        GetBounds(&limit, false);
    const ilTile part = ilTile::intersect(ImageBox(stencilComposite.get()), limit);
    if (part.empty())
        return 0;
    ops->set_blend_factors(Zero, SrcAlpha);
    return PaintWriteStatus(ops->rect_copy(part.x, part.y, part.nx, part.ny, stencilComposite.get(), part.x, part.y,
                                           CoverageAsFourChannels(), 1.0f, 1.0f));
}

int Layer::ApplyStencilComposite()
{
    ilTile own;
    GetBounds(&own, false);
    // A composite not made afresh is not the one the stencils above make now.
    if (const int status = UpdateStencilComposite(&own))
        return status;
    const ilTile box = ImageBox(stencilComposite.get());
    if (colorImage && !box.empty())
        if (const int status = MultiplyByCoverage(colorImage.get(), stencilComposite.get(), box))
            return status;
    thumbnailStale = 1;
    return 0;
}

// Empty here means an image without a box, not zero coverage; a layer without a stencil gives
// false.
bool Layer::IsStencilEmpty()
{
    if (!stencilImage)
        return false;
    const bool stencilEmpty = ImageBox(stencilImage.get()).empty();
    if (stencilComposite)
        return ImageBox(stencilComposite.get()).empty() && stencilEmpty;
    return stencilEmpty;
}

int Layer::InvertMask()
{
    if (!isMask || !colorImage)
        return 0;
    ShrinkWrap(false, false);
    const ilTile box = ImageBox(colorImage.get());
    if (!box.empty()) {
        PaintOps ops(colorImage.get(), true);
        // White times (1 - destination) plus nothing gives 255 - value, so 200 becomes 55.
        ops.set_blend_factors(OneMinusDstAlpha, Zero);
        const uint8_t white[4] = {255, 255, 255, 255};
        if (const int status = PaintWriteStatus(ops.fill_rect(box.x, box.y, box.nx, box.ny, white, nullptr)))
            return status;
    }
    if (ilSmartImage* smart = ilSmartImage::isSmartImage(colorImage.get()))
        smart->setValidBox(box, false);
    // The area outside the box shows the fill value, so it has to be inverted as well or only the
    // painted part of the mask would flip.
    ilPixel fill = colorImage->getFillValue();
    fill.getData()[0] = uint8_t(255 - fill.getData()[0]);
    if (const int status = colorImage->setFillValue(fill))
        return status;
    thumbnailStale = 1;
    ShrinkWrap(false, false);
    return 0;
}

bool Layer::IsMaskFilled()
{
    if (!isMask || !colorImage)
        return false;
    const uint8_t full = 255;
    // Looks at the fill value alone: painted pixels do not affect the answer.
    return colorImage->getFillValue() == ilPixel(ilUInt8, 1, &full);
}

// An opacity of 0.5 scales the pixels by int(127.5) = 127 out of 255. The member returns to 1 only
// once the pixels carry the opacity, so it is not applied twice; from 0.998 up the pixels are left
// alone.
int Layer::BakeOpacity()
{
    if (colorImage && opacity < 0.998f) {
        const ilTile box = ImageBox(colorImage.get());
        if (!box.empty())
            if (const int status = ScaleBoxBy(colorImage.get(), box, uint8_t(int(opacity * 255.0f))))
                return status;
    }
    thumbnailStale = 1;
    opacity = 1.0f;
    return 0;
}

bool Layer::PasteImage(ilImage* image)
{
    if (!image)
        return false;
    if (paintOps) {
        // This pair is source-over for colours already multiplied by their alpha.
        paintOps->set_blend_factors(One, OneMinusSrcAlpha);
        const ilTile box = ImageBox(image);
        paintOps->rect_copy(box.x, box.y, box.nx, box.ny, image, box.x, box.y, nullptr, 1.0f, 1.0f);
    }
    thumbnailStale = 1;
    return true;
}

}  // namespace paintcore
