/*
 * Sorts touch pointer messages into painting with one finger or a gesture with several. handle
 * filters the messages, buildContact makes a contact, and decide holds samples back in m_pending
 * while the mode is undecided; once it is known, the held samples are replayed in order through
 * deliverAsPen or forward, so no part of the stroke or gesture is lost. Drawing mode ends when its
 * finger lifts or leaves contact, gesture mode when the grace timer fires. start and stop register
 * and release the gesture set and the window's touch handler.
 */
#include "canvas/touch/windows_touch_device.h"

#include "canvas/pen_input/input_receiver.h"
#include "canvas/pen_input/pen_input_services.h"
#include "canvas/touch/gesture_tracker.h"
#include "canvas/window/win_sketch_view_controller.h"
#include "platform/w32/w32.h"
#include "services/shell/windows_version.h"

using namespace w32;

namespace {

// Windows puts the pointer id in the low word of wParam and the message flags in the high word:
// flag 0x4 is bit 18, flag 0x4000 bit 30.
constexpr WPARAM kInContactBit = WPARAM(1) << 18;
constexpr WPARAM kConfidenceBit = WPARAM(1) << 30;

// Null when there is no current controller or it is of another kind, so callers test the result.
ZnWinSketchViewController* canvasController()
{
    return dynamic_cast<ZnWinSketchViewController*>(ZnSketchViewController::current());
}

}  // namespace

ZnWinWindowsTouchDevice::ZnWinWindowsTouchDevice()
{
    m_gestureTimer.fired.connect(
        new kyRTB::FunctionVoidMember<ZnWinWindowsTouchDevice>(this, &ZnWinWindowsTouchDevice::onGestureTimer),
        m_trackingSignal);
}

ZnWinWindowsTouchDevice::~ZnWinWindowsTouchDevice() { stop(); }

bool ZnWinWindowsTouchDevice::start()
{
    const int digitizer = GetSystemMetrics(SM_DIGITIZER);
    // The digitiser has to be ready and take several contacts at once; one of the two bits is not
    // enough.
    if (!isWindows8OrLater() || (digitizer & NID_READY) == 0 || (digitizer & NID_MULTI_INPUT) == 0)
        return false;
    m_gestureSetId = ZnGestureTracker::instance().registerDevice(0);
    if (ZnWinSketchViewController* controller = canvasController())
        controller->window().setTouchHandler(this);
    return true;
}

void ZnWinWindowsTouchDevice::stop()
{
    // The id -1 stands for not started, which makes a repeated stop, or the one from the
    // destructor, harmless.
    if (m_gestureSetId == -1)
        return;
    ZnGestureTracker::instance().unregisterDevice(m_gestureSetId);
    m_gestureSetId = -1;
    if (ZnWinSketchViewController* controller = canvasController())
        controller->window().setTouchHandler(nullptr);
}

void ZnWinWindowsTouchDevice::onGestureTimer()
{
    // The grace time has passed without a new finger: the next touch is judged afresh. The timer
    // is stopped by forward when a finger comes down in time.
    m_mode = kUndecided;
    m_drawingPointerId = 0;
    m_trackedIds.clear();
    m_gestureTimer.stop();
}

bool ZnWinWindowsTouchDevice::pendingHasDown() const
{
    for (const ZnTouchContact& c : m_pending)
        if (c.phase == ZnTouchContact::kDown)
            return true;
    return false;
}

bool ZnWinWindowsTouchDevice::handle(UINT message, WPARAM wParam, LPARAM)
{
    const UINT32 pointerId = LOWORD(wParam);
    POINTER_INPUT_TYPE type = 0;
    // Pens and mice are left to the window's other handlers by answering false.
    if (!penPointerType(pointerId, &type) || type != PT_TOUCH)
        return false;
    if (message != WM_POINTERDOWN && message != WM_POINTERUP) {
        // An update, leave or similar message without the contact flag: the finger no longer
        // touches, and no up may follow, so whatever it had begun is closed here.
        if (!(wParam & kInContactBit)) {
            const int id = static_cast<int>(pointerId);
            if (m_mode == kDrawing && id == m_drawingPointerId) {
                // Out of contact: the painting ends without a pen up.
                m_mode = kUndecided;
                m_drawingPointerId = 0;
                m_pending.clear();
            } else if (m_mode == kGesture && (m_trackedIds.count(id) || m_trackedIds.empty())) {
                m_gestureTimer.start();
            }
            // Samples held for a finger that has gone can no longer become a stroke or a gesture.
            if (pendingHasDown() && m_pending.front().id == id)
                m_pending.clear();
            return true;
        }
        if (message != WM_POINTERUPDATE)
            return true;
    }
    ZnTouchContact contact;
    if (!buildContact(message, pointerId, wParam, &contact))
        return false;
    decide(contact);
    return true;
}

bool ZnWinWindowsTouchDevice::buildContact(UINT message, UINT32 pointerId, WPARAM wParam, ZnTouchContact* contact)
{
    POINTER_TOUCH_INFO touch{};
    if (!penPointerTouchInfo(pointerId, &touch))
        return false;
    if (!m_stopwatch.isRunning())
        m_stopwatch.start();
    const double now = m_stopwatch.elapsed();
    ZnWinSketchViewController* controller = canvasController();
    if (!controller)
        return false;
    ZnTouchContact& c = *contact;
    c.id = static_cast<int>(pointerId);
    c.phase = message == WM_POINTERUPDATE ? ZnTouchContact::kMoved
              : message == WM_POINTERDOWN ? ZnTouchContact::kDown
                                          : ZnTouchContact::kUp;
    float x = float(touch.pointerInfo.ptPixelLocation.x), y = float(touch.pointerInfo.ptPixelLocation.y);
    // Before Windows 8.1 the pixel position is divided by the DPI scale first; at a scale of 1.5,
    // 300 becomes 200.
    if (!isWindows81OrLater()) {
        x /= penDpiScaleX();
        y /= penDpiScaleY();
    }
    controller->screenToClient(&x, &y);
    c.x = x;
    c.y = y;
    // Himetric units are hundredths of a millimetre: 2540 is 25.4 mm.
    c.physicalX = float(touch.pointerInfo.ptHimetricLocation.x) * 0.01f;
    c.physicalY = float(touch.pointerInfo.ptHimetricLocation.y) * 0.01f;
    if (touch.touchMask & TOUCH_MASK_CONTACTAREA) {
        c.width = float(touch.rcContact.right - touch.rcContact.left);
        c.height = float(touch.rcContact.bottom - touch.rcContact.top);
    } else {
        c.width = c.height = -1.0f;
    }
    c.confident = (wParam & kConfidenceBit) != 0;
    c.time = now;
    return true;
}

// In a settled mode the sample goes straight on. While undecided, m_pending is either empty or
// starts with a down, as nothing else is let in first.
void ZnWinWindowsTouchDevice::decide(const ZnTouchContact& c)
{
    if (m_mode == kDrawing) {
        deliverAsPen(c);
        return;
    }
    if (m_mode == kGesture) {
        forward(c);
        return;
    }
    if (!m_pending.empty() && pendingHasDown()) {
        const ZnTouchContact& first = m_pending.front();
        const float dx = c.x - first.x, dy = c.y - first.y;
        const bool sameFinger = c.id == first.id;
        // Distances are compared squared: 9 across and 12 up give 81 + 144 = 225, which just
        // starts a stroke. An up counts too, so a short tap paints a dot.
        if (sameFinger && ((c.phase == ZnTouchContact::kMoved && dx * dx + dy * dy >= kDrawDistanceSquared) ||
                           c.phase == ZnTouchContact::kUp)) {
            // Mode and pointer id are set before the replay, because deliverAsPen drops samples of
            // other ids and resets both when it meets the up.
            m_mode = kDrawing;
            m_drawingPointerId = c.id;
            const std::vector<ZnTouchContact> pending = std::move(m_pending);
            m_pending.clear();
            for (const ZnTouchContact& p : pending)
                deliverAsPen(p);
            deliverAsPen(c);
            return;
        }
    }
    if (!m_pending.empty() && c.id != m_pending.back().id) {
        // A second finger: the samples so far were a gesture's.
        m_mode = kGesture;
        m_drawingPointerId = 0;
        // The held samples move to a local list and the member is emptied before the replay, so
        // forward does not find them still pending.
        const std::vector<ZnTouchContact> pending = std::move(m_pending);
        m_pending.clear();
        for (const ZnTouchContact& p : pending)
            forward(p);
        forward(c);
        return;
    }
    // Moves without a held down are dropped: they belong to a finger whose touch was not seen
    // here.
    if (pendingHasDown() || c.phase == ZnTouchContact::kDown)
        m_pending.push_back(c);
}

void ZnWinWindowsTouchDevice::deliverAsPen(const ZnTouchContact& c)
{
    // While one finger paints, the samples of further fingers go nowhere.
    if (c.id != m_drawingPointerId)
        return;
    ZnWinSketchViewController* controller = canvasController();
    if (!controller)
        return;
    const ZnPenEvent event(c.x, c.y, 1.0f, keyModifiers(), ZnPenEvent::kTouch, 1.0f);
    switch (c.phase) {
    case ZnTouchContact::kDown:
        controller->router().onPenDown(event);
        break;
    case ZnTouchContact::kUp:
        controller->router().onPenUp(event);
        m_drawingPointerId = 0;
        m_mode = kUndecided;
        break;
    default:
        controller->window().onPenDrag(event);
        break;
    }
}

void ZnWinWindowsTouchDevice::forward(const ZnTouchContact& c)
{
    if (c.phase == ZnTouchContact::kUp) {
        // m_trackedIds serves as a set of the fingers now down. When the last one is erased the
        // grace timer starts; until it fires, a new finger carries on the gesture.
        if (m_trackedIds.erase(c.id)) {
            if (!m_pending.empty() && m_pending.back().id == c.id)
                m_pending.clear();
            if (m_trackedIds.empty())
                m_gestureTimer.start();
        }
    } else if (c.phase == ZnTouchContact::kDown) {
        // A down within the grace time cancels the return to undecided.
        m_gestureTimer.stop();
        m_trackedIds[c.id] = 0;
    }
    ZnGestureTracker::instance().postContact(m_gestureSetId, c);
}
