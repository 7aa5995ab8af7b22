/*
 * Carries new brush settings into the stamp and the current stack's paint ops, skipping much of
 * the work when values are unchanged and the caller does not force it. The settings applied last
 * stay in paintParms as the baseline for comparison, so they are replaced only after the
 * comparisons are done. Both public entries leave the settings alone while a stroke is active.
 */
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_values.h"
#include "paintcore/stamps/image_paint_obj.h"
#include "paintcore/stamps/profile_factory.h"
#include "paintcore/stamps/stamp.h"

namespace paintcore {

void PaintManager::SetPaintParms(const PaintParms& parms, bool force)
{
    if (strokeActive)
        return;
    SetPaintColor(parms.color, force);
    PaintOps* ops = currentStack ? currentStack->GetCurrentPaintOps() : nullptr;
    if (ops && (force || (strokeParms.markerBlend && parms.blendParamA != paintParms.blendParamA)))
        ops->set_blend_param_a(parms.blendParamA);
    if (ops && (force || MixesWithLayer(strokeParms.stampBlendStyle))) {
        ops->set_blend_param_b(parms.blendParamB);
        ops->set_blend_param_c(parms.blendParamC);
    }
    if (force || profileOverride || !parms.profile.Equals(paintParms.profile) ||
        parms.minRadius != paintParms.minRadius || parms.maxRadius != paintParms.maxRadius) {
        if (profileOverride) {
            stamp->SetProfile(profileOverride.get());
        } else {
            // The factory gets the mean radius, so 2 and 10 give 6; hence a radius change alone
            // also rebuilds the profile. A null result keeps the stamp's earlier one.
            ResourceRef<GenericFunction> profile(
                MakeProfileFromSelector(parms.profile, 0.5f * (parms.minRadius + parms.maxRadius)));
            if (profile)
                stamp->SetProfile(profile.get());
        }
    }
    auto* texture = dynamic_cast<ImagePaintObj*>(parms.GetStampImage());
    if ((force || parms.GetStampImage() != paintParms.GetStampImage()) && stamp->GetTexture() != texture) {
        stamp->SetTexture(texture);
        if (ops) {
            // The ops release the stamp before its feedback setting changes and take it back
            // afterwards.
            ops->set_stamp(nullptr, nullptr);
            if (texture)
                ops->set_stamp_feedback(NeedsStampFeedback(parms));
            ops->set_stamp(stamp, nullptr);
        }
    }
    paintParms = parms;
    UpdateSimpleStampFlag();
}

// Stroke settings go first because SetPaintParms reads strokeParms to decide which blend values to
// send. A result of 0 also covers a call ignored during a stroke.
int PaintManager::ApplyBrushParms(const StrokeParms& stroke, const PaintParms& paint)
{
    if (strokeActive)
        return 0;
    UpdateSimpleStampFlag();
    if (!currentStack)
        return -1;
    SetStrokeParms(stroke);
    SetPaintParms(paint, true);
    return 0;
}

// Plain round dabs of a large, soft brush can be drawn the quick way.
void PaintManager::UpdateSimpleStampFlag()
{
    simpleStampFlag = paintParms.maxRadius > 5.0f && paintParms.minOpacity < 0.2f && !paintParms.GetStampImage() &&
                      !paintParms.GetSecondImage() && !strokeParms.markerBlend && !paintParms.smear &&
                      !paintParms.flagA && !blurMode && !sharpenMode;
}

}  // namespace paintcore
