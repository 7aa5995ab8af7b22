#include "brushes/apply/brush_application.h"

#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_parms.h"
#include "paintcore/ops/paint_parms.h"

using paintcore::PaintManager;

namespace {

int g_currentBrushCommand = 0;

// The fixed records leave every field they do not name at its default.
kyBrushPresetParameters fixedRecord(int profile, float minRadius, float maxRadius, float minOpacity, float maxOpacity,
                                    float paintOpacity, bool eraser, int mediaType)
{
    return kyBrushPresetParameters(1.0f, 0.0f, 0.0f, false, false, false, profile, minRadius, maxRadius, minOpacity,
                                   maxOpacity, 1.0f, 0.0f, paintOpacity, false, eraser, mediaType, 0);
}

bool hasOwnWetness(int mediaType) { return (mediaType >= 14 && mediaType <= 19) || mediaType == CustomMedia; }

}  // namespace

int currentBrushCommand() { return g_currentBrushCommand; }

int setCurrentBrushCommand(int id)
{
    const int old = g_currentBrushCommand;
    g_currentBrushCommand = id;
    return old;
}

const kyBrushPresetParameters& defaultPenPreset()
{
    static const kyBrushPresetParameters pen =
        fixedRecord(AirbrushProfile, 1.4f, 1.4f, 0.35f, 0.4f, 1.0f, false, PenMedia);
    return pen;
}

const kyBrushPresetParameters& defaultEraserPreset()
{
    static const kyBrushPresetParameters eraser =
        fixedRecord(RegularSolidProfile, 8.0f, 8.0f, 0.9f, 0.9f, 0.0f, true, EraserMedia);
    return eraser;
}

void fillStrokeSettingsFromBrush(const kyBrushPresetParameters& preset, paintcore::PaintParms& paint,
                                 paintcore::StrokeParms& stroke)
{
    paint.minRadius = preset.paint.minRadius;
    paint.maxRadius = preset.paint.maxRadius;
    paint.minOpacity = preset.paint.minOpacity;
    paint.maxOpacity = preset.paint.maxOpacity;
    paint.smear = preset.paint.smear;
    paint.profile.index = preset.stroke.profile;

    stroke.spacing = preset.stroke.spacingBias;
    stroke.spacingNoise = preset.stroke.spacingNoise;
    stroke.rotationJitter = preset.stroke.rotationJitter;
    stroke.jitterC = preset.stroke.opacityJitter;
    stroke.jitterE = preset.stroke.colorJitterH;
    stroke.jitterF = preset.stroke.colorJitterS;
    stroke.jitterG = preset.stroke.colorJitterL;
    stroke.jitterD = preset.stroke.radiusJitter;
    stroke.maxRadius = preset.paint.maxRadius;
    stroke.maxOpacity = preset.paint.maxOpacity;
    stroke.interpolator = paintcore::StrokeParms::kSmoothed;
    stroke.markerBlend = preset.stroke.useMarkerBlend;
    stroke.timerStroke = preset.stroke.useStrokeTimer;
    stroke.rotateToStroke = preset.stroke.rotateToStroke;
    stroke.scaleSaturation = preset.stroke.scaleSaturation || preset.mediaType == MarkerMedia;
    stroke.stampBlendStyle = preset.stroke.stampBlendStyle;

    // Wet paint: a timed stroke dries its paint a little.
    stroke.timerIntervalMs = preset.stroke.useStrokeTimer ? 10 : 0;
    paint.blendParamA = preset.stroke.useStrokeTimer ? 0.6f : 1.0f;
    if (hasOwnWetness(preset.mediaType))
        paint.blendParamA = preset.paint.wetness;
    const int style = preset.stroke.stampBlendStyle;
    if (style == 2 || style == 3 || style == 4 || preset.mediaType == CustomMedia) {
        paint.blendParamB = preset.paint.strength;
        paint.blendParamC = preset.paint.blending;
    }
    paint.SetStampImage(nullptr);
    paint.SetSecondImage(nullptr);
}

void applyBrushPreset(const kyBrushPresetParameters& preset)
{
    PaintManager& manager = PaintManager::Instance();
    if (manager.IsStrokeActive())
        return;
    manager.ClearStampImageCache();
    paintcore::PaintParms paint = *manager.GetPaintParms();
    paintcore::StrokeParms stroke = *manager.GetStrokeParms();
    fillStrokeSettingsFromBrush(preset, paint, stroke);
    if (preset.mediaType == BlurMedia) {
        manager.SetBlurRadius(preset.paint.angle);
        manager.SetBlurMode(true, true);
    } else if (preset.mediaType == SharpenMedia) {
        manager.SetSharpenRadius(preset.paint.angle);
        manager.SetSharpenAmount(preset.paint.squish);
        manager.SetSharpenMode(true, true);
    } else {
        manager.SetBlurMode(false, true);
        manager.SetSharpenMode(false, true);
    }
    manager.SetStrokeParms(stroke);
    manager.SetPaintParms(paint, true);
}
