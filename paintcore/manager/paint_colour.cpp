/*
 * Takes over stroke parameters and paint colours between strokes and hands them to the current
 * stack and the shared stamp. The marker switches in the stored stroke parameters decide how a
 * later colour is toned, so set the parameters before the colour.
 */
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/stamps/colour_conversions.h"
#include "paintcore/stamps/stamp.h"

namespace paintcore {

namespace {

// Markers with scaled saturation paint a little paler than the chosen colour.
constexpr float kMarkerSaturation = 0.85f;

}  // namespace

void PaintManager::SetStrokeParms(const StrokeParms& parms)
{
    if (strokeActive)
        return;
    if (currentStack)
        currentStack->SetStampBlendStyle(parms.markerBlend ? 1 : parms.stampBlendStyle);
    strokeParms = parms;
    UpdateSimpleStampFlag();
}

void PaintManager::SetPaintColor(const kyColorRGBA& color, bool force)
{
    if (strokeActive)
        return;
    kyColorRGBA stored = color;
    float r = color.r, g = color.g, b = color.b;
    if (strokeParms.markerBlend && strokeParms.scaleSaturation) {
        Color3f hsv;
        RgbToHsv(Color3f(r, g, b), hsv);
        // Pure red (1, 0, 0) has saturation 1 and comes out as about (1, 0.15, 0.15).
        hsv.c1 *= kMarkerSaturation;
        Color3f rgb(r, g, b);
        HsvToRgb(hsv, rgb);
        r = rgb.c0;
        g = rgb.c1;
        b = rgb.c2;
        if (force) {
            stored.set(r, g, b, color.a);
            stored.snap();
        }
    }
    if (!force && color == paintParms.color)
        return;
    // The stamp gets colour multiplied by alpha: (1, 0.5, 0) at alpha 0.5 arrives as (0.5, 0.25,
    // 0), or as (0, 0.25, 0.5) with channelOrderFlag set.
    const float a = color.a;
    if (channelOrderFlag)
        stamp->SetColor(b * a, g * a, r * a, a);
    else
        stamp->SetColor(r * a, g * a, b * a, a);
    paintParms.color = stored;
}

}  // namespace paintcore
