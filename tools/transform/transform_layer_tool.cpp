/*
 * Turns pen input into one open move, rotation and scale of the current layer. Manager signals
 * pass through the compressor, or straight from hover, to handlers that only record into the
 * action; beginTransform, press, drag, release and endTransform then act on view coordinates. A
 * press picks the mode from the puck region, each drag recomputes that gesture's delta from the
 * press point, and the release folds it into the base for the next gesture. Text layers branch off
 * to their own deltas and applyTextTransform. Activation creates the action and the compressor as
 * a pair, and deactivation submits the one and drops the other.
 */
#include "tools/transform/transform_layer_tool.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/layer_stack_view.h"
#include "paintcore/layers/layer_text_obj.h"
#include "paintcore/manager/paint_manager.h"
#include "services/actions/action_manager.h"
#include "tools/core/current_stack_view.h"
#include "tools/core/event_compress_helper.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/core/view_coordinates.h"
#include "tools/pads/canvas_readout.h"
#include "tools/pads/pivot_marker.h"
#include "tools/pads/puck.h"
#include "tools/transform/transform_layer_action.h"
#include "windows/drawing/draw_image.h"
#include "windows/records/pen_event.h"

#include <cmath>
#include <cstdio>

using paintcore::PaintManager;
using tools::Affine2D;

namespace {

constexpr int kCurrent = PaintManager::kCurrentStack;
constexpr double kCompressTolerance = 0.01;
constexpr int kMoveCursor = 4, kRotateCursor = 5, kScaleCursor = 6, kArrowCursor = 9, kNotAllowedCursor = 13;
// Measured in image pixels; closer to the pivot than this, a tiny pen movement would swing the
// angle wildly.
constexpr float kPivotDeadZone = 5.0f;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr float kScaleBase = 1.005f;
constexpr float kMaxSide = 6000.0f, kMinScale = 0.1f, kMaxScale = 4.0f;

PaintManager& paint() { return PaintManager::Instance(); }

// Converts in place, from view to image coordinates of the current stack. The gesture methods pass
// their own by-value parameters, so their callers keep the view coordinates.
void canvasPoint(float& x, float& y) { paint().ViewToImage(&x, &y, kCurrent); }

}  // namespace

// The maker lives in a function-local static, built on first use, so it can be installed before a
// tool exists.
ZnTransformLayerTool::PuckMaker& ZnTransformLayerTool::puckMaker()
{
    static PuckMaker maker;
    return maker;
}

ZnTransformLayerTool::ZnTransformLayerTool(ZnSketchToolManager* manager) : ZnTool(manager) { commandId = 3; }

ZnTransformLayerTool::~ZnTransformLayerTool()
{
    releaseTexts();
    // The action manager lists the action as in progress: it takes it back.
    if (ZnTransformLayerAction* running = action) {
        // Cleared before the submit, so anything that reaches the tool during the call finds no
        // action to record into or submit again.
        action = nullptr;
        kyActionManager::instance().submitAction(running, false);
    }
}

kyString::IString ZnTransformLayerTool::modeIndicatorImage() const
{
    return kyString::IString(u"modeIndicator_layer_transform.png");
}

bool ZnTransformLayerTool::onTextLayer() const { return paint().IsTextLayer(kCurrent, kCurrent); }

bool ZnTransformLayerTool::activate()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    // The flag keeps a repeated activation from connecting the handlers twice, which would deliver
    // each pen event twice.
    if (!connected) {
        tools->penPressed.connect(kyRTB::bind(this, &ZnTransformLayerTool::receivePenPressed), connections);
        tools->penDragged.connect(kyRTB::bind(this, &ZnTransformLayerTool::receivePenDragged), connections);
        tools->penHovered.connect(kyRTB::bind(this, &ZnTransformLayerTool::onPenHovered), connections);
        tools->penOverRondel.connect(kyRTB::bind(this, &ZnTransformLayerTool::onPenOverRondel), connections);
        tools->penReleased.connect(kyRTB::bind(this, &ZnTransformLayerTool::receivePenReleased), connections);
        connected = true;
    }
    // Activated again while it is active, the tool keeps the action it runs:
    // a second one replaced it, and the first was never submitted or freed.
    if (!action) {
        action = new ZnTransformLayerAction(true);
        // Must exist before connectCompressor, which returns at once without a compressor.
        compressor = std::make_unique<EventCompressHelper>(kCompressTolerance);
        connectCompressor(true);
        action->recordActivate(0.0f, 0.0f);
    }
    setModeIndicatorText(modeIndicatorImage());
    highlightInToolUI(true);
    return true;
}

bool ZnTransformLayerTool::deactivate()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    for (kyRTB::Signal* signal :
         {&tools->penPressed, &tools->penDragged, &tools->penHovered, &tools->penOverRondel, &tools->penReleased})
        signal->disconnectObject(this);
    connected = false;
    // Goes before the reset: the disconnect needs the compressor object that still holds the
    // signals.
    connectCompressor(false);
    compressor.reset();
    if (ZnTransformLayerAction* running = action) {
        // A gesture still in progress gets its pen-up first, so the recorded sequence closes the
        // press before the deactivation.
        if (engaged)
            running->recordPenUp(0.0f, 0.0f);
        running->recordDeactivate(0.0f, 0.0f);
        action = nullptr;
        kyActionManager::instance().submitAction(running, false);
    }
    releaseTexts();
    dragging = false;
    highlightInToolUI(false);
    return true;
}

void ZnTransformLayerTool::releaseTexts()
{
    // The loop runs over the addresses of the two members, so the null lands in the members
    // themselves. A second call, as from the destructor after deactivate, then finds nothing left
    // to unreference.
    for (paintcore::LayerTextObj** text : {&textBefore, &textAfter})
        if (*text) {
            (*text)->Unref();
            *text = nullptr;
        }
}

void ZnTransformLayerTool::updateCursor(float, float) { updateCursorForState(); }

void ZnTransformLayerTool::connectCompressor(bool connect)
{
    if (!compressor)
        return;
    if (connect) {
        compressor->pressed.connect(kyRTB::bind(this, &ZnTransformLayerTool::onPenPressed), connections);
        compressor->moved.connect(kyRTB::bind(this, &ZnTransformLayerTool::onPenDragged), connections);
        compressor->released.connect(kyRTB::bind(this, &ZnTransformLayerTool::onPenReleased), connections);
    } else {
        compressor->pressed.disconnectObject(this);
        compressor->moved.disconnectObject(this);
        compressor->released.disconnectObject(this);
    }
}

bool ZnTransformLayerTool::hasPendingTransform() const
{
    // On a text layer a running action alone counts as pending, whatever the matrix or translation
    // hold.
    if (onTextLayer())
        return action != nullptr;
    // Tested before the action: a transform waiting to be re-opened is pending even while no
    // action runs.
    if (restorePending)
        return true;
    if (!action)
        return false;
    // The comparison with zero is exact, so even a fraction of a pixel of translation counts as
    // pending.
    return translationX != 0.0f || translationY != 0.0f || !openMatrix.isIdentity();
}

void ZnTransformLayerTool::commitPending()
{
    // Deactivating submits the running action and activating starts a fresh one, so the tool stays
    // usable with an empty transform.
    deactivate();
    activate();
}

void ZnTransformLayerTool::commitPendingOperation()
{
    if (hasPendingTransform())
        commitPending();
}

// ---- input path ----

void ZnTransformLayerTool::receivePenPressed(const ZnPenEvent& event)
{
    if (compressor)
        compressor->onPressed(event);
}

void ZnTransformLayerTool::receivePenDragged(const ZnPenEvent& event)
{
    if (compressor)
        compressor->onMoved(event);
}

void ZnTransformLayerTool::receivePenReleased(const ZnPenEvent& event)
{
    if (compressor)
        compressor->onReleased(event);
}

void ZnTransformLayerTool::onPenPressed(const ZnPenEvent& event)
{
    if (overRondel || !puck)
        return;
    // The press that leaves the tool is not recorded. The handler returns right after leaveTool,
    // because the switch may already have deactivated this tool and submitted its action.
    if (puck->region() == -1) {
        leaveTool();
        return;
    }
    if (action)
        action->recordPenDown(event.scaledX(), event.scaledY());
    updateCursorForState();
}

void ZnTransformLayerTool::leaveTool()
{
    // A temporary tool is popped. Otherwise the previous tool comes back, unless there is none or
    // it is pan/zoom, in which case the brush is chosen.
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    if (tools->isTemporaryTool(kTransformLayerToolId))
        tools->popTemporaryTool();
    else if (tools->previousTool() && tools->previousTool()->id() != kPanZoomToolId)
        tools->swapWithPreviousTool();
    else
        tools->setCurrentTool(kBrushToolId);
}

void ZnTransformLayerTool::onPenDragged(const ZnPenEvent& event)
{
    recordMove(event.scaledX(), event.scaledY());
    updateCursorForState();
}

void ZnTransformLayerTool::onPenReleased(const ZnPenEvent& event)
{
    if (action)
        action->recordPenUp(event.scaledX(), event.scaledY());
    updateCursorForState();
}

// Hover events do not go through the compressor. The rondel flag is set before the move is
// recorded, so code reached from the recording sees the current state.
void ZnTransformLayerTool::onPenHovered(const ZnPenEvent& event)
{
    overRondel = false;
    recordMove(event.scaledX(), event.scaledY());
    updateCursorForState();
}

void ZnTransformLayerTool::onPenOverRondel(const ZnPenEvent& event)
{
    overRondel = true;
    recordMove(event.scaledX(), event.scaledY());
    updateCursorForState();
}

void ZnTransformLayerTool::recordMove(float x, float y)
{
    if (action)
        action->recordMove(x, y);
}

// ---- the five entry points ----

void ZnTransformLayerTool::beginTransform(ZnTransformLayerAction* from)
{
    PaintManager& manager = paint();
    // Blur and sharpen are switched off for the whole open transform; endTransform puts these
    // saved values back, so the two calls must come in pairs.
    savedBlurMode = manager.blurMode != 0;
    savedSharpenMode = manager.sharpenMode != 0;
    manager.SetBlurMode(false, false);
    manager.SetSharpenMode(false, false);
    if (!puck && puckMaker())
        puck.reset(puckMaker()());
    if (puck && from) {
        // In a replay the puck takes its offset from the action; live, the offset is written into
        // the action so that a later replay can place the puck the same way.
        if (kyActionManager::instance().isPlaying()) {
            puck->setCloseTabEnabled(false);
            puck->setOffset(from->puckOffsetX, from->puckOffsetY);
        } else {
            puck->setCloseTabEnabled(!temporary);
            from->puckOffsetX = puck->offsetX();
            from->puckOffsetY = puck->offsetY();
        }
    }
    overRondel = false;
    inProxy = false;
    // Angles and moves add up, so they start at 0; scale factors multiply, so they start at 1.
    rotationDelta = rotationBase = 0.0f;
    scaleDeltaX = scaleDeltaY = scaleBaseX = scaleBaseY = 1.0f;
    moveDeltaX = moveDeltaY = 0.0f;
    pressX = pressY = lastX = lastY = 0.0f;
    shownMatrix.setIdentity();
    // The re-open path leaves openMatrix and the translation alone, because they hold the
    // transform to show again. The layer is made current and refreshed before restoreTransform
    // works on it, with drawing blocked meanwhile and the earlier blocking state put back
    // afterwards.
    if (restorePending) {
        restorePending = false;
        ZnSketchViewController* view = ZnSketchViewController::current();
        const bool wasBlocked = view && view->setDrawingBlocked(true);
        refreshCurrentLayer(restoreLayerPosition);
        if (view)
            view->setDrawingBlocked(wasBlocked);
        restoreTransform(openMatrix, translationX, translationY);
        computeCentre();
    } else {
        originCaptured = false;
        translationX = translationY = 0.0f;
        openMatrix.setIdentity();
        rotationMatrix.setIdentity();
        scaleMatrix.setIdentity();
    }
}

void ZnTransformLayerTool::press(float x, float y)
{
    if (overRondel)
        return;
    // Engaged is set even when no gesture follows, so the drags up to the release do not count as
    // hovering.
    setEngaged();
    if (!puck)
        return;
    int chosen = kNone;
    switch (puck->region()) {
    case 1:
        chosen = kScale;
        break;
    case 2:
        chosen = kRotate;
        break;
    case 3:
        chosen = kMove;
        break;
    case 4:
        chosen = kAxisScale;
        // Zero means undecided; computeScale picks the axis from the first drag that counts.
        scaleAxis = 0;
        break;
    default:
        return;
    }
    puck->hide();
    // On a hidden or locked layer the press stays engaged with mode kNone: drags change nothing
    // and the cursor shows not-allowed until the release.
    if (!canTransform())
        chosen = kNone;
    mode = chosen;
    pressX = lastX = x;
    pressY = lastY = y;
    // The origin is taken once per open transform, at its first real gesture; later gestures build
    // on it.
    if (!originCaptured && mode != kNone && !inProxy)
        captureOrigin();
    if (mode == kMove)
        beginMove(x, y);
    else if (mode == kRotate)
        beginRotate(x, y);
    else if (mode == kScale || mode == kAxisScale)
        beginScale(x, y);
}

void ZnTransformLayerTool::drag(float x, float y)
{
    if (!engaged) {
        hover(x, y);
        return;
    }
    // Moves under one view pixel on both axes are skipped without updating lastX and lastY, so
    // slow movement adds up until it counts. Steps of 0.4 are acted on at the third, with 1.2.
    if (std::fabs(x - lastX) < 1.0f && std::fabs(y - lastY) < 1.0f)
        return;
    if (mode == kMove)
        dragMove(x, y);
    else if (mode == kRotate)
        dragRotate(x, y);
    else if (mode == kScale || mode == kAxisScale)
        dragScale(x, y);
    lastX = x;
    lastY = y;
}

void ZnTransformLayerTool::release(float x, float y)
{
    if (engaged) {
        // The end handlers run while mode and engaged still describe the gesture; both are cleared
        // after them, and hover then brings the puck back.
        if (mode == kMove)
            endMove(x, y);
        else if (mode == kRotate)
            endRotate(x, y);
        else if (mode == kScale || mode == kAxisScale)
            endScale(x, y);
        pressX = pressY = lastX = lastY = 0.0f;
    }
    clearEngaged();
    mode = kNone;
    hover(x, y);
}

void ZnTransformLayerTool::endTransform()
{
    if (puck)
        puck->hide();
    exitProxy(true);
    paint().SetBlurMode(savedBlurMode, false);
    paint().SetSharpenMode(savedSharpenMode, false);
}

void ZnTransformLayerTool::hover(float x, float y)
{
    if (!puck)
        return;
    // Adding a half before the cut rounds to the nearest pixel for positive coordinates: 10.6
    // becomes 11.
    const int ix = int(x + 0.5f), iy = int(y + 0.5f);
    if (puck->isShown()) {
        if (canTransform())
            puck->trackPointer(ix, iy);
        else
            puck->hide();
    } else if (canTransform()) {
        puck->show(ix, iy);
    }
}

bool ZnTransformLayerTool::canTransform() const
{
    return paint().IsLayerVisible(kCurrent, kCurrent) && !paint().IsLayerLocked(kCurrent, kCurrent);
}

void ZnTransformLayerTool::updateCursorForState()
{
    int cursor = canTransform() ? kArrowCursor : kNotAllowedCursor;
    if (engaged) {
        // Indexed by Mode, so the order must follow that enum; both scale modes share one cursor.
        static const int byMode[] = {kNotAllowedCursor, kMoveCursor, kRotateCursor, kScaleCursor, kScaleCursor};
        cursor = byMode[mode >= 0 && mode <= 4 ? mode : 0];
    }
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->router().setCursor(cursor);
}

// ---- move ----

void ZnTransformLayerTool::beginMove(float x, float y)
{
    canvasPoint(x, y);
    pressCanvasX = x;
    pressCanvasY = y;
    prepareGesture(false);
}

void ZnTransformLayerTool::dragMove(float x, float y)
{
    canvasPoint(x, y);
    // The delta is the whole way from the press point, not a step from the last event, so skipped
    // moves lose nothing.
    setMoveDelta(x, y);
    if (onTextLayer())
        applyTextTransform();
    else
        applyOpenMatrix();
}

void ZnTransformLayerTool::setMoveDelta(float x, float y)
{
    // Text layers keep their move in a separate pair, because they are re-placed through
    // applyTextTransform and not through the matrix preview.
    if (onTextLayer()) {
        textDeltaX = x - pressCanvasX;
        textDeltaY = y - pressCanvasY;
    } else {
        moveDeltaX = x - pressCanvasX;
        moveDeltaY = y - pressCanvasY;
    }
    moveChanged();
}

void ZnTransformLayerTool::endMove(float, float) { endDrag(); }

// A move leaves the matrix as it is; the shift is held in moveDeltaX and moveDeltaY.
void ZnTransformLayerTool::applyOpenMatrix() { applyPreview(openMatrix); }

// ---- rotate ----

void ZnTransformLayerTool::beginRotate(float x, float y)
{
    canvasPoint(x, y);
    pressCanvasX = x;
    pressCanvasY = y;
    if (!onTextLayer())
        rotationDelta = 0.0f;
    prepareGesture(true);
    updateReadout(true);
    updatePivotMarker(true);
}

void ZnTransformLayerTool::dragRotate(float x, float y)
{
    canvasPoint(x, y);
    computeRotation(x, y);
    if (onTextLayer())
        applyTextTransform();
    else
        rotatePreview();
    updateReadout(true);
}

void ZnTransformLayerTool::endRotate(float, float)
{
    // endDrag comes before the fold, so it still sees the base and the delta of this gesture
    // apart.
    endDrag();
    rotationBase += rotationDelta;
    // The base is kept from 0 up to but not including 360: a base of 0 and a delta of -30 give
    // 330.
    while (rotationBase < 0.0f)
        rotationBase += 360.0f;
    while (rotationBase >= 360.0f)
        rotationBase -= 360.0f;
    updatePivotMarker(false);
    updateReadout(false);
}

float ZnTransformLayerTool::angleAt(float x, float y) const
{
    // The translation is added because the pen points at the layer where it is shown, while the
    // centre is kept without the open move.
    const float dx = x - (centreX + translationX), dy = y - (centreY + translationY);
    if (std::sqrt(dx * dx + dy * dy) < kPivotDeadZone)
        return 0.0f;
    // With dx as the first argument the angle is 0 toward +y and 90 toward +x.
    return float(std::atan2(dx, dy) * kDegreesPerRadian);
}

void ZnTransformLayerTool::computeRotation(float x, float y)
{
    // Press angle minus current angle: pressed at 90 and dragged to 60, the delta is 30.
    rotationDelta = angleAt(pressCanvasX, pressCanvasY) - angleAt(x, y);
    while (rotationDelta >= 360.0f)
        rotationDelta -= 360.0f;
    while (rotationDelta <= -360.0f)
        rotationDelta += 360.0f;
    wrapRotation();
}

// Keeps base plus delta within -360 to 360 by changing only the delta, since the base belongs to
// finished gestures. A base of 300 and a delta of 100 make 400, so the delta becomes -260 and the
// sum 40.
void ZnTransformLayerTool::wrapRotation()
{
    float t = rotationDelta + rotationBase;
    while (t < -360.0f) {
        t += 360.0f;
        rotationDelta += 360.0f;
    }
    while (t > 360.0f) {
        t -= 360.0f;
        rotationDelta -= 360.0f;
    }
}

void ZnTransformLayerTool::rotatePreview()
{
    int ox = 0, oy = 0;
    paint().GetCanvasOrigin(&ox, &oy, kCurrent);
    // Rebuilt from the total angle on each drag, so rounding errors do not pile up. The canvas
    // origin is added to the centre, but the open translation is not part of this matrix.
    rotationMatrix = Affine2D::rotationAbout(float(ox) + centreX, float(oy) + centreY, rotationDelta + rotationBase);
    // Rotation and scale are kept as two matrices and multiplied in the same order here and in
    // scalePreview, so a rotation made after a one-axis scale does not change the order in which
    // they combine.
    applyPreview(Affine2D::multiply(rotationMatrix, scaleMatrix));
}

// ---- scale ----

void ZnTransformLayerTool::beginScale(float x, float y)
{
    // The last gesture's factor is already in the base; without this reset the first readout would
    // count it again.
    scaleDeltaX = scaleDeltaY = 1.0f;
    canvasPoint(x, y);
    pressCanvasX = x;
    pressCanvasY = y;
    prepareGesture(true);
    updateReadout(true);
    updatePivotMarker(true);
}

void ZnTransformLayerTool::dragScale(float x, float y)
{
    canvasPoint(x, y);
    computeScale(x, y);
    if (onTextLayer())
        applyTextTransform();
    else
        scalePreview();
    updateReadout(true);
}

void ZnTransformLayerTool::endScale(float, float)
{
    endDrag();
    // Factors multiply: a base of 1.5 and a gesture of 1.2 leave 1.8 for the next gesture to start
    // from.
    scaleBaseX *= scaleDeltaX;
    scaleBaseY *= scaleDeltaY;
    updatePivotMarker(false);
    updateReadout(false);
}

void ZnTransformLayerTool::computeScale(float x, float y)
{
    // Movement toward +x and +y enlarges, the other way reduces, and opposite parts cancel: 50
    // along +x with 50 along -y leaves the factor at 1. A sum of 100 gives about 1.65, and -100
    // about 0.61.
    const float f = (x - pressCanvasX) + (y - pressCanvasY);
    const float factor = std::pow(kScaleBase, f);
    if (mode == kAxisScale) {
        // The axis with the longer way wins, a tie going to the vertical one, and stays fixed
        // until the next press on that sector, so the scale cannot jump between axes in mid-drag.
        if (scaleAxis == 0)
            scaleAxis = std::fabs(y - pressCanvasY) < std::fabs(x - pressCanvasX) ? 1 : 2;
        scaleDeltaX = scaleAxis == 1 ? factor : 1.0f;
        scaleDeltaY = scaleAxis == 1 ? 1.0f : factor;
    } else {
        scaleDeltaX = scaleDeltaY = factor;
    }
    clampScale();
}

// The limits hold for the open scale times the gesture's factor, not for the factor alone. A layer
// 2000 wide at scale 1.5 with a factor of 3 would reach 9000; the scale is cut to 3 and the factor
// becomes 2.
void ZnTransformLayerTool::clampScale()
{
    const paintcore::ViewTransform& open = openMatrix.toViewTransform();
    const float sx0 = open.scaleX, sy0 = open.scaleY;
    float a = sx0 * scaleDeltaX, b = sy0 * scaleDeltaY;
    bool clamped = false;
    if (layerWidth * a > kMaxSide) {
        a = kMaxSide / layerWidth;
        clamped = true;
    }
    if (layerHeight * b > kMaxSide) {
        b = kMaxSide / layerHeight;
        clamped = true;
    }
    // Runs after the side limit, so the minimum wins for a huge layer: 80000 wide would be cut to
    // 0.075, then raised to 0.1.
    for (float* s : {&a, &b}) {
        if (*s < kMinScale) {
            *s = kMinScale;
            clamped = true;
        }
        if (*s > kMaxScale) {
            *s = kMaxScale;
            clamped = true;
        }
    }
    if (clamped) {
        scaleDeltaX = a / sx0;
        scaleDeltaY = b / sy0;
    }
    scaleDeltaX = std::max(scaleDeltaX, 0.0f);
    scaleDeltaY = std::max(scaleDeltaY, 0.0f);
    // Proportional scaling takes the smaller factor for both axes, so a limit hit on one side
    // holds back the other: 2 and 1.5 become 1.5 twice.
    if (mode != kAxisScale) {
        if (scaleDeltaX < scaleDeltaY)
            scaleDeltaY = scaleDeltaX;
        if (scaleDeltaY < scaleDeltaX)
            scaleDeltaX = scaleDeltaY;
    }
}

void ZnTransformLayerTool::scalePreview()
{
    int ox = 0, oy = 0;
    paint().GetCanvasOrigin(&ox, &oy, kCurrent);
    scaleMatrix = Affine2D::scaleAbout(float(ox) + centreX, float(oy) + centreY, scaleBaseX * scaleDeltaX,
                                       scaleBaseY * scaleDeltaY);
    applyPreview(Affine2D::multiply(rotationMatrix, scaleMatrix));
}

// ---- readout and pivot marker ----

kyString::IString ZnTransformLayerTool::readoutText() const
{
    char text[32];
    if (mode == kRotate) {
        // Turns the sum into a signed angle of at most half a turn: a sum of 30 gives 330, shown
        // as -30.
        int d = 360 - int(rotationDelta + rotationBase + 0.5f);
        while (d > 180)
            d -= 360;
        while (d < -180)
            d += 360;
        // The two escaped bytes are the degree sign in UTF-8, which is why the string below is
        // built with that encoding.
        std::snprintf(text, sizeof text, "%d\xC2\xB0", d);
    } else {
        const paintcore::ViewTransform& open = openMatrix.toViewTransform();
        // One figure stands for both axes, their mean: 2.0 across and 1.0 down show 150%.
        const int p = int(((open.scaleX * scaleDeltaX) + (open.scaleY * scaleDeltaY)) * 0.5f * 100.0f + 0.5f);
        std::snprintf(text, sizeof text, "%d%%", p);
    }
    return kyString::IString(text, kyString::UTF8Encoding);
}

void ZnTransformLayerTool::updateReadout(bool show)
{
    if (show)
        canvasReadout().show(readoutText());
    else
        canvasReadout().hide();
}

void ZnTransformLayerTool::updatePivotMarker(bool show)
{
    ZnLSVBase* view = currentStackView();
    if (!show) {
        // The overlay is removed by its image pointer, so this must happen before the reference is
        // dropped.
        if (pivotMarker && view)
            view->removeOverlayImage(pivotMarker.get(), true, true);
        pivotMarker = ilImageRef();
        return;
    }
    const bool made = !pivotMarker;
    if (made)
        pivotMarker = ilImageRef(::makePivotMarkerImage());
    // Follows the layer by adding the finished moves and the move in progress to the centre.
    float vx = centreX + translationX + moveDeltaX, vy = centreY + translationY + moveDeltaY;
    paint().ImageToView(&vx, &vy, kCurrent);
    // Half the image size is taken off so that the marker's middle, not its corner, lies on the
    // pivot.
    const int x = int(vx - 1.0f) - pivotMarker->getXsize() / 2, y = int(vy - 1.0f) - pivotMarker->getYsize() / 2;
    if (!view)
        return;
    if (made)
        view->addOverlayImage(pivotMarker.get(), x, y, true, 1.0f, true);
    else
        view->moveOverlayImage(pivotMarker.get(), x, y, true);
}

std::function<void()>& ZnTransformLayerTool::layerListsRefresh()
{
    // Shared by the whole program and empty at first. Calling an empty std::function throws, so
    // test it before use.
    static std::function<void()> refresh;
    return refresh;
}
