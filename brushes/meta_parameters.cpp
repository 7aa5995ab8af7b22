/*
 * Turns the few values a user sets on a brush, such as size, opacity or flow, into the paint and
 * stroke fields that drawing uses. The entry point at the end picks a helper by media type. Most
 * helpers look up a row of a size curve, some scale it with a row of a second curve, and all write
 * their results into the same parameter object. Inputs are the meta values, the media type and,
 * for the smudge family, the command id; none of these is assigned here, so a repeated call
 * computes the same fields again instead of scaling them twice.
 */
#include "brushes/meta_parameters.h"

#include "brushes/brush_curves.h"
#include "brushes/brush_preset_parameters.h"
#include "paintcore/ops/soft_paint_ops.h"

using kyString::IString;

namespace {

float metaValue(kyBrushPresetParameters& parameters, const char16_t* name)
{
    return parameters.metaParameters[IString(name)].value;
}

// The "size" value selects the row. Column 0 is not read by any caller; columns 1 to 7 hold the
// radii, opacities, squish, angle and spacing in the order applyWholeRow uses them.
BrushCurveRow8 sizeRow(kyBrushPresetParameters& parameters, BrushSizeCurveId curve)
{
    return lookupBrushCurve(brushSizeCurve(curve), metaValue(parameters, u"size"));
}

void setRadiiAndOpacities(kyBrushPaintParameters& paint, const BrushCurveRow8& r)
{
    paint.minRadius = r[1];
    paint.maxRadius = r[2];
    paint.minOpacity = r[3];
    paint.maxOpacity = r[4];
}

// Radii and opacities of the size row, squish, angle and spacing.
void applyWholeRow(kyBrushPresetParameters& parameters, const BrushCurveRow8& r)
{
    setRadiiAndOpacities(parameters.paint, r);
    parameters.paint.squish = r[5];
    parameters.paint.angle = r[6];
    parameters.stroke.spacingBias = r[7];
}

// Size row with its opacities and spacing scaled by a factor curve's row.
void applyScaledRow(kyBrushPresetParameters& parameters, const BrushCurveRow8& r, const BrushCurveRow4& c)
{
    // Squish and angle are not written, so they keep the values the preset already had. The
    // opacities have separate factors: a row maximum of 0.8 with c[2] at 0.5 gives 0.4.
    parameters.paint.minRadius = r[1];
    parameters.paint.maxRadius = r[2];
    parameters.paint.minOpacity = r[3] * c[1];
    parameters.paint.maxOpacity = r[4] * c[2];
    parameters.stroke.spacingBias = r[7] * c[3];
}

// The curve and the value that indexes it are chosen separately: the eraser feeds its flow into
// the curve that the brush type indexes with opacity.
void applyScaledType(kyBrushPresetParameters& parameters, BrushSizeCurveId size, BrushFactorCurveId factor,
                     const char16_t* factorName)
{
    BrushCurveRow8 r = sizeRow(parameters, size);
    BrushCurveRow4 c = lookupBrushCurve(brushFactorCurve(factor), metaValue(parameters, factorName));
    applyScaledRow(parameters, r, c);
}

void applyAirbrushType(kyBrushPresetParameters& parameters)
{
    BrushCurveRow8 r = sizeRow(parameters, BrushSizeCurveId::Airbrush);
    float flow = metaValue(parameters, u"flow");
    kyBrushPaintParameters& paint = parameters.paint;
    paint.minRadius = r[1];
    paint.maxRadius = r[2];
    paint.minOpacity = r[3];
    // Flow scales the maximum opacity and leaves the minimum as the row gives it. A row value of
    // 0.1 with flow 0.5 gives 0.7; with flow 0.003 it gives 0.0042, which the floor raises to
    // 0.005.
    paint.maxOpacity = r[4] * flow * 14;
    // A flow near zero would leave a brush that paints nothing.
    if (paint.maxOpacity < 0.005f)
        paint.maxOpacity = 0.005f;
    parameters.stroke.spacingBias = r[7];
}

// Marker and chisel tip: the row up to squish, the slant as the angle.
void applySlantedType(kyBrushPresetParameters& parameters, BrushSizeCurveId curve)
{
    BrushCurveRow8 r = sizeRow(parameters, curve);
    float slant = metaValue(parameters, u"slant");
    setRadiiAndOpacities(parameters.paint, r);
    parameters.paint.squish = r[5];
    parameters.stroke.spacingBias = r[7];
    // The row's own angle in column 6 is ignored for these types.
    parameters.paint.angle = slant;
}

void applySmearType(kyBrushPresetParameters& parameters)
{
    BrushCurveRow8 r = sizeRow(parameters, BrushSizeCurveId::Smear);
    BrushCurveRow4 c =
        lookupBrushCurve(brushFactorCurve(BrushFactorCurveId::SmearAmount), metaValue(parameters, u"smear_amount"));
    parameters.paint.minRadius = r[1];
    parameters.paint.maxRadius = r[2];
    // Unlike applyScaledRow, the opacities come straight from the smear curve and the size row's
    // opacities are unused. Spacing is still the product of both rows.
    parameters.paint.minOpacity = c[1];
    parameters.paint.maxOpacity = c[2];
    parameters.stroke.spacingBias = r[7] * c[3];
}

void applyFeltPenType(kyBrushPresetParameters& parameters)
{
    BrushCurveRow8 r = sizeRow(parameters, BrushSizeCurveId::Felt);
    float hardness = metaValue(parameters, u"hardness");
    BrushCurveRow4 c = lookupBrushCurve(brushFactorCurve(BrushFactorCurveId::FeltHardness), hardness);
    applyScaledRow(parameters, r, c);
    // Must follow applyScaledRow, which sets the maximum radius to r[2]. Hardness pulls it towards
    // the minimum: with radii 2 and 10, hardness 0 gives 10, 0.25 gives 8 and 1 gives 2, a line of
    // constant width.
    parameters.paint.maxRadius = r[1] + (r[2] - r[1]) * (1 - hardness);
}

// Blur and sharpen carry their strength in the angle field (and the
// sharpness in squish); the paint core reads them so for these types.
void applyFilterType(kyBrushPresetParameters& parameters, bool sharpen)
{
    parameters.paint.angle = metaValue(parameters, u"strength");
    if (sharpen)
        parameters.paint.squish = metaValue(parameters, u"sharpness");
    // Takes just radii and opacities from the row. Using applyWholeRow here would overwrite the
    // strength and sharpness stored above with the row's angle and squish. Spacing stays as the
    // preset had it.
    setRadiiAndOpacities(parameters.paint, sizeRow(parameters, BrushSizeCurveId::Brush));
}

void applyNibType(kyBrushPresetParameters& parameters, BrushSizeCurveId curve, bool slanted)
{
    BrushCurveRow8 r = sizeRow(parameters, curve);
    setRadiiAndOpacities(parameters.paint, r);
    parameters.paint.squish = r[5];
    parameters.stroke.spacingBias = r[7];
    parameters.paint.wetness = metaValue(parameters, u"wetness");
    // Nibs without a slant keep the angle already in the preset; the row's angle is not used for
    // either kind.
    if (slanted)
        parameters.paint.angle = metaValue(parameters, u"slant");
}

void applySmudgeType(kyBrushPresetParameters& parameters, int style)
{
    float size = metaValue(parameters, u"size");
    float strength = metaValue(parameters, u"smudge_strength");
    float blending = metaValue(parameters, u"smudge_blending");
    kyBrushPaintParameters& paint = parameters.paint;
    paint.maxRadius = size;
    // No curve is involved: the maximum is the size itself and the minimum a share of it, so size
    // 20 with a ratio of 0.5 gives 10. The ratio is looked up by command id, so the id must be set
    // before this runs, and the same meta values under another id may give another minimum.
    paint.minRadius = size * smudgeRadiusRatio(parameters.cmdId);
    paint.maxOpacity = blending;
    paint.minOpacity = blending * smudgeOpacityRatio(parameters.cmdId);
    parameters.stroke.stampBlendStyle = style;
    // Marker blending and smear are switched off explicitly, so settings left from earlier
    // parameters cannot combine with the blend style.
    parameters.stroke.useMarkerBlend = false;
    paint.smear = false;
    paint.strength = strength;
    // Blending is used twice, as the maximum opacity above and as a field of its own, so the two
    // agree after each call.
    paint.blending = blending;
}

}  // namespace

// Works in place and overwrites the derived fields, so a direct edit to, say, the maximum radius
// is lost at the next call for a type handled here. Call it after changing a meta value.
void applyMetaParameters(kyBrushPresetParameters& parameters)
{
    switch (parameters.mediaType) {
    case PencilMedia:
        applyWholeRow(parameters, sizeRow(parameters, BrushSizeCurveId::Pencil));
        break;
    case PenMedia:
        applyScaledType(parameters, BrushSizeCurveId::Pen, BrushFactorCurveId::PenOpacity, u"opacity");
        break;
    case BrushMedia:
        applyScaledType(parameters, BrushSizeCurveId::Brush, BrushFactorCurveId::BrushOpacity, u"opacity");
        break;
    case AirbrushMedia:
    // The soft eraser shares the airbrush curve, including the lower limit on maximum opacity.
    case SoftEraserMedia:
        applyAirbrushType(parameters);
        break;
    case MarkerMedia:
        applySlantedType(parameters, BrushSizeCurveId::Marker);
        break;
    case SmearMedia:
        applySmearType(parameters);
        break;
    case EraserMedia:
        applyScaledType(parameters, BrushSizeCurveId::Brush, BrushFactorCurveId::BrushOpacity, u"flow");
        break;
    case ChiselTipMedia:
        applySlantedType(parameters, BrushSizeCurveId::Chisel);
        break;
    case FeltPenMedia:
        applyFeltPenType(parameters);
        break;
    case BlurMedia:
        applyFilterType(parameters, false);
        break;
    case SharpenMedia:
        applyFilterType(parameters, true);
        break;
    case MarloOvalMedia:
        applyNibType(parameters, BrushSizeCurveId::NibOval, false);
        break;
    case MarloSquareFineMedia:
        applyNibType(parameters, BrushSizeCurveId::NibSquareFine, false);
        break;
    case MarloSquareMediumMedia:
        // The medium square and wide nibs are the two that read "slant".
        applyNibType(parameters, BrushSizeCurveId::NibSquareMedium, true);
        break;
    case MarloWideMedia:
        applyNibType(parameters, BrushSizeCurveId::NibWide, true);
        break;
    case MarloPenlineMedia:
        applyNibType(parameters, BrushSizeCurveId::NibPenline, false);
        break;
    case MarloInkpointMedia:
        applyNibType(parameters, BrushSizeCurveId::NibInkpoint, false);
        break;
    case SmudgeMedia:
        // The three smudge-like types differ here just in the blend style they pass.
        applySmudgeType(parameters, paintcore::SmudgeStyle);
        break;
    case SyntheticPaintMedia:
        applySmudgeType(parameters, paintcore::AcrylicStyle);
        break;
    case ClearmixMedia:
        applySmudgeType(parameters, paintcore::ColourlessBlenderStyle);
        break;
    // Types without a case, custom brushes among them, keep their paint and stroke values
    // unchanged.
    default:
        break;
    }
}
