/*
 * Gives the input events their behaviour: the time stamp, dispatch, the moving of points, the
 * reading of pen events as mouse events, and the log lines. An event travels by dispatch, which
 * hands it to the Handler method for its class and returns that method's answer. A pen event can
 * also be turned into a MouseEvent, and demoting a final release gives the same buttons whether it
 * is done before or after that step. The name functions further down return null for values they
 * do not know, so dump passes such names through orNone.
 */
#include "ui/events.h"

#include "foundation/core/stopwatch.h"
#include "foundation/log/trace_log.h"
#include "ui/key_codes.h"

namespace kyUI {

namespace {

// Seconds on a function-local stopwatch, which the first call creates and starts. Stamps can
// therefore be compared with one another, but they are no time of day.
double eventClock()
{
    static kyOS::Stopwatch watch;
    if (!watch.isRunning())
        watch.start();
    return watch.elapsed();
}

// A null pointer given to %s is undefined behaviour, so a missing name becomes a printable word
// here.
const char* orNone(const char* name) { return name ? name : "(none)"; }

}  // namespace

Event::Event() : m_time(eventClock()) {}

// Moves the three points together, with d measured in local space where y points up. The y step is
// subtracted from the window and screen points: with local (10, 10), window (10, 90) and d (5, 3),
// local becomes (15, 13) and window (15, 87).
void PositionEvent::translateLocal(const Point& d)
{
    m_local.set(m_local.x + d.x, m_local.y + d.y);
    m_window.set(m_window.x + d.x, m_window.y - d.y);
    m_screen.set(m_screen.x + d.x, m_screen.y - d.y);
}

// The counterpart of translateLocal, with d measured with y down. From local (10, 10) and window
// (10, 90), d (5, 3) gives window (15, 93) and local (15, 7).
void PositionEvent::translateWindow(const Point& d)
{
    m_window.set(m_window.x + d.x, m_window.y + d.y);
    m_screen.set(m_screen.x + d.x, m_screen.y + d.y);
    m_local.set(m_local.x + d.x, m_local.y - d.y);
}

// Points, modifiers and click count come from the pen event. The time stamp is taken anew, the
// accepted flag starts false and the click pair starts at 0:0.
MouseEvent::MouseEvent(const TabletEvent& tablet)
    : PositionEvent(tablet.localPoint(), tablet.windowPoint(), tablet.screenPoint(), tablet.modifiers()),
      m_button(0),
      m_buttons(0),
      m_clickCount(tablet.clickCount())
{
    switch (tablet.type()) {
    // Equal, non-zero button and buttons are what isInitialPress() looks for.
    case eTabletPress:
        m_button = m_buttons = ButtonLeft;
        break;
    // The changed button stays 0, so a move is neither a press nor a release; the held set alone
    // tells a drag from plain motion.
    case eTabletMove:
        m_buttons = tablet.isDown() ? ButtonLeft : 0;
        break;
    // The held set stays 0, which makes this a final release.
    case eTabletRelease:
        m_button = ButtonLeft;
        break;
    }
}

bool MouseEvent::dispatch(Handler& handler) { return handler.handleMouse(*this); }

// Puts the released button back into the held set: a left release with button 1 and buttons 0
// becomes button 0 and buttons 1. isDown() is true afterwards. Events other than a final release
// stay unchanged.
void MouseEvent::demoteFinalRelease()
{
    if (isFinalRelease()) {
        m_buttons = m_button;
        m_button = 0;
    }
}

void MouseEvent::dump(int level) const
{
    // The narrow cases must be tested first, since an initial press is also a button press and a
    // final release also a button release. Button 1 with buttons 5 is a plain buttonPress, as
    // another button was already held.
    const char* what = isInitialPress()    ? "initialPress"
                       : isFinalRelease()  ? "finalRelease"
                       : isButtonPress()   ? "buttonPress"
                       : isButtonRelease() ? "buttonRelease"
                       : m_buttons != 0    ? "drag"
                                           : "motion";
    kyOS::Log::instance().printf(level,
                                 "MouseEvent: %s local (%.1f, %.1f) window (%.1f, %.1f) screen (%.1f, %.1f) btn %d "
                                 "btns %d clickCount %d modifiers %d click %d:%d\n",
                                 what, localPoint().x, localPoint().y, windowPoint().x, windowPoint().y,
                                 screenPoint().x, screenPoint().y, m_button, m_buttons, m_clickCount, modifiers(),
                                 clickFirst(), clickSecond());
}

bool WheelEvent::dispatch(Handler& handler) { return handler.handleWheel(*this); }

void WheelEvent::dump(int level) const
{
    kyOS::Log::instance().printf(level,
                                 "WheelEvent: delta %.3f vertical %s local (%.1f, %.1f) window (%.1f, %.1f) screen "
                                 "(%.1f, %.1f) btns %d modifiers %d\n",
                                 m_delta, m_vertical ? "true" : "false", localPoint().x, localPoint().y,
                                 windowPoint().x, windowPoint().y, screenPoint().x, screenPoint().y, buttons(),
                                 modifiers());
}

// A press or a release counts as down whatever the caller passes; for a move the caller's flag
// decides. That is what lets a demoted release read as a move with the pen still down.
TabletEvent::TabletEvent(int type, int device, int pointer, const Point& local, const Point& window,
                         const Point& screen, const Point& tilt, double pressure, double rotation, bool down,
                         int clickCount, int modifiers)
    : PositionEvent(local, window, screen, modifiers),
      m_tiltX(tilt.x),
      m_tiltY(tilt.y),
      m_pressure(pressure),
      m_rotation(rotation),
      m_type(type),
      m_device(device),
      m_pointer(pointer),
      m_down(down || type == eTabletPress || type == eTabletRelease),
      m_clickCount(clickCount)
{}

bool TabletEvent::dispatch(Handler& handler) { return handler.handleTablet(*this); }

// Changes the type alone. The down flag was set at construction, so a MouseEvent made from this
// event afterwards holds the left button and reads as a drag.
void TabletEvent::demoteFinalRelease()
{
    if (m_type == eTabletRelease)
        m_type = eTabletMove;
}

void TabletEvent::dump(int level) const
{
    const char* type = orNone(tabletTypeName(m_type));
    const char* device = orNone(tabletDeviceName(m_device));
    const char* pointer = orNone(tabletPointerName(m_pointer));
    // Levels below 4 get the short line; from 4 upwards the window and screen points are added.
    // Both print the tilt cut to whole numbers.
    if (level < 4)
        kyOS::Log::instance().printf(level,
                                     "TabletEvent: %s %s %s local (%.1f, %.1f) tilt (%d, %d) pressure %f rotation %f "
                                     "accepted %s down %s modifiers %d clickCount %d click %d:%d\n",
                                     type, device, pointer, localPoint().x, localPoint().y, int(m_tiltX), int(m_tiltY),
                                     m_pressure, m_rotation, m_tabletAccepted ? "true" : "false",
                                     m_down ? "true" : "false", modifiers(), m_clickCount, clickFirst(), clickSecond());
    else
        kyOS::Log::instance().printf(level,
                                     "TabletEvent: %s %s %s local (%.1f, %.1f) window (%.1f, %.1f) screen (%.1f, "
                                     "%.1f) tilt (%d, %d) pressure %f rotation %f accepted %s down %s modifiers %d "
                                     "clickCount %d click %d:%d\n",
                                     type, device, pointer, localPoint().x, localPoint().y, windowPoint().x,
                                     windowPoint().y, screenPoint().x, screenPoint().y, int(m_tiltX), int(m_tiltY),
                                     m_pressure, m_rotation, m_tabletAccepted ? "true" : "false",
                                     m_down ? "true" : "false", modifiers(), m_clickCount, clickFirst(), clickSecond());
}

bool KeyEvent::dispatch(Handler& handler) { return handler.handleKey(*this); }

void KeyEvent::dump(int level) const
{
    const char* name = orNone(keyName(m_key, false));
    // A key without text has its own form, so charAt(0) is asked only of text that has a first
    // character.
    if (m_text.isEmpty())
        kyOS::Log::instance().printf(level,
                                     "KeyEvent: press %s repeat %d text <none> name %s (%d) modifier %d "
                                     "modifiers %d\n",
                                     m_press ? "true" : "false", m_repeat, name, m_key, m_modifier, modifiers());
    else
        kyOS::Log::instance().printf(level,
                                     "KeyEvent: press %s repeat %d text '%s' (%d) name %s (%d) modifier %d "
                                     "modifiers %d\n",
                                     m_press ? "true" : "false", m_repeat, m_text.asUTF8(), int(m_text.charAt(0)), name,
                                     m_key, m_modifier, modifiers());
}

// Expects a single bit or 0. A combination such as ModShift | ModCtrl, which is 3, has no name and
// gives null.
const char* modifierName(int bit)
{
    switch (bit) {
    case 0:
        return "None";
    case ModShift:
        return "Shift";
    case ModCtrl:
        return "Ctrl";
    case ModAlt:
        return "Alt";
    case ModMeta:
        return "Meta";
    default:
        return nullptr;
    }
}

// The enum starts at 1 and the table at 0, hence the shift by one; types 0 and 4 give null.
const char* tabletTypeName(int type)
{
    static const char* const names[] = {"eTabletPress", "eTabletMove", "eTabletRelease"};
    return type >= 1 && type <= 3 ? names[type - 1] : nullptr;
}

// eTabletNone is a named device with value 1, so it does not give null; 0 does.
const char* tabletDeviceName(int device)
{
    static const char* const names[] = {"eTabletNone",     "eTabletStylus",     "eTabletPuck",
                                        "eTabletAirbrush", "eTabletFourDMouse", "eTabletRotationStylus"};
    return device >= 1 && device <= 6 ? names[device - 1] : nullptr;
}

const char* tabletPointerName(int pointer)
{
    static const char* const names[] = {"eTabletPen", "eTabletEraser", "eTabletCursor"};
    return pointer >= 1 && pointer <= 3 ? names[pointer - 1] : nullptr;
}

// The Win32 bits do not line up with MouseButton: the right button is 0x0002 there and 4 here. A
// combination such as 0x0003 matches no case and gives 0, so flags must be passed one at a time.
int buttonFromKeyFlag(int flag)
{
    // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON, MK_XBUTTON1, MK_XBUTTON2.
    switch (flag) {
    case 0x0001:
        return ButtonLeft;
    case 0x0002:
        return ButtonRight;
    case 0x0010:
        return ButtonMiddle;
    case 0x0020:
        return ButtonExtra1;
    case 0x0040:
        return ButtonExtra2;
    default:
        return 0;
    }
}

}  // namespace kyUI
