// Strokes through the facade: the set-up of the shared stamp, the stroke
// renderer and the undo record at pen-down, the samples and the view updates
// while the pen moves, and the closing steps at pen-up.

#include "paintcore/host/paint_core_host.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/manager/stroke_guide_path.h"
#include "paintcore/manager/stroke_values.h"
#include "paintcore/ops/stroke_canvas.h"
#include "paintcore/stamps/flt_interpolate_2d.h"
#include "paintcore/stamps/smooth_interpolate_2d.h"
#include "paintcore/stamps/stamp.h"
#include "paintcore/stamps/stroke.h"
#include "paintcore/stamps/stroke_jitter.h"
#include "paintcore/stamps/timer_stamp_stroke_impl.h"

#include <algorithm>

namespace paintcore {

namespace {

// Samples left before the view is told about the stroke; carried across
// strokes on purpose, so that short strokes still reach the view.
constexpr int kViewUpdateInterval = 5;
int viewUpdateCountdown = kViewUpdateInterval;

// The host's debug level at which every sample leaves a red marker.
constexpr int kSampleMarkerLevel = 8001;

// Tells the painter why a stroke stopped painting: `status` is what its
// renderer answered.
void TellStrokeNotPainted(int status)
{
    PaintCoreHostCallbacks::reportToUser(status == ilNoMemory ? u"There is not enough memory to paint the stroke.\n"
                                                              : u"The stroke could not be painted.\n");
}

PaintCoreHostCallbacks& Host() { return PaintCoreHostCallbacks::current(); }

bool StencilStrokeMode(int mode) { return mode == 3 || mode == 4; }

}  // namespace

int PaintManager::GetViewUpdateCountdown() const { return viewUpdateCountdown; }

// The flag gates all three hooks: with it off they are stored but not called. The recorder goes to
// the renderer at pen-down, so a change made during a stroke reaches the next one, while the end
// hook is read at pen-up.
void PaintManager::SetStrokeHooks(bool enabled, StrokeHook begin, StrokeHook end, DabRecorder dabs)
{
    hooksEnabled = enabled;
    strokeState.beginHook = begin;
    strokeState.endHook = end;
    strokeState.dabRecorder = dabs;
}

// The band limits are not computed here but by StrokeTo, at the first sample of a stroke that
// finds either band on.
void PaintManager::SetSymmetryConfinement(bool master, bool horizontalBand, bool verticalBand)
{
    symmetryConfine = master;
    symmetryBandX = horizontalBand;
    symmetryBandY = verticalBand;
}

Interpolate2D* PaintManager::MakeStrokeInterpolator()
{
    switch (strokeParms.interpolator) {
    case StrokeParms::kStraight:
        return new FltInterpolate2D(true);
    case StrokeParms::kPath:
        if (auto* guide = static_cast<StrokeGuidePath*>(strokeParms.path)) {
            // The points are converted in place, so the path must arrive with view coordinates for
            // each stroke.
            for (int i = 0; i < guide->pointCount; ++i)
                ViewToLayer(&guide->points[2 * i], &guide->points[2 * i + 1], LayerStack::kCurrent, kCurrentStack);
            // A path that yields no interpolator falls through to the smooth one below.
            if (Interpolate2D* alongPath = MakePathInterpolator(guide))
                return alongPath;
        }
        break;
    default:
        // Also a path stroke without its path: a stroke always has a walk.
        break;
    }
    return new SmoothInterpolate2D(0.9f, 0.921f, 6);
}

// Picks what the stamp paints with; the first match wins: smear, another layer's picture, the
// filtered source, the second image, and last the plain colour. It must run after the undo record
// is made, because that gives the layer new images and a smear takes its source from the
// operations' target.
void PaintManager::SetStrokePaintSource(LayerStack& stack, PaintOps& ops)
{
    StrokeJitter& jitter = GetStrokeJitter();
    // Reset first, so that a smear stroke's setting does not carry over to a stroke of another
    // kind.
    jitter.smearFollow = 0;
    if (paintParms.smear) {
        stamp->SetPaintSource(new ImagePaintObj(ops.get_target()));
        stamp->SetFlags(2);
        stamp->SetOffset(0, 0);
        jitter.smearFollow = 1;
        return;
    }
    if (paintParms.flagA) {
        Layer* current = stack.GetCurrentLayer();
        ilImage* source = nullptr;
        // The current layer is tried first; otherwise the handle may belong to another stack, so
        // the stacks are searched for it.
        if (current && current->GetHandle() == paintParms.index) {
            source = current->GetColorImage();
        } else if (LayerStack* holder = FindStackOfLayer(paintParms.index)) {
            if (Layer* layer = holder->FindLayerByHandle(paintParms.index))
                source = layer->GetColorImage();
        }
        stamp->SetPaintSource(new ImagePaintObj(source));
        stamp->SetFlags(2);
        // Adding 0.5 before the cut to an integer rounds offsets from zero up to the nearest
        // pixel: 12.4 gives 12 and 12.6 gives 13.
        stamp->SetOffset(int32_t(paintParms.valueA + 0.5f), int32_t(paintParms.valueB + 0.5f));
        return;
    }
    if (stack.GetFilteredSource()) {
        // One that cannot be rebuilt stays as it was, to be tried again.
        if (filteredSourceDirty && RebuildFilteredSource())
            filteredSourceDirty = 0;
        stamp->SetPaintSource(new ImagePaintObj(stack.GetFilteredSource()));
        stamp->SetFlags(2);
        stamp->SetOffset(0, 0);
        return;
    }
    if (auto* source = dynamic_cast<ImagePaintObj*>(paintParms.GetSecondImage())) {
        stamp->SetPaintSource(source);
    } else {
        // A picture left from an earlier stroke is dropped before the colour is set.
        stamp->SetPaintSource(nullptr);
        SetPaintColor(paintParms.color, true);
    }
    stamp->SetOffset(0, 0);
    stamp->SetFlags(0);
    if (MixesWithLayer(strokeParms.stampBlendStyle)) {
        ops.set_blend_param_b(paintParms.blendParamB);
        ops.set_blend_param_c(paintParms.blendParamC);
    }
}

// The common part of every stroke's set-up, from the stamp to the renderer;
// returns the operations the stroke paints with.
PaintOps* PaintManager::SetUpStroke(PaintOps* ops, Interpolate2D* interpolator, DabCallback callback)
{
    ResourceRef<Interpolate2D> walk(interpolator);
    stamp->SetOpacity(strokeParms.maxOpacity);
    ops->clear_dirty_box();
    ops->set_blend_factors(1, 7);

    // strokeState holds the stroke and its renderer as plain pointers. EndStroke deletes both, the
    // renderer first because it was built on the stroke.
    auto* stroke = new Stroke();
    stroke->ignoreRadius = stroke->ignoreOpacity = stroke->ignoreAspect = stroke->ignoreRotation = false;
    strokeState.stroke = stroke;
    // The floor keeps the step between dabs off zero: a spacing of 0.02 is treated as 0.1.
    const float spacing = std::max(strokeParms.spacing, 0.1f);
    SetStampJitter(strokeParms.spacingNoise, strokeParms.rotationJitter, strokeParms.jitterC, strokeParms.jitterD,
                   strokeParms.rotateToStroke);
    // The distance between dabs scales with the brush: a spacing of 0.25 and a size factor of 40
    // give a step of 10.
    const double step = double(spacing) * double(GetMarkerSizeFactor(paintParms.maxRadius));
    // A timed stroke gets its repeat interval here but no dab recorder; the recorder goes to the
    // ordinary renderer alone.
    if (strokeParms.timerStroke) {
        auto* timed = new TimerStampStrokeImpl(stroke, ops, stamp, interpolator, step);
        timed->SetRepeatInterval(strokeParms.timerIntervalMs);
        strokeState.renderer = timed;
    } else {
        strokeState.renderer = new StampStrokeImpl(stroke, ops, stamp, interpolator, step);
        if (hooksEnabled)
            strokeState.renderer->SetDabRecorder(strokeState.dabRecorder);
    }
    if (callback)
        ops->set_stamp(stamp, callback);
    // Paired with the push of false in FinishStrokeRenderer. The renderer runs only if the
    // operations report the unscaled state afterwards, and the same test guards its last run.
    ops->push_unscaled(true);
    if (ops->is_unscaled())
        strokeState.renderer->Process();
    stroke->MarkStart();
    return ops;
}

// strokeActive is set as the very last step, so after a refusal StrokeTo returns at once and
// EndStroke just clears its counters. Nothing is reported to the painter from here when a stroke
// is refused.
void PaintManager::BeginStroke()
{
    LayerStack* stack = currentStack;
    if (!stack || strokeActive || stack->IsLayerLocked(LayerStack::kCurrent) ||
        !stack->IsLayerVisible(LayerStack::kCurrent) || !PaintStaysMasked(*stack))
        return;
    // Proxy mode is left before the paint operations are fetched, so that they bind to the layers
    // themselves.
    stack->ExitProxyIfActive();
    if (hooksEnabled && strokeState.beginHook)
        strokeState.beginHook(hooksEnabled);
    FlushDeferredRedraw();
    // A position of -1 means that no sample marker is waiting to be drawn.
    strokeState.markerX = strokeState.markerY = -1;
    strokeState.firstSample = 1;

    stack->SetEditing(StencilStrokeMode(strokeMode));
    PaintOps* ops = stack->GetCurrentPaintOps();
    stack->RefreshCanvasBox();
    UpdateSimpleStampFlag();
    if (!ops)
        return;

    // The stamp is detached while its radius and colour change and attached again once they are
    // set.
    ops->set_stamp(nullptr, nullptr);
    if (paintParms.GetStampImage())
        ops->set_stamp_feedback(NeedsStampFeedback(paintParms) ||
                                stack->GetPreserveTransparency(LayerStack::kCurrent) != 0);
    stamp->SetMaxRadius(paintParms.maxRadius + 1.0f);
    // This must come before SetStrokePaintSource, which reads the colour. EndStroke puts the
    // painter's own colour back from strokeState.savedColor.
    if (colourJitter)
        ApplyColourJitter();
    ops->set_stamp(stamp, nullptr);

    if (IsUndoEnabled()) {
        // The record gives the layer new images; the operations follow them,
        // and the quick renderer's pickup survives the rebinding.
        ilImageRef pickup(simpleStampFlag ? ops->get_pickup_image() : nullptr);
        Layer* layer = stack->GetCurrentLayer();
        strokeState.pendingUndo = new PntUndoStroke(this, currentIndex, stack->GetCurrentLayerPosition(), stack, layer,
                                                    layer->GetColorImage(), layer->GetStencilImage(), "SidStroke");
        ops = stack->GetCurrentPaintOps();
        if (pickup)
            ops->set_pickup_image(pickup.get());
    }
    ops = stack->GetCurrentPaintOps();
    ops->set_preserve_mode(stack->GetPreserveTransparency(LayerStack::kCurrent));
    SetStrokePaintSource(*stack, *ops);

    SetUpStroke(ops, MakeStrokeInterpolator(), nullptr);
    ops->begin_batch();

    // Maps the largest radius from 5..96 onto 10..100, clamped at both ends, rounds it and then
    // applies the view factor. A radius of 50.5 lies halfway and gives 55; a factor of 0.5 makes
    // that 27.5, cut to 27.
    const int hint = int(float(RoundHalfAway(MapRangeClamped(strokeParms.maxRadius, 5.0f, 96.0f, 10.0f, 100.0f))) *
                         strokeParms.viewWidthFactor);
    stack->BeginViewStroke(hint);
    stack->NotifyViewStroke();
    ops->set_blend_factors(1, 7);
    // The marker setting overrides the configured blend style with style 1.
    ops->set_stamp_blend_style(strokeParms.markerBlend ? 1 : strokeParms.stampBlendStyle);
    strokeActive = 1;
}

// A null renderer is the mark of a stopped stroke. StrokeTo goes on collecting points without
// drawing them, and EndStroke uses the same mark to avoid a second message.
void PaintManager::HeedStrokeStatus(int status)
{
    if (status == 0 || !strokeState.renderer)
        return;
    // The dabs drawn so far are whole and stay, recorded with the stroke as
    // ever; the stroke paints no more, so the painter hears of it once.
    delete strokeState.renderer;
    strokeState.renderer = nullptr;
    TellStrokeNotPainted(status);
}

// Runs one sample behind: it draws the marker of the previous sample and remembers this one.
// EndStroke makes one more call to draw the last. A marker at (10, 20) fills the 3 by 3 square
// from (9, 19) to (11, 21).
void PaintManager::DrawDebugMarker(float layerX, float layerY)
{
    if (Host().debugSwitch() != kSampleMarkerLevel)
        return;
    if (strokeState.markerX != -1 && currentStack) {
        const uint8_t red[4] = {255, 0, 0, 255};
        if (PaintOps* ops = currentStack->GetCurrentPaintOps())
            ops->fill_rect(strokeState.markerX - 1, strokeState.markerY - 1, 3, 3, red, nullptr);
    }
    strokeState.markerX = int32_t(layerX);
    strokeState.markerY = int32_t(layerY);
}

// The bands keep the stroke in the half of the canvas where it began.
void PaintManager::PlaceSymmetryBands(float viewX, float viewY)
{
    ViewToImage(&viewX, &viewY, kCurrentStack);
    const ilTile& canvas = currentStack->GetCanvasBox();
    int originX = 0, originY = 0;
    currentStack->GetCanvasOrigin(&originX, &originY);
    const int halfHeight = canvas.ny / 2;
    const bool lowerY = float(halfHeight) > float(originY) + viewY;
    // The halves are chosen in canvas coordinates, and subtracting the origin turns the limits
    // back into image coordinates. With origin 0 and a canvas 600 high, a first sample at y 200
    // gives 0 to 300 and one at 300 gives 300 to 600. With an odd size the second half is one
    // pixel larger.
    symmetryBounds[2] = float((lowerY ? 0 : halfHeight) - originY);
    symmetryBounds[3] = float((lowerY ? halfHeight : canvas.ny) - originY);
    const int halfWidth = canvas.nx / 2;
    const bool lowerX = float(halfWidth) > float(originX) + viewX;
    symmetryBounds[0] = float((lowerX ? 0 : halfWidth) - originX);
    symmetryBounds[1] = float((lowerX ? halfWidth : canvas.nx) - originX);
}

void PaintManager::StrokeTo(float x, float y, float radius, float opacity, float squish, float angle)
{
    if (!strokeActive || !strokeState.stroke || strokeState.feedbackOpen || !currentStack)
        return;
    radius = std::max(radius, 0.01f);
    squish = LimitSquish(squish, radius);
    // PlaceSymmetryBands needs view coordinates, and the conversion on the next line overwrites x
    // and y.
    const float viewX = x, viewY = y;
    ViewToLayer(&x, &y, LayerStack::kCurrent, kCurrentStack);
    stamp->SetOpacity(opacity);
    strokeState.stroke->AddPoint(x, y, radius, opacity, squish, angle);
    if (strokeState.renderer)
        HeedStrokeStatus(strokeState.renderer->Process());
    DrawDebugMarker(x, y);

    --viewUpdateCountdown;
    const ilTile damage = currentStack->GetDirtyBox();
    int threshold = 0;
    if (symmetryBandX || symmetryBandY) {
        const ilTile& canvas = currentStack->GetCanvasBox();
        // With a band on, the damage must exceed the longer canvas side to force a full update, so
        // the view is mostly kept going by the countdown.
        threshold = std::max(canvas.nx, canvas.ny);
        if (strokeState.firstSample) {
            PlaceSymmetryBands(viewX, viewY);
            strokeState.firstSample = 0;
        }
    } else {
        // Larger brushes may gather more damage before a full update: a radius of 64 gives 0.25
        // and so 224 pixels, and from 256 up the limit stays at 512.
        threshold = int(MapRangeClamped(radius / 256.0f, 0.0f, 1.0f, 128.0f, 512.0f));
    }
    // Large damage updates the view at once and restarts the countdown. Otherwise the view gets
    // the lighter notice when the countdown runs out: starting from 5, on the fifth sample in a
    // row with small damage.
    if (threshold < damage.nx || threshold < damage.ny) {
        currentStack->UpdateView();
        viewUpdateCountdown = kViewUpdateInterval;
    } else if (viewUpdateCountdown <= 0) {
        currentStack->NotifyViewStroke();
        viewUpdateCountdown = kViewUpdateInterval;
    }
}

// Adds a whole batch, given as x, y pairs in view coordinates, and then runs the renderer and
// updates the view once. The smallest radius is 1 here, against 0.01 in StrokeTo, and the
// countdown is left alone.
void PaintManager::StrokeToPoints(const float* points, int count, float radius, float opacity, float squish,
                                  float angle)
{
    if (!strokeActive || !strokeState.stroke || strokeState.feedbackOpen || !currentStack)
        return;
    radius = std::max(radius, 1.0f);
    squish = LimitSquish(squish, radius);
    stamp->SetOpacity(opacity);
    for (int i = 0; i < count; ++i) {
        float x = points[2 * i], y = points[2 * i + 1];
        ViewToLayer(&x, &y, LayerStack::kCurrent, kCurrentStack);
        strokeState.stroke->AddPoint(x, y, radius, opacity, squish, angle);
    }
    if (strokeState.renderer)
        HeedStrokeStatus(strokeState.renderer->Process());
    currentStack->UpdateView();
}

// The renderer's last dabs and the closing of the operations' batch, shared
// by every kind of stroke.
int PaintManager::FinishStrokeRenderer(PaintOps& ops, LayerStack* shownIn)
{
    int status = 0;
    if (ops.is_unscaled() && strokeState.renderer)
        status = strokeState.renderer->Process();
    const int ended = ops.end_stroke();
    if (shownIn)
        shownIn->NotifyViewStroke();
    delete strokeState.renderer;
    strokeState.renderer = nullptr;
    const int batchEnded = ops.end_batch();
    ops.push_unscaled(false);
    ops.set_blend_factors(1, 0);
    // The closing steps all run whatever fails. The first failure in order is returned: the
    // renderer's, then end_stroke's, then end_batch's.
    if (status == 0)
        status = ended;
    return status != 0 ? status : batchEnded;
}

void PaintManager::EndStroke()
{
    // A feedback stroke is ended by its own entry.
    if (strokeActive && strokeState.stroke && !strokeState.feedbackOpen) {
        // The last sample's marker is still owed, because DrawDebugMarker works one sample behind.
        if (Host().debugSwitch() == kSampleMarkerLevel && strokeState.markerX != -1)
            DrawDebugMarker(float(strokeState.markerX), float(strokeState.markerY));
        strokeState.markerX = strokeState.markerY = -1;
        strokeState.stroke->MarkEnd();
        if (PaintOps* ops = currentStack ? currentStack->GetCurrentPaintOps() : nullptr) {
            // A stroke that stopped earlier has told the painter already.
            const bool stopped = !strokeState.renderer;
            const int finished = FinishStrokeRenderer(*ops, currentStack);
            if (finished != 0 && !stopped)
                TellStrokeNotPainted(finished);
            ops->set_preserve_mode(0);
            if (colourJitter)
                paintParms.color = strokeState.savedColor;
        }
        if (currentStack) {
            currentStack->EndViewStroke();
            currentStack->UpdateView();
        }
        // Pushed after the last dabs are drawn, so that the record belongs to the complete stroke.
        // The reference is dropped below whether or not it was pushed.
        if (IsUndoEnabled() && strokeState.pendingUndo)
            if (PntUndoDatabase* database = GetUndoDatabase())
                database->Push(strokeState.pendingUndo.get());
        strokeState.pendingUndo = nullptr;
        // FinishStrokeRenderer has done this already when there were paint operations; this covers
        // the case without them.
        delete strokeState.renderer;
        strokeState.renderer = nullptr;
        delete strokeState.stroke;
        strokeState.stroke = nullptr;
        if (currentStack)
            currentStack->SetEditing(false);
        // Cleared before the end hook is called, so the hook finds the stroke already finished.
        strokeActive = 0;
        if (hooksEnabled && strokeState.endHook)
            strokeState.endHook(hooksEnabled);
        EndEdit();
    }
    // Cleared on every call, even when no stroke was open.
    paintedFlag = 0;
    stampsDrawn = 0;
}

// Plays recorded points as one complete stroke with straight interpolation. Radius and opacity
// follow the pressure of each point, while squish and angle are shared. If BeginStroke refuses,
// the samples do nothing, but the updates are still unlocked and the saved parameters restored.
void PaintManager::StrokeFromPointData(const StrokePointData* points, int count, float squish, float angle)
{
    const StrokeParms saved = strokeParms;
    StrokeParms straight = strokeParms;
    straight.interpolator = StrokeParms::kStraight;
    SetStrokeParms(straight);
    LockUpdates(kCurrentStack);
    MarkStrokePending();
    BeginStroke();
    for (int i = 0; i < count; ++i) {
        const float pressure = points[i].pressure;
        StrokeTo(points[i].x, points[i].y, PressureRadius(paintParms, pressure), PressureOpacity(paintParms, pressure),
                 squish, angle);
    }
    EndStroke();
    ClearStrokePending();
    UnlockUpdates(kCurrentStack);
    SetStrokeParms(saved);
}

}  // namespace paintcore
