// The brush tool's stroke operations: the stroke set up at the press
// (guide, constraints, steady stroke, colour, refusals), each sample shaped
// (steady pull, start taper, Shift and D constraints) and scaled by pen
// pressure, and the stroke's end (end taper, a dot for a tap).
#include "tools/brush/brush_tool.h"

#include "canvas/controller/sketch_view_controller.h"
#include "foundation/log/log_channels.h"
#include "foundation/maths/classic_random.h"
#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/view_transform.h"
#include "paintcore/manager/stroke_parms.h"
#include "paintcore/manager/stroke_values.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/paint_parms.h"
#include "services/actions/action_manager.h"
#include "tools/brush/brush_tool_context.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/view_coordinates.h"
#include "ui/timer.h"

#include <cmath>
#include <vector>

using paintcore::PaintManager;
using namespace zn_brush_tool;

namespace {

constexpr float kTaper[6] = {0.05f, 0.1f, 0.25f, 0.5f, 0.813f, 0.9f};

void warnWhiteMarker()
{
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->showWhiteMarkerMessage();
}
void warnEmptyBlurLayer()
{
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->showNothingToBlurMessage();
}
void warnEraserOnLockedTransparency()
{
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->showLockedTransparencyMessage();
}
void warnNoMemoryForStroke()
{
    PaintCoreHostCallbacks::reportToUser(u"There is not enough memory to start the stroke.\n");
}

// A clear 4-channel image; null when its pixels could not be written.
ilImageRef newRgbaImage(int width, int height)
{
    ilImageRef image(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
    const std::vector<std::uint8_t> zeros(std::size_t(width) * std::size_t(height) * 4, 0);
    const ilTile whole(0, 0, 0, width, height, 1);
    if (image->writeTile(whole, zeros.data(), whole) != ilOK)
        return ilImageRef();
    return image;
}

// A copy of every pixel of a 4-channel image; null when they could not all
// be read or written.
ilImageRef copyOf(ilImage& source)
{
    const int width = source.getXsize(), height = source.getYsize();
    ilImageRef copy(new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved));
    const ilTile whole(0, 0, 0, width, height, 1);
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4);
    if (source.readTile(whole, bytes.data(), whole) != ilOK || copy->writeTile(whole, bytes.data(), whole) != ilOK)
        return ilImageRef();
    return copy;
}

// The steady timer's tick only marks the overlay for a forced refresh.
class SteadyTick : public kyRTB::FunctionArg<kyUI::Timer*> {
public:
    explicit SteadyTick(bool& due) : m_due(due) {}
    void call(kyUI::Timer*) override { m_due = true; }

private:
    bool& m_due;
};

}  // namespace

float ZnBrush::viewScale() const
{
    const paintcore::ViewTransform* transform = paint().GetViewTransform(kCurrent);
    return transform ? transform->scaleX : 1.0f;
}

void ZnBrush::stopSteadyTimer()
{
    if (!m_steadyTimer)
        return;
    m_steadyTimer->stop();
    delete m_steadyTimer;
    m_steadyTimer = nullptr;
}

void ZnBrush::refuseStroke(void (*warn)())
{
    // A refused stroke leaves nothing running behind it.
    stopSteadyTimer();
    removeSteadyOverlay();
    if (!kyActionManager::instance().isPlaying())
        warn();
}

void ZnBrush::strokeDown(float x, float y, unsigned modifiers)
{
    const Surroundings& around = surroundings();
    int guideInterpolation = paintcore::StrokeParms::kSmoothed;
    void* guideCurve = nullptr;
    m_guided = around.guideInterpolation && around.guideInterpolation(guideInterpolation, guideCurve);
    viewToImage(x, y);
    m_sampleCount = 0;
    m_taperActive = false;
    m_pointX[0] = m_pointX[1];
    m_pointY[0] = m_pointY[1];
    m_pointX[1] = strokeOrigin[0] = x;
    m_pointY[1] = strokeOrigin[1] = y;
    m_pendingValid = false;

    const bool dKey = around.dKeyHeld && around.dKeyHeld();
    m_constrained = (modifiers & 1u) || dKey;
    m_constraintOrigin = false;
    m_constraintMode = dKey ? 1 : 0;

    m_steadyStroke = around.steadyStrokeActive && around.steadyStrokeActive();
    if (m_steadyStroke) {
        stopSteadyTimer();
        m_steadyTimer = new kyUI::Timer(1.0 / 30.0);
        m_steadyTimer->setRepeating(true);
        m_steadyTimer->timeoutSignal.connect(new SteadyTick(m_overlayRefreshDue));
        m_steadyTimer->start();
        m_overlayRefreshDue = true;
    }

    PaintManager& manager = paint();
    manager.FinishCurrentLayerEdit();
    removeOutline();
    paintcore::PaintParms paintParms = *manager.GetPaintParms();
    paintcore::StrokeParms stroke = *manager.GetStrokeParms();
    stroke.interpolator = paintcore::StrokeParms::kSmoothed;
    if (m_constrained) {
        stroke.interpolator = paintcore::StrokeParms::kStraight;
    } else if (m_guided) {
        stroke.interpolator = guideInterpolation;
        stroke.path = guideCurve;
    }
    // Along a guide every sample lies on it: the Shift and D constraints
    // would only move samples off it again.
    if (m_guided)
        m_constrained = false;

    if (brushInUseErases()) {
        if (manager.GetPreserveTransparency(kCurrent, kCurrent) == 1) {
            refuseStroke(warnEraserOnLockedTransparency);
            return;
        }
        paintParms.color = kyColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        paintParms.color = color;
    }
    const kyColorRGBA& c = paintParms.color;
    if (stroke.markerBlend && c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f) {
        refuseStroke(warnWhiteMarker);
        return;
    }
    if (manager.blurMode || manager.sharpenMode) {
        ilImage* layer = manager.GetCurrentLayerImage(kCurrent);
        if (!layer || layer->getXsize() < 1 || layer->getYsize() < 1 || layer->getZsize() < 1) {
            refuseStroke(warnEmptyBlurLayer);
            return;
        }
    }
    if (stroke.jitterE > 0.0f || stroke.jitterF > 0.0f || stroke.jitterG > 0.0f)
        paintParms.color = jitterColor(paintParms.color, stroke, kyRandom::ClassicRandom);
    if (stroke.stampBlendStyle == 4)
        paintParms.blendParamB = paintParms.blendParamA * 0.4f;

    manager.SetStrokeMode(0);
    manager.SetPaintParms(paintParms, true);
    manager.SetStrokeParms(stroke);
    // Taken before the stroke starts: a stroke without the texture it
    // carries would smear whatever the last one left.
    ilImageRef texture;
    if (!takeStrokeTexture(x, y, texture)) {
        refuseStroke(warnNoMemoryForStroke);
        return;
    }
    manager.MarkStrokePending();
    // Every stroke starts the paint core's dither sequence afresh, so that a
    // stroke replayed from a recording lays down the pixels it laid live.
    paintcore::threadDither() = paintcore::DitherState();
    manager.BeginStroke();
    if (texture)
        manager.SetPaintTexture(texture.get(), kCurrent);
}

bool ZnBrush::takeStrokeTexture(float x, float y, ilImageRef& texture)
{
    PaintManager& manager = paint();
    const int size = (int(std::ceil(manager.GetPaintParms()->maxRadius)) + 1) * 2 + 2;
    const int style = manager.GetStrokeParms()->stampBlendStyle;
    if (style == 2) {
        // Smudge: the canvas under the brush is what it pushes along (none
        // on a layer that gives no patch).
        imageToView(x, y);
        manager.CopyLayerPatch(texture, x, y, float(size), 0, 1.0f, kCurrent);
    } else if (style == 4) {
        // The colourless blender carries what it picked up into the next
        // stroke of the same size.
        if (m_blenderTextureValid && m_blenderTexture && m_blenderTexture->getXsize() == size) {
            texture = m_blenderTexture;
        } else {
            m_blenderTextureValid = false;
            texture = newRgbaImage(size, size);
            if (!texture)
                return false;
        }
    }
    return true;
}

ZnBrush::SteadyPull ZnBrush::pullSteadily(float& x, float& y)
{
    if (std::trunc(x) == std::trunc(m_penPosition[0]) && std::trunc(y) == std::trunc(m_penPosition[1]))
        return kSamePixel;
    m_penPosition[0] = x;
    m_penPosition[1] = y;
    float bx = m_pointX[1], by = m_pointY[1];
    imageToView(bx, by);
    const float dx = x - bx, dy = y - by;
    const float dist = std::sqrt(dx * dx + dy * dy);
    const float trail = *m_smoothness * 200.0f;
    if (!(trail < dist))
        return kWithinTrail;
    const float pull = 1.0f - trail / dist;
    x = bx + pull * dx;
    y = by + pull * dy;
    return kPulled;
}

void ZnBrush::showSteadyOverlay()
{
    updateSteadyOverlay();
    if (m_steadyOverlay) {
        float bx = m_pointX[1], by = m_pointY[1];
        imageToView(bx, by);
        placeOverlay(m_steadyOverlay.get(), bx, by, viewScale(), m_overlayRefreshDue);
        m_overlayRefreshDue = false;
    }
}

// The steady stroke and the constraints sit in functions of their own, so
// that what an ordinary sample runs stays a few cache lines long between the
// paint core's much larger work.
[[gnu::hot]] void ZnBrush::strokeTo(float x, float y, float pressure)
{
    bool paintIt = true;
    if (m_steadyStroke) {
        // The pen still in the same pixel moves nothing; a pen within the
        // trail paints nothing but still refreshes the overlay.
        const SteadyPull pull = pullSteadily(x, y);
        if (pull == kSamePixel)
            return;
        paintIt = pull == kPulled;
    }
    if (paintIt) {
        if (m_sampleCount == 0 && pressure == 1.0f && !m_constrained)
            m_taperActive = true;
        if (m_taperActive && m_sampleCount < 6)
            pressure *= kTaper[m_sampleCount];
        ++m_sampleCount;
        if (m_sampleCount == 1 && m_taperActive) {
            // Held back: painted together with the second sample.
            m_pending[0] = x;
            m_pending[1] = y;
            m_pending[2] = pressure;
            m_pendingValid = true;
            return;
        }
        if (m_pendingValid) {
            m_pendingValid = false;
            paintSample(m_pending[0], m_pending[1], m_pending[2]);
        }
        paintSample(x, y, pressure);
    }
    if (m_steadyStroke)
        showSteadyOverlay();
}

[[gnu::hot]] void ZnBrush::strokeSample(float x, float y, float radius, float opacity, float squish, float angle)
{
    paint().StrokeTo(x, y, radius, opacity, squish, angle);
}

// The Shift and D constraints: the sample moved onto the line they chose,
// false for a sample that decides nothing yet and is not painted.
bool ZnBrush::constrainSample(float& x, float& y)
{
    viewToImage(x, y);
    float dx = x - strokeOrigin[0], dy = y - strokeOrigin[1];
    const float s = viewScale();
    const float threshold = 100.0f / (s * s);
    if (m_constraintMode <= 1) {
        if (m_sampleCount < 2)
            return false;  // the press point itself decides nothing
        if (threshold > dx * dx + dy * dy) {
            --m_sampleCount;
            return false;
        }
        const float ratio = dy / (dx == 0.0f ? 0.00001f : dx);
        if (m_constraintMode == 0)
            m_constraintMode = (ratio >= -1.0f && ratio <= 1.0f) ? 3 : 2;
        else
            m_constraintMode = ratio > 0.0f ? 4 : 5;
    }
    switch (m_constraintMode) {
    case 2:
        x = strokeOrigin[0];
        break;
    case 3:
        y = strokeOrigin[1];
        break;
    case 4:
        if (dy != dx) {
            if (dy < dx)
                x -= dx - dy;
            else
                y -= dy - dx;
        }
        break;
    case 5:
        if (dy != -dx) {
            if (dy < -dx)
                y += -dx - dy;
            else
                x += -dx - dy;
        }
        break;
    default:
        break;
    }
    imageToView(x, y);
    return true;
}

[[gnu::hot]] void ZnBrush::paintSample(float x, float y, float pressure)
{
    // Once more after the trip through the recorded image coordinates, so
    // the live sample lies exactly on the guide.
    if (m_guided && surroundings().snapToGuide)
        surroundings().snapToGuide(x, y);
    if (m_constrained && !constrainSample(x, y))
        return;
    m_lastPressure = pressure;
    m_pointX[0] = m_pointX[1];
    m_pointY[0] = m_pointY[1];
    PaintManager& manager = paint();
    float ix = x, iy = y;
    // The current stack itself converts: the same answer as viewToImage
    // without its two calls through the manager. The manager hands the
    // current stack out inline, so finding it is no call either.
    if (paintcore::LayerStack* stack = manager.GetCurrentLayerStack())
        stack->ViewToImage(&ix, &iy);
    m_pointX[1] = ix;
    m_pointY[1] = iy;

    // Named, so that it is read inline rather than through the virtual
    // table: the process's manager is the paint core's own class.
    if (!manager.PaintManager::IsStrokeActive())
        return;
    const kyBrushPresetParameters& brush = currentBrushParameters();
    const float radius = paintcore::PressureScaled(pressure, brush.paint.minRadius, brush.paint.maxRadius);
    const float opacity = paintcore::PressureScaled(pressure, brush.paint.minOpacity, brush.paint.maxOpacity);
    const float squish = brush.paint.squish, angle = brush.paint.angle;
    if (m_constrained && !m_constraintOrigin) {
        // A constrained line starts exactly at the press point.
        float ox = strokeOrigin[0], oy = strokeOrigin[1];
        imageToView(ox, oy);
        strokeSample(ox, oy, radius, opacity, squish, angle);
        m_constraintOrigin = true;
    }
    strokeSample(x, y, radius, opacity, squish, angle);
    if (m_outline)
        placeOverlay(m_outline.get(), x, y, 0.0f, true);
}

void ZnBrush::strokeUp()
{
    PaintManager& manager = paint();
    if (!manager.IsStrokeActive())
        return;
    if (manager.GetStrokeParms()->stampBlendStyle == 4) {
        ilImageRef texture;
        manager.GetPaintTexture(texture, kCurrent);
        if (texture) {
            m_blenderTexture = copyOf(*texture);
            m_blenderTextureValid = bool(m_blenderTexture);
            // The next stroke starts clear, as after a change of size.
            if (!m_blenderTextureValid)
                kyLog::printf("Brush", "the blender's colours could not be kept for the next stroke\n");
        }
    }
    const kyBrushPresetParameters& brush = currentBrushParameters();
    if (m_sampleCount <= 1 && !brush.paint.smear) {
        // A tap: a dot of the smallest radius at full opacity.
        float ox = strokeOrigin[0], oy = strokeOrigin[1];
        imageToView(ox, oy);
        const float radius = brush.paint.minRadius, opacity = brush.paint.maxOpacity;
        strokeSample(ox, oy, radius, opacity, brush.paint.squish, brush.paint.angle);
        strokeSample(ox + 0.1f, oy + 0.1f, radius, opacity, brush.paint.squish, brush.paint.angle);
    }
    if (m_sampleCount > 4 && (m_pointX[1] != m_pointX[0] || m_pointY[1] != m_pointY[0])) {
        // One last sample at the last point, thinner, so the stroke ends in
        // a point.
        float bx = m_pointX[1], by = m_pointY[1], px = m_pointX[0], py = m_pointY[0];
        imageToView(bx, by);
        imageToView(px, py);
        const float minR = brush.paint.minRadius, maxR = brush.paint.maxRadius;
        float t = 0.0f;
        if (maxR > minR) {
            const float len = std::sqrt((bx - px) * (bx - px) + (by - py) * (by - py));
            const float r = paintcore::PressureScaled(m_lastPressure, minR, maxR);
            if (r / len > 0.05f) {
                const float m = r - len * 0.05f;
                t = minR < m ? (m - minR) / (maxR - minR) : 0.0f;
            }
        }
        strokeTo(bx, by, t);
    }
    manager.EndStroke();
    manager.ClearStrokePending();
    removeSteadyOverlay();
    stopSteadyTimer();
    m_pendingValid = false;
}

void ZnBrush::hover(float x, float y)
{
    PaintManager& manager = paint();
    if (manager.IsStrokeActive())
        return;
    paintcore::PaintParms paintParms = *manager.GetPaintParms();
    paintParms.color = brushInUseErases() ? kyColorRGBA(0.0f, 0.0f, 0.0f, 0.0f) : color;
    manager.SetStrokeMode(0);
    manager.SetPaintParms(paintParms, true);
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    if (tools->rondelContains && tools->rondelContains(int(x), int(y)))
        removeOutline();
    else
        updateOutline();
    if (m_outline)
        placeOverlay(m_outline.get(), x, y, viewScale(), true);
}
