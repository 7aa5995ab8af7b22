/*
 * Draws a sample of the current brush into a paint stack set aside for previews, either as a
 * stroke or as one stamp of a chosen size. The paint core is shared with the canvas, so draw saves
 * its state, switches stacks, lays a background, pushes the brush's settings, paints and then puts
 * everything back. The constructor works out the sample paths once, and later strokes walk them.
 * The colour is read at the start of each draw into m_colour, which the background, settings and
 * flood fill steps then share. The background must come before the settings, because laying it can
 * change the paint core's parameters.
 */
#include "brush_editor/preview/brush_preview_renderer.h"

#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_values.h"
#include "paintcore/memory/image/il_tile.h"
#include "tools/brush/brush_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"

#include <algorithm>
#include <cmath>

using paintcore::PaintManager;
using paintcore::PaintParms;
using paintcore::PressureScaled;
using paintcore::StrokeParms;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCurrentLayer = -2;
constexpr int kCheckerSquare = 21;

bool isFloodFill(int mediaType) { return mediaType == FloodFillMedia || mediaType == FloodFillAllMedia; }

// Paint-core blend styles that paint no colour of their own.
bool isSmudgeStyle(int style) { return style == 2 || style == 4; }

const kyColorRGBA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const kyColorRGBA kBlack(0.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

// Falls back to opaque black when there is no tool manager or when the tool found under the brush
// id is not a ZnBrush; the cast gives null for a missing tool too.
kyColorRGBA currentPaintColour()
{
    if (!ZnSketchToolManager::exists())
        return kBlack;
    const auto* brush = dynamic_cast<const ZnBrush*>(ZnSketchToolManager::instance()->toolById(kBrushToolId));
    return brush ? brush->color : kBlack;
}

// Used for flood fill brushes, which make no stroke of their own: setColour loads it for the first
// lines of their picture.
const kyBrushPresetParameters& ZnBrushPreviewRenderer::previewPencil()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const kyBrushPresetParameters brush(1.25f, 0, 0, false, false, false, 0, 1.1f, 2.25f, 0.07f, 0.55f, 1, 0, 1,
                                               false, false, PencilMedia, 0);
    return brush;
}

// Lays the soft line that a sharpen brush is shown working on; drawSharpenPattern replaces its
// radii and opacities.
const kyBrushPresetParameters& ZnBrushPreviewRenderer::previewAirbrush()
{
    static const kyBrushPresetParameters brush(1, 0, 0, false, false, false, 0, 32, 32, 0.005f, 0.05f, 1, 0, 1, false,
                                               false, AirbrushMedia, 0);
    return brush;
}

// A base for the felt lines of the flood fill picture, where each group sets its own radii and
// opacities over these.
const kyBrushPresetParameters& ZnBrushPreviewRenderer::previewFeltPen()
{
    static const kyBrushPresetParameters brush(1, 0, 0, true, true, false, 0, 1.4f, 7, 0.55f, 1, 1, 0, 1, false, false,
                                               FeltPenMedia, 0);
    return brush;
}

// Row and column points hold the distance along the path, a sideways offset of one full sine wave
// 16 pixels high, and a pressure that rises from 0 to 1 at the middle and falls again. With width
// 200, point 50 is (50, 16, 0.71) and point 100 is (100, 0, 1). A width or height of zero or less
// leaves its path empty.
ZnBrushPreviewRenderer::ZnBrushPreviewRenderer(int width, int height, int stack)
    : m_stack(stack), m_width(width), m_height(height)
{
    // A negative size cast straight to size_t would ask for an enormous reservation, hence the
    // max.
    m_rowPath.reserve(std::size_t(std::max(width, 0)));
    for (int i = 0; i < width; ++i)
        m_rowPath.push_back(
            {float(i), float(16.0 * std::sin(2.0 * kPi * i / width)), float(std::sin(kPi * i / width))});
    m_columnPath.reserve(std::size_t(std::max(height, 0)));
    for (int j = 0; j < height; ++j)
        m_columnPath.push_back(
            {float(j), float(16.0 * std::sin(2.0 * kPi * j / height)), float(std::sin(kPi * j / height))});
    // Unlike the other two paths, these points hold absolute x and y: a circle of radius 20 about
    // the centre, one point per degree. In a 200 by 100 preview the first is (120, 50).
    m_circle.reserve(360);
    for (int k = 0; k < 360; ++k)
        m_circle.push_back({float(width / 2.0 + 20.0 * std::cos(k * kPi / 180.0)),
                            float(height / 2.0 + 20.0 * std::sin(k * kPi / 180.0)), 1.0f});
}

void ZnBrushPreviewRenderer::drawPreview() { draw(false, 1); }

void ZnBrushPreviewRenderer::drawTexture(int sizeIndex) { draw(true, sizeIndex); }

// Switches both options on the current stack, and does nothing when that is the preview's own.
void ZnBrushPreviewRenderer::setTracking(bool on)
{
    PaintManager& paint = PaintManager::Instance();
    const int current = paint.GetCurrentStackIndex();
    if (current == m_stack)
        return;
    paint.SetStackOptionA(current, on ? 1 : 0);
    paint.SetStackOptionB(current, on ? 1 : 0);
}

void ZnBrushPreviewRenderer::strokeSample(float x, float y, float radius, float opacity, float squish, float angle)
{
    PaintManager::Instance().StrokeTo(x, y, radius, opacity, squish, angle);
}

// The preview's layer is wiped by the erase road: the whole-layer clear
// keeps a copy of the layer to put back should it stop, so every page it
// touches is copied before it is cleared, and it shrinks the layer's bounds
// first; neither changes what the preview shows. An erase that stops tells
// the user itself.
void ZnBrushPreviewRenderer::clearLayer() { PaintManager::Instance().EraseCurrentLayer(m_stack); }

// The view is composed once, when the preview is done: the background's
// steps and the strokes would each compose it again. A flood fill may sample
// what is composed, so its picture is composed as it is drawn.
bool ZnBrushPreviewRenderer::composesOnce(int mediaType) const { return !isFloodFill(mediaType); }

// Every call needs a matching endStroke, which undoes the two steps in reverse order.
void ZnBrushPreviewRenderer::beginStroke()
{
    PaintManager& paint = PaintManager::Instance();
    paint.MarkStrokePending();
    paint.BeginStroke();
}

void ZnBrushPreviewRenderer::endStroke()
{
    PaintManager& paint = PaintManager::Instance();
    paint.EndStroke();
    paint.ClearStrokePending();
}

// The early return comes before any state is touched, so it has nothing to restore. Past it, each
// change to the paint core has its counterpart at the end, and a new exit in between would leave
// the canvas with the preview's stack and settings.
void ZnBrushPreviewRenderer::draw(bool textureView, int sizeIndex)
{
    PaintManager& paint = PaintManager::Instance();
    // A renderer whose stack could not be made, or whose slot went, draws
    // nothing rather than into whatever stack is current.
    if (paint.IsStrokeActive() || m_stack < 0 || !paint.IsStackSlotUsed(m_stack))
        return;

    // Taken as copies, not pointers, because the preview overwrites the live parameters.
    const PaintParms savedPaint = *paint.GetPaintParms();
    const StrokeParms savedStroke = *paint.GetStrokeParms();
    const int savedStack = paint.GetCurrentStackIndex();
    // The call hands back the earlier state, so undo that was already suspended stays so
    // afterwards.
    const bool undoWasSuspended = paint.SetUndoSuspended(true);
    // The blur and sharpen modes are off while the stacks change hands:
    // switching stacks with a mode on rebuilds the filtered copy of the
    // stack left and of the stack taken, and the canvas's copy stays good
    // while the preview draws elsewhere.
    const bool blurWasOn = paint.IsBlurModeOn();
    const bool sharpenWasOn = paint.IsSharpenModeOn();
    paint.SetBlurMode(false, false);
    paint.SetSharpenMode(false, false);
    paint.SetCurrentLayerStack(m_stack);

    // A local copy, so the opacity changes below do not reach the library's preset.
    kyBrushPresetParameters brush = ZnBrushLibrary::instance().brushForCommand(currentBrushCommand());
    PaintParms brushPaint;
    StrokeParms brushStroke;
    fillStrokeSettingsFromBrush(brush, brushPaint, brushStroke);
    m_colour = currentPaintColour();

    // Kept in a constant because the lock here and the unlock after the strokes must follow the
    // same decision.
    const bool composeOnce = composesOnce(brush.mediaType);
    if (composeOnce)
        paint.LockUpdates(m_stack);
    prepareBackground(brush, textureView);
    // The opacities are changed in brush rather than brushPaint because drawStrokes passes each
    // sample its opacity from brush.paint. With both ends at 1, pressure no longer varies it.
    if (!textureView && brush.stroke.stampBlendStyle == 4) {
        brushPaint.blendParamB = brushPaint.blendParamA;
        brush.paint.minOpacity = 1.0f;
        brush.paint.maxOpacity = 1.0f;
    }
    // Equal ends take pressure out of the size: index 2 gives radius 48, the same radius
    // drawTextureStamp passes with its samples.
    if (textureView) {
        brushPaint.minRadius = 24.0f * sizeIndex;
        brushPaint.maxRadius = 24.0f * sizeIndex;
    }
    // Must follow both the adjustments above, which it sends to the paint core, and
    // prepareBackground, whose sharpen pattern leaves airbrush settings there.
    setColour(brush, brushPaint, brushStroke);
    if (textureView)
        drawTextureStamp(brush, sizeIndex);
    else
        drawStrokes(brush);

    if (composeOnce)
        paint.UnlockUpdates(m_stack);
    // Marks the whole preview, since the background changes beyond the area the strokes cover.
    paint.AddDirtyRect(ilTile(0, 0, 0, m_width, m_height, 1), m_stack);
    paint.InvalidateCurrentStack(1, 1);
    // The preview's filtered copy goes with its mode: a later preview of
    // another brush must not paint from it.
    paint.SetBlurMode(false, true);
    paint.SetSharpenMode(false, true);
    // The canvas's stack comes back before its modes, so that no mode is on during the switch.
    paint.SetCurrentLayerStack(savedStack);
    paint.SetSharpenMode(sharpenWasOn, false);
    paint.SetBlurMode(blurWasOn, false);
    paint.SetStrokeParms(savedStroke);
    paint.SetPaintParms(savedPaint, true);
    paint.SetUndoSuspended(undoWasSuspended);
}

// Chooses what the brush is seen against: plain white for flood fills, a pattern to filter for
// blur and sharpen, and otherwise an empty layer or a checkerboard, depending on whether the brush
// lays colour.
void ZnBrushPreviewRenderer::prepareBackground(const kyBrushPresetParameters& brush, bool textureView)
{
    PaintManager& paint = PaintManager::Instance();
    const int type = brush.mediaType;
    if (isFloodFill(type)) {
        paint.SetBackgroundColor(&kWhite, m_stack, 1);
        clearLayer();
        return;
    }
    if (type == BlurMedia || type == SharpenMedia) {
        paint.SetBlurMode(false, false);
        paint.SetSharpenMode(false, false);
        paint.SetBackgroundColor(&kWhite, m_stack, 1);
        clearLayer();
        // The brush paints from a filtered copy of the background just laid.
        if (type == BlurMedia) {
            paint.FillCheckerboard(kCheckerSquare, m_stack);
            // Switched on after the pattern is drawn; any earlier and the filtered copy would lack
            // it.
            paint.SetBlurMode(true, true);
        } else {
            drawSharpenPattern();
            paint.SetSharpenMode(true, true);
        }
        return;
    }
    const float paintOpacity = brush.paint.paintOpacity;
    // Opaque white paint would vanish on a white background. The test is exact, so a colour with
    // one component at 0.99 still gets white.
    const bool onBlack = m_colour.r == 1.0f && m_colour.g == 1.0f && m_colour.b == 1.0f && m_colour.a == 1.0f &&
                         paintOpacity != 0.0f && !brush.stroke.useMarkerBlend;
    paint.SetBackgroundColor(onBlack ? &kBlack : &kWhite, m_stack, 1);
    const int style = brush.stroke.stampBlendStyle;
    // A brush that lays no colour shows by what it does to paint already there, so it needs a
    // filled layer. For example, style 2 gets squares of 21 pixels in the stroke view, but in the
    // texture view a square as wide as the preview.
    if (paintOpacity != 0.0f && !(isSmudgeStyle(style) && textureView)) {
        if (brush.paint.smear || style == 2 || (style == 4 && !textureView))
            paint.FillCheckerboard(kCheckerSquare, m_stack);
        else
            clearLayer();
    } else {
        paint.FillCheckerboard(m_width, m_stack);
    }
}

// Sends the final settings to the paint core. For a flood fill it replaces the caller's settings
// with the pencil in black, which the first two line groups of the picture rely on; the brush's
// own colour is kept for the fill.
void ZnBrushPreviewRenderer::setColour(const kyBrushPresetParameters& brush, PaintParms& paintParms,
                                       StrokeParms& strokeParms)
{
    kyColorRGBA colour = m_colour;
    if (isFloodFill(brush.mediaType)) {
        paintParms = PaintParms();
        strokeParms = StrokeParms();
        fillStrokeSettingsFromBrush(previewPencil(), paintParms, strokeParms);
        colour = kBlack;
    } else if (brush.paint.paintOpacity == 0.0f || isSmudgeStyle(brush.stroke.stampBlendStyle)) {
        // Fully transparent, for brushes that add no colour.
        colour = kyColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
    }
    colour.snap();
    paintParms.color = colour;
    PaintManager& paint = PaintManager::Instance();
    paint.SetPaintParms(paintParms, true);
    paint.SetStrokeParms(strokeParms);
    paint.SetStrokeMode(0);
}

void ZnBrushPreviewRenderer::drawStrokes(const kyBrushPresetParameters& brush)
{
    const kyBrushPaintParameters& p = brush.paint;
    if (isFloodFill(brush.mediaType)) {
        drawFloodFillPicture(brush);
        return;
    }
    if (brush.mediaType == SharpenMedia) {
        // A straight line at constant size and full opacity, kept 20 pixels from either end: width
        // 200 runs from 20 to 179. A preview narrower than 41 pixels gets no samples.
        const float radius = std::clamp(p.maxRadius, 0.1f, 40.0f);
        beginStroke();
        for (int x = 20; x <= m_width - 21; ++x)
            strokeSample(float(x), m_height / 2.0f, radius, 1.0f, p.squish, p.angle);
        endStroke();
        return;
    }
    // The preview shows strokes as drawn, never mirrored: its samples go
    // straight to the paint core, past the symmetry tool.
    const float r = std::max(p.maxRadius, 0.1f);
    // Large brushes are drawn smaller so that the stroke's shape still shows in the preview.
    const float cap = p.smear ? 35.0f : 40.0f;
    const float drawnMax = std::min(r, cap);
    if (p.smear) {
        // Two separate strokes round the circle, so the second smears what the first left.
        // Pressure plays no part here.
        for (int pass = 0; pass < 2; ++pass) {
            beginStroke();
            for (const PathPoint& point : m_circle)
                strokeSample(point.position, point.offset, drawnMax, p.maxOpacity, p.squish, p.angle);
            endStroke();
        }
        return;
    }
    // The minimum shrinks by the same ratio as the maximum, so the taper keeps its proportions:
    // radii 20 to 80 with cap 40 become 10 to 40. The floor of 0.1 keeps a zero minimum from
    // giving a zero radius.
    const float drawnMin = std::max(r > cap ? p.minRadius * cap / r : p.minRadius, 0.1f);
    beginStroke();
    for (const PathPoint& point : m_rowPath)
        strokeSample(point.position, m_height / 2.0f - point.offset, PressureScaled(point.pressure, drawnMin, drawnMax),
                     PressureScaled(point.pressure, p.minOpacity, p.maxOpacity), p.squish, p.angle);
    endStroke();
}

void ZnBrushPreviewRenderer::drawTextureStamp(const kyBrushPresetParameters& brush, int sizeIndex)
{
    // Centre and radius are the same number, so the stamp reaches just to x = 0 and y = 0: index 2
    // covers 0 to 96 both ways.
    const float d = 24.0f * sizeIndex;
    beginStroke();
    strokeSample(d, d, d, 1.0f, brush.paint.squish, brush.paint.angle);
    // A tenth of a pixel further on, which gives the stroke some length while the mark stays
    // practically in place.
    strokeSample(d + 0.1f, d + 0.1f, d, 1.0f, brush.paint.squish, brush.paint.angle);
    endStroke();
}

// Leaves its airbrush settings in the paint core, so setColour has to run before the brush itself
// paints. Below a width of 106 the loop adds no samples.
void ZnBrushPreviewRenderer::drawSharpenPattern()
{
    PaintParms paintParms;
    StrokeParms strokeParms;
    fillStrokeSettingsFromBrush(previewAirbrush(), paintParms, strokeParms);
    paintParms.minRadius = 10;
    paintParms.maxRadius = 60;
    paintParms.minOpacity = 0.21f;
    paintParms.maxOpacity = 0.3f;
    paintParms.color = kBlack;
    PaintManager& paint = PaintManager::Instance();
    paint.SetPaintParms(paintParms, true);
    paint.SetStrokeParms(strokeParms);
    beginStroke();
    for (int x = 55; x <= m_width - 51; ++x)
        strokeSample(float(x), m_height / 2.0f, 60, 0.3f, 1, 0);
    endStroke();
}

// Draws five pairs of black lines, then fills from the centre with the brush's colour.
void ZnBrushPreviewRenderer::drawFloodFillPicture(const kyBrushPresetParameters& brush)
{
    // The step is the distance in pixels between path points, and k scales the row path's wave:
    // 0.3 makes 16 pixels 4.8. Vertical lines ignore k and run straight.
    struct Group {
        bool feltPen;
        float radiusLow, radiusHigh, opacityLow, opacityHigh;
        bool horizontal;
        float step, k;
        // Up to two strokes: their (x0, y0) as fractions of width and height.
        float x0[2], y0[2];
        int strokes;
    };
    // The pencil groups must stay first: they use the settings left by setColour, and nothing
    // loads the pencil again after a felt group. The lines nearest the centre, at 0.4 and 0.6, are
    // faint, so the tolerance decides how well they hold the fill.
    const Group groups[] = {
        {false, 1.1f, 2.25f, 0.07f, 0.55f, true, 1, 0.3f, {0, 0}, {0.2f, 0.8f}, 2},
        {false, 1.1f, 2.25f, 0.07f, 0.55f, false, 1, 0, {0.1f, 0.9f}, {0, 0}, 2},
        {true, 0.9f, 1.9f, 0.21f, 0.3f, true, 0.7f, 0.2f, {0.15f, 0.15f}, {0.4f, 0.6f}, 2},
        {true, 0.7f, 1.7f, 0.11f, 0.2f, false, 0.46f, 0, {0.2f, 0.8f}, {0.2376f, 0.2876f}, 2},
        {true, 0.5f, 1.5f, 0.01f, 0.1f, false, 0.46f, 0, {0.4f, 0.6f}, {0.27f, 0.27f}, 2},
    };
    PaintManager& paint = PaintManager::Instance();
    bool feltPenSet = false;
    for (const Group& g : groups) {
        if (g.feltPen) {
            PaintParms paintParms;
            StrokeParms strokeParms;
            fillStrokeSettingsFromBrush(previewFeltPen(), paintParms, strokeParms);
            paintParms.minRadius = g.radiusLow;
            paintParms.maxRadius = g.radiusHigh;
            paintParms.minOpacity = g.opacityLow;
            paintParms.maxOpacity = g.opacityHigh;
            paintParms.color = kBlack;
            paint.SetPaintParms(paintParms, true);
            // The stroke settings are the same for each felt group, so they are sent once; radii
            // and opacities differ and are sent every time.
            if (!feltPenSet)
                paint.SetStrokeParms(strokeParms);
            feltPenSet = true;
        }
        for (int s = 0; s < g.strokes; ++s) {
            const float x0 = g.x0[s] * m_width;
            const float y0 = g.y0[s] * m_height;
            beginStroke();
            for (const PathPoint& point : g.horizontal ? m_rowPath : m_columnPath) {
                // Drawn at twice the listed radius, so 1.1 to 2.25 becomes 2.2 to 4.5.
                const float radius = 2.0f * PressureScaled(point.pressure, g.radiusLow, g.radiusHigh);
                const float opacity = PressureScaled(point.pressure, g.opacityLow, g.opacityHigh);
                if (g.horizontal)
                    strokeSample(x0 + point.position * g.step, y0 - point.offset * g.k, radius, opacity, 1, 0);
                else
                    strokeSample(x0, y0 + point.position * g.step, radius, opacity, 1, 0);
            }
            endStroke();
        }
    }
    // A brush without a tolerance fills with tolerance 0.
    kyBrushPresetParameters fill = brush;
    // The lookup needs a brush it may modify, hence the copy. The value is scaled from 0–255 to
    // 0–1: 51 gives 0.2.
    const float tolerance = fill.metaParameters[kyString::IString(u"tolerance")].value / 255.0f;
    paint.FloodFill(m_width / 2, m_height / 2, tolerance, m_colour, brush.mediaType == FloodFillAllMedia ? 1 : 0,
                    kCurrentLayer, m_stack);
}
