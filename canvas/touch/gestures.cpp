/*
 * Recognises a two-finger free transform and a two-finger double tap with two separate state
 * machines fed by the same contacts. In the first, an idle, a one-finger and a two-finger state
 * decide when the solver starts, and its results go to the notification centre. In the second,
 * four states wait in turn for both fingers to go down, up, down and up again, each within a time
 * limit. Returning true from the first machine means it wants to keep the stream.
 */
#include "canvas/touch/gestures.h"

#include "canvas/controller/sketch_view_controller.h"
#include "canvas/touch/gesture_notification_center.h"

#include <cmath>

namespace {

// Without a controller the defaults stand: no pan, scale 1, centre 0. Otherwise the centre is half
// the view, so 800 x 600 gives (400, 300).
ZnGestureViewState controllerViewState()
{
    ZnGestureViewState view;
    if (ZnSketchViewController* controller = ZnSketchViewController::current()) {
        const paintcore::ViewTransform t = controller->getViewTransform();
        view.scale = t.scaleX;
        view.rotation = t.rotation;
        view.panX = t.panX;
        view.panY = t.panY;
        view.centreX = float(controller->viewWidth()) / 2.0f;
        view.centreY = float(controller->viewHeight()) / 2.0f;
    }
    return view;
}

bool controllerCanRotate()
{
    ZnSketchViewController* controller = ZnSketchViewController::current();
    return controller && controller->canRotate();
}

ZnGestureView g_view;

bool isDownOrMove(const ZnTouchContact& c) { return c.phase != ZnTouchContact::kUp; }

}  // namespace

void setGestureView(const ZnGestureView& view) { g_view = view; }
// Each of the two functions in g_view replaces its own query; an empty one falls back to the
// current controller.
ZnGestureViewState gestureViewState() { return g_view.state ? g_view.state() : controllerViewState(); }
bool gestureRotationEnabled() { return g_view.rotationEnabled ? g_view.rotationEnabled() : controllerCanRotate(); }

namespace tffxs {

void State::reset(Context& context) { context.switchTo(context.idle); }

bool IdleState::handle(Context& context, const ZnTouchContact& c)
{
    // A move is accepted as well as a down, so a finger that becomes confident after landing can
    // still be held.
    if (c.confident && isDownOrMove(c)) {
        context.oneFinger.held = c;
        context.switchTo(context.oneFinger);
    }
    return false;
}

bool OneFingerHoldState::handle(Context& context, const ZnTouchContact& c)
{
    if (c.id == held.id) {
        if (c.confident && isDownOrMove(c)) {
            if (c.phase == ZnTouchContact::kMoved)
                held = c;
        } else {
            context.switchTo(context.idle);
        }
        return false;
    }
    const float dx = c.x - held.x, dy = c.y - held.y;
    // 625 is 25 squared: offsets of 15 and 20 just qualify. A closer second contact is passed over
    // but can qualify on a later sample as it moves away.
    if (c.confident && isDownOrMove(c) && dx * dx + dy * dy >= 625.0f) {
        context.twoFingers.begin(held, c);
        context.switchTo(context.twoFingers);
    }
    return false;
}

void TwoFingersHoldState::begin(const ZnTouchContact& a, const ZnTouchContact& b)
{
    startA = currentA = a;
    startB = currentB = b;
    active = false;
    // Decided once per pair. Fingers too close together here cannot start a transform until one
    // lifts and a new pair forms.
    spread = std::fabs(a.physicalX - b.physicalX) > kSpread || std::fabs(a.physicalY - b.physicalY) > kSpread;
}

bool TwoFingersHoldState::handle(Context& context, const ZnTouchContact& c)
{
    const bool isA = c.id == startA.id, isB = c.id == startB.id;
    if (!isA && !isB)
        return true;
    if (c.phase == ZnTouchContact::kUp) {
        if (active) {
            active = false;
            ZnGestureNotificationCenter::instance().endTransform(false);
        }
        // The finger still down is held at its last position, so putting a second one down can
        // start another transform. Returning false gives up the claim.
        context.oneFinger.held = isA ? currentB : currentA;
        context.switchTo(context.oneFinger);
        return false;
    }
    ZnTouchContact& current = isA ? currentA : currentB;
    if (!active && spread) {
        current = c;
        const ZnTouchContact& start = isA ? startA : startB;
        // Measured from where the pair formed, not from the previous sample, so a slow movement
        // also reaches the threshold.
        if (std::fabs(c.physicalX - start.physicalX) > kStartMove ||
            std::fabs(c.physicalY - start.physicalY) > kStartMove) {
            // The begin is told before the view state is read, so the solver starts from the view
            // as it stands after that call. It also starts from the present finger positions,
            // which keeps the distance covered up to the threshold from showing as a jump.
            ZnGestureNotificationCenter::instance().beginTransform();
            active = true;
            solver.begin(gestureViewState(), {currentA.x, currentA.y}, {currentB.x, currentB.y},
                         gestureRotationEnabled());
        }
    }
    // Until the transform starts the stream is not claimed, so the double tap can still follow
    // both fingers.
    if (!active)
        return false;
    if (c.phase != ZnTouchContact::kMoved)
        return true;
    current = c;
    if (solver.update({currentA.x, currentA.y}, {currentB.x, currentB.y}))
        ZnGestureNotificationCenter::instance().postTransform(solver.current());
    return true;
}

void TwoFingersHoldState::reset(Context& context)
{
    // An active transform is ended before going idle, so a begin already told to the view is
    // matched by an end.
    if (active) {
        active = false;
        ZnGestureNotificationCenter::instance().endTransform(true);
    }
    context.switchTo(context.idle);
}

}  // namespace tffxs

namespace tfdts {
namespace helper {

const ZnTouchContact* _InternalState::find(int id) const
{
    for (const ZnTouchContact& c : contacts)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Returns 0 when both fingers are down, 1 to keep waiting and 2 on failure. A negative startTime
// means the clock starts with the first down; otherwise the caller has set it and both downs must
// fall within the limit. Further contacts of a known finger change nothing, but a late one still
// fails.
int _WaitForDownState::handle(const ZnTouchContact& c)
{
    if (startTime >= 0.0) {
        if (c.time - startTime > timeLimit())
            return 2;
        if (find(c.id))
            return 1;
        if (c.phase != ZnTouchContact::kDown)
            return 2;
        contacts.push_back(c);
        return contacts.size() == 2 ? 0 : 1;
    }
    if (c.phase != ZnTouchContact::kDown)
        return 2;
    contacts.push_back(c);
    startTime = c.time;
    return 1;
}

// Uses the same result codes. Contacts of a finger that was not down fail the tap; moves are not
// measured, just the place of the lift.
int _WaitForUpState::handle(const ZnTouchContact& c)
{
    if (c.time - startTime > timeLimit())
        return 2;
    const ZnTouchContact* s = find(c.id);
    if (!s)
        return 2;
    if (c.phase == ZnTouchContact::kUp) {
        // A finger 20 wide may lift up to 10 from where it landed; 11 fails. Without a reported
        // size the distance is not checked.
        if (s->width > 0 && s->height > 0 &&
            (std::fabs(c.x - s->x) > s->width / 2 || std::fabs(c.y - s->y) > s->height / 2))
            return 2;
        contacts.erase(contacts.begin() + (s - contacts.data()));
    }
    return contacts.empty() ? 0 : 1;
}

}  // namespace helper

int StateIdle::handle(Context& context, const ZnTouchContact& c)
{
    const int r = waiter.handle(c);
    if (r == 0) {
        // Copied before the switch, so the hand-over does not depend on what setState does to the
        // waiters. The lifts are then timed from the second down.
        const std::vector<ZnTouchContact> downs = waiter.contacts;
        context.setState(&context.down1);
        context.down1.waiter.contacts = downs;
        context.down1.waiter.startTime = c.time;
    } else if (r == 2) {
        // The failing contact is dropped with the rest: a down that comes too late does not start
        // a new tap itself.
        waiter.clear();
    }
    return r;
}

int StateDown1::handle(Context& context, const ZnTouchContact& c)
{
    const int r = waiter.handle(c);
    if (r == 0) {
        context.setState(&context.up1);
        // Both fingers must be down again within the limit counted from this last lift.
        context.up1.waiter.startTime = c.time;
    } else if (r == 2) {
        context.setState(&context.idle);
    }
    return r;
}

int StateUp1::handle(Context& context, const ZnTouchContact& c)
{
    const int r = waiter.handle(c);
    if (r == 0) {
        const std::vector<ZnTouchContact> downs = waiter.contacts;
        context.setState(&context.down2);
        context.down2.waiter.contacts = downs;
        context.down2.waiter.startTime = c.time;
    } else if (r == 2) {
        context.setState(&context.idle);
    }
    return r;
}

int StateDown2::handle(Context& context, const ZnTouchContact& c)
{
    const int r = waiter.handle(c);
    if (r == 0) {
        ZnGestureNotificationCenter::instance().doubleTapped();
        context.setState(&context.idle);
    } else if (r == 2) {
        context.setState(&context.idle);
    }
    return r;
}

}  // namespace tfdts

bool ZnTwoFingerDblTapGes::handleContact(const ZnTouchContact& contact)
{
    state->handle(*this, contact);
    // Does not claim the stream, even on a completed double tap, so the free transform receives
    // the same contacts.
    return false;
}
