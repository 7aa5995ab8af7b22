/*
 * Creates the dab renderers behind the abstract interface. Each gets the concrete Stamp through
 * dynamic_cast, which yields null when the view is some other type.
 */
#include "paintcore/stamps/stamp_renderer_factory.h"

#include "paintcore/stamps/feedback_stamp_impl.h"
#include "paintcore/stamps/stamp_image_cache.h"

namespace paintcore {

StampImpl* StampRendererFactory::CreatePlain(StampView* stamp, SoftPaintOps* ops)
{
    return new ILStampImpl(dynamic_cast<Stamp*>(stamp), ops);
}

SeparableStampImpl* StampRendererFactory::CreateSeparable(StampView* stamp, SoftPaintOps* ops)
{
    return new SepILStampImpl(dynamic_cast<Stamp*>(stamp), ops);
}

StampImpl* StampRendererFactory::CreateFeedback(StampView* stamp, SoftPaintOps* ops, DabCallback callback)
{
    return new FeedbackStampImpl(dynamic_cast<Stamp*>(stamp), ops, callback);
}

void StampRendererFactory::ClearImageCache() { ClearStampImageCache(); }

void InstallStampRenderers()
{
    // Static because its address stays registered after the return; a repeated call registers the
    // same object.
    static StampRendererFactory factory;
    SetStampRenderers(&factory);
}

}  // namespace paintcore
