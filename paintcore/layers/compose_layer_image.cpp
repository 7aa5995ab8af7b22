/*
 * Builds the picture with one replacing write, then multiply passes that scale what is already
 * there. A mask or stencil starts as a flat colour that its coverage cuts; other layers are copied
 * straight in. The first failing write ends the work, and the blend factors stay as the last pass
 * set them.
 */
#include "paintcore/layers/compose_layer_image.h"

#include "paintcore/layers/layer_images.h"
#include "paintcore/ops/blend_factor.h"

namespace paintcore {

namespace {

int MultiplyBy(PaintOps* ops, const ilTile& box, float value)
{
    const uint8_t a = FactorByte(value);
    const uint8_t pixel[4] = {a, a, a, a};
    // Zero drops the fill's own colour and SrcAlpha scales the target by its alpha: 0.5 becomes
    // byte 128, so a target value of 200 ends near 100.
    ops->set_blend_factors(Zero, SrcAlpha);
    return PaintWriteStatus(ops->fill_rect(box.x, box.y, box.nx, box.ny, pixel, nullptr));
}

}  // namespace

int ComposeLayerImage(const LayerComposeArgs& args)
{
    PaintOps* ops = args.ops;
    const ilTile box = args.box ? *args.box : ImageBox(args.source);
    ops->set_blend_factors(One, Zero);
    const ilTileConfig* channels = nullptr;
    float opacity = args.opacity;
    // A mask wins when both flags are set; a stencil alone ignores args.opacity and shows at 0.5.
    if (args.mask || args.stencil) {
        uint32_t packed = 0xFF00FFFFu;
        if (args.mask)
            args.tint.toPackedRGBA(&packed);
        else
            opacity = 0.5f;
        if (const int status = PaintWriteStatus(ops->fill_rect(box.x, box.y, box.nx, box.ny, &packed, nullptr)))
            return status;
        ops->set_blend_factors(Zero, SrcAlpha);
        channels = CoverageAsFourChannels();
    }
    if (const int status = PaintWriteStatus(
            ops->rect_copy(box.x, box.y, box.nx, box.ny, args.source, box.x, box.y, channels, 1.0f, 1.0f)))
        return status;
    if (opacity < kOpaqueFactor)
        if (const int status = MultiplyBy(ops, box, opacity))
            return status;
    if (args.factor < kOpaqueFactor)
        if (const int status = MultiplyBy(ops, box, args.factor))
            return status;
    if (!args.coverage)
        return 0;
    // Only the overlap is multiplied: the part of the box outside the coverage image keeps its
    // pixels.
    const ilTile part = ilTile::intersect(ImageBox(args.coverage), box);
    if (part.empty())
        return 0;
    ops->set_blend_factors(Zero, SrcAlpha);
    return PaintWriteStatus(ops->rect_copy(part.x, part.y, part.nx, part.ny, args.coverage, part.x, part.y,
                                           CoverageAsFourChannels(), 1.0f, 1.0f));
}

}  // namespace paintcore
