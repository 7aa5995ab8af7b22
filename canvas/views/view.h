#pragma once
// ZnView: one element drawn on the canvas as an overlay image of the
// layer-stack view, not a window. It has a position in logical view pixels
// (the space of a pen event's x and y), a view state, an id inside its
// group and an opacity that a disabled view dims to 0.3. Pen events reach it
// through the virtual operations below; their order and default behaviour
// are what the pads and the colour pad build on.
#include "services/preferences/preference_reset_handler.h"
#include "windows/records/pen_event.h"

class ZnViewGroup;

struct ZnViewPoint {
    int x = 0, y = 0;
    bool operator==(const ZnViewPoint& o) const { return x == o.x && y == o.y; }
};

class ZnView : public kyPreferenceResetEventHandler {
public:
    // States: 0 hidden, 1 normal, 2 over; pads add 3 (centre pressed) and 4
    // (ring dragged). Visible while above 0.
    enum State { kHidden = 0, kNormal = 1, kOver = 2, kCentrePressed = 3, kRingDragged = 4 };

    ZnView(ZnViewPoint position, int id);
    ~ZnView() override = default;
    ZnView(const ZnView&) = delete;
    ZnView& operator=(const ZnView&) = delete;

    virtual bool hitTest(const ZnPenEvent& event) = 0;
    virtual bool onHover(const ZnPenEvent& event);
    virtual bool onDrag(const ZnPenEvent& event);
    // Sets the pressed flag.
    virtual bool onPress(const ZnPenEvent& event);
    // A set pressed flag makes a click, and is cleared.
    virtual bool onRelease(const ZnPenEvent& event);
    virtual bool onAuxEvent(int, int) { return false; }
    virtual void onAuxNotice(int) {}
    virtual bool hotkeyDown() { return false; }
    virtual void hotkeyUp() {}
    // Drops every image so that the next draw loads it for the current scale.
    virtual void reloadImages() {}
    virtual void redraw() { draw(); }
    virtual void moveTo(ZnViewPoint position) { m_position = position; }
    virtual int width() { return -1; }
    virtual int height() { return -1; }
    // Brings the view's overlay image up to date.
    virtual void draw() {}
    virtual void onVisibilityChanged(bool) {}
    virtual void applyOpacity(float) {}
    // A press and a release with no drag between.
    virtual void performClick(const ZnPenEvent&) {}

    ZnViewPoint position() const { return m_position; }
    void setPosition(ZnViewPoint position) { m_position = position; }
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    ZnViewGroup* parent() const { return m_parent; }
    void setParent(ZnViewGroup* parent) { m_parent = parent; }
    int state() const { return m_state; }
    bool isPressed() const { return (m_flags & kPressedFlag) != 0; }
    void setPressed(bool pressed);

    bool isVisible() const { return m_state > 0; }
    // Same visibility: nothing; else state 1 or 0, redraw, onVisibilityChanged.
    void setVisible(bool visible);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    void setOpacity(float opacity);
    float opacity() const { return m_opacity; }
    float effectiveOpacity() const { return m_opacity * m_enabledFactor; }
    bool isIdle() const { return m_idle && isVisible(); }
    void setIdle(bool idle) { m_idle = idle; }

    ZnViewPoint center();
    // Relative to the view: the positions of the parent chain up to (not
    // including) the ancestor, and the own position, taken off (put back).
    ZnViewPoint toLocal(ZnViewPoint point, const ZnView* ancestor) const;
    ZnViewPoint fromLocal(ZnViewPoint point, const ZnView* ancestor) const;

protected:
    static constexpr int kPressedFlag = 0x4000;
    int m_state = kHidden;

private:
    int chainOffset(const ZnView* ancestor, bool yAxis) const;

    ZnViewPoint m_position;
    ZnViewGroup* m_parent = nullptr;
    int m_id;
    float m_opacity = 1.0f;
    bool m_enabled = true;
    float m_enabledFactor = 1.0f;
    bool m_idle = true;
    int m_flags = 0;
};

// Told of a view's clicks.
class OnClickListener {
public:
    virtual ~OnClickListener() = default;
    virtual void onClick(ZnView* view) = 0;
};
