#include "tools/brush/brush_tool.h"

#include "actions/core/action_properties.h"
#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/layer_stack_view.h"
#include "foundation/maths/classic_random.h"
#include "paintcore/layers/color_adjust/hls_conversions.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/view_transform.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_parms.h"
#include "paintcore/manager/stroke_values.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/image/il_mb_memory_img.h"
#include "paintcore/ops/dither.h"
#include "paintcore/ops/paint_parms.h"
#include "services/actions/action_manager.h"
#include "services/actions/action_registry.h"
#include "services/preferences/user_preference.h"
#include "tools/brush/brush_action.h"
#include "tools/brush/brush_selection.h"
#include "tools/core/current_stack_view.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/view_coordinates.h"
#include "ui/timer.h"
#include "windows/drawing/draw_image.h"
#include "windows/records/pen_event.h"

#include <algorithm>
#include <cmath>
#include <vector>

using kyString::IString;
using paintcore::PaintManager;

namespace {

constexpr int kCurrent = PaintManager::kCurrentStack;
constexpr int kNoPaintCursor = 13;
constexpr float kTaper[6] = {0.05f, 0.1f, 0.25f, 0.5f, 0.813f, 0.9f};

// Which outline preference a brush reads.
enum OutlinePreference { kOutline = 0, kOutlineSmear, kOutlineEraser, kOutlineShape, kOutlineBlur };
const char16_t* const kOutlineKeys[5] = {
    u"Display Brush Outline",           u"Display Brush Outline For Smear", u"Display Brush Outline For Eraser",
    u"Display Brush Outline For Shape", u"Display Brush Outline For Blur",
};

PaintManager& paint() { return PaintManager::Instance(); }

ZnLSVBase* currentView() { return currentStackView(); }

bool currentLayerIsText()
{
    paintcore::LayerStack* stack = paint().GetCurrentLayerStack();
    paintcore::Layer* layer = stack ? stack->GetCurrentLayer() : nullptr;
    return layer && paint().IsTextLayer(layer->GetHandle(), paint().GetCurrentStackIndex());
}

// The brush in use is an eraser. Live, it is the applied brush's preset; in
// a replay the recorded brush, which is what the stroke must paint with.
bool brushInUseErases() { return currentBrushParameters().paint.paintOpacity == 0.0f; }

// What an outline's faintness is judged by.
float effectiveOpacity(const kyBrushPresetParameters& brush)
{
    const float marker = brush.stroke.useMarkerBlend ? 3.33f : 1.0f;
    return std::min(1.0f, brush.paint.maxOpacity / brush.stroke.spacingBias * marker);
}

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

ilImage* newRgbaImage(int width, int height)
{
    auto* image = new ilMBMemoryImg(ilSize(width, height, 1, 4), ilUInt8, ilInterleaved);
    const std::vector<std::uint8_t> zeros(std::size_t(width) * std::size_t(height) * 4, 0);
    const ilTile whole(0, 0, 0, width, height, 1);
    image->writeTile(whole, zeros.data(), whole);
    return image;
}

ilImage* copyOf(ilImage& source)
{
    const int width = source.getXsize(), height = source.getYsize();
    ilImage* copy = newRgbaImage(width, height);
    const ilTile whole(0, 0, 0, width, height, 1);
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4);
    source.readTile(whole, bytes.data(), whole);
    copy->writeTile(whole, bytes.data(), whole);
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

ZnBrush::Surroundings& ZnBrush::surroundings()
{
    static Surroundings s;
    return s;
}

ZnBrush::ZnBrush(ZnSketchToolManager* manager) : ZnTool(manager)
{
    m_steadyStroke = *kyUserPreferenceBool::registerOrGet(IString(u"Enable Steady Stroke"), false);
    // The application's preference, which the steady-stroke dialog sets.
    m_smoothness = kyUserPreferenceFloat::registerOrGet(IString(u"Steady Stroke Smoothness"), 0.2f);
    for (int i = 0; i < 5; ++i)
        m_outlinePreferences[i] = kyUserPreferenceBool::registerOrGet(IString(kOutlineKeys[i]), true);
    kyPreferenceResetEventHandler::registerHandler(this);
}

ZnBrush::~ZnBrush()
{
    stopSteadyTimer();
    removeOutline();
    removeSteadyOverlay();
    kyPreferenceResetEventHandler::unregisterHandler(this);
    // The action manager lists the recorder as in progress: it takes it back
    // rather than keep a dangling pointer.
    if (ZnBrushAction* recorder = m_recorder) {
        m_recorder = nullptr;
        kyActionManager::instance().submitAction(recorder, false);
    }
}

void ZnBrush::beforeReset(int kind)
{
    if (!(kind & 1))
        return;
    for (const char16_t* key : kOutlineKeys)
        kyUserPreference::resetByName(IString(key));
}

IString ZnBrush::modeIndicatorImage() const { return modeIndicatorImageName(currentBrushCommand()); }

void ZnBrush::connectHandlers()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    if (!m_eraserEndConnected) {
        // Kept for good: turning the pen over flips to the eraser whichever
        // tool is active.
        m_connections[2] =
            tools->eraserEndEntered.connect(kyRTB::bind(this, &ZnBrush::onEraserEndEntered), connections);
        m_connections[3] = tools->eraserEndLeft.connect(kyRTB::bind(this, &ZnBrush::onEraserEndLeft), connections);
        m_eraserEndConnected = true;
    }
    if (connected)
        return;
    m_connections[0] = tools->penPressed.connect(kyRTB::bind(this, &ZnBrush::onPenPressed), connections);
    m_connections[1] = tools->penReleased.connect(kyRTB::bind(this, &ZnBrush::onPenReleased), connections);
    m_connections[4] = tools->penHovered.connect(kyRTB::bind(this, &ZnBrush::onPenHovered), connections);
    m_connections[5] = tools->viewAboutToChange.connect(kyRTB::bind(this, &ZnBrush::onViewAboutToChange), connections);
    m_connections[6] = tools->penDragged.connect(kyRTB::bind(this, &ZnBrush::onPenDragged), connections);
    m_connections[7] = tools->pointerLeftView.connect(kyRTB::bind(this, &ZnBrush::onPointerLeftView), connections);
    m_connections[8] =
        tools->pointerHoverTimeout.connect(kyRTB::bind(this, &ZnBrush::onPointerHoverTimeout), connections);
    m_connections[9] = tools->penOverRondel.connect(kyRTB::bind(this, &ZnBrush::onPenOverRondel), connections);
    connected = true;
}

void ZnBrush::disconnectHandlers()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    kyRTB::Signal* signals[10] = {&tools->penPressed,
                                  &tools->penReleased,
                                  nullptr,
                                  nullptr,
                                  &tools->penHovered,
                                  &tools->viewAboutToChange,
                                  &tools->penDragged,
                                  &tools->pointerLeftView,
                                  &tools->pointerHoverTimeout,
                                  &tools->penOverRondel};
    for (int i = 0; i < 10; ++i)
        if (signals[i] && m_connections[i]) {
            signals[i]->disconnect(m_connections[i]);
            m_connections[i] = nullptr;
        }
    connected = false;
}

bool ZnBrush::activate()
{
    connectHandlers();
    updateToolIndicator();
    if (!m_recorder)
        m_recorder = new ZnBrushAction(true);
    float x = 0, y = 0;
    if (managerAsSketchToolManager()->cursorPosition && managerAsSketchToolManager()->cursorPosition(&x, &y))
        updateCursor(x, y);
    if (surroundings().setPadsActive)
        surroundings().setPadsActive(true);
    return true;
}

bool ZnBrush::deactivate()
{
    if (surroundings().setPadsActive)
        surroundings().setPadsActive(false);
    suspend();
    return true;
}

void ZnBrush::suspend()
{
    disconnectHandlers();
    removeOutline();
    paint().FinishCurrentLayerEdit();
    if (ZnBrushAction* recorder = m_recorder) {
        m_recorder = nullptr;
        kyActionManager::instance().submitAction(recorder, false);
    }
}

bool ZnBrush::canPaintOnCurrentLayer() const
{
    return paint().IsLayerVisible(kCurrent, kCurrent) && !paint().IsLayerLocked(kCurrent, kCurrent) &&
           !currentLayerIsText();
}

void ZnBrush::updateCursor(float, float)
{
    if (ZnSketchViewController* view = ZnSketchViewController::current()) {
        view->router().setCursor(canPaintOnCurrentLayer() ? 0 : kNoPaintCursor);
        view->refreshCursor();
    }
}

// ---- pen handlers ----

void ZnBrush::onPenPressed(const ZnPenEvent& event)
{
    float x = event.scaledX(), y = event.scaledY();
    if (surroundings().padTakesPress && surroundings().padTakesPress(x, y))
        return;
    m_penDown = true;
    // Moved onto the active guide before it is recorded, so that a replay
    // paints where the live stroke did, guide or not.
    if (surroundings().snapToGuide)
        surroundings().snapToGuide(x, y);
    if (prepareStrokeAt(x, y) && m_recorder) {
        setEngaged();
        m_recorder->recordStrokeDown(x, y, unsigned(event.modifiers()));
    }
}

bool ZnBrush::prepareStrokeAt(float x, float y)
{
    if (isBrushCaptureMode()) {
        captureStamp(x, y);
        return false;
    }
    return canPaintOnCurrentLayer() && !paint().IsStrokeActive();
}

void ZnBrush::onPenDragged(const ZnPenEvent& event)
{
    if (!m_penDown || isBrushCaptureMode() || !isEngaged() || !m_recorder)
        return;
    float x = event.scaledX(), y = event.scaledY();
    if (surroundings().snapToGuide)
        surroundings().snapToGuide(x, y);
    m_recorder->recordStrokePoint(x, y, event.pressure());
    updateCursor(event.scaledX(), event.scaledY());
}

void ZnBrush::onPenReleased(const ZnPenEvent& event)
{
    if (!m_penDown)
        return;
    m_penDown = false;
    if (isBrushCaptureMode() || !isEngaged())
        return;
    clearEngaged();
    if (m_recorder)
        m_recorder->recordStrokeUp(event.scaledX(), event.scaledY());
}

void ZnBrush::onPenHovered(const ZnPenEvent& event)
{
    const float x = event.scaledX(), y = event.scaledY();
    if (surroundings().padClaimsHover && surroundings().padClaimsHover(x, y)) {
        removeOutline();
        paint().FinishCurrentLayerEdit();
        return;
    }
    updateCursor(x, y);
    if (canPaintOnCurrentLayer() && m_recorder)
        m_recorder->recordPreview(x, y);
}

void ZnBrush::onViewAboutToChange()
{
    removeOutline();
    paint().FinishCurrentLayerEdit();
}

void ZnBrush::onPointerLeftView() { onViewAboutToChange(); }
void ZnBrush::onPenOverRondel(const ZnPenEvent&) { onViewAboutToChange(); }
void ZnBrush::onPointerHoverTimeout() { paint().FinishCurrentLayerEdit(); }

namespace {

// Through the "FlipBrush" action when it is registered, so the flip is
// recorded; directly otherwise.
void submitFlip(bool toEraser)
{
    kyDictionary* properties = newPropertyDictionary();
    writeNumber(*properties, u"flipToEraser", toEraser);
    kyAction* flip = kyActionRegistry::instance().createAction("FlipBrush", properties, kyAction::EventList());
    properties->release();
    if (flip)
        kyActionManager::instance().submitAction(flip, true);
    else if (toEraser)
        flipToEraserBrush();
    else
        flipBackFromEraserBrush();
}

}  // namespace

void ZnBrush::onEraserEndEntered() { submitFlip(true); }
void ZnBrush::onEraserEndLeft() { submitFlip(false); }

// ---- strokes ----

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
    manager.MarkStrokePending();
    // Every stroke starts the paint core's dither sequence afresh, so that a
    // stroke replayed from a recording lays down the pixels it laid live.
    paintcore::threadDither() = paintcore::DitherState();
    manager.BeginStroke();
    prepareStrokeTexture(x, y);
}

void ZnBrush::prepareStrokeTexture(float x, float y)
{
    PaintManager& manager = paint();
    const int size = (int(std::ceil(manager.GetPaintParms()->maxRadius)) + 1) * 2 + 2;
    const int style = manager.GetStrokeParms()->stampBlendStyle;
    if (style == 2) {
        // Smudge: the canvas under the brush is what it pushes along.
        imageToView(x, y);
        ilImageRef patch;
        manager.CopyLayerPatch(patch, x, y, float(size), 0, 1.0f, kCurrent);
        if (patch)
            manager.SetPaintTexture(patch.get(), kCurrent);
    } else if (style == 4) {
        // The colourless blender carries what it picked up into the next
        // stroke of the same size.
        if (m_blenderTextureValid && m_blenderTexture && m_blenderTexture->getXsize() == size) {
            manager.SetPaintTexture(m_blenderTexture.get(), kCurrent);
        } else {
            m_blenderTextureValid = false;
            const ilImageRef clear(newRgbaImage(size, size));
            manager.SetPaintTexture(clear.get(), kCurrent);
        }
    }
}

void ZnBrush::strokeTo(float x, float y, float pressure)
{
    bool paintIt = true;
    if (m_steadyStroke) {
        if (std::trunc(x) == std::trunc(m_penPosition[0]) && std::trunc(y) == std::trunc(m_penPosition[1]))
            return;
        m_penPosition[0] = x;
        m_penPosition[1] = y;
        float bx = m_pointX[1], by = m_pointY[1];
        imageToView(bx, by);
        const float dx = x - bx, dy = y - by;
        const float dist = std::sqrt(dx * dx + dy * dy);
        const float trail = *m_smoothness * 200.0f;
        if (trail < dist) {
            const float pull = 1.0f - trail / dist;
            x = bx + pull * dx;
            y = by + pull * dy;
        } else {
            paintIt = false;
        }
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
    if (!m_steadyStroke)
        return;
    updateSteadyOverlay();
    if (m_steadyOverlay) {
        float bx = m_pointX[1], by = m_pointY[1];
        imageToView(bx, by);
        placeOverlay(m_steadyOverlay.get(), bx, by, viewScale(), m_overlayRefreshDue);
        m_overlayRefreshDue = false;
    }
}

void ZnBrush::strokeSample(float x, float y, float radius, float opacity, float squish, float angle)
{
    paint().StrokeTo(x, y, radius, opacity, squish, angle);
}

void ZnBrush::paintSample(float x, float y, float pressure)
{
    // Once more after the trip through the recorded image coordinates, so
    // the live sample lies exactly on the guide.
    if (m_guided && surroundings().snapToGuide)
        surroundings().snapToGuide(x, y);
    if (m_constrained) {
        viewToImage(x, y);
        float dx = x - strokeOrigin[0], dy = y - strokeOrigin[1];
        const float s = viewScale();
        const float threshold = 100.0f / (s * s);
        if (m_constraintMode <= 1) {
            if (m_sampleCount < 2)
                return;  // the press point itself decides nothing
            if (threshold > dx * dx + dy * dy) {
                --m_sampleCount;
                return;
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
    }
    m_lastPressure = pressure;
    m_pointX[0] = m_pointX[1];
    m_pointY[0] = m_pointY[1];
    float ix = x, iy = y;
    viewToImage(ix, iy);
    m_pointX[1] = ix;
    m_pointY[1] = iy;

    PaintManager& manager = paint();
    if (!manager.IsStrokeActive())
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
            m_blenderTexture = ilImageRef(copyOf(*texture));
            m_blenderTextureValid = true;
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

// ---- overlays ----

ilImage* ZnBrush::outlineImage() const { return m_outline.get(); }
ilImage* ZnBrush::steadyOverlayImage() const { return m_steadyOverlay.get(); }

void ZnBrush::placeOverlay(ilImage* image, float x, float y, float scale, bool force)
{
    ZnLSVBase* view = currentView();
    if (!view || !image)
        return;
    const float w = float(image->getXsize()), h = float(image->getYsize());
    const int left = int(x + 0.5f - w * 0.5f - scale * 0.5f);
    const int bottom = int(y + 1.5f - h * 0.5f - scale * 0.5f);
    if (view->hasOverlayImage(image))
        view->moveOverlayImage(image, left, bottom, force);
    else
        view->addOverlayImage(image, left, bottom, true, 1.0f, true);
}

bool ZnBrush::isOutlineWanted() const
{
    const kyBrushPresetParameters& brush = currentBrushParameters();
    bool* const* on = m_outlinePreferences;
    const int style = brush.stroke.stampBlendStyle;
    return (brush.paint.smear && *on[kOutlineSmear]) || ((style == 2 || style == 4) && *on[kOutlineSmear]) ||
           (effectiveOpacity(brush) < 0.15f && *on[kOutline]) ||
           (brush.paint.paintOpacity < 0.2f && *on[kOutlineEraser]) ||
           (brush.mediaType == SharpenMedia && *on[kOutlineShape]) ||
           (brush.mediaType == BlurMedia && *on[kOutlineBlur]) || m_outlineForced || isBrushCaptureMode();
}

void ZnBrush::updateOutline()
{
    const kyBrushPresetParameters& brush = currentBrushParameters();
    const float r = brush.paint.maxRadius * viewScale();
    const float squish = brush.paint.squish, angle = brush.paint.angle;
    const float low = m_outlineForced ? 1.0f : 2.0f, high = m_outlineForced ? 896.0f : 640.0f;
    if (r < low || r > high || !isOutlineWanted()) {
        removeOutline();
        return;
    }
    if (m_outline && r == m_outlineRadius && squish == m_outlineSquish && angle == m_outlineAngle)
        return;
    m_outlineRadius = r;
    m_outlineSquish = squish;
    m_outlineAngle = angle;
    int d = int(r * 2.0f + 4.5f);
    if (d % 2 == 0)
        ++d;  // a centre pixel
    const float c = float(d) * 0.5f;
    ilImageRef image = m_outline;
    if (!image || image->getXsize() != d || image->getYsize() != d)
        image = ilImageRef(ZnDrawImage::create(d, d));
    auto* drawing = static_cast<ZnDrawImage*>(image.get());
    drawing->fillRect(0, 0, d, d, kyColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    const kyColorRGBA white(1.0f, 1.0f, 1.0f, 1.0f), black(0.0f, 0.0f, 0.0f, 1.0f);
    drawing->beginDrawing();
    drawing->drawEllipse(c, c, EllipseShape{r - 0.5f, squish, angle, 1.0f}, &white, nullptr);
    drawing->drawEllipse(c, c, EllipseShape{r + 0.5f, squish, angle, 1.0f}, &black, nullptr);
    drawing->endDrawing();
    if (m_outline && image.get() != m_outline.get()) {
        if (ZnLSVBase* view = currentView())
            if (view->hasOverlayImage(m_outline.get()))
                view->replaceOverlayImage(m_outline.get(), image.get(), false);
    }
    m_outline = image;
}

bool ZnBrush::setOutlineForced(bool forced)
{
    const bool was = m_outlineForced;
    m_outlineForced = forced;
    if (!forced && !isOutlineWanted())
        removeOutline();
    return was;
}

void ZnBrush::removeOutline()
{
    if (!m_outline)
        return;
    if (ZnLSVBase* view = currentView())
        view->removeOverlayImage(m_outline.get(), true, true);
    m_outline = ilImageRef();
}

void ZnBrush::removeSteadyOverlay()
{
    if (!m_steadyOverlay)
        return;
    if (ZnLSVBase* view = currentView())
        view->removeOverlayImage(m_steadyOverlay.get(), true, true);
    m_steadyOverlay = ilImageRef();
}

void ZnBrush::updateSteadyOverlay()
{
    if (!m_steadyStroke)
        return;
    ilImageRef image = m_steadyOverlay;
    if (!image || image->getXsize() != 401 || image->getYsize() != 401)
        image = ilImageRef(ZnDrawImage::create(401, 401));
    auto* drawing = static_cast<ZnDrawImage*>(image.get());
    float bx = m_pointX[1], by = m_pointY[1];
    imageToView(bx, by);
    drawing->fillRect(0, 0, 401, 401, kyColorRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    const float line[4] = {200.5f + m_penPosition[0] - bx, 200.5f + m_penPosition[1] - by, 200.5f, 200.5f};
    const kyColorRGBA white(1.0f, 1.0f, 1.0f, 1.0f), blue(0.5f, 0.5f, 1.0f, 1.0f);
    const float dashes[2] = {3.0f, 3.0f};
    drawing->beginDrawing();
    drawing->drawPolyline(2, line, &white, 1.0f, false);
    drawing->drawPolyline(2, line, &blue, 1.0f, false, dashes, 2);
    drawing->endDrawing();
    if (m_steadyOverlay && image.get() != m_steadyOverlay.get())
        if (ZnLSVBase* view = currentView())
            if (view->hasOverlayImage(m_steadyOverlay.get()))
                view->replaceOverlayImage(m_steadyOverlay.get(), image.get(), false);
    m_steadyOverlay = image;
}

// ---- capture, colour, jitter ----

void ZnBrush::captureStamp(float x, float y)
{
    const Surroundings& around = surroundings();
    auto tell = [&around](int message) {
        if (around.captureMessage)
            around.captureMessage(message);
    };
    PaintManager& manager = paint();
    if (manager.IsLayerLocked(kCurrent, kCurrent) || !manager.IsLayerVisible(kCurrent, kCurrent)) {
        tell(kCaptureLockedLayer);
        return;
    }
    const paintcore::PaintParms held = *manager.GetPaintParms();
    const int mode = brushCaptureMode();
    bool empty = true;
    if (mode == 1) {
        setStampCaptured(true);
        manager.SetPaintSourceFromLayer(x, y, held.maxRadius, 0.0f, 1.0f, kCurrent);
        const ilImageRef stamp = loadBrushTextureImage(IString(u"texture"));
        empty = !stamp || stamp->getXsize() < 1;
        if (stamp) {
            std::vector<std::uint8_t> bytes(std::size_t(stamp->getXsize()) * std::size_t(stamp->getYsize()) * 4);
            const ilTile whole(0, 0, 0, stamp->getXsize(), stamp->getYsize(), 1);
            stamp->readTile(whole, bytes.data(), whole);
            empty = true;
            for (std::size_t i = 0; i < bytes.size(); i += 4)
                empty = empty && bytes[i] == 0;
        }
    } else if (mode == 2) {
        manager.SetPaintSourceFromLayer2(x, y, held.maxRadius, 0.0f, 1.0f, kCurrent);
        const ilImageRef shape = loadBrushTextureImage(IString(u"shape"));
        if (shape) {
            std::vector<std::uint8_t> bytes(std::size_t(shape->getXsize()) * std::size_t(shape->getYsize()) * 4);
            const ilTile whole(0, 0, 0, shape->getXsize(), shape->getYsize(), 1);
            shape->readTile(whole, bytes.data(), whole);
            empty = std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
        }
    }
    if (empty) {
        tell(kCaptureEmpty);
        // The stamp from before stays.
        paintcore::PaintParms restored = *manager.GetPaintParms();
        restored.SetStampImage(held.GetStampImage());
        restored.SetSecondImage(held.GetStampImage() ? nullptr : held.GetSecondImage());
        manager.SetPaintParms(restored, true);
    } else {
        tell(kCaptureFinished);
    }
}

void ZnBrush::onColorChanged()
{
    if (!isEraserBrush(currentBrushCommand()))
        return;
    setCurrentBrushCommand(lastNonEraserBrushCommand());
    brushUI().brushPaneCurrentBrushChanged();
    brushUI().refreshBrushEditor();
    if (!eraserFlipActive()) {
        selectBrush(lastNonEraserBrushCommand());
        updateToolIndicator();
    }
}

kyColorRGBA ZnBrush::jitterColor(const kyColorRGBA& colour, const paintcore::StrokeParms& stroke,
                                 const std::function<int()>& random)
{
    kyLinear::Color3f hsl;
    paintcore::RgbToHls(kyLinear::Color3f(colour.r * 255.0f, colour.g * 255.0f, colour.b * 255.0f), hsl);
    float hue = hsl.c0, saturation = hsl.c1, lightness = hsl.c2;
    const float H = stroke.jitterE, S = stroke.jitterF, L = stroke.jitterG;
    const float hueLow = hue - H, hueHigh = hue + H;
    const float satSpan = std::max(saturation, 1.0f - saturation) * S / 100.0f;
    const float satLow = std::max(0.0f, saturation - satSpan), satHigh = std::min(1.0f, saturation + satSpan);
    const float lightSpan = std::max(lightness, 255.0f - lightness) * L / 100.0f;
    const float lightLow = std::max(0.0f, lightness - lightSpan), lightHigh = std::min(255.0f, lightness + lightSpan);

    int n = int(hueHigh - hueLow);
    if (n > 0) {
        const float h = float(random() % n) + hueLow;
        hue = h > 0.0f ? float(int(h) % 360) : h + 360.0f;
    }
    n = int(satHigh * 100.0f - satLow * 100.0f);
    if (n > 0)
        saturation = (float(random() % n) + satLow * 100.0f) / 100.0f;
    n = int(lightHigh - lightLow);
    if (n > 0)
        lightness = float(random() % n) + lightLow;
    kyLinear::Color3f rgb;
    paintcore::HlsToRgb(kyLinear::Color3f(hue, saturation, lightness), rgb);
    kyColorRGBA jittered(rgb.c0 / 255.0f, rgb.c1 / 255.0f, rgb.c2 / 255.0f, colour.a);
    jittered.snap();
    return jittered;
}
