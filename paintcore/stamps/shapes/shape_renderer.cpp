/*
 * Drives the drawing of a shape: a dirty mask is rebuilt by the derived renderer, clipped if the
 * shape asks, and handed to ApplyMask. CompositeThroughMask does the pixel work for derived
 * classes, scaling a copy of the source by the coverage and laying the result over the target.
 * Failures travel back as nonzero statuses, and the first one ends the render. Creation and
 * destruction also keep the shared live count.
 */
#include "paintcore/stamps/shapes/shape_renderer.h"

#include "paintcore/host/paint_core_host.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_tile_config.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/blend_factor.h"
#include "paintcore/stamps/colour_conversions.h"
#include "paintcore/stamps/shapes/shape.h"
#include "paintcore/stamps/shapes/shape_image_parms.h"

#include <cstdio>
#include <vector>

namespace paintcore {
namespace {

// The host's diagnostic mode that reports renderer life.
constexpr int kRendererLifeDiagnostics = 8110;

int liveRenderers = 0;

bool ReportsRendererLife() { return PaintCoreHostCallbacks::current().debugSwitch() == kRendererLifeDiagnostics; }

void CountCreated()
{
    ++liveRenderers;
    if (ReportsRendererLife())
        std::printf("Creating shape Renderer - count = %d\n", liveRenderers);
}

// A coverage image read as four equal channels, so that it scales every
// channel of a colour image.
const ilTileConfig* CoverageInFourChannels()
{
    // Each of the four channels names channel 0 of the coverage, so a coverage byte of 128 is read
    // as 128, 128, 128, 128.
    static const int32_t channels[4] = {0, 0, 0, 0};
    static const ilTileConfig config(ilUInt8, ilInterleaved, 4, channels);
    return &config;
}

// A smart image reports bounds that can start anywhere, while other images are taken to start at
// 0, 0. The compositing relies on this position to place the result.
ilTile BoundsOf(ilImage* image)
{
    ilSmartImage* smart = ilSmartImage::isSmartImage(image);
    return smart ? smart->getBounds() : ilTile(0, 0, 0, image->getXsize(), image->getYsize(), 1);
}

}  // namespace

ShapeRenderer::ShapeRenderer() { CountCreated(); }

ShapeRenderer::ShapeRenderer(const ShapeRenderer& other) : maskDirty(other.maskDirty), mask(other.mask)
{
    CountCreated();
}

ShapeRenderer::~ShapeRenderer()
{
    // Drops this renderer's reference to the mask before the count goes down and is reported.
    mask = nullptr;
    --liveRenderers;
    if (ReportsRendererLife())
        std::printf("Destroying shape Renderer - count = %d\n", liveRenderers);
}

int ShapeRenderer::RenderMask(Shape*) { return 0; }

int ShapeRenderer::ApplyMask(PaintOps*, Shape*) { return 0; }

void ShapeRenderer::SetMask(ilImage* image)
{
    if (image)
        mask = image;
}

int ShapeRenderer::LiveCount() { return liveRenderers; }

int ShapeRenderer::Render(PaintOps* ops, Shape* shape)
{
    if (!ops || !shape)
        return 0;
    if (ReportsRendererLife())
        std::printf("Rendering Shape %p -- MaskDirty=%d\n", static_cast<void*>(this), int(maskDirty));
    // This function never clears the flag; that is left to the RenderMask override. With a clean
    // mask both the rebuild and the clipping are skipped, so a new clip box takes effect only once
    // the mask is marked dirty.
    if (maskDirty) {
        if (const int status = RenderMask(shape))
            return status;
        ShapeImageParms* parms = shape->GetData();
        if (parms && parms->IsClipToBox())
            if (const int status = ClipMaskToBox(parms->GetClipBox()))
                return status;
    }
    return ApplyMask(ops, shape);
}

// Works by filling the whole bounds with 0 except the part shared with the box. For bounds of 100
// by 100 at 0, 0 and a box of 50 by 50 at 20, 20, those 50 by 50 pixels keep their coverage. A
// mask that is not a smart image is left unclipped and counts as success.
int ShapeRenderer::ClipMaskToBox(const ilTile& box)
{
    ilSmartImage* smart = ilSmartImage::isSmartImage(mask.get());
    if (!smart)
        return 0;
    smart->shrinkWrap(false);
    const ilTile bounds = smart->getBounds();
    const ilTile keep = ilTile::intersect(bounds, box);
    const uint8_t zero = 0;
    if (const int status = smart->fillTile(bounds, &zero, nullptr, &keep))
        return status;
    // Repeated because the fill has just emptied the area outside the box, and later steps take
    // their size and position from the bounds.
    smart->shrinkWrap(false);
    return 0;
}

int ShapeRenderer::CompositeThroughMask(ilImage* coverage, ilImage* source, PaintOps* ops)
{
    if (!coverage || !source || !ops)
        return 0;
    const ilTile at = BoundsOf(coverage);
    if (at.empty())
        return 0;
    const int channels = source->getCsize();
    ilMBMemoryImg* work = new ilMBMemoryImg(ilSize(at.nx, at.ny, 1, channels), ilUInt8, ilInterleaved);
    ilImageRef held(work);
    if (!work->getBuffer())
        return ilNoMemory;
    // The source is read from its own 0, 0, so its top left pixel lands on the corner of the
    // coverage's bounds, not on the layer's origin. Working on a copy leaves the source image
    // unaltered.
    if (const int status = work->copyTile(0, 0, 0, at.nx, at.ny, 1, source, 0, 0, 0, nullptr, 1))
        return status;
    {
        // Both write byte pictures: they fail only for want of pages.
        PaintOps masking(work, true);
        // Zero drops the coverage's own colour and SrcAlpha scales what is already in the copy: a
        // channel of 200 under coverage 128 becomes about 100. In a four-channel source alpha is
        // scaled along with the colours, which the One, OneMinusSrcAlpha blend below needs.
        masking.set_blend_factors(Zero, SrcAlpha);
        if (masking.rect_copy(0, 0, at.nx, at.ny, coverage, at.x, at.y,
                              channels == 4 ? CoverageInFourChannels() : nullptr, 1.0f, 1.0f) != 0)
            return ilNoMemory;
    }
    ilImage* target = ops->get_target();
    // A one-channel target gets a grey version of a four-channel picture. The conversion is
    // complete before the assignment lets go of the coloured copy.
    if (target && target->getCsize() == 1 && channels == 4 && !(held = ToGrey(work)))
        return ilNoMemory;
    ops->set_blend_factors(One, OneMinusSrcAlpha);
    const int status = ops->rect_copy(at.x, at.y, at.nx, at.ny, held.get(), 0, 0, nullptr, 1.0f, 1.0f);
    // The factors are set to One, Zero whether or not the copy worked; the caller's earlier
    // factors are not brought back.
    ops->set_blend_factors(One, Zero);
    return status != 0 ? int(ilNoMemory) : 0;
}

ilImageRef ShapeRenderer::ToGrey(ilImage* image)
{
    const int width = image->getXsize();
    const int height = image->getYsize();
    auto* made = new ilMBMemoryImg(ilSize(width, height, 1, 1), ilUInt8, ilInterleaved);
    ilImageRef grey(made);
    if (!made->getBuffer())
        return ilImageRef();
    uint32_t fillWord = 0;
    const ilPixel& fill = image->getFillValue();
    // Channel 0 goes into the lowest byte: a fill of 10, 20, 30, 40 packs to 0x281E140A. Channels
    // the fill lacks stay 0.
    for (int c = 0; c < 4 && c < fill.getCount(); ++c)
        fillWord |= uint32_t(fill.getData()[c]) << (8 * c);
    uint8_t fillGrey = 0;
    PixelsToGrey(&fillWord, &fillGrey, 1);
    grey->setFillValue(ilPixel(ilUInt8, 1, &fillGrey));
    // One row is converted at a time, so the buffers grow with the width only. A negative width
    // gives empty buffers.
    std::vector<uint32_t> row(size_t(width > 0 ? width : 0));
    std::vector<uint8_t> out(row.size());
    for (int y = 0; y < height; ++y) {
        if (image->readTile(0, y, 0, width, 1, 1, row.data(), 0, y, 0, width, 1, 1) != 0)
            return ilImageRef();
        PixelsToGrey(row.data(), out.data(), width);
        if (grey->writeTile(0, y, 0, width, 1, 1, out.data(), 0, y, 0, width, 1, 1) != 0)
            return ilImageRef();
    }
    return grey;
}

}  // namespace paintcore
