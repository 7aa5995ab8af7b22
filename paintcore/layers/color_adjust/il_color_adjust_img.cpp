/*
 * Runs a colour adjustment over a picture and keeps track of when its pixels change. Apply lets a
 * kernel read the buffer and write to a separate image, then copies that back only if the kernel
 * reports a result. The tile overrides and Apply raise the change count, which is how a stored
 * analysis is found to be stale.
 */
#include "paintcore/layers/color_adjust/il_color_adjust_img.h"

#include "paintcore/layers/color_adjust/color_adjust_kernels.h"
#include "paintcore/layers/color_adjust/color_analysis_cache.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/paint_ops.h"
#include "paintcore/ops/resource.h"

namespace paintcore {
namespace {

uint64_t nextIdentity = 1;

}  // namespace

const ilClassInfo ilColorAdjustImg::classInfo = {"ilColorAdjustImg", &ilMBMemoryImg::classInfo};

ilColorAdjustImg::ilColorAdjustImg(const ilSize& size)
    : ilMBMemoryImg(size, ilUInt8, ilInterleaved), identity(nextIdentity++)
{}

int ilColorAdjustImg::writeTileBoxes(const ilTile& box, const void* buffer, const ilTile& bufferBox,
                                     const ilTileConfig* config)
{
    MarkChanged();
    return ilMBMemoryImg::writeTileBoxes(box, buffer, bufferBox, config);
}

int ilColorAdjustImg::copyTileBoxes(const ilTile& box, ilImage* other, const ilTile& otherBox,
                                    const ilTileConfig* config, int intoThis)
{
    // The copy can run either way; only one into this image alters its pixels.
    if (intoThis)
        MarkChanged();
    return ilMBMemoryImg::copyTileBoxes(box, other, otherBox, config, intoThis);
}

int ilColorAdjustImg::fillTileBoxes(const ilTile& box, const void* data, const ilTileConfig* config,
                                    const ilTile* keepBox)
{
    MarkChanged();
    return ilMBMemoryImg::fillTileBoxes(box, data, config, keepBox);
}

void ilColorAdjustImg::Apply(const ColorAdjustParm* parm, ColorAnalysisCache** holder)
{
    // The buffer is read below as one 32-bit word per pixel, which fits only four one-byte
    // channels.
    if (!parm || getCsize() != 4)
        return;
    const int width = getWidth();
    const int height = getHeight();
    const uint32_t clear = 0;
    ilImageRef result(new ilSmartImage(ilPixel(ilUInt8, 4, &clear)));
    auto* smart = static_cast<ilSmartImage*>(result.get());
    smart->setValidBox(ilTile(0, 0, 0, width, height, 1), false);
    const ColorAdjustJob job{static_cast<const uint32_t*>(getBuffer()), width, height, &smart->pageDirectory()};

    // Brightness/contrast and colour balance keep the analysis in the holder.
    ColorAnalysisCache* ownSlot = nullptr;
    // Without a holder the analysis lives in ownSlot and is freed before returning. With one,
    // ownSlot stays null and its release does nothing.
    ColorAnalysisCache** slot = holder ? holder : &ownSlot;
    ColorAnalysisCache* cache = nullptr;
    if (parm->mode == kAdjustBrightnessContrast || parm->mode == kAdjustColorBalance)
        cache = AcquireColorAnalysis(slot, *this);

    bool produced = false;
    switch (parm->mode) {
    case kAdjustBrightnessContrast:
        produced = AdjustBrightnessContrast(job, *parm);
        break;
    case kAdjustColorBalance:
        produced = AdjustColorBalance(job, *parm, *cache);
        break;
    case kAdjustHueSaturationLightness:
        produced = AdjustHueSaturationLightness(job, *parm);
        break;
    case kAdjustInvert:
        produced = InvertColors(job);
        break;
    default:
        break;
    }
    // This gives back only the reference taken above; the slot still has its own.
    if (cache)
        cache->Unref();
    ReleaseColorAnalysis(&ownSlot);

    if (produced) {
        ResourceRef<PaintOps> ops(new PaintOps(this, true));
        ops->set_blend_factors(1, 0);
        ops->rect_copy(0, 0, width, height, result.get(), 0, 0, nullptr, 1.0f, 1.0f);
        // The analysis left in the holder describes the pixels before this change, so the next
        // call that needs one builds it anew. When nothing was produced, the count stands and the
        // analysis still fits.
        MarkChanged();
    }
}

}  // namespace paintcore
