#include "paintcore/stamps/sep_il_stamp_impl.h"

#include "paintcore/memory/image/il_const_img.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/memory/image/il_memory_img.h"
#include "paintcore/ops/round_half_away.h"
#include "paintcore/ops/stroke_run.h"
#include "paintcore/ops/whole_floor.h"
#include "paintcore/stamps/dab_generators.h"
#include "paintcore/stamps/stamp_image_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace paintcore {

namespace {

bool isWetOrMarker(SoftPaintOps* ops)
{
    return ops &&
           (ops->is_marker_blend() || ops->is_smudge_blend() || ops->is_acrylic_blend() || ops->is_blender_blend());
}

ilImageRef newMemoryImage(int w, int h, int channels)
{
    return ilImageRef(new ilMBMemoryImg(ilSize(w, h, 1, channels), ilUInt8, ilInterleaved));
}

}  // namespace

float QuantisedPaintAngle(float degrees) { return static_cast<float>(RoundHalfAway(degrees / 3.0f) * 3); }

SepILStampImpl::SepILStampImpl(Stamp* s, SoftPaintOps* o) : ILStampImpl(nullptr, o) { BindMaster(s); }

SepILStampImpl::~SepILStampImpl()
{
    if (master)
        master->RemoveObserver(this);
    BindStamp(nullptr);
    if (ownStamp)
        ownStamp->Unref();
    if (maskSource)
        maskSource->Unref();
}

bool SepILStampImpl::BindMaster(Stamp* s)
{
    if (s && s == master)
        return HasStamp() != 0;
    if (master)
        master->RemoveObserver(this);
    BindStamp(nullptr);
    if (ownStamp)
        ownStamp->Unref();
    ownStamp = nullptr;
    master = s;
    if (s) {
        s->AddObserver(this);
        MakeMaskSource();
        PreparePaintImages(-1);
        ownStamp = new Stamp(*s);
        ownStamp->Ref();
        ownStamp->SetPaintSource(maskSource);
        ownStamp->SetFlags(0);
        BindStamp(ownStamp);
    }
    return HasStamp() != 0;
}

bool SepILStampImpl::MakeMaskSource()
{
    ilImage* paint = master ? master->GetPaintImage() : nullptr;
    if (maskSource && (!paint || paint->getDataType() != maskType || isWetOrMarker(ops))) {
        maskSource->Unref();
        maskSource = nullptr;
    }
    if (maskSource)
        return false;
    maskType = paint ? paint->getDataType() : ilUInt8;
    double largest = 255.0;
    if (paint && maskType != ilUInt8) {
        largest = paint->getMaxValue(0);
        for (int c = 1; c < paint->getCsize(); ++c)
            largest = std::max(largest, paint->getMaxValue(c));
    }
    ilPixel full(maskType, 1);
    full.setChannel(largest, 0);
    maskSource = new ImagePaintObj(new ilConstImg(full));
    maskSource->Ref();
    return true;
}

void SepILStampImpl::PreparePaintImages(int size)
{
    // The solid image may be made anew, perhaps where the last one was.
    dabSource = SmallDabSource{};
    run = RoadRun{};
    if (!master)
        return;
    ilImage* paint = master->GetPaintImage();
    const int paintMode = master->GetFlags();
    if (paintMode == 2) {
        stampFlatColour = 0;
        solidImage = ilImageRef();
        if (!paint) {
            workImage = ilImageRef();
        } else if (workImage && workImage->getCsize() != paint->getCsize()) {
            workImage = ilImageRef();
        }
        paintImage = paint;
        paintStatus = 0;
        return;
    }
    if (paintMode != 0)
        return;
    workImage = ilImageRef();
    const int side = size == -1 ? 2 * static_cast<int>(std::ceil(master->GetMaxRadius())) + 2 : size + 2;
    if (paint && paint->getXsize() == 1 && paint->getYsize() == 1) {
        const int channels = paint->getCsize();
        if (size != -1 || !solidImage || solidImage->getXsize() != side || solidImage->getYsize() != side ||
            solidImage->getCsize() != channels)
            solidImage = newMemoryImage(side, side, channels);
        uint8_t colour[16] = {};
        paintStatus = paint->readTileBox(0, 0, 0, 1, 1, 1, colour);
        if (paintStatus == 0)
            paintStatus = solidImage->fillTile(0, 0, 0, side, side, 1, colour);
        solidPixels = static_cast<ilMemoryImg*>(solidImage.get())->getBuffer();
        paintImage = solidImage;
        stampFlatColour = 1;
        return;
    }
    stampFlatColour = 0;
    solidImage = ilImageRef();
    paintImage = paint;
    paintStatus = 0;
}

void SepILStampImpl::GrowWorkImage(int w, int h)
{
    ilImage* paint = paintImage.get();
    ilImage* work = workImage.get();
    if (work && work->getCsize() == paint->getCsize() && work->getXsize() >= w && work->getYsize() >= h)
        return;
    const int keepW = work ? std::max(w, work->getXsize()) : w;
    const int keepH = work ? std::max(h, work->getYsize()) : h;
    workImage = newMemoryImage(keepW, keepH, paint->getCsize());
}

const uint8_t* SepILStampImpl::ShiftMask(ILStampImg* mask, int w, int h, float x, float y)
{
    const int fx = static_cast<int>((x - WholeFloor(x)) * 255.0f);
    const int fy = static_cast<int>((y - WholeFloor(y)) * 255.0f);
    // The channel count is known only once the mask has been generated; the
    // last channel carries the coverage. 8-bit masks are read in place.
    const uint8_t* generated = mask->GeneratedPixels();
    const uint8_t* pixels = generated;
    if (!pixels) {
        maskPixels.resize(static_cast<size_t>(w) * h * kLargestDabChannels);
        mask->readTileBox(0, 0, 0, w, h, 1, maskPixels.data());
        pixels = maskPixels.data();
    }
    shiftedWidth = w + 1;
    shiftedHeight = h + 1;
    shiftedStride = ShiftedRowBytes(w);
    shiftedCoverage = shiftedMasks.Shift(pixels, w, h, mask->getCsize(), fx, fy);
    return generated;
}

ilImage* SepILStampImpl::ShiftedMaskImage()
{
    if (!shiftedMask || shiftedMask->getXsize() != shiftedWidth || shiftedMask->getYsize() != shiftedHeight)
        shiftedMask = newMemoryImage(shiftedWidth, shiftedHeight, 1);
    auto* out = static_cast<uint8_t*>(static_cast<ilMemoryImg*>(shiftedMask.get())->getBuffer());
    for (int j = 0; j < shiftedHeight; ++j)
        std::memcpy(out + static_cast<size_t>(j) * shiftedWidth,
                    shiftedCoverage + static_cast<size_t>(j) * shiftedStride, static_cast<size_t>(shiftedWidth));
    return shiftedMask.get();
}

int SepILStampImpl::PreparePaintForDab(const DabPlacement& where, int w, int h)
{
    ilImage* paint = paintImage.get();
    GrowWorkImage(w, h);
    ilImage* work = workImage.get();
    if (master->GetFlags() == 2) {
        int32_t ox = 0, oy = 0;
        master->GetOffset(ox, oy);
        return work->copyRegion(0, 0, 0, w, h, 1, paint, where.x + ox, where.y + oy, 0, nullptr, 1);
    }
    const float radius = master->GetRadius();
    const float sx = 2.0f * radius / static_cast<float>(paint->getXsize());
    const float sy = 2.0f * radius * master->GetAspect() / static_cast<float>(paint->getYsize());
    const float angle = QuantisedPaintAngle(master->GetRotation());
    auto* source = dynamic_cast<ilMBMemoryImg*>(paint);
    if ((sx == 1.0f && sy == 1.0f && angle == 0.0f) || !source) {
        return work->copyRegion(0, 0, 0, w, h, 1, paint, 0, 0, 0, nullptr, 1);
    }
    auto* target = static_cast<ilMBMemoryImg*>(work);
    const int stride = target->getXsize();
    if (angle != 0.0f)
        return DrawRotatedPaint(*source, *target, sx, sy, angle, 2.0f * radius, 2.0f * radius * master->GetAspect(), w,
                                h);
    if (w < 16 || h < 16) {
        const uint8_t zero[16] = {};
        if (const int status = target->fillTile(0, 0, 0, w, h, 1, zero))
            return status;
    }
    source->setDrawScale((static_cast<float>(w) - 0.499f) / static_cast<float>(source->getXsize()),
                         (static_cast<float>(h) - 0.499f) / static_cast<float>(source->getYsize()));
    return source->resampleTransformed(0, 0, static_cast<float>(source->getXsize()),
                                       static_cast<float>(source->getYsize()), target->getBuffer(), stride,
                                       target->getYsize());
}

int SepILStampImpl::DrawRotatedPaint(ilMBMemoryImg& paint, ilMBMemoryImg& work, float sx, float sy, float angle,
                                     float dabWidth, float dabHeight, int w, int h)
{
    // The paint scaled to the dab, then turned about the work image's origin
    // into a buffer as large as the turned dab, whose centre goes back into
    // the middle of the drawn box.
    paint.setDrawScale(sx, sy);
    int status = paint.resampleTransformed(0.0f, 0.0f, static_cast<float>(paint.getXsize()),
                                           static_cast<float>(paint.getYsize()), work.getBuffer(), work.getXsize(),
                                           work.getYsize());
    if (status != 0)
        return status;
    work.setDrawTransform(1.0f, 1.0f, angle, 0.0f, 0.0f);
    int bw = 0, bh = 0, bx = 0, by = 0;
    work.getTransformedBounds(0.0f, 0.0f, dabWidth, dabHeight, bw, bh, bx, by);
    if (bw > 0 && bh > 0) {
        std::vector<uint8_t>& turned = turnedPaint;
        turned.assign(static_cast<size_t>(bw + 1) * static_cast<size_t>(bh + 1) * 16, 0);
        status = work.resampleTransformed(0.0f, 0.0f, dabWidth, dabHeight, turned.data(), bw, bh);
        work.setDrawTransform(1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        const uint8_t zero[16] = {};
        if (status == 0)
            status = work.fillTile(0, 0, 0, w, h, 1, zero);
        if (status == 0)
            status = work.writeTile(static_cast<int>(static_cast<float>(w - bw) * 0.5f),
                                    static_cast<int>(static_cast<float>(h - bh) * 0.5f), 0, bw, bh, 1, turned.data(), 0,
                                    0, 0, bw, bh, 1);
    }
    work.setDrawTransform(1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    return status;
}

// Inline in both its callers, each with its own `next`.
[[gnu::always_inline]] inline bool SepILStampImpl::DrawRunDab(float x, float y, ilTile& changed, bool next)
{
    // The stroke's stamp image, found again as GetStampImage finds it. The
    // next dab of a run finds what the last found, and the cache's answer
    // (moved to the front again) the same.
    if (!next && (privateEntry || GetStampImageCache().Revisit(lastEntry, lastRemovals, *stamp) != run.entry ||
                  !run.image->PixelsCurrent() || master->GetFlags() == 2 || !solidImage ||
                  paintImage.get() != solidImage.get() || dabSource.image != solidImage.get()))
        return false;
    const float fx0 = WholeFloor(x), fy0 = WholeFloor(y);
    SmallDab dab;
    dab.x = static_cast<int>(fx0) - (run.width >> 1);
    dab.y = static_cast<int>(fy0) - (run.height >> 1);
    dab.width = run.width + 1;
    dab.height = run.height + 1;
    const int fx = static_cast<int>((x - fx0) * 255.0f);
    const int fy = static_cast<int>((y - fy0) * 255.0f);
    shiftedCoverage = shiftedMasks.ShiftKept(run.mask, run.width, run.height, run.channels, fx, fy);
    dab.coverage = shiftedCoverage;
    dab.coverageStride = shiftedStride;
    dab.source = &dabSource;
    // The road draws a plain source factor through the mask and leaves any
    // other as it is, which is what the full path asks of it.
    dab.throughMask = true;
    if ((next ? ops->composite_next_dab(dab) : ops->composite_small_dab(dab)) != 0)
        return false;
    ReportBox(DabPlacement{dab.x, dab.y, dab.width, dab.height}, changed);
    return true;
}

int SepILStampImpl::DrawStamp(float x, float y, ilTile& changed)
{
    if (!ownStamp || !ops || !paintImage)
        return -1;
    // A paint image that could not be laid whole draws no dab from it.
    if (paintStatus != 0)
        return paintStatus;
    if (run.entry && DrawRunDab(x, y, changed, false))
        return 0;
    return DrawFound(x, y, changed);
}

// Inline in both its callers: DrawNextStamps draws every dab of a run
// through it.
[[gnu::always_inline]] inline int SepILStampImpl::DrawFollowing(float x, float y, ilTile& changed)
{
    if (run.entry && DrawRunDab(x, y, changed, true))
        return 0;
    run = RoadRun{};
    return DrawStamp(x, y, changed);
}

int SepILStampImpl::DrawNextStamp(float x, float y, ilTile& changed) { return DrawFollowing(x, y, changed); }

int SepILStampImpl::DrawNextStamps(StrokeRun& strokeRun)
{
    return strokeRun.DrawEach([this](float x, float y, ilTile& changed) { return DrawFollowing(x, y, changed); });
}

int SepILStampImpl::DrawFound(float x, float y, ilTile& changed)
{
    run = RoadRun{};
    DabPlacement where;
    ILStampImg* stampImage = GetStampImage(x, y, where);
    ilImage* mask = stampImage;
    int W = where.width, H = where.height;
    // An image painted onto the dab is placed by its own resampling.
    const bool imagePaint = master->GetFlags() == 0 && !solidImage;
    const bool shifted = W < 128 && H < 128 && !imagePaint;
    const uint8_t* maskBytes = nullptr;
    if (shifted) {
        maskBytes = ShiftMask(stampImage, where.width, where.height, x, y);
        W += 1;
        H += 1;
    }
    if (solidImage && (solidImage->getXsize() < W || solidImage->getYsize() < H))
        PreparePaintImages(std::max(W, H));
    ilImage* source = paintImage.get();
    if (imagePaint || master->GetFlags() == 2) {
        // A dab painted from paint that could not all be read would paint
        // clear where it is missing: no dab is drawn.
        if (const int prepared = PreparePaintForDab(where, W, H))
            return prepared;
        source = workImage.get();
    }
    int sourceFactor = 0, destinationFactor = 0;
    ops->get_blend_factors(sourceFactor, destinationFactor);
    // A plain source factor draws through the mask's coverage as its alpha.
    const bool throughMask = sourceFactor == 1;
    int status = SoftPaintOps::kDabNotTaken;
    // A shifted mask over the flat colour: the small-dab road when the dab
    // lies on one page of the layer. The road draws a plain source factor
    // through the mask itself, so the factors are swapped only for the
    // general road.
    if (shifted && solidImage && source == solidImage.get()) {
        if (dabSource.image != source)
            dabSource.read(source, solidPixels, source->getXsize());
        SmallDab dab;
        dab.x = where.x;
        dab.y = where.y;
        dab.width = W;
        dab.height = H;
        dab.coverage = shiftedCoverage;
        dab.coverageStride = shiftedStride;
        dab.source = &dabSource;
        dab.throughMask = throughMask;
        status = ops->composite_small_dab(dab);
        // The next dabs of the stroke find this one's image, mask and
        // paint again while none of them changes.
        if (runs && status == 0 && maskBytes && !privateEntry && lastEntry && stampImage == lastEntry->GetImage() &&
            stampImage->PixelsCurrent())
            run = RoadRun{lastEntry, stampImage, where.width, where.height, maskBytes, stampImage->getCsize()};
    }
    if (status == SoftPaintOps::kDabNotTaken) {
        if (throughMask)
            ops->set_blend_factors(6, destinationFactor);
        if (shifted)
            mask = ShiftedMaskImage();
        ops->set_sample_image(mask);
        status = ops->rect_copy_whole(where.x, where.y, W, H, source);
        ops->set_sample_image(nullptr);
        if (throughMask)
            ops->set_blend_factors(sourceFactor, destinationFactor);
    }
    if (status == 0)
        ReportBox(DabPlacement{where.x, where.y, W, H}, changed);
    return status;
}

void SepILStampImpl::Update(Observable* observable)
{
    if (observable != master) {
        ILStampImpl::Update(observable);
        return;
    }
    switch (master->GetChangeCode()) {
    case kStampSizeChanged:
        ownStamp->SetSize(master->GetRadius());
        break;
    case kStampProfileChanged:
        ownStamp->SetProfile(master->GetProfile());
        break;
    case kStampPaintSourceChanged:
    case kStampPaintSource2Changed:
        if (MakeMaskSource())
            ownStamp->SetPaintSource(maskSource);
        PreparePaintImages(-1);
        break;
    case kStampFlagsChanged:
        PreparePaintImages(-1);
        break;
    case kStampOpacityChanged:
        ownStamp->SetOpacityRange(master->GetOpacity(),
                                  master->GetRangeActive() ? master->GetPendingOpacity() : master->GetOpacity(),
                                  master->GetRangeActive());
        break;
    case kStampAspectChanged:
        ownStamp->SetAspect(master->GetAspect());
        break;
    case kStampRotationChanged:
        ownStamp->SetRotation(master->GetRotation());
        break;
    case kStampMatrixChanged:
        ownStamp->SetMatrix(master->GetMatrix());
        break;
    case kStampEverythingChanged:
        MakeMaskSource();
        PreparePaintImages(-1);
        ownStamp->CopyFrom(*master);
        ownStamp->SetPaintSource(maskSource);
        ownStamp->SetFlags(0);
        break;
    default:
        break;
    }
}

void SepILStampImpl::Detach(Observable* observable)
{
    if (observable == master)
        master = nullptr;
    else
        ILStampImpl::Detach(observable);
}

void SepILStampImpl::SetTexture(ilImageRef image)
{
    if (!image || !paintImage)
        return;
    paintStatus =
        paintImage->copyRegion(0, 0, 0, image->getXsize(), image->getYsize(), 1, image.get(), 0, 0, 0, nullptr, 1);
}

void SepILStampImpl::GetTexture(ilImageRef& out)
{
    out = dynamic_cast<ilMBMemoryImg*>(paintImage.get()) ? paintImage : ilImageRef();
}

void SepILStampImpl::ResetTexture()
{
    if (!paintImage)
        return;
    std::vector<uint8_t> zero(static_cast<size_t>(paintImage->getCsize()) * 8, 0);
    paintStatus = paintImage->fillTile(0, 0, 0, paintImage->getXsize(), paintImage->getYsize(), 1, zero.data());
}

int SepILStampImpl::TextureWidth() { return paintImage ? paintImage->getXsize() : 0; }

int SepILStampImpl::TextureHeight() { return paintImage ? paintImage->getYsize() : 0; }

}  // namespace paintcore
