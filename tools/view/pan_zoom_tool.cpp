/*
 * Pans, zooms and rotates the canvas view through a puck whose region under the pointer chooses
 * the gesture. Presses, drags and releases go through a compressor, hovers go straight on, and
 * both are recorded on the current action, whose hooks call press, move and release here. Those
 * pick a begin, drag and end method by region, which work from values saved at the press and store
 * a new view transform in the paint core. The action lives from activate to deactivate, which
 * submits it.
 */
#include "tools/view/pan_zoom_tool.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/view/layer_stack_view.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "services/actions/action_manager.h"
#include "services/values/number_formatter.h"
#include "tools/core/current_stack_view.h"
#include "tools/core/event_compress_helper.h"
#include "tools/core/scroll_tool.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/core/view_coordinates.h"
#include "tools/pads/canvas_readout.h"
#include "tools/view/pan_zoom_action.h"
#include "windows/drawing/draw_image.h"
#include "windows/records/pen_event.h"

#include <cmath>

using paintcore::PaintManager;
using paintcore::ViewTransform;

namespace {

constexpr int kCurrent = -2;
constexpr double kCompressInterval = 0.01;
constexpr int kZoomCursor = 7, kPanCursor = 3, kRotateCursor = 5, kArrowCursor = 9;
constexpr float kZoomBase = 1.005f;
constexpr int kAxisLockDistance = 10;
constexpr float kDeadCentre = 5.0f;
constexpr float kPi = 3.14159265358979323846f;

// The paint core's interactive mode, switched only when it changes.
void setInteractiveMode(bool on)
{
    static bool current = false;
    if (current == on)
        return;
    current = on;
    PaintManager::Instance().SetInteractiveMode(on);
}

// Gives a copy, or a default transform when the paint core has none. Changes to the copy take
// effect through storeViewTransform.
ViewTransform viewTransform()
{
    const ViewTransform* t = PaintManager::Instance().GetViewTransform(kCurrent);
    return t ? *t : ViewTransform();
}

void storeViewTransform(const ViewTransform& t) { PaintManager::Instance().SetViewTransform(&t, kCurrent); }

}  // namespace

// The puck gets this pointer while the tool is still being built, so its constructor must do no
// more than keep it. Command 2 is also the held type of Space, which the hotkey handler passes to
// pushTemporaryToolByCommand.
ZnPanZoomTool::ZnPanZoomTool(ZnSketchToolManager* manager) : ZnTool(manager), m_puck(false, this) { commandId = 2; }

ZnPanZoomTool::~ZnPanZoomTool()
{
    showRotationMarker(false);
    // The action manager lists the action as in progress: it takes it back.
    if (ZnPanZoomAction* action = m_action) {
        // Cleared before submitting, so a call that comes back into the tool meanwhile finds no
        // action to record on.
        m_action = nullptr;
        kyActionManager::instance().submitAction(action, false);
    }
}

kyString::IString ZnPanZoomTool::modeIndicatorImage() const { return kyString::IString(u"modeIndicator_panZoom.png"); }

// During playback the flag is ignored, because where the live pointer happens to be must not stop
// a replayed gesture.
bool ZnPanZoomTool::puckDisabled() const { return !kyActionManager::instance().isPlaying() && m_puckDisabledFlag; }

void ZnPanZoomTool::snapZoomScale(float& scale) { scale = clampZoomScale(scale); }

bool ZnPanZoomTool::activate()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    if (!connected) {
        tools->penPressed.connect(kyRTB::bind(this, &ZnPanZoomTool::onPenPressed), connections);
        tools->penReleased.connect(kyRTB::bind(this, &ZnPanZoomTool::onPenReleased), connections);
        tools->penDragged.connect(kyRTB::bind(this, &ZnPanZoomTool::onPenDragged), connections);
        tools->penHovered.connect(kyRTB::bind(this, &ZnPanZoomTool::onPenHovered), connections);
        tools->penOverRondel.connect(kyRTB::bind(this, &ZnPanZoomTool::onPenOverRondel), connections);
        connected = true;
    }
    m_compressor = std::make_unique<EventCompressHelper>(kCompressInterval);
    connectCompressor(true);
    m_action = new ZnPanZoomAction(true);
    // Recording the activation runs the action's onActivate, which comes back to setupPuck.
    m_action->recordActivate(0.0f, 0.0f);
    ZnSketchViewController* view = ZnSketchViewController::current();
    m_puck.setRotateEnabled(view && view->canRotate());
    setModeIndicatorText(modeIndicatorImage());
    highlightInToolUI(true);
    return true;
}

bool ZnPanZoomTool::deactivate()
{
    ZnSketchToolManager* tools = managerAsSketchToolManager();
    for (kyRTB::Signal* signal :
         {&tools->penPressed, &tools->penReleased, &tools->penDragged, &tools->penHovered, &tools->penOverRondel})
        signal->disconnectObject(this);
    connected = false;
    // Must come before the reset, as connectCompressor does nothing once the compressor is gone.
    connectCompressor(false);
    m_compressor.reset();
    if (ZnPanZoomAction* action = m_action) {
        // Leaving in mid-gesture must still end it: the pen-up restores interactive mode, guides
        // and the engaged state. It also shows the puck again at 0, 0, which the deactivation
        // recorded next hides.
        if (engaged)
            action->recordPenUp(0.0f, 0.0f);
        action->recordDeactivate(0.0f, 0.0f);
        // Where the puck sat beside the pointer, for a replay.
        action->puckOffsetX = m_puck.offsetX();
        action->puckOffsetY = m_puck.offsetY();
        m_action = nullptr;
        kyActionManager::instance().submitAction(action, false);
    }
    highlightInToolUI(false);
    return true;
}

bool ZnPanZoomTool::connectCompressor(bool on)
{
    if (!m_compressor)
        return false;
    if (on) {
        m_compressor->pressed.connect(kyRTB::bind(this, &ZnPanZoomTool::onCompressedPress), connections);
        m_compressor->moved.connect(kyRTB::bind(this, &ZnPanZoomTool::onCompressedDrag), connections);
        m_compressor->released.connect(kyRTB::bind(this, &ZnPanZoomTool::onCompressedRelease), connections);
    } else {
        m_compressor->pressed.disconnectObject(this);
        m_compressor->moved.disconnectObject(this);
        m_compressor->released.disconnectObject(this);
    }
    return true;
}

void ZnPanZoomTool::onPenPressed(const ZnPenEvent& event)
{
    // The test stands on the press alone. Drags and releases pass untested, so a gesture that
    // wanders over the Rondel can still go on and end.
    if (!puckDisabled() && m_compressor)
        m_compressor->onPressed(event);
}

void ZnPanZoomTool::onPenReleased(const ZnPenEvent& event)
{
    if (m_compressor)
        m_compressor->onReleased(event);
}

void ZnPanZoomTool::onPenDragged(const ZnPenEvent& event)
{
    if (m_compressor)
        m_compressor->onMoved(event);
}

void ZnPanZoomTool::onPenHovered(const ZnPenEvent& event)
{
    m_puckDisabledFlag = false;
    recordMove(event);
}

void ZnPanZoomTool::onPenOverRondel(const ZnPenEvent& event)
{
    m_puckDisabledFlag = true;
    recordMove(event);
}

void ZnPanZoomTool::recordMove(const ZnPenEvent& event)
{
    if (m_action)
        m_action->recordMove(event.scaledX(), event.scaledY());
}

void ZnPanZoomTool::onCompressedPress(const ZnPenEvent& event)
{
    if (puckDisabled())
        return;
    // The close button is handled before anything is recorded, so leaving the tool does not become
    // part of the gesture. The return matters too: deactivate gives the action away, so there is
    // nothing left to record the press on.
    if (m_puck.region() == ZnPanZoomPuck::kClose) {
        ZnSketchToolManager* tools = managerAsSketchToolManager();
        // A spring-loaded tool goes back to the one beneath it. Otherwise the previous tool
        // returns, unless there is none or it is the transform-layer tool; then the flood-fill or
        // brush tool is chosen by the current brush.
        if (temporary)
            tools->popTemporaryTool();
        else if (tools->previousTool() && tools->previousTool()->id() != kTransformLayerToolId)
            tools->swapWithPreviousTool();
        else
            tools->setCurrentTool(tools->isFloodFillCurrent() ? kFloodFillToolId : kBrushToolId);
        return;
    }
    if (m_action)
        m_action->recordPenDown(event.scaledX(), event.scaledY());
}

void ZnPanZoomTool::onCompressedDrag(const ZnPenEvent& event)
{
    if (m_action)
        m_action->recordMove(event.scaledX(), event.scaledY());
}

void ZnPanZoomTool::onCompressedRelease(const ZnPenEvent& event)
{
    if (m_action)
        m_action->recordPenUp(event.scaledX(), event.scaledY());
}

void ZnPanZoomTool::setupPuck(const ZnPanZoomAction& action)
{
    // A replay puts the puck at the offset saved with the action, so the pointer falls in the same
    // region as it did when recorded. A live puck starts without an offset, and has no close
    // button while spring-loaded, since releasing the key ends the tool.
    if (kyActionManager::instance().isPlaying()) {
        m_puck.setCloseTabEnabled(false);
        m_puck.setOffset(action.puckOffsetX, action.puckOffsetY);
    } else {
        m_puck.setCloseTabEnabled(!temporary);
        m_puck.setOffset(0, 0);
    }
}

void ZnPanZoomTool::hidePuck() { m_puck.hide(); }

void ZnPanZoomTool::press(float x, float y)
{
    if (puckDisabled())
        return;
    switch (m_puck.region()) {
    case ZnPanZoomPuck::kZoom:
        beginZoom(x, y);
        break;
    case ZnPanZoomPuck::kPan:
        beginPan(x, y);
        break;
    case ZnPanZoomPuck::kRotate:
        beginRotate(x, y);
        break;
    default:
        break;
    }
    // Done for the remaining regions as well: such a press engages the tool, its drags change
    // nothing, and the release disengages it. While engaged, the hotkey handler counts the tool as
    // blocking.
    setEngaged();
    m_puck.hide();
    m_lastX = x;
    m_lastY = y;
    updateCursor();
}

void ZnPanZoomTool::move(float x, float y)
{
    if (engaged) {
        // Compared with the last position acted on, not the last one received, so slow movement
        // adds up: from 100, a move to 100.6 is dropped and one to 101.2 is acted on.
        if (std::fabs(x - m_lastX) < 1.0f && std::fabs(y - m_lastY) < 1.0f)
            return;
        m_lastX = x;
        m_lastY = y;
        // The region is still the one from the press, because the puck is not given the pointer
        // while the tool is engaged. A drag therefore cannot slip from zoom into pan.
        switch (m_puck.region()) {
        case ZnPanZoomPuck::kZoom:
            dragZoom(x, y);
            break;
        case ZnPanZoomPuck::kPan:
            dragPan(x, y);
            break;
        case ZnPanZoomPuck::kRotate:
            dragRotate(x, y);
            break;
        default:
            break;
        }
        return;
    }
    if (!m_puck.isShown())
        m_puck.show(int(x), int(y));
    else
        m_puck.trackPointer(int(x), int(y));
    updateCursor();
}

void ZnPanZoomTool::release(float x, float y)
{
    // The gesture ends before the puck is shown again below, since showing it at the new place may
    // change the region this switch reads.
    if (engaged) {
        switch (m_puck.region()) {
        case ZnPanZoomPuck::kZoom:
            endZoom();
            break;
        case ZnPanZoomPuck::kPan:
            endPan();
            break;
        case ZnPanZoomPuck::kRotate:
            endRotate();
            break;
        default:
            break;
        }
        clearEngaged();
    }
    m_puck.show(int(x), int(y));
    updateCursor();
}

void ZnPanZoomTool::updateCursor(float, float)
{
    int cursor = kArrowCursor;
    if (engaged) {
        switch (m_puck.region()) {
        case ZnPanZoomPuck::kZoom:
            cursor = kZoomCursor;
            break;
        case ZnPanZoomPuck::kPan:
            cursor = kPanCursor;
            break;
        case ZnPanZoomPuck::kRotate:
            cursor = kRotateCursor;
            break;
        default:
            break;
        }
    }
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->router().setCursor(cursor);
}

// One hook shared by all instances; while it is empty, hiding and showing the guides does nothing.
std::function<void(bool hidden)>& ZnPanZoomTool::guidesDuringGesture()
{
    static std::function<void(bool hidden)> hook;
    return hook;
}

void ZnPanZoomTool::setSymmetryGuideHidden(bool hidden)
{
    if (guidesDuringGesture())
        guidesDuringGesture()(hidden);
}

void ZnPanZoomTool::afterViewChange()
{
    // The crop tool's handle follows the view here once it exists.
    if (ZnSketchViewController* view = ZnSketchViewController::current()) {
        // Listeners hear of the change before the redraw, with the new transform already stored by
        // the caller.
        for (const auto& listener : view->viewTransformChanged)
            listener();
        view->redraw();
    }
}

void ZnPanZoomTool::afterGesture()
{
    // Switched off before the redraw at the end, so the final picture is not drawn in interactive
    // mode.
    setInteractiveMode(false);
    if (auto* scroll = dynamic_cast<ZnScrollTool*>(manager->toolById(kScrollToolId)))
        scroll->updateScrollBars();
    setSymmetryGuideHidden(false);
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->redraw();
}

void ZnPanZoomTool::beginPan(float x, float y)
{
    m_pressX = x;
    m_pressY = y;
    setInteractiveMode(true);
    const ViewTransform t = viewTransform();
    m_panAtPressX = t.panX;
    m_panAtPressY = t.panY;
    setSymmetryGuideHidden(true);
}

void ZnPanZoomTool::dragPan(float x, float y)
{
    ViewTransform t = viewTransform();
    t.panX = m_panAtPressX;
    t.panY = m_panAtPressY;
    storeViewTransform(t);
    // The press and the current point are both turned by the view's rotation, so their difference
    // is measured along the canvas axes. Unrotated, with pan 20 and a drag from 100 to 130, panX
    // becomes 100 - 130 + 20 = -10. Working from the press keeps the cut to whole pixels from
    // adding up over many moves.
    float px = m_pressX, py = m_pressY, cx = x, cy = y;
    rotatePointAround(px, py, t.rotation, 0.0f, 0.0f);
    rotatePointAround(cx, cy, t.rotation, 0.0f, 0.0f);
    t.panX = float(int(px - cx + m_panAtPressX));
    t.panY = float(int(py - cy + m_panAtPressY));
    storeViewTransform(t);
    afterViewChange();
}

void ZnPanZoomTool::endPan() { afterGesture(); }

void ZnPanZoomTool::beginZoom(float x, float y)
{
    m_zoomPressX = x;
    m_zoomPressY = y;
    const ViewTransform t = viewTransform();
    // Kept with the sign turned round, unlike in beginPan, because dragZoom works with the canvas
    // origin's place in the view. The two gestures share these fields, so each must set them
    // afresh at its press.
    m_panAtPressX = -t.panX;
    m_panAtPressY = -t.panY;
    m_scaleAtPress = t.scaleX;
    m_zoomAxis = 0;
    setSymmetryGuideHidden(true);
    setInteractiveMode(true);
    showZoomReadout(true);
}

void ZnPanZoomTool::dragZoom(float x, float y)
{
    const float dx = x - m_zoomPressX, dy = y - m_zoomPressY;
    // Up to a total travel of 10 both directions count; beyond it the larger one is locked until
    // the next press, with a tie going to horizontal. For dx 8 and dy 3 the total is 11, so the
    // lock falls on horizontal and the steps become 8 instead of 11.
    if (m_zoomAxis == 0 && std::fabs(dx) + std::fabs(dy) > float(kAxisLockDistance))
        m_zoomAxis = std::fabs(dy) <= std::fabs(dx) ? 1 : 2;
    const float steps = m_zoomAxis == 1 ? dx : (m_zoomAxis == 2 ? dy : dx + dy);
    // Exponential, so equal distances multiply the scale equally wherever the drag is: about 139
    // steps forward double it and 139 back halve it. Being worked out from the scale at the press,
    // returning to the press point gives the starting scale again, within the clamp.
    float scale = std::pow(kZoomBase, steps) * m_scaleAtPress;
    snapZoomScale(scale);
    ViewTransform t = viewTransform();
    t.scaleX = t.scaleY = scale;
    t.Update();
    // Keeps the canvas point under the press where it is. With pan 20, a press at 100 and the
    // scale going from 1 to 2: (-20 - 100) * 2 + 100 = -140, so panX is 140. The canvas point was
    // (100 + 20) / 1 = 120 and is still (100 + 140) / 2 = 120.
    t.panX = -float(int((m_panAtPressX - m_zoomPressX) * scale / m_scaleAtPress + m_zoomPressX));
    t.panY = -float(int((m_panAtPressY - m_zoomPressY) * scale / m_scaleAtPress + m_zoomPressY));
    storeViewTransform(t);
    afterViewChange();
    if (ZnSketchViewController* view = ZnSketchViewController::current())
        view->setTitleZoom(scale);
    // After the store, since the readout takes its number from the stored transform.
    showZoomReadout(true);
}

void ZnPanZoomTool::endZoom()
{
    showZoomReadout(false);
    afterGesture();
}

void ZnPanZoomTool::showZoomReadout(bool on)
{
    if (!on) {
        canvasReadout().hide();
        return;
    }
    // The scale is shown as a percentage, so 1.5 reads as 150.
    kyString::IString text =
        kyNumberFormatter(kyNumberFormatter::Plain, 1, false).format(double(viewTransform().scaleX) * 100.0);
    text.append(u"% ");
    text.append(localizedReadoutText(u"(Zoom)").c_str());
    canvasReadout().show(text);
}

float ZnPanZoomTool::angleFromCentre(float x, float y) const
{
    const float dx = x - m_rotationCentreX, dy = y - m_rotationCentreY;
    // Close to the centre a tiny movement would swing the angle wildly, so within 5 pixels it
    // counts as 0.
    if (std::sqrt(dx * dx + dy * dy) < kDeadCentre)
        return 0.0f;
    // With dx as the first argument, 0 lies along positive y and 90 along positive x. The result
    // runs from -180 to 180.
    return std::atan2(dx, dy) * 180.0f / kPi;
}

// Within about 5 degrees of a quarter turn the angle moves in steps of 5, and elsewhere it is
// free: 88 becomes 90, 87 becomes 85, and 47 stays 47. Whole turns are then taken off, which also
// drops the fraction: 400.7 becomes 40.
float ZnPanZoomTool::snapRotation(float rotation)
{
    const int n = int(std::fabs(rotation) + 0.5f);
    if (n % 90 < 5 || 90 - n % 90 < 5)
        rotation = 5.0f * std::round(rotation / 5.0f);
    if (std::fabs(rotation) >= 360.0f)
        rotation = float(int(rotation) % 360);
    return rotation;
}

void ZnPanZoomTool::beginRotate(float x, float y)
{
    m_pressX = x;
    m_pressY = y;
    setInteractiveMode(true);
    m_rotationAtPress = viewTransform().rotation;
    m_rotation = 0.0f;
    setSymmetryGuideHidden(true);
    showRotationMarker(true);
}

void ZnPanZoomTool::dragRotate(float x, float y)
{
    ZnSketchViewController* view = ZnSketchViewController::current();
    if (view) {
        // Set before the angles are measured, so the press and the current point are both seen
        // from the same centre, even if the view was resized during the drag.
        m_rotationCentreX = float(view->viewWidth() >> 1);
        m_rotationCentreY = float(view->viewHeight() >> 1);
    }
    // The turn since the press is added to the rotation at the press. From rotation 0, a press
    // straight along positive x (90) dragged round to positive y (0) gives 90.
    m_rotation = snapRotation(m_rotationAtPress + (angleFromCentre(m_pressX, m_pressY) - angleFromCentre(x, y)));
    ViewTransform t = viewTransform();
    // The exact comparison works because snapRotation rounds anything under 2.5 degrees to zero.
    // The centre is cleared as well, so an unrotated view carries no leftover centre.
    if (m_rotation == 0.0f) {
        t.centerX = t.centerY = 0.0f;
        t.rotation = 0.0f;
    } else {
        t.centerX = m_rotationCentreX;
        t.centerY = m_rotationCentreY;
        t.rotation = m_rotation;
    }
    t.Update();
    storeViewTransform(t);
    afterViewChange();
    showRotationMarker(true);
}

void ZnPanZoomTool::endRotate()
{
    showRotationMarker(false);
    afterGesture();
}

// Draws a white disc with a black dot, inside a white and a black ring, so the marker stands out
// on light and dark pictures. The dot must follow the disc, which would cover it. Sizes follow the
// display factor: the image is 16 pixels wide at factor 1 and 32 at factor 2.
void ZnPanZoomTool::buildRotationMarker()
{
    const int s = ZnPuck::displayFactor();
    const int side = 16 * s;
    ZnDrawImage* image = ZnDrawImage::create(side, side);
    const float c = float(side) / 2.0f;
    const kyColorRGBA white(1, 1, 1, 1), black(0, 0, 0, 1);
    image->beginDrawing();
    EllipseShape disc;
    disc.radius = 3.0f * float(s);
    image->drawEllipse(c, c, disc, nullptr, &white);
    disc.radius = 1.5f * float(s);
    image->drawEllipse(c, c, disc, nullptr, &black);
    EllipseShape ring;
    ring.width = float(s);
    ring.radius = 5.5f * float(s);
    image->drawEllipse(c, c, ring, &white, nullptr);
    ring.radius = 7.0f * float(s);
    image->drawEllipse(c, c, ring, &black, nullptr);
    image->endDrawing();
    m_rotationMarker = image;
}

void ZnPanZoomTool::showRotationMarker(bool on)
{
    ZnLSVBase* stackView = currentStackView();
    if (!on) {
        // The overlay is taken off the stack view before the image is let go. Without a stack view
        // the state is still reset, so the next gesture builds a new marker at the display factor
        // of that time.
        if (m_rotationMarker && m_markerShown && stackView)
            stackView->removeOverlayImage(m_rotationMarker.get(), false, true);
        m_markerShown = false;
        m_rotationMarker = nullptr;
        return;
    }
    ZnSketchViewController* view = ZnSketchViewController::current();
    if (!stackView || !view)
        return;
    if (!m_rotationMarker)
        buildRotationMarker();
    ilSize size;
    m_rotationMarker->getSize(size);
    // Centres the marker on the point the rotation uses: in a view 801 wide, a 16-pixel marker
    // starts at 400 - 8 = 392.
    const int x = (view->viewWidth() >> 1) - size.x / 2, y = (view->viewHeight() >> 1) - size.y / 2;
    // The overlay is added once per gesture and moved after that, since dragRotate calls this for
    // each step.
    if (!m_markerShown) {
        stackView->addOverlayImage(m_rotationMarker.get(), x, y, false, 1.0f, true);
        m_markerShown = true;
    } else {
        stackView->moveOverlayImage(m_rotationMarker.get(), x, y, false);
    }
}
