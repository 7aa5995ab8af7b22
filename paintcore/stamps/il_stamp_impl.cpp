#include "paintcore/stamps/il_stamp_impl.h"

#include "paintcore/ops/whole_floor.h"
#include "paintcore/stamps/stamp_image_cache.h"
#include "paintcore/stamps/stamp_tables.h"

#include <cmath>

namespace paintcore {

ILStampImpl::ILStampImpl(Stamp* s, SoftPaintOps* o) : ops(o) { BindStamp(s); }

ILStampImpl::ILStampImpl(Stamp* s) { BindStamp(s); }

ILStampImpl::~ILStampImpl()
{
    if (stamp)
        stamp->RemoveObserver(this);
    delete privateEntry;
}

bool ILStampImpl::BindStamp(Stamp* s)
{
    if (s && s == stamp)
        return true;
    lastEntry = nullptr;
    if (stamp)
        stamp->RemoveObserver(this);
    stamp = s;
    delete privateEntry;
    privateEntry = nullptr;
    if (s) {
        s->AddObserver(this);
        if (s->GetFlags() == 2)
            privateEntry = new StampImageEntry(*s, 0, 0);
    }
    return stamp != nullptr;
}

int ILStampImpl::Prepare()
{
    if (ops)
        ops->get_scale(scaleX, scaleY);
    unscaled = scaleX == 1.0f && scaleY == 1.0f;
    return 0;
}

ILStampImg* ILStampImpl::GetStampImage(float x, float y, DabPlacement& where)
{
    if (!stamp)
        return nullptr;
    const float fx0 = WholeFloor(x), fy0 = WholeFloor(y);
    const int ix = static_cast<int>(fx0), iy = static_cast<int>(fy0);
    const float fx = x - fx0, fy = y - fy0;
    StampImageEntry* entry = privateEntry;
    if (entry) {
        entry->SetSubPixel(fx, fy);
    } else {
        // The key leaves the sub-pixel fraction out: a stroke's dabs find one
        // entry again and again until the stamp changes.
        StampImageCache& cache = GetStampImageCache();
        entry = cache.Revisit(lastEntry, lastRemovals, *stamp);
        if (!entry) {
            entry = cache.Lookup(*stamp, fx, fy);
            lastEntry = entry;
            lastRemovals = cache.Removals();
        }
    }
    ILStampImg* image = entry->GetImage();
    where.width = image->getXsize();
    where.height = image->getYsize();
    where.x = ix - (where.width >> 1);
    where.y = iy - (where.height >> 1);
    return image;
}

void ILStampImpl::ScaleReportedBox(const DabPlacement& drawn, ilTile& changed) const
{
    changed.x = static_cast<int32_t>(std::floor(static_cast<float>(drawn.x) * scaleX));
    changed.y = static_cast<int32_t>(std::floor(static_cast<float>(drawn.y) * scaleY));
    changed.nx = static_cast<int32_t>(std::ceil(static_cast<float>(drawn.width) * scaleX));
    changed.ny = static_cast<int32_t>(std::ceil(static_cast<float>(drawn.height) * scaleY));
}

int ILStampImpl::DrawStamp(float x, float y, ilTile& changed)
{
    if (!stamp || !ops)
        return -1;
    DabPlacement where;
    ilImage* image = GetStampImage(x, y, where);
    const int status = ops->rect_copy_whole(where.x, where.y, where.width, where.height, image);
    if (status != 0)
        return status;
    ReportBox(where, changed);
    return 0;
}

void ILStampImpl::Update(Observable* observable)
{
    if (observable != stamp || !stamp)
        return;
    // The cache keys an image by the opacity's level, not the opacity: a
    // change within the level would find the same entry again. A stroke's
    // pressure moves the opacity on at nearly every dab.
    if (!keepThroughOpacity || stamp->GetChangeCode() != kStampOpacityChanged || !lastEntry ||
        OpacityLevelOf(stamp->GetOpacity()) != lastEntry->GetKey().level)
        lastEntry = nullptr;
    if (privateEntry) {
        Stamp& copy = *privateEntry->GetStamp();
        switch (stamp->GetChangeCode()) {
        case kStampSizeChanged:
            copy.SetSize(stamp->GetRadius());
            break;
        case kStampProfileChanged:
            copy.SetProfile(stamp->GetProfile());
            break;
        case kStampPaintSourceChanged:
            copy.SetPaintSource(stamp->GetPaintSource());
            break;
        case kStampTextureChanged:
            copy.SetTexture(stamp->GetTexture());
            break;
        case kStampOpacityChanged:
            copy.SetOpacityRange(stamp->GetOpacity(),
                                 stamp->GetRangeActive() ? stamp->GetPendingOpacity() : stamp->GetOpacity(),
                                 stamp->GetRangeActive());
            break;
        case kStampAspectChanged:
            copy.SetAspect(stamp->GetAspect());
            break;
        case kStampRotationChanged:
            copy.SetRotation(stamp->GetRotation());
            break;
        case kStampMatrixChanged:
            copy.SetMatrix(stamp->GetMatrix());
            break;
        case kStampOffsetChanged: {
            int32_t ox = 0, oy = 0;
            stamp->GetOffset(ox, oy);
            copy.SetOffset(ox, oy);
            break;
        }
        case kStampEverythingChanged:
            copy.CopyFrom(*stamp);
            break;
        default:
            break;
        }
    }
    const bool readsLayer = stamp->GetFlags() == 2;
    if (readsLayer && !privateEntry) {
        privateEntry = new StampImageEntry(*stamp, 0, 0);
    } else if (!readsLayer && privateEntry) {
        delete privateEntry;
        privateEntry = nullptr;
    }
}

void ILStampImpl::Detach(Observable* observable)
{
    if (observable == stamp) {
        stamp = nullptr;
        lastEntry = nullptr;
    }
}

}  // namespace paintcore
