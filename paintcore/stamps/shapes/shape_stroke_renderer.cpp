/*
 * Paints a stroke mask by running brush dabs along the points of each spline, then draws the
 * stroke image through it. The brush becomes one stamp shared by all splines, while every spline
 * gets a Stroke of its own, so no dabs join the end of one to the start of the next. ApplyMask
 * relies on the smart image that RenderMask puts in place, and GetBounds works from the path
 * alone, without needing a mask.
 */
#include "paintcore/stamps/shapes/shape_stroke_renderer.h"

#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/ops/blend_factor.h"
#include "paintcore/stamps/flt_interpolate_2d.h"
#include "paintcore/stamps/profile_factory.h"
#include "paintcore/stamps/shapes/shape.h"
#include "paintcore/stamps/shapes/shape_geometry.h"
#include "paintcore/stamps/shapes/shape_image_parms.h"
#include "paintcore/stamps/shapes/shape_timing.h"
#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stamp_stroke_impl.h"
#include "paintcore/stamps/stroke.h"
#include "paintcore/stamps/stroke_jitter.h"

#include <cstdio>

namespace paintcore {
namespace {

// A white dab of the stroke brush, its size, shape and profile.
Stamp* MakeStrokeStamp(const ShapeImageParms& parms)
{
    // Returned with one reference held, which the caller must give up with Unref.
    auto* stamp = new Stamp();
    stamp->Ref();
    const float radius = parms.GetStrokeRadius();
    stamp->SetOpacity(parms.GetStrokeOpacity());
    stamp->SetSize(radius);
    stamp->SetAspect(parms.GetStrokeAspect());
    stamp->SetRotation(parms.GetStrokeRotation());
    stamp->SetColor(1, 1, 1, 1);
    // The radius goes into the profile as well as the stamp, so both have to be made again when
    // the brush size changes. Without a built-in profile for the index, the stamp keeps the one it
    // had.
    GenericFunction* profile = MakeBuiltinProfile(parms.StrokeBrush().profile.index, radius);
    if (profile)
        stamp->SetProfile(profile);
    return stamp;
}

// One spline's points as one stroke; the dab values come from the stamp.
void StrokeAlong(const std::vector<float>& points, PaintOps* ops, Stamp* stamp, float spacingScale)
{
    Stroke stroke;
    SetStampJitter(0, 0, 0, 0, 0);
    auto* interpolator = new FltInterpolate2D(true);
    interpolator->Ref();
    {
        // The inner block makes the renderer go away before the interpolator it was given is
        // released.
        StampStrokeImpl renderer(&stroke, ops, stamp, interpolator, spacingScale);
        stroke.MarkStart();
        ops->begin_batch();
        // The test on i + 1 keeps the pair read inside the array: 6 floats give 3 points, and a
        // stray seventh would be dropped.
        for (size_t i = 0; i + 1 < points.size(); i += 2)
            stroke.AddPoint(points[i], points[i + 1], 0, 0, 0, 0);
        stroke.MarkEnd();
        // Runs after MarkEnd, so the dabs are laid with the whole spline known, and inside the
        // batch that gathers them.
        renderer.Process();
        ops->end_batch();
    }
    interpolator->Unref();
}

}  // namespace

int ShapeStrokeRenderer::RenderMask(Shape* shape)
{
    // Without a stroke path the mask and its dirty flag stay as they are, so a path supplied later
    // is still rendered.
    if (!maskDirty || !shape || !shape->GetStrokePath())
        return 0;
    const uint8_t clear = 0;
    // A new image instead of a wiped one, because a copied renderer shares the old mask and must
    // not see it change. With the stroke off, this empty image is the finished mask.
    SetMask(new ilSmartImage(ilPixel(ilUInt8, 1, &clear)));
    ShapeImageParms* parms = shape->GetData();
    if (parms && parms->IsStrokeOn()) {
        Stamp* stamp = MakeStrokeStamp(*parms);
        auto* ops = new PaintOps(mask.get(), true);
        ops->Ref();
        ops->set_stamp(nullptr, nullptr);
        ops->set_stamp(stamp, nullptr);
        ops->clear_dirty_box();
        // Each dab goes over those before it: a mask value of 0.5 under a dab of alpha 0.5 keeps
        // 0.25, and the dab adds its own share.
        ops->set_blend_factors(One, OneMinusSrcAlpha);
        ops->push_unscaled(true);
        // With no clip box wanted, the area starts at -4096 and is 8192 wide and high, so it
        // covers -4096 to 4095 on both axes.
        if (PaintOps* impl = ops->get_impl())
            impl->set_clip_box(parms->IsClipToBox() ? parms->GetClipBox()
                                                    : ilTile(-kFreeClipReach, -kFreeClipReach, 0, 2 * kFreeClipReach,
                                                             2 * kFreeClipReach, 1));
        ShapeTiming rendering;
        int pointCount = 0;
        const std::vector<void*> splines = GetCurveSplines(shape->GetStrokePath());
        for (void* spline : splines) {
            const std::vector<float> points = GetSplinePoints(spline);
            pointCount += int(points.size() / 2);
            if (!points.empty())
                StrokeAlong(points, ops, stamp, parms->GetStrokeSpacingScale());
        }
        ops->push_unscaled(false);
        ops->Unref();
        stamp->Unref();
        // Done once the paint operations are released and before anyone reads the bounds, which
        // ApplyMask uses to size the stroke image.
        ilSmartImage::isSmartImage(mask.get())->shrinkWrap(false);
        if (ShapeTiming::Wanted())
            std::printf("SID: Rendering Stroke mask Performance -- Pts = %d, NumSplines = %d time: %f\n", pointCount,
                        int(splines.size()), rendering.Total());
    }
    maskDirty = 0;
    return 0;
}

int ShapeStrokeRenderer::ApplyMask(PaintOps* ops, Shape* shape)
{
    ilSmartImage* smart = ilSmartImage::isSmartImage(mask.get());
    if (!smart || !shape || !shape->GetData())
        return 0;
    ShapeTiming applying;
    const ilTile bounds = smart->getBounds();
    // The stroke image is requested at exactly the size of the mask's bounds, matching the area
    // that the compositing copies from it.
    const int status = CompositeThroughMask(smart, shape->GetData()->GetStrokeImage(bounds.nx, bounds.ny), ops);
    if (ShapeTiming::Wanted()) {
        const double seconds = applying.Total();
        std::printf("SID: Applying stroke performance -- rect = %d * %d, Cycles/Pixel: %f, time: %f\n", bounds.nx,
                    bounds.ny, ShapeTiming::CyclesPerPixel(seconds, bounds.nx, bounds.ny), seconds);
    }
    return status;
}

void ShapeStrokeRenderer::GetBounds(ilTile* out, Shape* shape)
{
    *out = ilTile();
    CurveBox box;
    if (!shape || !shape->GetData() || !GetCurveBox(shape->GetStrokePath(), &box))
        return;
    // With a radius of 4, r is 5. A path from 10 to 20 in x then starts at int(10 - 2 - 5) = 3 and
    // reaches int(20 + 4 + 10) = 34, a width of 32 with the last pixel counted. The stroke switch
    // and clip box play no part.
    const int r = int(shape->GetData()->GetStrokeRadius() + 1);
    const int x = int(box.minX - 2 - r);
    const int y = int(box.minY - 2 - r);
    *out = ilTile(x, y, 0, int(box.maxX + 4 + 2 * r) - x + 1, int(box.maxY + 4 + 2 * r) - y + 1, 1);
}

}  // namespace paintcore
