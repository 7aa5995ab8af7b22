/*
 * Shows a small pad over the canvas that starts a brush resize from its centre, moves by its ring
 * and closes by its button. A press picks the state, and drags and the release then act by that
 * state, not by what lies under the pen. Resize events go on to the brush-resize tool, which is
 * pushed as a temporary tool at the press. The picture is an overlay of the current stack view
 * that redraw removes and adds again, while position and visibility live in the user preferences.
 * A hotkey can start the same resize anywhere on the canvas, even with the pad hidden.
 */
#include "tools/pads/brush_resize_pad.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/host/host_timers.h"
#include "canvas/view/layer_stack_view.h"
#include "canvas/views/pad_view.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "platform/w32/core/types.h"
#include "services/preferences/user_preference.h"
#include "services/resources/resource_manager.h"
#include "tools/core/current_stack_view.h"
#include "tools/core/sketch_tool_manager.h"
#include "tools/core/tool_ids.h"
#include "tools/pads/brush_resize_tool.h"

#include <cmath>

namespace {

// Lies below any ordinary view, so placeOnScreen pulls it up to the bottom edge: a view 600 high
// and a pad 80 high give y 520.
constexpr int kUnplacedY = 32767;
constexpr int kFadeIntervalMs = 10;
// Added at each timer tick: from 1.0 the fade goes to 0.55, 0.1 and then 0. The step back in takes
// two ticks from 0 to 1.
constexpr float kFadeOutStep = -0.45f;
constexpr float kFadeInStep = 0.5f;
constexpr float kInactiveFactor = 0.3f;

// hitRegion returns the pad view's number unchanged and the switch compares it with this class's
// names, so the two sets must agree.
static_assert(int(ZnBrushResizePad::kCentre) == int(ZnPadView::kCentre) &&
                  int(ZnBrushResizePad::kRing) == int(ZnPadView::kRing) &&
                  int(ZnBrushResizePad::kOutside) == int(ZnPadView::kOutside) &&
                  int(ZnBrushResizePad::kCloseButton) == int(ZnPadView::kCloseButton),
              "the brush-resize pad answers in the pad view's regions");

const kyString::IString& positionKey()
{
    static const kyString::IString key(u"Brush Resize Pad Position");
    return key;
}
const kyString::IString& visibleKey()
{
    static const kyString::IString key(u"Brush Resize Pad Visible");
    return key;
}

// The preference hands out its storage as an untyped pointer; this may be used only on one that
// points to a POINT.
w32::POINT& positionOf(void* p) { return *static_cast<w32::POINT*>(p); }

kyToolManager* toolManager() { return ZnSketchToolManager::exists() ? ZnSketchToolManager::instance() : nullptr; }

ZnBrushResizeTool* resizeTool()
{
    kyToolManager* tools = toolManager();
    return tools ? dynamic_cast<ZnBrushResizeTool*>(tools->toolById(kBrushResizeToolId)) : nullptr;
}

}  // namespace

ZnBrushResizePad& ZnBrushResizePad::instance()
{
    static ZnBrushResizePad pad;
    return pad;
}

const char16_t* ZnBrushResizePad::imageName(bool pressed)
{
    return pressed ? u"resize_brush_puck_over.png" : u"resize_brush_puck.png";
}

ZnBrushResizePad::ZnBrushResizePad()
    : m_position(kyUserPreferencePoint::registerOrGet(positionKey(), w32::POINT{92, kUnplacedY})),
      m_visible(kyUserPreferenceBool::registerOrGet(visibleKey(), true))
{
    // Without a resource manager the images stay null, and redraw then puts nothing on the canvas.
    if (kyResourceManager* resources = kyResourceManager::instance())
        for (int pressed = 0; pressed < 2; ++pressed)
            m_images[pressed] = resources->loadImage(imageName(pressed != 0));
    if (ilImage* image = m_images[0].get()) {
        ilSize size;
        image->getSize(size);
        m_width = size.x;
        m_height = size.y;
    }
    kyPreferenceResetEventHandler::registerHandler(this);
}

// The pad lives to the end of the process, past the host's timer table:
// nothing of it is left to stop then.
ZnBrushResizePad::~ZnBrushResizePad() { kyPreferenceResetEventHandler::unregisterHandler(this); }

int ZnBrushResizePad::hitRegion(float x, float y) const
{
    // Adding 0.5 before the cut rounds to the nearest pixel for positive values, 10.6 to 11; the
    // pad's corner is then subtracted because regions are measured from it.
    return ZnPadView::regionAt(int(std::trunc(x + 0.5f)) - m_x, int(std::trunc(y + 0.5f)) - m_y);
}

bool ZnBrushResizePad::contains(float x, float y) const { return m_state != kHidden && hitRegion(x, y) != kOutside; }

bool ZnBrushResizePad::onPenPressed(const ZnPenEvent& event)
{
    if (!m_enabled)
        return false;
    m_closePending = false;
    // Comes before the test for a hidden pad and before any hit test, so a press anywhere resizes
    // while the hotkey is held.
    if (m_hotkeyAdjustment) {
        m_pressEvent = event;
        onCentrePressed();
        return true;
    }
    if (m_state == kHidden)
        return false;
    const float x = event.scaledX(), y = event.scaledY();
    m_lastRegion = hitRegion(x, y);
    switch (m_lastRegion) {
    case kCentre:
        m_lastPointX = int(x);
        m_lastPointY = int(y);
        m_state = kCentrePressed;
        startPadFade(kFadeOutStep);
        // Stored before onCentrePressed, which passes this event to the tool.
        m_pressEvent = event;
        onCentrePressed();
        setActive(true);
        return true;
    case kRing:
        m_lastPointX = int(x);
        m_lastPointY = int(y);
        m_state = kMoving;
        return true;
    case kCloseButton:
        // The press only arms the button; the pad closes at the release, and only if the pen is
        // still over it.
        m_closePending = true;
        return true;
    default:
        return false;
    }
}

bool ZnBrushResizePad::onPenDragged(const ZnPenEvent& event)
{
    if (!m_enabled && !m_hotkeyAdjustment)
        return false;
    const int x = int(event.scaledX()), y = int(event.scaledY());
    bool taken = false;
    if (m_state == kMoving) {
        // Moves by the distance since the last event: with the pad at 100 and the pen going from
        // 40 to 45, it lands at 105.
        setPosition(m_x + x - m_lastPointX, m_y + y - m_lastPointY);
        placeOnScreen();
        redraw();
        taken = true;
    } else if (m_state == kCentrePressed || m_hotkeyAdjustment) {
        if (ZnBrushResizeTool* tool = resizeTool())
            tool->feedDrag(event);
        taken = true;
    }
    // Remembered after every drag event, so the next move is measured from here and not from the
    // press.
    m_lastPointX = x;
    m_lastPointY = y;
    return taken;
}

bool ZnBrushResizePad::onPenReleased(const ZnPenEvent& event)
{
    m_resizing = false;
    if (m_hotkeyAdjustment) {
        if (ZnBrushResizeTool* tool = resizeTool())
            tool->feedRelease(event);
        return true;
    }
    if (m_closePending) {
        if (hitRegion(event.scaledX(), event.scaledY()) == kCloseButton)
            toggleVisible();
        m_closePending = false;
        return true;
    }
    if (m_state != kCentrePressed && m_state != kMoving)
        return false;
    if (m_state == kMoving)
        if (ZnSketchViewController* view = ZnSketchViewController::current())
            view->redraw();
    // The region is the one found at the press. The tool got its press only for the centre, so a
    // moved pad sends it no release.
    if (m_lastRegion == kCentre)
        if (ZnBrushResizeTool* tool = resizeTool())
            tool->feedRelease(event);
    // Set before redraw, which chooses the picture by the state.
    m_state = kShown;
    redraw();
    startPadFade(kFadeInStep);
    return true;
}

void ZnBrushResizePad::onCentrePressed()
{
    m_resizing = true;
    kyToolManager* tools = toolManager();
    if (!tools)
        return;
    // The tool is pushed before it is given the press that starts the drag.
    tools->pushTemporaryTool(kBrushResizeToolId);
    if (ZnBrushResizeTool* tool = resizeTool())
        tool->feedPress(m_pressEvent);
}

void ZnBrushResizePad::setPosition(int x, int y)
{
    // Writes straight into the preference's storage, so the position asked for is what gets
    // remembered; placeOnScreen limits only where the pad is shown.
    positionOf(m_position) = w32::POINT{x, y};
    moveView(x, y);
}

// Changes the coordinates alone; the picture stays where it is until redraw.
void ZnBrushResizePad::moveView(int x, int y)
{
    m_x = x;
    m_y = y;
}

void ZnBrushResizePad::placeOnScreen()
{
    ZnSketchViewController* view = ZnSketchViewController::current();
    if (!view)
        return;
    const int w = view->viewWidth(), h = view->viewHeight();
    int x = m_x, y = m_y;
    // The right and bottom limits come first, so the left and top edges win in a view smaller than
    // the pad: width 60 and a pad of 80 give -20, then 0.
    if (x > w - m_width)
        x = w - m_width;
    if (y > h - m_height)
        y = h - m_height;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    moveView(x, y);
}

void ZnBrushResizePad::toggleVisible()
{
    // Any state other than hidden, a drag included, turns into hidden.
    m_state = m_state == kHidden ? kShown : kHidden;
    redraw();
    onVisibilityChanged();
}

void ZnBrushResizePad::onVisibilityChanged() { *m_visible = m_state != kHidden; }

void ZnBrushResizePad::onPreferencesLoaded(int flags)
{
    if (!(flags & 1) && !(flags & 16))
        return;
    const w32::POINT stored = positionOf(m_position);
    moveView(stored.x, stored.y);
    // Set directly and not through toggleVisible, since the preference is the source here and need
    // not be written back.
    m_state = *m_visible ? kShown : kHidden;
    placeOnScreen();
    redraw();
}

void ZnBrushResizePad::beforeReset(int kind)
{
    if (!(kind & 1) && !(kind & 16))
        return;
    // Puts the constructor's defaults back into the preferences; the pad on screen is not moved by
    // this.
    positionOf(m_position) = w32::POINT{92, kUnplacedY};
    *m_visible = true;
}

void ZnBrushResizePad::applyStoredVisibility()
{
    const w32::POINT stored = positionOf(m_position);
    moveView(stored.x, stored.y);
    placeOnScreen();
    redraw();
    // toggleVisible flips the state, so it may run only when the state and the preference differ.
    if ((m_state != kHidden) != *m_visible)
        toggleVisible();
}

void ZnBrushResizePad::hotkeyDown()
{
    kyToolManager* tools = toolManager();
    // The hotkey works only from the brush tool; with another tool active the flag stays as it
    // was.
    if (tools && tools->isToolActive(kBrushToolId))
        m_hotkeyAdjustment = true;
}

void ZnBrushResizePad::hotkeyUp() { m_hotkeyAdjustment = false; }

void ZnBrushResizePad::setFade(float fade)
{
    m_fade = fade < 0.0f ? 0.0f : (fade > 1.0f ? 1.0f : fade);
    // Touches the picture only while its view is still the current one. Otherwise just the value
    // is kept, and the next redraw uses it.
    if (m_shownImage && m_shownOn && m_shownOn == currentStackView())
        m_shownOn->setOverlayImageOpacity(m_shownImage, m_fade * m_activeFactor, false);
}

void ZnBrushResizePad::setActive(bool active)
{
    m_activeFactor = active ? 1.0f : kInactiveFactor;
    // Sets the same fade again so that the new factor reaches the picture: a fade of 1 shows at
    // 0.3 when inactive.
    setFade(m_fade);
}

void ZnBrushResizePad::stopFade()
{
    if (m_fadeTimer)
        ZnHostTimers::instance().stop(m_fadeTimer);
    m_fadeTimer = 0;
}

void ZnBrushResizePad::startPadFade(float step)
{
    // A step this close to zero would hardly move the fade towards either end, where the timer
    // stops.
    if (std::fabs(step) < 0.001f)
        return;
    // At most one fade runs at a time; a new one continues from the present value in its own
    // direction.
    stopFade();
    m_fadeStep = step;
    const int timer = ZnHostTimers::instance().start(kFadeIntervalMs, &ZnBrushResizePad::padFadeTick, this);
    m_fadeTimer = timer > 0 ? timer : 0;
}

void ZnBrushResizePad::padFadeTick(void* data)
{
    auto* pad = static_cast<ZnBrushResizePad*>(data);
    pad->setFade(pad->m_fade + pad->m_fadeStep);
    // setFade limits the value to 0 and 1, so the last step lands exactly on an end and the timer
    // stops there.
    if (pad->m_fade <= 0.0f || pad->m_fade >= 1.0f)
        pad->stopFade();
}

void ZnBrushResizePad::removePicture()
{
    if (m_shownImage && m_shownOn && m_shownOn == currentStackView())
        m_shownOn->removeOverlayImage(m_shownImage, false, true);
    // Forgotten even when nothing was removed, so a picture on an earlier view is not addressed
    // later.
    m_shownImage = nullptr;
    m_shownOn = nullptr;
}

void ZnBrushResizePad::redraw()
{
    removePicture();
    if (m_state == kHidden)
        return;
    ZnLSVBase* view = currentStackView();
    ilImage* image = m_images[m_state == kCentrePressed ? 1 : 0].get();
    if (!view || !image)
        return;
    if (view->addOverlayImage(image, m_x, m_y, false, m_fade * m_activeFactor, true)) {
        // Recorded only when the view accepted the picture, so that removePicture and setFade act
        // on one that is really there.
        m_shownImage = image;
        m_shownOn = view;
    }
}
