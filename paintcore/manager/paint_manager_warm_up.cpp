#include "paintcore/manager/paint_manager.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_pixel.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/paint_ops.h"
#include "paintcore/stamps/smooth_interpolate_2d.h"
#include "paintcore/stamps/stamp_stroke_impl.h"
#include "paintcore/stamps/stroke.h"

namespace paintcore {

// A short stroke into a scratch image, so that the stamp renderer builds its
// lazily made tables now and not in the middle of the user's first stroke.
void PaintManager::DrawWarmUpStroke()
{
    const uint8_t zeros[4] = {0, 0, 0, 0};
    ilImageRef scratch(new ilSmartImage(ilPixel(ilUInt8, 4, zeros)));
    ResourceRef<PaintOps> ops(new PaintOps(scratch.get(), true));
    ops->set_blend_factors(1, 7);

    Stroke stroke;
    stroke.ignoreRadius = stroke.ignoreOpacity = stroke.ignoreAspect = stroke.ignoreRotation = false;
    auto* interpolator = new SmoothInterpolate2D(0.9f, 0.921f, 6);
    interpolator->Ref();
    auto* renderer = new StampStrokeImpl(&stroke, ops.get(), stamp, interpolator, 1.0);

    // The renderer is deleted before the stroke's last sample reaches it,
    // so the stroke it began is ended here: a stroke depth left raised
    // would take every later compose for one in the middle of a stroke and
    // keep shared pages from ever being compacted.
    const int depthBefore = PaintOps::stroke_depth();
    ops->push_unscaled(true);
    renderer->Process();
    stroke.MarkStart();
    ops->begin_batch();
    const float samples[3][3] = {{5.0f, 5.0f, 2.0f}, {10.0f, 20.0f, 5.0f}, {15.0f, 15.0f, 3.0f}};
    for (const auto& sample : samples) {
        stroke.AddPoint(sample[0], sample[1], sample[2], 1.0f, 1.0f, 0.0f);
        renderer->Process();
    }
    delete renderer;
    interpolator->Unref();
    stroke.MarkEnd();
    ops->end_batch();
    if (PaintOps::stroke_depth() > depthBefore)
        ops->end_stroke();
    ops->push_unscaled(false);
    ops->set_blend_factors(1, 0);

    interactiveMode = 0;
    interactionGuard = 0;
}

}  // namespace paintcore
