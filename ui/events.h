/*
 * Describes mouse, wheel, pen and key input as values that a Handler receives. The classes build
 * on one another: a time stamp and accepted flag first, then modifiers, then three points for the
 * pointer events. A caller holding any Event calls dispatch, which picks the Handler method for
 * the concrete class and returns its result. Handler methods take the event by non-const
 * reference, so they can accept, move or demote it for whoever sees it next.
 */
#pragma once
// Input event values and the handler interface they dispatch to.

#include "foundation/strings/istring.h"
#include "ui/geometry.h"

namespace kyUI {

class Handler;
class TabletEvent;

// Single bits, so that one int can hold a combination: Shift with Alt is 5.
enum Modifier { ModShift = 1, ModCtrl = 2, ModAlt = 4, ModMeta = 8 };
// Also single bits. MouseEvent uses one for the button that changed and an or-ed set for the
// buttons held.
enum MouseButton { ButtonLeft = 1, ButtonMiddle = 2, ButtonRight = 4, ButtonExtra1 = 8, ButtonExtra2 = 16 };
// The tablet enums run without gaps from 1, and the name functions use value - 1 as a table index.
// A new value needs an entry in its table and a wider range check there.
enum TabletType { eTabletPress = 1, eTabletMove = 2, eTabletRelease = 3 };
enum TabletDevice {
    eTabletNone = 1,
    eTabletStylus = 2,
    eTabletPuck = 3,
    eTabletAirbrush = 4,
    eTabletFourDMouse = 5,
    eTabletRotationStylus = 6,
};
enum TabletPointer { eTabletPen = 1, eTabletEraser = 2, eTabletCursor = 3 };

class Event {
public:
    // The time stamp reads a stopwatch that the first event of the process
    // starts.
    Event();
    // A copy keeps the time stamp of its source instead of reading the clock again.
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    virtual ~Event() = default;
    // Returns what the handler method returned; the Handler defaults return false.
    virtual bool dispatch(Handler& handler) = 0;

    double time() const { return m_time; }
    bool isAccepted() const { return m_accepted; }
    void setAccepted(bool accepted) { m_accepted = accepted; }

private:
    double m_time;
    bool m_accepted = false;
};

// The modifiers are fixed at construction, so they describe the moment the event was made and not
// the current key state.
class InputEvent : public Event {
public:
    explicit InputEvent(int modifiers) : m_modifiers(modifiers) {}
    // Writes the event to the program log at the given level.
    virtual void dump(int level) const = 0;

    int modifiers() const { return m_modifiers; }
    bool isShift() const { return m_modifiers & ModShift; }
    bool isCtrl() const { return m_modifiers & ModCtrl; }
    bool isAlt() const { return m_modifiers & ModAlt; }
    bool isMeta() const { return m_modifiers & ModMeta; }
    // The command key is Ctrl on this platform.
    bool isCommand() const { return m_modifiers & ModCtrl; }

private:
    int m_modifiers;
};

// One position in three coordinate spaces. The constructor takes the points as given, and the
// translate methods move them together, so their offsets to one another last.
class PositionEvent : public InputEvent {
public:
    PositionEvent(const Point& local, const Point& window, const Point& screen, int modifiers)
        : InputEvent(modifiers), m_local(local), m_window(window), m_screen(screen)
    {}
    virtual bool isInitialPress() const = 0;
    virtual bool isFinalRelease() const = 0;
    // Afterwards isFinalRelease() must be false and isDown() true if the event was a final
    // release. Other events are left as they are.
    virtual void demoteFinalRelease() = 0;
    virtual bool isDown() const = 0;
    // A WheelEvent also answers true here, since it derives from MouseEvent.
    virtual bool isMouseEvent() const { return false; }
    virtual bool isTabletEvent() const { return false; }

    const Point& localPoint() const { return m_local; }
    const Point& windowPoint() const { return m_window; }
    const Point& screenPoint() const { return m_screen; }
    // The window and screen points run with y down.
    void translateLocal(const Point& d);
    void translateWindow(const Point& d);
    // The two values are bytes, so they range from 0 to 255, and both are 0 until this is called.
    void setClickPair(unsigned char first, unsigned char second)
    {
        m_click[0] = first;
        m_click[1] = second;
    }
    int clickFirst() const { return m_click[0]; }
    int clickSecond() const { return m_click[1]; }

private:
    Point m_local, m_window, m_screen;
    unsigned char m_click[2] = {0, 0};
};

// m_button is the button that changed, 0 if none did, and m_buttons is the set held after the
// change. Pressing right while left is held gives 4 and 5; letting left go while right stays down
// gives 1 and 4. The press and release queries are worked out from this pair, so code that alters
// one member must consider the other.
class MouseEvent : public PositionEvent {
public:
    MouseEvent(const Point& local, const Point& window, const Point& screen, int button, int buttons, int clickCount,
               int modifiers)
        : PositionEvent(local, window, screen, modifiers),
          m_button(button),
          m_buttons(buttons),
          m_clickCount(clickCount)
    {}
    // A pen press is a left press, a move drags while the pen is down, a
    // release lets the left button go.
    explicit MouseEvent(const TabletEvent& tablet);

    bool dispatch(Handler& handler) override;
    void dump(int level) const override;
    // True if the changed button is the sole one held, so a second button pressed during a drag
    // does not count.
    bool isInitialPress() const override { return m_button != 0 && m_button == m_buttons; }
    bool isFinalRelease() const override { return m_button != 0 && m_buttons == 0; }
    // A final release then reads as a drag.
    void demoteFinalRelease() override;
    bool isDown() const override { return m_buttons != 0; }
    bool isMouseEvent() const override { return true; }

    int button() const { return m_button; }
    int buttons() const { return m_buttons; }
    int clickCount() const { return m_clickCount; }
    // Compares for exactly 2, so a triple click is not a double click as well.
    bool isDoubleClick() const { return m_clickCount == 2; }
    bool isTripleClick() const { return m_clickCount == 3; }
    // The changed button is a press if it is in the held set.
    int pressedButton() const { return (m_button & m_buttons) ? m_button : 0; }
    // The changed button is a release if it is missing from the held set. Without the test for 0,
    // plain motion would pass the second check too.
    int releasedButton() const { return m_button != 0 && !(m_button & m_buttons) ? m_button : 0; }
    bool isButtonPress() const { return pressedButton() != 0; }
    bool isButtonRelease() const { return releasedButton() != 0; }
    // False for motion with no button held.
    bool involvesButton() const { return m_button != 0 || m_buttons != 0; }

protected:
    int m_button;
    int m_buttons;
    int m_clickCount;
};

// Passes 0 as changed button and click count, so a wheel event is never a press or a release and
// demoting it does nothing. Held buttons still count, so isDown() can be true while the wheel
// turns.
class WheelEvent : public MouseEvent {
public:
    WheelEvent(double delta, bool vertical, const Point& local, const Point& window, const Point& screen, int buttons,
               int modifiers)
        : MouseEvent(local, window, screen, 0, buttons, 0, modifiers), m_delta(delta), m_vertical(vertical)
    {}
    bool dispatch(Handler& handler) override;
    void dump(int level) const override;
    double delta() const { return m_delta; }
    bool isVertical() const { return m_vertical; }

private:
    double m_delta;
    bool m_vertical;
};

// Press and release follow from the type and not from button bits. isDown() is true for a release
// as well, unlike in MouseEvent, where a final release has no button held.
class TabletEvent : public PositionEvent {
public:
    TabletEvent(int type, int device, int pointer, const Point& local, const Point& window, const Point& screen,
                const Point& tilt, double pressure, double rotation, bool down, int clickCount, int modifiers);

    bool dispatch(Handler& handler) override;
    void dump(int level) const override;
    bool isInitialPress() const override { return m_type == eTabletPress; }
    bool isFinalRelease() const override { return m_type == eTabletRelease; }
    void demoteFinalRelease() override;
    bool isDown() const override { return m_down; }
    bool isTabletEvent() const override { return true; }

    int type() const { return m_type; }
    int device() const { return m_device; }
    int pointer() const { return m_pointer; }
    Point tilt() const { return Point(m_tiltX, m_tiltY); }
    double pressure() const { return m_pressure; }
    double rotation() const { return m_rotation; }
    int clickCount() const { return m_clickCount; }
    void accept() { m_tabletAccepted = true; }
    // Hides the base class method, which is not virtual: the static type through which it is
    // called decides which flag is read.
    bool isAccepted() const { return m_tabletAccepted; }

private:
    double m_tiltX, m_tiltY;
    double m_pressure;
    double m_rotation;
    int m_type, m_device, m_pointer;
    bool m_down;
    int m_clickCount;
    // Separate from the flag in Event: accept() sets this one, setAccepted() the other.
    bool m_tabletAccepted = false;
};

class KeyEvent : public InputEvent {
public:
    KeyEvent(bool press, const kyString::IString& text, int key, int modifier, int modifiers, unsigned char repeat)
        : InputEvent(modifiers), m_text(text), m_key(key), m_modifier(modifier), m_press(press), m_repeat(repeat)
    {}
    bool dispatch(Handler& handler) override;
    void dump(int level) const override;

    const kyString::IString& text() const { return m_text; }
    int key() const { return m_key; }
    int modifier() const { return m_modifier; }
    bool isPress() const { return m_press; }
    // Held in one byte, so a count above 255 wraps on its way into the constructor: 300 would read
    // as 44.
    int repeat() const { return m_repeat; }

private:
    kyString::IString m_text;
    int m_key;
    int m_modifier;
    bool m_press;
    unsigned char m_repeat;
};

// The defaults answer false, so a handler overrides just the kinds of event it takes.
class Handler {
public:
    virtual ~Handler() = default;
    virtual bool handleTablet(TabletEvent&) { return false; }
    virtual bool handleWheel(WheelEvent&) { return false; }
    virtual bool handleMouse(MouseEvent&) { return false; }
    virtual bool handleKey(KeyEvent&) { return false; }
};

// Name tables of the event values; null where a value has no name.
const char* modifierName(int bit);
const char* tabletTypeName(int type);
const char* tabletDeviceName(int device);
const char* tabletPointerName(int pointer);
// The button of a Win32 key-state flag, 0 for any other value.
int buttonFromKeyFlag(int flag);

}  // namespace kyUI
