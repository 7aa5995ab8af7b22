/*
 * Translates blend types into factor pairs and forwards the drawing to its own PaintOps, which
 * alone holds the current factors.
 */
#include "paintcore/ops/image_blender.h"

#include "paintcore/ops/blend_factor.h"

namespace paintcore {

namespace {

// Indexed by BlendType, so the order must follow the enum.
const BlendFactorPair kPairs[] = {
    {One, Zero}, {One, OneMinusSrcAlpha}, {OneMinusDstAlpha, One}, {Zero, SrcAlpha}, {Zero, OneMinusSrcAlpha},
};
constexpr int kTypeCount = sizeof kPairs / sizeof kPairs[0];

}  // namespace

// The reference taken here is the one the destructor gives back.
ImageBlender::ImageBlender(ilImage* target) : ops(new PaintOps(target, true)) { ops->Ref(); }

ImageBlender::~ImageBlender()
{
    UnrefResource(ops);
    ops = nullptr;
}

void ImageBlender::SetBlendType(int type)
{
    const BlendFactorPair pair = (type >= 0 && type < kTypeCount) ? kPairs[type] : kPairs[Copy];
    ops->set_blend_factors(pair.src, pair.dst);
}

// Reads the factors back from ops, since they can also be changed through GetOps. This is not a
// pure query: a pair that matches no row is replaced by Copy, which affects later drawing.
int ImageBlender::GetBlendType()
{
    int source = -1, destination = -1;
    ops->get_blend_factors(source, destination);
    for (int type = 0; type < kTypeCount; ++type)
        if (kPairs[type].src == source && kPairs[type].dst == destination)
            return type;
    SetBlendType(Copy);
    return Copy;
}

int ImageBlender::Blend(int x, int y, int w, int h, ilImage* source, int sx, int sy, const ilTileConfig* config)
{
    return ops->rect_copy(x, y, w, h, source, sx, sy, config, 1.0f, 1.0f);
}

int ImageBlender::FillRect(int x, int y, int w, int h, const void* pixel)
{
    return ops->fill_rect(x, y, w, h, pixel, nullptr);
}

ilImage* ImageBlender::GetTarget() { return ops->get_target(); }

}  // namespace paintcore
