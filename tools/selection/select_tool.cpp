/*
 * Runs the selection tools from pen input to undoable result. Pen signals go through a compressor
 * to the current action, while press, drag and release carry out the selection work. Control hangs
 * on one state number: 0 idle, 1 drawing an outline, 2 a plain selection, 3 a gesture on it, 4 a
 * floating selection, 5 a gesture on that. A press opens an undo group, drags extend the outline
 * or feed the gesture, and the release settles the state and closes the group. The rectangle tool
 * supplies its own outline and lifted pixels, and the end of the code registers the tools.
 */
#include "tools/selection/select_tool.h"

#include "actions/undo/paint_core_undo.h"
#include "canvas/controller/sketch_view_controller.h"
#include "canvas/document/view_commands.h"
#include "foundation/undo/undo.h"
#include "paintcore/layers/layer_images.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/layers/proxy_parms.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/memory/smart/smart_image.h"
#include "services/actions/action_manager.h"
#include "services/shell/wait_cursor.h"
#include "tools/core/event_compress_helper.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/core/view_coordinates.h"
#include "tools/selection/rect_crop.h"
#include "tools/selection/select_actions.h"
#include "tools/selection/select_command.h"
#include "tools/selection/selection_edit_port.h"
#include "tools/selection/selection_image_commands.h"
#include "tools/selection/xform_selection.h"
#include "windows/records/pen_event.h"

#include <cmath>
#include <cstdio>
#include <vector>

using paintcore::PaintManager;
using tools::SelectionPoint;
using tools::ZnSelectionSnapshot;

namespace {

constexpr int kCurrent = -2;
constexpr int kNotAllowedCursor = 13, kRondelCursor = 9;
constexpr double kCompressTolerance = 0.01;
constexpr int kMoveCursor = 3, kRotateCursor = 5, kScaleCursor = 6, kResizeCursor = 8;

void setCursor(int id)
{
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->router().setCursor(id);
}

}  // namespace

ZnSelect::ZnSelect(ZnSketchToolManager* manager)
    : ZnTool(manager),
      transformPuck(std::make_unique<ZnTransformPuck>()),
      selectionPuck(std::make_unique<ZnSelectionPuck>())
{}

ZnSelect::~ZnSelect()
{
    stopAntsTimer();
    // The action manager lists the action as in progress: it takes it back.
    submitAction();
}

// Only the resting states have a puck; while drawing or during a gesture this is null, which
// callers must check.
ZnPuck* ZnSelect::currentPuck() const
{
    if (state == 2)
        return selectionPuck.get();
    if (state == 4)
        return transformPuck.get();
    return nullptr;
}

void ZnSelect::reloadPuckImages()
{
    transformPuck->loadImages();
    selectionPuck->loadImages();
}

void ZnSelect::flashPuck(ZnPuck& puck, float x, float y) { puck.flashAt(int(x + 0.5f), int(y + 0.5f)); }

// Gate for press, drag, release and puck tracking: a locked, hidden or text layer makes them
// return without effect.
bool ZnSelect::currentLayerEditable()
{
    PaintManager& paint = PaintManager::Instance();
    return !paint.IsLayerLocked(kCurrent, kCurrent) && !paint.IsTextLayer(kCurrent, kCurrent) &&
           paint.IsLayerVisible(kCurrent, kCurrent);
}

// The far edge itself is allowed: on a canvas from 0 to 100, 130 becomes 100, not 99.
void ZnSelect::clampToCanvas(float& x, float& y)
{
    int cx = 0, cy = 0, cw = 0, ch = 0;
    PaintManager::Instance().GetCanvasSize(&cx, &cy, &cw, &ch, kCurrent);
    x = std::fmax(float(cx), std::fmin(x, float(cx + cw)));
    y = std::fmax(float(cy), std::fmin(y, float(cy + ch)));
}

// The flag makes repeated calls harmless, so activate and resume can both call this without a pen
// event arriving twice.
void ZnSelect::connectSignals()
{
    if (connected)
        return;
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    // Press, release and drag take the way through the compressor; hover, rondel and resize
    // signals are handled directly.
    tools->penPressed.connect(kyRTB::bind(this, &ZnSelect::receivePenPressed), connections);
    tools->penReleased.connect(kyRTB::bind(this, &ZnSelect::receivePenReleased), connections);
    tools->penDragged.connect(kyRTB::bind(this, &ZnSelect::receivePenDragged), connections);
    tools->penHovered.connect(kyRTB::bind(this, &ZnSelect::onPenHovered), connections);
    tools->penOverRondel.connect(kyRTB::bind(this, &ZnSelect::onPenOverRondel), connections);
    tools->viewResized.connect(kyRTB::bind(this, &ZnSelect::onViewResized), connections);
    connected = true;
}

void ZnSelect::disconnectSignals()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    for (kyRTB::Signal* signal : {&tools->penPressed, &tools->penReleased, &tools->penDragged, &tools->penHovered,
                                  &tools->penOverRondel, &tools->viewResized})
        signal->disconnectObject(this);
    // Cleared so that a later resume or activate connects again.
    connected = false;
}

// Does nothing without a compressor, so activate creates it before this call and deactivate
// disconnects before destroying it.
void ZnSelect::connectCompressor(bool connect)
{
    if (!compressor)
        return;
    if (connect) {
        compressor->pressed.connect(kyRTB::bind(this, &ZnSelect::onPenPressed), connections);
        compressor->moved.connect(kyRTB::bind(this, &ZnSelect::onPenDragged), connections);
        compressor->released.connect(kyRTB::bind(this, &ZnSelect::onPenReleased), connections);
    } else {
        compressor->pressed.disconnectObject(this);
        compressor->moved.disconnectObject(this);
        compressor->released.disconnectObject(this);
    }
}

// A press is passed on only while no other is in progress, and receivePenReleased passes on a
// release only after a press was accepted. The engaged flag is set in onPenPressed, when the
// compressor delivers the press.
void ZnSelect::receivePenPressed(const ZnPenEvent& event)
{
    if (compressor && !isEngaged())
        compressor->onPressed(event);
}

void ZnSelect::receivePenDragged(const ZnPenEvent& event)
{
    if (compressor)
        compressor->onMoved(event);
}

void ZnSelect::receivePenReleased(const ZnPenEvent& event)
{
    if (compressor && isEngaged())
        compressor->onReleased(event);
}

void ZnSelect::onPenPressed(const ZnPenEvent& event)
{
    if (isEngaged())
        return;
    setEngaged();
    if (action)
        action->recordPenDown(event.scaledX(), event.scaledY());
}

void ZnSelect::onPenDragged(const ZnPenEvent& event)
{
    // Only an engaged drag is recorded, but the cursor follows the pen in either case.
    if (isEngaged() && action)
        action->recordMove(event.scaledX(), event.scaledY());
    updateCursor(event.scaledX(), event.scaledY());
}

void ZnSelect::onPenReleased(const ZnPenEvent& event)
{
    if (!isEngaged())
        return;
    if (action)
        action->recordPenUp(event.scaledX(), event.scaledY());
    clearEngaged();
}

// Hover moves are recorded as moves too, so the action also sees the pen while it is up.
void ZnSelect::onPenHovered(const ZnPenEvent& event)
{
    overRondel = false;
    if (action)
        action->recordMove(event.scaledX(), event.scaledY());
    updateCursor(event.scaledX(), event.scaledY());
}

void ZnSelect::onPenOverRondel(const ZnPenEvent& event)
{
    overRondel = true;
    if (action)
        action->recordMove(event.scaledX(), event.scaledY());
    setCursor(kRondelCursor);
}

void ZnSelect::onViewResized()
{
    if (hasSelection())
        placeHandle();
}

// Starts a session with fresh input handling but keeps an action that is still running. Transform
// mode is switched on each time, so the first finished outline becomes a floating selection unless
// the mode is changed before the release.
bool ZnSelect::activate()
{
    connectSignals();
    compressor = std::make_unique<EventCompressHelper>(kCompressTolerance);
    connectCompressor(true);
    group = nullptr;
    if (!action) {
        action = createAction();
        action->recordActivate(0.0f, 0.0f);
    }
    setModeIndicatorText(modeIndicatorImage());
    highlightInToolUI(true);
    updateCursor(0, 0);
    pivotValid = false;
    transformMode = true;
    return true;
}

// The member is cleared before the hand-over, so a call that comes back here during it finds
// nothing to submit. This also lets the destructor call it after deactivate has already done so.
void ZnSelect::submitAction()
{
    if (ZnSelectActionBase* running = action) {
        action = nullptr;
        kyActionManager::instance().submitAction(running, false);
    }
}

// Input is cut off first, so no pen event can arrive while the session is ending. The deactivation
// must be recorded before the action is submitted, because submitting clears the pointer.
bool ZnSelect::deactivate()
{
    disconnectSignals();
    connectCompressor(false);
    compressor.reset();
    if (action) {
        // The deactivation event ends the session: a floating selection
        // is committed, a plain one ended.
        action->recordDeactivate(0.0f, 0.0f);
        submitAction();
    }
    // reset returns at once while this flag is set, so it has to be cleared first.
    keepSelection = false;
    reset();
    highlightInToolUI(false);
    return true;
}

// Unlike deactivate, this keeps the action, the compressor and the selection, so resume only has
// to connect the signals again.
void ZnSelect::suspend()
{
    disconnectSignals();
    highlightInToolUI(false);
    if (ZnPuck* puck = currentPuck(); puck && puck->isShown())
        puck->hide();
}

void ZnSelect::resume()
{
    connectSignals();
    highlightInToolUI(true);
    setModeIndicatorText(modeIndicatorImage());
}

// The order of the tests is the priority: a layer that can't be edited wins over the handle and a
// shown puck, those win over a running gesture, and the tool's own cursor comes last. The resize
// test is a range check, so the four side kinds must stay next to each other, from kTop to kRight.
void ZnSelect::updateCursor(float x, float y)
{
    const int own = id() == kLassoToolId ? 2 : id() == kRectSelectToolId ? 1 : 10;
    if (!currentLayerEditable()) {
        setCursor(kNotAllowedCursor);
    } else if (hitsHandle(x, y) || (state == 2 && selectionPuck->isShown()) ||
               (state == 4 && transformPuck->isShown())) {
        setCursor(kRondelCursor);
    } else if ((state == 3 || state == 5) && transformGesture) {
        const int kind = transformGesture->kind();
        if (kind == ZnXFormSelection::kNone)
            setCursor(kNotAllowedCursor);
        else if (kind == ZnXFormSelection::kMove)
            setCursor(kMoveCursor);
        else if (kind == ZnXFormSelection::kRotate)
            setCursor(kRotateCursor);
        else if (kind == ZnXFormSelection::kScaleProportional)
            setCursor(kScaleCursor);
        else if (kind >= ZnXFormSelection::kTop && kind <= ZnXFormSelection::kRight)
            setCursor(kResizeCursor);
        else
            setCursor(own);
    } else {
        setCursor(own);
    }
}

void ZnSelect::beginSession()
{
    pivotValid = false;
    overRondel = false;
    PaintManager::Instance().ResetLassoPath();
}

// A refused commit returns before reset, so the floating selection survives and can be tried
// again. An outline still being drawn, state 1, is simply dropped.
void ZnSelect::endSession()
{
    pivotValid = false;
    if (state == 4 || state == 5) {
        if (!commitFloating())
            return;
    } else if (state == 2 || state == 3) {
        endSelection();
    }
    reset();
}

// False while drawing and during a gesture, even when the box has a size.
bool ZnSelect::hasSelection() const { return (state == 2 || state == 4) && box.nx > 0 && box.ny > 0; }

// The box is written even when the result is false, so callers must check the return value.
bool ZnSelect::selectionBox(ilTile* out) const
{
    *out = box;
    return hasSelection();
}

// Drops the outline, box and state, but not the mask image or the matrices. While keepSelection is
// set it does nothing at all.
void ZnSelect::reset()
{
    if (keepSelection)
        return;
    stopAntsTimer();
    box = ilTile(0, 0, 0, 0, 0, 1);
    originX = originY = 0.0f;
    state = 0;
    count = 0;
    pivotValid = false;
}

// Holds state, outline, box and mode. The matrices are not included; transforms and setTransforms
// carry those.
std::unique_ptr<ZnSelectionSnapshot> ZnSelect::takeSnapshot() const
{
    auto snapshot = std::make_unique<ZnSelectionSnapshot>();
    snapshot->setState(state);
    snapshot->setPoints(pointBuffer, count);
    snapshot->setBox(box);
    snapshot->setTransformMode(transformMode ? 1 : 0);
    return snapshot;
}

void ZnSelect::restoreSnapshot(const ZnSelectionSnapshot& snapshot)
{
    state = snapshot.state();
    int n = 0;
    const SelectionPoint* source = snapshot.points(&n);
    count = 0;
    // Points beyond the fixed buffer's capacity are dropped.
    for (int i = 0; i < n && i < kPointCapacity; ++i)
        pointBuffer[count++] = source[i];
    box = snapshot.box();
    transformMode = snapshot.transformMode() != 0;
    // The origin is rebuilt from the whole-number box, so any fraction it had before is lost.
    originX = float(box.x);
    originY = float(box.y);
    // A puck left over from the state being replaced is hidden, so it can't take the next press
    // for a selection that has changed.
    if (state != 5 && transformPuck->isShown())
        transformPuck->hide();
    if (state != 3 && selectionPuck->isShown())
        selectionPuck->hide();
    placeHandle();
    refreshSelectionArea(false);
}

void ZnSelect::transforms(tools::Affine2D* floating, tools::Affine2D* inverse) const
{
    *floating = floatTransform;
    *inverse = inverseTransform;
}

void ZnSelect::setTransforms(const tools::Affine2D& floating, const tools::Affine2D& inverse)
{
    floatTransform = floating;
    inverseTransform = inverse;
}

// The origin keeps the fractions and the box is cut from it. Three moves of 0.4 from 10 bring the
// origin to 11.2 and the box to 11; adding to the whole-number box directly would leave it at 10.
void ZnSelect::offsetSelection(float dx, float dy)
{
    for (int i = 0; i < count; ++i) {
        pointBuffer[i].x += dx;
        pointBuffer[i].y += dy;
    }
    originX += dx;
    originY += dy;
    pivotX += dx;
    pivotY += dy;
    box.x = int(originX);
    box.y = int(originY);
}

void ZnSelect::setPivot(float x, float y)
{
    pivotX = x;
    pivotY = y;
    pivotValid = true;
}

void ZnSelect::pivot(float* x, float* y) const
{
    *x = pivotX;
    *y = pivotY;
}

// Points into the tool's own buffer, so later changes to the outline show through it.
const SelectionPoint* ZnSelect::points(int* n) const
{
    *n = count;
    return pointBuffer;
}

bool ZnSelect::appendPoint(float x, float y)
{
    if (count >= kPointCapacity)
        return false;
    pointBuffer[count++] = SelectionPoint{x, y};
    return true;
}

// Measures a snapshot, so the tool's own box stays as it is. The size is taken in view pixels: the
// same outline may be too small when zoomed out and large enough when zoomed in.
bool ZnSelect::isTooSmall() const
{
    std::unique_ptr<ZnSelectionSnapshot> snapshot = takeSnapshot();
    int n = 0;
    snapshot->points(&n);
    if (n > 2)
        snapshot->updateBounds();
    ilTile viewBox = snapshot->box();
    imageBoxToViewBox(viewBox);
    // The product is taken in 64 bits, since 70000 by 70000 would overflow an int.
    return std::int64_t(viewBox.nx) * viewBox.ny <= kTooSmallArea;
}

// The snapshot must be taken before the selection changes, as closeGroup stores it as the state to
// go back to. Without an undo manager the group is null and the work goes on unrecorded.
void ZnSelect::openGroup(const char* name)
{
    beforeSnapshot = takeSnapshot();
    kyUndo::Manager* undo = kyUndo::Manager::global();
    group = undo ? undo->newGroup(name, false) : nullptr;
    setOpenUndoGroupQuietly(group);
}

void ZnSelect::closeGroup()
{
    // The change has already happened, so the command is marked done rather than run. Both
    // pointers are cleared below, so a second call records nothing.
    if (beforeSnapshot && group)
        (new ZnSelectCommand(group, "Select", this, std::move(beforeSnapshot)))->markDone();
    beforeSnapshot.reset();
    setOpenUndoGroupQuietly(nullptr);
    group = nullptr;
}

void ZnSelect::redrawAll() { PaintManager::Instance().RequestFullRedraw(kCurrent); }

// Handles the handle first, then a puck region, and only then the canvas. A press on a puck region
// starts a gesture, while the close region, or a press with no puck shown, ends the present
// selection and begins a new outline at the same point.
void ZnSelect::press(float x, float y)
{
    if (!currentLayerEditable())
        return;
    if (hitsHandle(x, y)) {
        toggleTransformMode(x, y);
        return;
    }
    float ix = x, iy = y;
    viewToImage(ix, iy);
    // Opened after the handle test, so switching the mode this way opens no group here. A normal
    // release closes it.
    openGroup("Drag");
    if (state == 2 || state == 4) {
        const bool floating = state == 4;
        ZnPuck& puck = floating ? static_cast<ZnPuck&>(*transformPuck) : *selectionPuck;
        const bool shown = puck.isShown();
        // The default for a hidden puck, so that such a press counts as closing the selection. The
        // same constants are compared for both pucks, so their close and disabled values must
        // agree.
        int region = ZnSelectionPuck::kClose;
        if (shown) {
            puck.hide();
            transformGesture.reset();
            region = puck.region();
        }
        if (region == ZnSelectionPuck::kDisabled)
            return;
        if (region != ZnSelectionPuck::kClose) {
            // Resizing changes the outline itself, so a scale that follows it starts from identity
            // matrices rather than from those of an earlier gesture.
            if (!floating && region == ZnSelectionPuck::kScale && lastWasResize) {
                floatTransform.setIdentity();
                inverseTransform.setIdentity();
            }
            state = floating ? 5 : 3;
            transformGesture = gestureForRegion(region, floating);
            if (transformGesture) {
                // The pivot is set up before begin, so the gesture starts with it in place.
                transformGesture->setupPivot();
                updateCursor(0, 0);
                transformGesture->begin(x, y);
            }
            return;
        }
        if (floating) {
            // If the commit is refused, the press ends here and the float stays; starting an
            // outline would lose it.
            if (!commitFloating())
                return;
        } else {
            endSelection();
        }
    }
    // State 4 is still set after a successful commit, and startSelection replaces it. Only a press
    // during drawing goes to the other branch.
    if (state != 1) {
        startSelection(ix, iy, x, y);
    } else {
        // A second press while drawing drops the drawing.
        reset();
        redrawAll();
    }
}

// The two pucks have their own region constants, so the switch depends on which one was pressed. A
// region without a gesture gives null, which press, drag and endGesture all allow for.
std::unique_ptr<ZnXFormSelection> ZnSelect::gestureForRegion(int region, bool floating)
{
    if (floating) {
        switch (region) {
        case ZnTransformPuck::kScale:
            return std::make_unique<ZnXFormScaleSelection>(this, ZnXFormSelection::kScaleProportional);
        case ZnTransformPuck::kRotate:
            return std::make_unique<ZnXFormRotateSelection>(this);
        case ZnTransformPuck::kMove:
            return std::make_unique<ZnXFormMoveSelection>(this);
        case ZnTransformPuck::kScaleOneAxis:
            return std::make_unique<ZnXFormScaleSelection>(this, ZnXFormSelection::kScaleOneAxis);
        default:
            return nullptr;
        }
    }
    switch (region) {
    case ZnSelectionPuck::kScale:
        return std::make_unique<ZnXFormScaleSelection>(this, ZnXFormSelection::kScaleProportional);
    case ZnSelectionPuck::kMove:
        return std::make_unique<ZnXFormMoveSelection>(this);
    case ZnSelectionPuck::kResizeTop:
        return std::make_unique<ZnXFormResizeSelection>(this, ZnXFormSelection::kTop);
    case ZnSelectionPuck::kResizeRight:
        return std::make_unique<ZnXFormResizeSelection>(this, ZnXFormSelection::kRight);
    case ZnSelectionPuck::kResizeBottom:
        return std::make_unique<ZnXFormResizeSelection>(this, ZnXFormSelection::kBottom);
    case ZnSelectionPuck::kResizeLeft:
        return std::make_unique<ZnXFormResizeSelection>(this, ZnXFormSelection::kLeft);
    default:
        return nullptr;
    }
}

void ZnSelect::startSelection(float imageX, float imageY, float viewX, float viewY)
{
    clampToCanvas(imageX, imageY);
    originX = imageX;
    originY = imageY;
    box = ilTile(int(imageX + 0.5f), int(imageY + 0.5f), 0, 0, 0, 1);
    state = 1;
    pivotValid = false;
    // With a count of 0, the extendSelection call below takes its point as the first of a new
    // outline.
    count = 0;
    PaintManager::Instance().ResetLassoPath();
    extendSelection(viewX, viewY);
}

void ZnSelect::drag(float x, float y)
{
    if (!currentLayerEditable())
        return;
    if (state == 1) {
        extendSelection(x, y);
        refreshSelectionArea(true);
    } else if (state >= 2) {
        // Skipped moves don't update lastX and lastY, so slow motion adds up: at offsets of 0.4,
        // 0.8 and 1.2 from the last handled point, the third gets through. Drawing, in state 1,
        // takes each point.
        if (std::fabs(x - lastX) < 1.0f && std::fabs(y - lastY) < 1.0f)
            return;
        if (state == 2 || state == 4)
            trackPuck(x, y);
        else if (transformGesture && transformGesture->drag(x, y))
            refreshSelectionArea(false);
    }
    lastX = x;
    lastY = y;
}

// Ends either a gesture or a drawing. A drawing that is too small is thrown away; otherwise
// transformMode decides between a floating and a plain selection. The group is closed last, so the
// steps made on entering the mode can still be recorded in it.
void ZnSelect::release(float x, float y)
{
    // Lifting or merging pixels may take a moment.
    kyWaitCursor wait;
    if (!currentLayerEditable())
        return;
    if (state == 3 || state == 5) {
        endGesture(x, y);
        return;
    }
    if (state != 1)
        return;
    if (isTooSmall()) {
        reset();
        closeGroup();
        redrawAll();
        return;
    }
    if (transformMode)
        enterFloatingMode(lastX, lastY, x, y, true);
    else
        enterSelectionMode(lastX, lastY, x, y, true);
    closeGroup();
}

void ZnSelect::endGesture(float x, float y)
{
    const bool floating = state == 5;
    if (floating)
        transformed = true;
    else
        lastWasResize = transformGesture && transformGesture->kind() >= ZnXFormSelection::kTop;
    // Set before the gesture ends, so that code called from there finds the resting state, in
    // which hasSelection can be true again.
    state = floating ? 4 : 2;
    if (transformGesture) {
        transformGesture->end(x, y);
        // Recorded while the undo group is still open; closeGroup below sets it to null.
        transformGesture->record(group);
        transformGesture.reset();
    }
    ZnPuck& puck = floating ? static_cast<ZnPuck&>(*transformPuck) : *selectionPuck;
    float ix = x, iy = y;
    viewToImage(ix, iy);
    // The puck stays open only if the pen is still near the selection; otherwise it just flashes.
    if (isNearSelection(ix, iy))
        puck.show(int(x + 0.5f), int(y + 0.5f));
    else
        flashPuck(puck, x + float(puck.offsetX()), y + float(puck.offsetY()));
    updateCursor(0, 0);
    closeGroup();
}

// Opening and hiding use different limits: the puck opens when the pen is inside the selection and
// hides only once the pen is no longer near it. Without this gap it would flicker along the
// outline.
void ZnSelect::trackPuck(float x, float y)
{
    if (!currentLayerEditable())
        return;
    float ix = x, iy = y;
    viewToImage(ix, iy);
    ZnPuck* puck = currentPuck();
    if (!puck)
        return;
    if (puck->isShown()) {
        if (!isNearSelection(ix, iy) || hitsHandle(x, y)) {
            puck->hide();
            flashPuck(*puck, x + float(puck->offsetX()), y + float(puck->offsetY()));
            puck->invalidate(true);
        }
    } else if (containsPoint(ix, iy)) {
        puck->show(int(x), int(y));
        puck->invalidate(true);
    }
    if (puck->isShown())
        puck->trackPointer(int(x), int(y));
}

bool ZnSelect::applyTransformToLayer(const tools::Affine2D& matrix)
{
    // The paint core's preview scales and turns the layer about its
    // content's centre and moves it by its position: the position takes
    // where the matrix sends that centre.
    paintcore::ViewTransform view = matrix.toViewTransform();
    // The move goes through the layer position below, so leaving the pan in would apply it twice.
    view.panX = view.panY = 0.0f;
    float cx = floatPivotX, cy = floatPivotY;
    matrix.transformPoint(&cx, &cy);
    // A matrix that doubles about the origin sends a centre of (100, 50) to (200, 100), so the
    // layer moves by (100, 50).
    const float tx = cx - floatPivotX, ty = cy - floatPivotY;
    PaintManager& paint = PaintManager::Instance();
    const int position = paint.GetCurrentLayerPosition(kCurrent);
    paintcore::ProxyParms parms(0, 1);
    // Without working copies (the paint core has told the user why) the
    // float is only moved: the bake still turns and scales its pixels.
    const bool inProxy = paint.IsInProxy(kCurrent) || paint.EnterProxy(parms, 1, &position, kCurrent);
    paint.SetLayerPosition(floatLayerX + tx, floatLayerY + ty, 1, position, kCurrent);
    if (!inProxy)
        return true;
    // A wait cursor only once a preview proved slow.
    static bool previousWasSlow = false;
    std::unique_ptr<kyWaitCursor> wait;
    if (previousWasSlow)
        wait = std::make_unique<kyWaitCursor>();
    const double started = currentTime();
    const int status = paint.TransformLayersInProxy(view, 0, 0, kCurrent);
    // Each preview's time decides whether the next one shows the wait cursor, so the first slow
    // one runs without it.
    previousWasSlow = currentTime() - started > 0.5;
    if (status != 0) {
        std::fprintf(stderr, "The floating selection's preview failed: status %d\n", status);
        return false;
    }
    return true;
}

void ZnSelect::enterSelectionMode(float hintX, float hintY, float testX, float testY, bool withHint)
{
    // Set before the test, because hasSelection is true only in states 2 and 4; an empty box then
    // falls back to 0.
    state = 2;
    if (hasSelection()) {
        // A plain selection is its outline: the paint core's mask stays out
        // of play, so the canvas shows no tint for it (the crop rectangle
        // shades the canvas around itself instead).
        floatTransform.setIdentity();
        inverseTransform.setIdentity();
        // The puck flashes as a hint only if the release was outside the selection.
        if (withHint && !containsPoint(testX, testY))
            flashPuck(*selectionPuck, hintX, hintY);
    } else {
        state = 0;
    }
    startAntsTimer();
}

// Merges the float first, then commits the paint core's selection, and last records that the
// selection, its mask and the original layer image go out of play. It leaves the state number
// alone: callers must reset or start a new selection after true, and keep things as they are after
// false.
bool ZnSelect::commitFloating()
{
    const bool floating = state == 4 || state == 5;
    if (floating && !commitFloatingLayer())
        return false;
    // A commit of the paint core's selection that it refused (and told the
    // user of) leaves a plain selection as it was. A float is merged by
    // then: the selection goes out of play below all the same.
    PaintManager& paint = PaintManager::Instance();
    bool refused = false;
    paint.CommitSelectionLayer(kCurrent, &refused);
    if (refused && !floating)
        return false;
    pivotValid = false;
    setSelectionInPlay(group, false);
    addBlockLayerEditorUpdateCommand(group, false);
    if (maskImage)
        addSetSelectMaskImgCommand(group, false, maskImage.get(), this);
    if (origLayerImage)
        addSetSelectOrigLayerImgCommand(group, false, origLayerImage.get(), this);
    redrawAll();
    return true;
}

// The handle is placed after reset, so that it goes by the emptied selection.
void ZnSelect::endSelection()
{
    if (selectionPuck->isShown())
        selectionPuck->hide();
    reset();
    placeHandle();
}

// Replaces the paint core's selection with the outline and takes a copy of the mask for the tool's
// hit tests. The outline is kept in image coordinates, while the stroke fill is given view
// coordinates.
bool ZnSelect::fillMaskFromOutline()
{
    std::vector<float> view(std::size_t(count) * 2);
    for (int i = 0; i < count; ++i) {
        float x = pointBuffer[i].x, y = pointBuffer[i].y;
        imageToView(x, y);
        view[std::size_t(i) * 2] = x;
        view[std::size_t(i) * 2 + 1] = y;
    }
    PaintManager& paint = PaintManager::Instance();
    setSelectionInPlay(group, true);
    paint.SetSelectionFeather(0.0f, kCurrent);
    // A new selection starts from nothing selected, also where an earlier
    // selection's pixels are still stored: one recorded step selects no box,
    // and the canvas is written as not selected. A step the facade could not
    // make whole it has told the user; the selection is then as it was.
    int cx = 0, cy = 0, cw = 0, ch = 0;
    paint.GetCanvasSize(&cx, &cy, &cw, &ch, kCurrent);
    // The order matters: the old selection is emptied before the outline is filled, and a failing
    // step keeps the later ones from running.
    if (!paint.SelectRect(ilTile(), kCurrent) || !paint.ClearSelectionBox(kCurrent, ilTile(cx, cy, 0, cw, ch, 1)) ||
        !paint.FillSelectionStroke(view.data(), count, kCurrent))
        return false;
    // Without memory for the copy the tool keeps no mask of its own: its
    // hit tests then go by the selection's box.
    ilImage* mask = paint.GetSelectionMaskImage(kCurrent);
    // If no copy could be made, an older mask is removed as well, because hit tests would
    // otherwise answer for the previous selection.
    if (ilImageRef copy = mask ? paintcore::CopyToSmartImage(mask) : ilImageRef())
        addSetSelectMaskImgCommand(group, true, copy.get(), this);
    else if (maskImage)
        addSetSelectMaskImgCommand(group, false, maskImage.get(), this);
    return true;
}

int ZnRectSelect::id() const { return kRectSelectToolId; }

kyString::IString ZnRectSelect::modeIndicatorImage() const { return kyString::IString(u"modeIndicator_select.png"); }

ZnSelectActionBase* ZnRectSelect::createAction() { return new ZnSelectAction(true); }

// Corner 0 stays where the press put it, corner 2 follows the pen, and corners 1 and 3 complete
// the rectangle. The first call puts all four on the same point, so the count is 4 from the start.
void ZnRectSelect::extendSelection(float viewX, float viewY)
{
    float px = viewX, py = viewY;
    viewToImage(px, py);
    clampToCanvas(px, py);
    if (count <= 0) {
        for (int i = 0; i < 4; ++i)
            pointBuffer[i] = SelectionPoint{px, py};
        count = 4;
        return;
    }
    const float x0 = pointBuffer[0].x, y0 = pointBuffer[0].y;
    const float dx = px - x0, dy = py - y0;
    pointBuffer[1] = SelectionPoint{x0 + dx, y0};
    pointBuffer[2] = SelectionPoint{x0 + dx, y0 + dy};
    pointBuffer[3] = SelectionPoint{x0, y0 + dy};
    // The box always gets its lower edge and a size that isn't negative. Dragging from x 50 to 20
    // gives dx -30, so the box starts at 20 and is 30 wide; y works the same way.
    if (dx > 0) {
        box.x = int(x0);
        box.nx = int(dx);
    } else {
        box.x = int(x0 + dx);
        box.nx = int(-dx);
    }
    if (dy > 0) {
        box.y = int(y0);
        box.ny = int(dy);
    } else {
        box.y = int(y0 + dy);
        box.ny = int(-dy);
    }
    originX = float(box.x);
    originY = float(box.y);
}

ilSmartImage* ZnSelect::newTransparentImage()
{
    // Four 8-bit channels, all zero, are the fill pixel. The caller takes over the new image.
    const uint32_t clear = 0;
    return new ilSmartImage(ilPixel(ilUInt8, 4, &clear));
}

// Returns 0 on success or a status on failure, and image is assigned only on success. Without a
// selection it succeeds with an empty transparent image and x and y at 0.
int ZnRectSelect::copyLiftedImage(ilImageRef& image, int* x, int* y)
{
    // The box's pixels at their own place in the layer, so that the
    // floating matrices act on canvas coordinates as for the lasso.
    ilImageRef lifted(newTransparentImage());
    ilTile selected;
    *x = *y = 0;
    if (selectionBox(&selected)) {
        PaintManager& paint = PaintManager::Instance();
        ilImageRef layer;
        // No region from a layer that exists: lifting nothing would clear
        // the selected pixels for good.
        if (!paint.GetLayerRegionImage(layer, x, y, paint.GetLayerHandle(kCurrent, kCurrent), 0, 0, 0) &&
            paint.GetCurrentLayerImage(kCurrent))
            return ilNoSource;
        if (layer)
            if (const int status =
                    paintcore::CopyBox(lifted.get(), layer.get(),
                                       ilTile(selected.x - *x, selected.y - *y, 0, selected.nx, selected.ny, 1)))
                return status;
    }
    image = lifted;
    return 0;
}

namespace {
kyTool* makeRectSelect(ZnSketchToolManager* manager) { return new ZnRectSelect(manager); }
kyTool* makeLassoSelect(ZnSketchToolManager* manager) { return new ZnLassoSelect(manager); }
kyTool* makeRectCrop(ZnSketchToolManager* manager) { return new ZnRectCrop(manager); }

// A tool that doesn't exist gives a null pointer from the cast and is skipped.
void finishPendingSelections(ZnSketchToolManager& manager)
{
    // The rectangle tool with a selection, the lasso with a floating one.
    auto* rect = dynamic_cast<ZnSelect*>(manager.toolById(kRectSelectToolId));
    if (rect && rect->hasSelection())
        rect->finishPending();
    auto* lasso = dynamic_cast<ZnSelect*>(manager.toolById(kLassoToolId));
    if (lasso && lasso->isFloating())
        lasso->finishPending();
    // The crop tool with a plain rectangle.
    auto* crop = dynamic_cast<ZnSelect*>(manager.toolById(kCropToolId));
    if (crop && crop->isPlainSelection())
        crop->finishPending();
}

}  // namespace

void registerSelectionTools()
{
    // Static because its address is handed on and must stay valid after this function returns.
    static ZnSelectionToolsEditPort editPort;
    setSelectionEditPort(&editPort);
    ZnSketchToolManager::addToolMaker(&makeRectSelect);
    ZnSketchToolManager::addToolMaker(&makeLassoSelect);
    ZnSketchToolManager::addToolMaker(&makeRectCrop);
    ZnSketchToolManager::addPendingOperation(&finishPendingSelections);
    registerSelectionActions();
}
