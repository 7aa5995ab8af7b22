#include "paintcore/layers/compose_layer_image.h"

#include "paintcore/layers/layer_images.h"
#include "paintcore/ops/blend_factor.h"

namespace paintcore {

namespace {

void MultiplyBy(PaintOps* ops, const ilTile& box, float value)
{
    const uint8_t a = FactorByte(value);
    const uint8_t pixel[4] = {a, a, a, a};
    ops->set_blend_factors(Zero, SrcAlpha);
    ops->fill_rect(box.x, box.y, box.nx, box.ny, pixel, nullptr);
}

}  // namespace

void ComposeLayerImage(const LayerComposeArgs& args)
{
    PaintOps* ops = args.ops;
    const ilTile box = args.box ? *args.box : ImageBox(args.source);
    ops->set_blend_factors(One, Zero);
    const ilTileConfig* channels = nullptr;
    float opacity = args.opacity;
    if (args.mask || args.stencil) {
        uint32_t packed = 0xFF00FFFFu;
        if (args.mask)
            args.tint.toPackedRGBA(&packed);
        else
            opacity = 0.5f;
        ops->fill_rect(box.x, box.y, box.nx, box.ny, &packed, nullptr);
        ops->set_blend_factors(Zero, SrcAlpha);
        channels = CoverageAsFourChannels();
    }
    ops->rect_copy(box.x, box.y, box.nx, box.ny, args.source, box.x, box.y, channels, 1.0f, 1.0f);
    if (opacity < kOpaqueFactor)
        MultiplyBy(ops, box, opacity);
    if (args.factor < kOpaqueFactor)
        MultiplyBy(ops, box, args.factor);
    if (args.coverage) {
        const ilTile part = ilTile::intersect(ImageBox(args.coverage), box);
        if (!part.empty()) {
            ops->set_blend_factors(Zero, SrcAlpha);
            ops->rect_copy(part.x, part.y, part.nx, part.ny, args.coverage, part.x, part.y, CoverageAsFourChannels(),
                           1.0f, 1.0f);
        }
    }
}

}  // namespace paintcore
